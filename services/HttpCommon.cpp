#include <cstdlib>

#include "services/HttpClient.h"
#include "services/Places.h"

namespace services {

namespace {

HttpLimits& limits() {
  static HttpLimits l;
  return l;
}

std::unique_ptr<detail::HttpClient>& clientSlot() {
  // Never destroyed itself: a place destroyed at exit, after the client has been shut
  // down, still finds it (empty).
  static auto* c = new std::unique_ptr<detail::HttpClient>();
  return *c;
}

detail::HttpClient& client() {
  auto& c = clientSlot();
  if (!c) {
    c = detail::makeHttpClient();
    // No transfer outlives the program: stopped (and a watcher thread joined) at exit.
    static const bool registered = [] {
      std::atexit([] { detail::httpShutdown(); });
      return true;
    }();
    (void)registered;
  }
  return *c;
}

}  // namespace

Failure unreachable(std::string report) {
  return makeFailure(Failure::Kind::Unreachable, "The backup place cannot be reached",
                     std::move(report));
}

void setHttpLimitsForTests(const HttpLimits& l) { limits() = l; }

std::uint64_t httpSend(HttpRequest request, HttpDone done) {
  return client().send(std::move(request), std::move(done));
}

void httpCancel(std::uint64_t id) {
  if (auto& c = clientSlot()) c->cancel(id);
}

std::size_t httpOutstanding() { return clientSlot() ? clientSlot()->outstanding() : 0; }

namespace detail {

const HttpLimits& httpLimits() { return limits(); }

Failure replyTooLarge(const std::string& url) {
  return makeFailure(
      Failure::Kind::TooLarge, "The reply of the backup place is too large",
      "the reply from " + url + " is over " + std::to_string(limits().maxReply) + " bytes");
}

void httpPump() {
  if (auto& c = clientSlot()) c->pump();
}

double httpSecondsUntilDue() { return clientSlot() ? clientSlot()->secondsUntilDue() : -1; }

void httpShutdown() { clientSlot().reset(); }

}  // namespace detail

}  // namespace services
