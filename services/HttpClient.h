// What the two HTTP clients behind services/Http.h have in common: the desktop's on
// libcurl (Http.cpp) and the browser's on fetch (web/HttpFetch.cpp) each implement
// this and make the one instance; HttpCommon.cpp keeps it and the limits, and gives
// the public functions.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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

void signalActivity();  // Pump.cpp: wakes the frame loop and waitForWork

// Requests that ended outside a frame's pump (refused before a transfer started, or
// answered between frames): their callbacks run at the next pump, so that a caller
// never hears back from inside its own send. `Transfer` has `id` and `done`.
template <class Transfer>
class Finished {
 public:
  void add(std::unique_ptr<Transfer> t, Result<HttpResponse> result) {
    list_.emplace_back(std::move(t), std::move(result));
    signalActivity();
  }
  // The request's callback is not run.
  void cancel(std::uint64_t id) {
    for (auto& l : list_)
      if (l.first && l.first->id == id) l.first.reset();
  }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  void clear() { list_.clear(); }
  // Runs the callbacks; those the callbacks add wait for the next time.
  void deliver() {
    auto list = std::move(list_);
    list_.clear();
    for (auto& [t, result] : list)
      if (t && t->done) t->done(std::move(result));
  }

 private:
  std::vector<std::pair<std::unique_ptr<Transfer>, Result<HttpResponse>>> list_;
};

// The client of this build, made on the first request.
std::unique_ptr<HttpClient> makeHttpClient();

// The limits in force (setHttpLimitsForTests changes them).
const HttpLimits& httpLimits();
// "The reply of the backup place is too large", with the URL in the report.
Failure replyTooLarge(const std::string& url);

}  // namespace services::detail
