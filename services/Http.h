// An HTTP client on libcurl's multi interface, driven from the frame loop: send()
// only queues a transfer; pump() (run by services::pumpNow) moves the transfers on
// without blocking and runs the callbacks of those that ended. A watcher thread
// sleeps in poll() on the transfers' sockets and wakes the frame loop when one is
// ready; it never calls libcurl and never runs game code.
//
// Every request: certificates verified against the system's store, or against the
// PEM file named by TENSLOTS_CA_BUNDLE; 10 s to connect and 30 s for the whole
// request; redirects followed only to the same host and never from https to http;
// a reply over 4 MB refused; plain http only to a loopback address.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/BackupPlace.h"

namespace services {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent when not empty, or always for PUT and POST
  std::string user, password;        // Basic authentication when user is not empty
};

struct HttpResponse {
  long status = 0;
  std::string body;
};

using HttpDone = std::function<void(Result<HttpResponse>)>;

// The limits every request has (tests shorten them through setHttpLimitsForTests).
struct HttpLimits {
  long connectMs = 10000;
  long totalMs = 30000;
  std::size_t maxReply = 4 * 1024 * 1024;
  int maxRedirects = 5;
};
void setHttpLimitsForTests(const HttpLimits& limits);

// The failure a place reports when the server cannot be reached (also a libcurl
// that cannot be loaded): kind Unreachable, "The backup place cannot be reached".
Failure unreachable(std::string report);

// Starts a request; `done` runs later on the frame loop's thread, exactly once unless
// the request is cancelled. Returns the request's id (never 0).
std::uint64_t httpSend(HttpRequest request, HttpDone done);
// Stops a request; its callback never runs.
void httpCancel(std::uint64_t id);
// How many requests are outstanding.
std::size_t httpOutstanding();

namespace detail {
// Run by pumpNow and the frame pump.
void httpPump();
double httpSecondsUntilDue();  // negative when no request is outstanding
// Stops every request and the watcher thread (also done at exit).
void httpShutdown();
}  // namespace detail

}  // namespace services
