#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/BackupPlace.h"
#include "services/DeviceId.h"
#include "services/Drive.h"
#include "services/TestServers.h"

using nlohmann::json;
using services::BackupPlace;
using services::Failure;
using services::LoginReply;
using services::Record;
using services::RecordReply;
using testservers::Reply;
using testservers::Request;

namespace {

const std::string kTicket = "TICKET-5ecret-AAAA";

Reply ok(const json& data) {
  return Reply{200, json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(), {}};
}
Reply error(int status, const std::string& error, int code) {
  return Reply{status,
               json{{"code", status},
                    {"status", "BadRequest"},
                    {"error", error},
                    {"errorCode", code},
                    {"errorMessage", error + " happened"},
                    {"errorDetails", {{"Why", {"because"}}}}}
                   .dump(),
               {}};
}

class HostedPlaceTest : public ::testing::Test {
 protected:
  testservers::Certificate cert;
  EnvVar bundle{"TENSLOTS_CA_BUNDLE", cert.pemFile().c_str()};
  std::unique_ptr<testservers::Server> server = testservers::startHttplibServer(cert);
  // Answers the login; the data calls get `data` (a reply per call name).
  std::map<std::string, Reply> replies;

  void SetUp() override {
    replies["/Client/LoginWithCustomID"] = ok({{"PlayFabId", "PF123"}, {"SessionTicket", kTicket}});
    replies["/Client/LoginWithAndroidDeviceID"] =
        ok({{"PlayFabId", "PF456"}, {"SessionTicket", kTicket}});
    server->setScript([this](const Request& r) {
      auto it = replies.find(r.path);
      return it == replies.end() ? Reply{404, "{}", {}} : it->second;
    });
  }

  std::unique_ptr<BackupPlace> place(const std::string& title = "A1B2C") {
    services::PlaceSettings s;
    s.kind = BackupPlace::Kind::Hosted;
    s.titleId = title;
    s.hostedUrl = server->url();
    return services::makeBackupPlace(s);
  }

  services::Result<LoginReply> login(BackupPlace& p) {
    return drive::result<LoginReply>([&](auto done) { p.loginWithCustomId("custom-1", done); });
  }
  services::Result<RecordReply> get(BackupPlace& p) {
    return drive::result<RecordReply>([&](auto done) { p.getUserData(done); });
  }
  services::Result<bool> update(BackupPlace& p, const Record& set) {
    return drive::result<bool>([&](auto done) { p.updateUserData(set, done); });
  }
};

TEST_F(HostedPlaceTest, SendsTheClientApiCallsExactly) {
  auto p = place();
  EXPECT_EQ(p->where(), "A1B2C");
  auto l = login(*p);
  ASSERT_TRUE(l.ok()) << l.failure.report;
  EXPECT_EQ(l.value->playerId, "PF123");
  EXPECT_EQ(l.value->sessionTicket, kTicket);
  replies["/Client/GetUserData"] = ok({{"Data", json::object()}});
  replies["/Client/UpdateUserData"] = ok({{"DataVersion", 3}});
  ASSERT_TRUE(get(*p).ok());
  ASSERT_TRUE(
      update(*p, {{"QVX - Game Stats", "Score-A%1&"}, {"QVX - Save Date Time", "now"}}).ok());
  // A phone logs in with its Android ID; a desktop, whose id only stands in for one,
  // as a custom id.
  auto androidLogin = [&] {
    return drive::result<LoginReply>(
        [&](auto done) { p->loginWithAndroidDeviceId("droid", done); });
  };
  services::setPlatformHasAndroidIdForTests(true);
  auto l2 = androidLogin();
  services::setPlatformHasAndroidIdForTests(false);
  ASSERT_TRUE(l2.ok());
  EXPECT_EQ(l2.value->playerId, "PF456");
  auto l3 = androidLogin();
  ASSERT_TRUE(l3.ok());
  EXPECT_EQ(l3.value->playerId, "PF123");

  auto seen = server->requests();
  ASSERT_EQ(seen.size(), 5u);
  const json bodies[] = {
      {{"TitleId", "A1B2C"}, {"CustomId", "custom-1"}, {"CreateAccount", true}},
      json::object(),
      {{"Data", {{"QVX - Game Stats", "Score-A%1&"}, {"QVX - Save Date Time", "now"}}},
       {"Permission", "Private"}},
      {{"TitleId", "A1B2C"}, {"AndroidDeviceId", "droid"}, {"CreateAccount", true}},
      {{"TitleId", "A1B2C"}, {"CustomId", "droid"}, {"CreateAccount", true}},
  };
  const char* paths[] = {"/Client/LoginWithCustomID", "/Client/GetUserData",
                         "/Client/UpdateUserData", "/Client/LoginWithAndroidDeviceID",
                         "/Client/LoginWithCustomID"};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(seen[i].method, "POST");
    EXPECT_EQ(seen[i].path, paths[i]);
    EXPECT_EQ(seen[i].header("content-type"), "application/json");
    EXPECT_EQ(json::parse(seen[i].body, nullptr, false), bodies[i]);
    const bool dataCall = i == 1 || i == 2;
    EXPECT_EQ(seen[i].header("x-authorization"), dataCall ? kTicket : "");
  }
}

TEST_F(HostedPlaceTest, ReadsTheRecordOrNoneFromTheReply) {
  struct Case {
    const char* name;
    json data;
    std::optional<Record> expected;
  } cases[] = {
      {"values",
       {{"Data",
         {{"k",
           {{"Value", "v"}, {"LastUpdated", "2026-12-25T10:00:00Z"}, {"Permission", "Private"}}}}}},
       Record{{"k", "v"}}},
      {"an empty map", {{"Data", json::object()}}, Record{}},
      {"no Data member", json::object(), std::nullopt},
  };
  auto p = place();
  ASSERT_TRUE(login(*p).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies["/Client/GetUserData"] = ok(c.data);
    auto r = get(*p);
    ASSERT_TRUE(r.ok()) << r.failure.report;
    EXPECT_EQ(*r.value, c.expected);
  }
}

