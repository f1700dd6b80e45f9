#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>

#include "services/Drive.h"
#include "services/Http.h"
#include "services/TestServers.h"

using services::Failure;
using services::HttpRequest;
using services::HttpResponse;
using services::Result;
using testservers::Reply;
using testservers::Request;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  testservers::Certificate cert;
  EnvVar bundle{"TENSLOTS_CA_BUNDLE", cert.pemFile().c_str()};
  std::unique_ptr<testservers::Server> server = testservers::startHttplibServer(cert);

  Result<HttpResponse> fetch(HttpRequest req) {
    return drive::result<HttpResponse>(
        [&](auto done) { services::httpSend(std::move(req), std::move(done)); });
  }
  Result<HttpResponse> get(const std::string& url) {
    HttpRequest req;
    req.url = url;
    return fetch(req);
  }
};

TEST_F(HttpClientTest, AnswersArriveOnThePumpWithStatusAndBody) {
  server->setScript([](const Request& r) { return Reply{201, "got " + r.body, {}}; });
  HttpRequest req;
  req.method = "PUT";
  req.url = server->url("/a/b");
  req.body = "payload";
  req.headers = {"X-Test: 1"};
  bool inside = true;
  std::optional<Result<HttpResponse>> got;
  services::httpSend(req, [&](Result<HttpResponse> r) {
    EXPECT_FALSE(inside);
    got = std::move(r);
  });
  inside = false;
  ASSERT_TRUE(drive::until(got));
  ASSERT_TRUE(got->ok()) << got->failure.report;
  EXPECT_EQ(got->value->status, 201);
  EXPECT_EQ(got->value->body, "got payload");
  auto seen = server->requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "PUT");
  EXPECT_EQ(seen[0].path, "/a/b");
  EXPECT_EQ(seen[0].header("x-test"), "1");
  EXPECT_EQ(seen[0].header("expect"), "");
}

TEST_F(HttpClientTest, ACertificateNotTrustedIsRefusedBeforeAnyRequest) {
  testservers::Certificate other;
  EnvVar wrong{"TENSLOTS_CA_BUNDLE", other.pemFile().c_str()};
  auto r = get(server->url("/"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure.kind, Failure::Kind::Unreachable);
  EXPECT_EQ(r.failure.message, "The server's certificate cannot be trusted");
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToTheSameHostAndNeverDownToHttp) {
  struct Case {
    std::string location;  // where /start sends the client
    bool followed;
  };
  const Case cases[] = {
      {"/next", true},
      {"https://127.0.0.1:PORT/next", true},
      {"https://localhost:PORT/next", false},  // the same machine, another host name
      {"http://127.0.0.1:PORT/next", false},   // down to plain http
      {"https://example.org/next", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    server = testservers::startHttplibServer(cert);
    std::string location = c.location;
    if (auto at = location.find("PORT"); at != std::string::npos)
      location.replace(at, 4, std::to_string(server->port()));
    server->setScript([&](const Request& r) {
      if (r.path == "/start") return Reply{307, "", {{"Location", location}}};
      return Reply{200, "there " + r.method + " " + r.body, {}};
    });
    HttpRequest req;
    req.method = "POST";
    req.url = server->url("/start");
    req.body = "b";
    auto r = fetch(req);
    if (c.followed) {
      ASSERT_TRUE(r.ok()) << r.failure.report;
      EXPECT_EQ(r.value->body, "there POST b");
      EXPECT_EQ(server->requests().size(), 2u);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.failure.message, "The backup place cannot be reached");
      EXPECT_NE(r.failure.report.find("not followed"), std::string::npos) << r.failure.report;
      EXPECT_EQ(server->requests().size(), 1u);
    }
  }
}

TEST_F(HttpClientTest, AReplyOverFourMegabytesIsRefused) {
  const std::size_t limit = 4 * 1024 * 1024;
  auto unmeasured = testservers::startDavServer(cert);  // says no length beforehand
  for (auto [size, announced] : {std::pair{limit, true}, std::pair{limit + 1, true},
                                 std::pair{limit, false}, std::pair{limit + 1, false}}) {
    SCOPED_TRACE(std::to_string(size) + (announced ? " with its length" : " without its length"));
    auto& s = announced ? server : unmeasured;
    s->setScript([size, announced](const Request&) {
      Reply r{200, std::string(size, 'x'), {}};
      if (!announced) r.headers.push_back({"X-Test-No-Length", "1"});
      return r;
    });
    auto r = get(s->url("/big"));
    if (size == limit) {
      ASSERT_TRUE(r.ok()) << r.failure.report;
      EXPECT_EQ(r.value->body.size(), limit);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.failure.kind, Failure::Kind::TooLarge);
    }
  }
}

TEST_F(HttpClientTest, PlainHttpGoesOnlyToALoopbackAddress) {
  auto r = get("http://example.org/x");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure.kind, Failure::Kind::NotConfigured);
  EXPECT_EQ(r.failure.message, "Plain http is accepted only to a loopback address");
}

