// What the two HTTP clients behind services/Http.h have in common: the desktop's on
// libcurl (Http.cpp) and the browser's on fetch (web/HttpFetch.cpp) each implement
// this and make the one instance; HttpCommon.cpp keeps it and the limits, and gives
// the public functions.
#pragma once

#include <memory>

#include "services/Http.h"

namespace services::detail {

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::uint64_t send(HttpRequest request, HttpDone done) = 0;
  virtual void cancel(std::uint64_t id) = 0;
  virtual std::size_t outstanding() const = 0;
  // Runs the callbacks of the requests that ended.
  virtual void pump() = 0;
  virtual double secondsUntilDue() const = 0;
};

// The client of this build, made on the first request.
std::unique_ptr<HttpClient> makeHttpClient();

// The limits in force (setHttpLimitsForTests changes them).
const HttpLimits& httpLimits();
// "The reply of the backup place is too large", with the URL in the report.
Failure replyTooLarge(const std::string& url);

}  // namespace services::detail