TEST_F(HostedPlaceTest, TurnsEveryFailedReplyIntoAFailureOfItsKind) {
  struct Case {
    const char* name;
    Reply reply;
    Failure::Kind kind;
  } cases[] = {
      {"an envelope error", error(400, "InvalidParams", 1000), Failure::Kind::Other},
      {"not authenticated", error(401, "NotAuthenticated", 1074), Failure::Kind::Refused},
      {"no such account", error(400, "AccountNotFound", 1001), Failure::Kind::Refused},
      {"a bare 401", Reply{401, "", {}}, Failure::Kind::Refused},
      {"a server error", Reply{503, "<html>down</html>", {}}, Failure::Kind::Unreachable},
      {"malformed JSON", Reply{200, "{\"code\":200,", {}}, Failure::Kind::BadReply},
      {"no data", Reply{200, R"({"code":200,"status":"OK"})", {}}, Failure::Kind::BadReply},
      {"a value that is not text", ok({{"Data", {{"k", {{"Value", 5}}}}}}),
       Failure::Kind::BadReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = place();
    ASSERT_TRUE(login(*p).ok());
    replies["/Client/GetUserData"] = c.reply;
    auto r = get(*p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure.kind, c.kind) << r.failure.report;
    EXPECT_FALSE(r.failure.message.empty());
    EXPECT_NE(r.failure.report.find("GetUserData"), std::string::npos) << r.failure.report;
  }
  auto p = place();
  replies["/Client/LoginWithCustomID"] = Reply{503, "", {}};
  auto l = login(*p);
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.failure.message, "The backup place cannot be reached");
}

TEST_F(HostedPlaceTest, RefusesWhatTheBackEndWouldRefuseBeforeSending) {
  auto p = place();
  ASSERT_TRUE(login(*p).ok());
  replies["/Client/UpdateUserData"] = ok(json::object());
  Record ten, eleven;
  for (int i = 0; i < 11; ++i) (i < 10 ? ten : eleven)["k" + std::to_string(i)] = "v";
  eleven.insert(ten.begin(), ten.end());
  struct Case {
    const char* name;
    Record set;
    bool sent;
  } cases[] = {
      {"ten keys", ten, true},
      {"eleven keys", eleven, false},
      {"300,000 bytes", {{"k", std::string(300000, 'x')}}, true},
      {"300,001 bytes", {{"k", std::string(300001, 'x')}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = server->requests().size();
    auto r = update(*p, c.set);
    EXPECT_EQ(r.ok(), c.sent) << r.failure.report;
    EXPECT_EQ(server->requests().size(), before + (c.sent ? 1 : 0));
    if (!c.sent) {
      EXPECT_EQ(r.failure.kind, Failure::Kind::TooLarge);
      EXPECT_EQ(r.failure.message, "The score history is too large for this back-end");
    }
  }
}

TEST_F(HostedPlaceTest, WithoutATitleIdNothingIsSent) {
  auto p = place("");
  auto l = login(*p);
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.failure.kind, Failure::Kind::NotConfigured);
  EXPECT_FALSE(get(*p).ok());
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(HostedPlaceTest, BeforeALoginTheDataCallsAreRefused) {
  auto p = place();
  EXPECT_EQ(get(*p).failure.kind, Failure::Kind::Refused);
  EXPECT_EQ(update(*p, {{"k", "v"}}).failure.kind, Failure::Kind::Refused);
  EXPECT_TRUE(server->requests().empty());
}

// A server that quotes the ticket back in its errors: the report never carries it,
// nor does the log.
TEST_F(HostedPlaceTest, TheTicketIsNeverInAReportOrTheLog) {
  drive::CapturedLog log;
  auto p = place();
  ASSERT_TRUE(login(*p).ok());
  replies["/Client/GetUserData"] = Reply{400,
                                         json{{"code", 400},
                                              {"error", "InvalidSessionTicket"},
                                              {"errorMessage", "bad ticket " + kTicket}}
                                             .dump(),
                                         {}};
  replies["/Client/UpdateUserData"] = Reply{500, "ticket was " + kTicket, {}};
  auto g = get(*p);
  ASSERT_FALSE(g.ok());
  EXPECT_EQ(g.failure.kind, Failure::Kind::Refused);
  EXPECT_EQ(g.failure.report.find(kTicket), std::string::npos) << g.failure.report;
  ASSERT_TRUE(login(*p).ok());
  auto u = update(*p, {{"k", "v"}});
  ASSERT_FALSE(u.ok());
  EXPECT_EQ(u.failure.report.find(kTicket), std::string::npos) << u.failure.report;
  EXPECT_EQ(log.text().find(kTicket), std::string::npos);
}

TEST_F(HostedPlaceTest, AReplyAfterThePlaceIsGoneReachesNoOne) {
  testservers::Gate gate;
  std::atomic<int> arrived{0};
  server->setScript([&](const Request&) {
    ++arrived;
    gate.wait();
    return ok({{"PlayFabId", "x"}, {"SessionTicket", "y"}});
  });
  bool called = false;
  {
    auto p = place();
    p->loginWithCustomId("c", [&](services::Result<LoginReply>) { called = true; });
    drive::untilTrue([&] { return arrived > 0; });
  }
  gate.open();
  drive::pumpFor(20, 0.01);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(called);
}

}  // namespace
