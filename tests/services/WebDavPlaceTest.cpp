/*
 * Tests the WebDAV backup place against an in-memory server, checking both the requests it sends
 * and the documents left behind. The fixture starts the server, names its certificate in
 * TENSLOTS_CA_BUNDLE and scripts it with a shared Dav. A test prepares Dav's folders, files or
 * failure statuses, makes a place with a stored password, logs in, and then reads or updates the
 * record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "services/BackupPlace.h"
#include "services/Drive.h"
#include "services/Secrets.h"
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

const std::string kPassword = "pa55-w0rd-XYZ";
// "ann:pa55-w0rd-XYZ" in Base64.
const std::string kAuth = "Basic YW5uOnBhNTUtdzByZC1YWVo=";

// A WebDAV server in memory: folders, documents, and failures to order.
struct Dav {
  // Keys are request paths as sent, so a folder carries its trailing slash: "/dav/tenslots/".
  std::set<std::string> folders;
  std::map<std::string, std::string> files;
  // Statuses for PUT and MOVE to answer with; from 300 up the request changes nothing in `files`.
  int putStatus = 201, moveStatus = 204;
  std::string origin;  // "https://127.0.0.1:port"

  // The credentials are checked before anything else, so a request with a wrong password gets 401
  // and cannot alter the folders or files.
  Reply operator()(const Request& r) {
    if (r.header("authorization") != kAuth) return Reply{401, "who are you?", {}};
    const std::string& p = r.path;
    if (r.method == "PROPFIND")
      return folders.count(p) ? Reply{207, "<multistatus/>", {}} : Reply{404, "", {}};
    if (r.method == "MKCOL")
      return folders.insert(p).second ? Reply{201, "", {}} : Reply{405, "", {}};
    if (r.method == "GET")
      return files.count(p) ? Reply{200, files[p], {}} : Reply{404, "not here", {}};
    if (r.method == "PUT") {
      if (putStatus < 300) files[p] = r.body;
      return Reply{putStatus, "", {}};
    }
    if (r.method == "MOVE") {
      std::string dest = r.header("destination");
      // A move needs an absolute destination on this server, leave to overwrite, and an existing
      // source. Anything else gets 400, so a badly formed MOVE shows up as a failed update.
      if (dest.rfind(origin, 0) != 0 || r.header("overwrite") != "T" || !files.count(p))
        return Reply{400, "bad move", {}};
      if (moveStatus >= 300) return Reply{moveStatus, "", {}};
      files[dest.substr(origin.size())] = files[p];
      files.erase(p);
      return Reply{moveStatus, "", {}};
    }
    if (r.method == "DELETE") return files.erase(p) ? Reply{204, "", {}} : Reply{404, "", {}};
    return Reply{405, "", {}};
  }
};

class WebDavPlaceTest : public ::testing::Test {
 protected:
  // The order of these members matters: the bundle and the server both need the certificate.
  // Destruction runs backwards, so the server has stopped before the PEM file is removed.
  testservers::Certificate cert;
  EnvVar bundle{"TENSLOTS_CA_BUNDLE", cert.pemFile().c_str()};
  std::unique_ptr<testservers::Server> server = testservers::startDavServer(cert);
  std::shared_ptr<Dav> dav = std::make_shared<Dav>();

  void SetUp() override {
    // The port is known only once the server runs, so the origin is filled in here.
    dav->origin = server->url();
    // The script holds its own share of Dav, which keeps it alive while the server can still call
    // it, even after the fixture's pointer has gone.
    server->setScript([d = dav](const Request& r) { return (*d)(r); });
  }

  std::unique_ptr<BackupPlace> place(const std::string& password = kPassword) {
    return services::makeBackupPlace(settings(password));
  }
  services::PlaceSettings settings(const std::string& password) {
    services::PlaceSettings s;
    s.kind = BackupPlace::Kind::WebDav;
    s.webDavUrl = server->url("/dav/tenslots");
    s.webDavUser = "ann";
    // The settings carry only the address and the user; the password goes to the store under those
    // two.
    EXPECT_TRUE(services::storePassword(s.webDavUrl, s.webDavUser, password));
    return s;
  }
  // The place answers through a callback; drive::result hands the outcome back as a value, so the
  // tests read in sequence.
  services::Result<LoginReply> login(BackupPlace& p) {
    return drive::result<LoginReply>(
        [&](auto done) { p.loginWithAndroidDeviceId("abc123", done); });
  }
  services::Result<RecordReply> get(BackupPlace& p) {
    return drive::result<RecordReply>([&](auto done) { p.getUserData(done); });
  }
  services::Result<bool> update(BackupPlace& p, const Record& set) {
    return drive::result<bool>([&](auto done) { p.updateUserData(set, done); });
  }
  // Lists everything since the server started, in order of arrival, including requests from
  // earlier passes of a loop.
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const auto& r : server->requests()) out.push_back(r.method + " " + r.path);
    return out;
  }
};

TEST_F(WebDavPlaceTest, AMissingFolderIsMadeAtLogin) {
  auto p = place();
  EXPECT_EQ(p->where(), "127.0.0.1");
  auto l = login(*p);
  ASSERT_TRUE(l.ok()) << l.failure.report;
  EXPECT_EQ(l.value->playerId, "abc123");
  EXPECT_EQ(methods(),
            (std::vector<std::string>{"PROPFIND /dav/tenslots/", "MKCOL /dav/tenslots/"}));
  // Depth 0 asks about the folder itself and not its contents.
  EXPECT_EQ(server->requests()[0].header("depth"), "0");
  // Known now: no second MKCOL.
  ASSERT_TRUE(login(*p).ok());
  // Two requests from the first login and one from the second make three.
  EXPECT_EQ(methods().size(), 3u);
}

TEST_F(WebDavPlaceTest, AnUpdateMergesAndReplacesTheDocumentThroughATemporaryOne) {
  dav->folders.insert("/dav/tenslots/");
  dav->files["/dav/tenslots/abc123.json"] = R"({"keep": "me", "QVX - Game Stats": "old"})";
  auto p = place();
  ASSERT_TRUE(login(*p).ok());
  auto g = get(*p);
  ASSERT_TRUE(g.ok()) << g.failure.report;
  EXPECT_EQ(**g.value, (Record{{"keep", "me"}, {"QVX - Game Stats", "old"}}));
  auto u = update(*p, {{"QVX - Game Stats", "new"}});
  ASSERT_TRUE(u.ok()) << u.failure.report;

  auto seen = server->requests();
  // Three requests come before the upload; PUT and MOVE are the last two, at 3 and 4.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[3].method, "PUT");
  // Only the start is compared, as the test does not fix what follows ".tmp-".
  EXPECT_EQ(seen[3].path.rfind("/dav/tenslots/abc123.json.tmp-", 0), 0u);
  // "keep" was not passed to update(), so finding it here shows that the stored document was
  // merged.
  EXPECT_EQ(json::parse(seen[3].body), json({{"keep", "me"}, {"QVX - Game Stats", "new"}}));
  EXPECT_EQ(seen[4].method, "MOVE");
  EXPECT_EQ(seen[4].path, seen[3].path);
  EXPECT_EQ(seen[4].header("destination"), server->url("/dav/tenslots/abc123.json"));
  // header() gives "" for a missing header, so this expects no If-Match value.
  EXPECT_EQ(seen[4].header("if-match"), "");
  // The move took the temporary document away, leaving just the real one.
  EXPECT_EQ(dav->files.size(), 1u);
  EXPECT_EQ(json::parse(dav->files["/dav/tenslots/abc123.json"])["QVX - Game Stats"], "new");
}

TEST_F(WebDavPlaceTest, AFailedUploadOrMoveLeavesTheOldDocumentAndNoTemporary) {
  for (bool failPut : {true, false}) {
    SCOPED_TRACE(failPut ? "PUT fails" : "MOVE fails");
    // Both passes share one server and one Dav, so the state is set afresh each time.
    dav->folders = {"/dav/tenslots/"};
    dav->files = {{"/dav/tenslots/abc123.json", R"({"QVX - Game Stats": "old"})"}};
    // The first pass fails at the upload with 507. In the second the upload succeeds and the move
    // fails with 502, so a temporary document really exists then.
    dav->putStatus = failPut ? 507 : 201;
    dav->moveStatus = failPut ? 204 : 502;
    auto p = place();
    ASSERT_TRUE(login(*p).ok());
    auto u = update(*p, {{"QVX - Game Stats", "new"}});
    ASSERT_FALSE(u.ok());
    drive::pumpFor(20, 0.01);  // the clean-up goes on after the failure is told
    EXPECT_EQ(dav->files, (std::map<std::string, std::string>{
                              {"/dav/tenslots/abc123.json", R"({"QVX - Game Stats": "old"})"}}));
    // The clean-up is expected after a failed PUT too, although Dav stored nothing then and
    // answers the DELETE with 404.
    EXPECT_EQ(methods().back().rfind("DELETE /dav/tenslots/abc123.json.tmp-", 0), 0u);
  }
}

TEST_F(WebDavPlaceTest, ReadsNoDocumentAsAnEmptyRecordAndADamagedOneAsAFailure) {
  dav->folders.insert("/dav/tenslots/");
  auto p = place();
  ASSERT_TRUE(login(*p).ok());
  auto none = get(*p);
  // With no document the server answers 404, which must count as success with an empty record.
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value, RecordReply(Record{}));
  // A value that is not a string, an array in place of an object, and text that is not JSON.
  for (const char* body : {"{\"a\": 1}", "[\"a\"]", "{not json"}) {
    SCOPED_TRACE(body);
    dav->files["/dav/tenslots/abc123.json"] = body;
    auto r = get(*p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure.kind, Failure::Kind::BadReply);
    // An update has to read the document before merging; if it cannot, it must fail and leave the
    // stored bytes alone rather than replace them.
    ASSERT_FALSE(update(*p, {{"k", "v"}}).ok());
    EXPECT_EQ(dav->files["/dav/tenslots/abc123.json"], body);
  }
}

TEST_F(WebDavPlaceTest, AWrongPasswordIsRefusedAndNeverReported) {
  // Capturing starts before the place is made, so the whole login is covered.
  drive::CapturedLog log;
  // The wrong password contains the right one, so one search for kPassword finds a leak of either.
  auto p = place("wrong-" + kPassword);
  auto l = login(*p);
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.failure.kind, Failure::Kind::Refused);
  EXPECT_EQ(l.failure.message, "The server refused the password");
  EXPECT_EQ(l.failure.report.find(kPassword), std::string::npos) << l.failure.report;
  EXPECT_EQ(log.text().find(kPassword), std::string::npos);
}

}  // namespace