// A reply that never comes: the loop goes on at its pace, woken by nothing while the
// request waits (no spinning watcher), and a cancelled request never calls back.
TEST_F(HttpClientTest, AReplyThatNeverComesLeavesTheLoopIdleUntilCancelled) {
  testservers::Gate gate;
  std::atomic<int> arrived{0};
  server->setScript([&](const Request&) {
    ++arrived;
    gate.wait();
    return Reply{200, "late", {}};
  });
  bool called = false;
  auto id = services::httpSend(HttpRequest{"GET", server->url("/slow"), {}, "", "", ""},
                               [&](Result<HttpResponse>) { called = true; });
  drive::untilTrue([&] { return arrived > 0; });
  ASSERT_EQ(arrived, 1);
  drive::pumpFor(3, 0.02);  // the last bytes of the request may still wake the loop
  int pumps = 0, woken = 0;
  for (; pumps < 30; ++pumps) {
    services::pumpNow();
    if (services::waitForWork(0.02)) ++woken;
  }
  EXPECT_EQ(pumps, 30);
  EXPECT_FALSE(called);
  EXPECT_LE(woken, 2) << "the loop was woken with nothing to do";
  // What the engine's sleep is bounded by: the request's own time limit, far off.
  EXPECT_GT(services::detail::httpSecondsUntilDue(), 1.0);
  EXPECT_EQ(services::httpOutstanding(), 1u);
  services::httpCancel(id);
  EXPECT_EQ(services::httpOutstanding(), 0u);
  gate.open();
  for (int i = 0; i < 5; ++i) services::pumpNow();
  EXPECT_FALSE(called);
}

// The watcher wakes the loop once for a ready socket and then waits for the next
// pump, instead of waking it again and again until the frame has read it.
TEST_F(HttpClientTest, AReadySocketWakesTheLoopOnceUntilItIsPumped) {
  testservers::Gate gate;
  std::atomic<int> arrived{0};
  server->setScript([&](const Request&) {
    ++arrived;
    gate.wait();
    return Reply{200, "now", {}};
  });
  std::optional<Result<HttpResponse>> got;
  services::httpSend(HttpRequest{"GET", server->url("/"), {}, "", "", ""},
                     [&](Result<HttpResponse> r) { got = std::move(r); });
  drive::untilTrue([&] { return arrived > 0; });
  // Settled: pumped, and then quiet (the server's TLS session tickets come in first).
  for (int i = 0; i < 20; ++i) {
    services::pumpNow();
    if (!services::waitForWork(0.05)) break;
  }
  gate.open();
  // Not pumped meanwhile; a timer of libcurl's falling due ends a wait unwoken.
  bool woken = false;
  for (int i = 0; i < 2000 && !woken; ++i) woken = services::waitForWork(0.05);
  EXPECT_TRUE(woken);
  int again = 0;
  for (int i = 0; i < 5; ++i) again += services::waitForWork(0.02) ? 1 : 0;
  EXPECT_EQ(again, 0);
  ASSERT_TRUE(drive::until(got));
  EXPECT_EQ(got->value->body, "now");
}

TEST_F(HttpClientTest, ARequestOverItsTimeLimitFails) {
  services::HttpLimits limits;
  limits.totalMs = 300;
  services::setHttpLimitsForTests(limits);
  testservers::Gate gate;
  server->setScript([&](const Request&) {
    gate.wait();
    return Reply{200, "late", {}};
  });
  auto r = get(server->url("/slow"));
  services::setHttpLimitsForTests({});
  gate.open();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure.kind, Failure::Kind::Unreachable);
  EXPECT_EQ(r.failure.message, "The backup place cannot be reached");
}

std::string runProbe(const std::string& args) {
  std::string out;
  FILE* p = ::popen((std::string(TENSLOTS_TLS_PROBE) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return "cannot start the probe";
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int status = ::pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    out += "[exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "]";
  return out;
}

// The game links its own libcrypto statically; the libcurl it loads brings the
// shared one. A program linked that way makes a real HTTPS request.
TEST_F(HttpClientTest, AProgramLinkedAsTheGameIsMakesHttpsRequests) {
  server->setScript([](const Request&) { return Reply{200, "hello", {}}; });
  EXPECT_EQ(runProbe(server->url("/probe")), "200 hello\n");
  testservers::Certificate other;
  EnvVar wrong{"TENSLOTS_CA_BUNDLE", other.pemFile().c_str()};
  EXPECT_EQ(runProbe(server->url("/probe")).rfind("failed: The server's certificate", 0), 0u);
}

TEST_F(HttpClientTest, ALibcurlThatCannotBeLoadedFailsEveryRequestClearly) {
  const std::string out = runProbe(server->url("/") + " libcurl-missing.so.4");
  EXPECT_EQ(
      out.rfind("failed: The backup place cannot be reached | libcurl could not be loaded", 0), 0u)
      << out;
  EXPECT_TRUE(server->requests().empty());
}

}  // namespace
