// The game's own binary, which links libcrypto statically and loads libcurl (with the
// shared libssl and libcrypto) only when its launcher first reaches a server: it signs
// in to the hosted back-end over HTTPS.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "services/Drive.h"
#include "services/TestServers.h"

using testservers::Reply;
using testservers::Request;

namespace {

// A login request has reached the test's server: set by its script, waited for here.
class Asked {
 public:
  void set() {
    {
      std::lock_guard<std::mutex> lock(m_);
      asked_ = true;
    }
    cv_.notify_all();
  }
  // Frames of the game until the request is in (each waits a little for it, in real time).
  bool waitFor(e2e::GameClient& client) {
    for (int i = 0; i < 500; ++i) {
      if (!client.ask("frames 2")) return false;
      std::unique_lock<std::mutex> lock(m_);
      if (cv_.wait_for(lock, std::chrono::milliseconds(10), [&] { return asked_; })) return true;
    }
    return false;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool asked_ = false;
};

// The game, headless under the driver, backing up to the hosted back-end at `server`.
e2e::ChildProcess StartWithHostedPlace(const testservers::Server& server,
                                       testservers::Certificate& cert, const e2e::TempDir& dir) {
  return e2e::ChildProcess(
      {e2e::gameBinary(), "--headless", "--automation", "--data-dir", dir.path(), "--backup-hosted",
       "A1B2C", "--backup-hosted-url", server.url()},
      {"TENSLOTS_CA_BUNDLE=" + cert.pemFile()}, dir.path() + "/stderr.txt");
}

TEST(GameBinary, SignsInToTheHostedBackEndOverHttps) {
  testservers::Certificate cert;
  auto server = testservers::startHttplibServer(cert);
  Asked asked;
  server->setScript([&](const Request&) {
    asked.set();
    nlohmann::json data{{"PlayFabId", "PF-E2E-1"}, {"SessionTicket", "T-e2e-secret"}};
    return Reply{200, nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(), {}};
  });
  e2e::TempDir dir;
  e2e::ChildProcess game = StartWithHostedPlace(*server, cert, dir);
  ASSERT_TRUE(game.started()) << game.startError();
  e2e::GameClient client(game);
  ASSERT_TRUE(asked.waitFor(client)) << "the game sent no login";
  // Frames until its reply has reached the launcher.
  const std::string log = dir.path() + "/log.txt";
  bool signedIn = false;
  for (int i = 0; i < 5000 && !signedIn; ++i) {
    ASSERT_TRUE(client.ask("frames 1")) << client.lastError();
    signedIn = drive::slurp(log).find("Play Fab ID:  PF-E2E-1") != std::string::npos;
  }
  EXPECT_TRUE(signedIn) << drive::slurp(log) << drive::slurp(dir.path() + "/stderr.txt");
  auto seen = server->requests();
  ASSERT_FALSE(seen.empty());
  // A desktop has no Android ID: its device id logs in as a custom id.
  EXPECT_EQ(seen[0].path, "/Client/LoginWithCustomID");
  const auto body = nlohmann::json::parse(seen[0].body, nullptr, false);
  EXPECT_EQ(body.value("CustomId", std::string()).size(), 64u) << seen[0].body;
  EXPECT_EQ(drive::slurp(log).find("T-e2e-secret"), std::string::npos);
  EXPECT_EQ(drive::slurp(dir.path() + "/stderr.txt").find("T-e2e-secret"), std::string::npos);
  client.ask("quit");
  EXPECT_EQ(game.wait(10), 0);
}

// Quitting while a request waits: the transfer is stopped and the watcher thread
// joined, and the game ends at once and cleanly.
TEST(GameBinary, QuitsAtOnceWhileARequestWaits) {
  testservers::Certificate cert;
  auto server = testservers::startHttplibServer(cert);
  testservers::Gate gate;
  Asked asked;
  server->setScript([&](const Request&) {
    asked.set();
    gate.wait();
    return Reply{503, "", {}};
  });
  e2e::TempDir dir;
  e2e::ChildProcess game = StartWithHostedPlace(*server, cert, dir);
  ASSERT_TRUE(game.started()) << game.startError();
  e2e::GameClient client(game);
  ASSERT_TRUE(asked.waitFor(client));
  client.ask("quit");
  EXPECT_EQ(game.wait(5), 0) << drive::slurp(dir.path() + "/stderr.txt");
  gate.open();
}

}  // namespace
