// The hosted back-end through its public Client REST API: JSON posted to
// "{base}/Client/<call>", replies in the envelope {code, status, data} and errors as
// {code, status, error, errorCode, errorMessage, errorDetails}. The session ticket of
// the latest login goes in the X-Authorization header of the data calls and nowhere
// else: never in a report, a log line or a store.
#include <nlohmann/json.hpp>
#include <set>

#include "services/DeviceId.h"
#include "services/Http.h"
#include "services/Places.h"
#include "services/Url.h"

namespace services {

namespace {

using nlohmann::json;

// The failure texts in updateUserData spell both limits out as words, so a change here needs the
// same change there.
constexpr std::size_t kMaxKeys = 10;
// Counted in bytes of the string, not characters: a value of 300,000 bytes is sent, one of 300,001
// is not.
constexpr std::size_t kMaxValue = 300000;

// Errors that mean the login or the title is not accepted, as opposed to a server
// that is down.
bool refusedError(const std::string& e) {
  // Looked up by exact, case-sensitive name. A name missing here is still reported as refused when
  // the HTTP status is 401; with another 4xx status it ends as Failure::Kind::Other.
  static const std::set<std::string> refused = {
      "NotAuthenticated", "InvalidSessionTicket", "ExpiredAuthToken", "AccountNotFound",
      "InvalidTitleId",   "AccountBanned",        "NotAuthorized",    "NotAuthorizedByTitle",
      "InvalidAuthToken", "AccountDeleted"};
  return refused.count(e) != 0;
}

// A login must succeed before the data calls: it stores the ticket they send. Each public method
// goes through call(), which posts the JSON and has envelope() sort the reply into data or a
// Failure, and then shapes that data for its own caller. A call that cannot be sent answers
// through failLater instead.
class HostedPlace : public BackupPlace {
 public:
  // The address is built from titleId_, not from the parameter, which has been moved from by then.
  // Trailing slashes go because call() adds its own: a base ending in "//" would otherwise give
  // "///Client/".
  HostedPlace(std::string titleId, const std::string& baseUrl)
      : titleId_(std::move(titleId)),
        base_(baseUrl.empty() ? "https://" + titleId_ + ".playfabapi.com" : baseUrl) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
  }
  ~HostedPlace() override {
    // The callbacks in flight hold a plain this, so none may run after the object is gone. Their
    // callers are not told: a cancelled request never calls done.
    for (auto id : requests_) httpCancel(id);
  }

  Kind kind() const override { return Kind::Hosted; }
  std::string where() const override { return titleId_; }

  void loginWithAndroidDeviceId(const std::string& androidId,
                                std::function<void(Result<LoginReply>)> done) override {
    // Where the platform has no Android ID, its stand-in is not a phone's id, and the
    // back-end takes it as what it is: a custom id.
    if (!platformHasAndroidId()) return loginWithCustomId(androidId, std::move(done));
    // CreateAccount has the back-end make an account for an id it has not seen, so a first login
    // needs no separate registration.
    login("LoginWithAndroidDeviceID",
          json{{"TitleId", titleId_}, {"AndroidDeviceId", androidId}, {"CreateAccount", true}},
          std::move(done));
  }
  void loginWithCustomId(const std::string& customId,
                         std::function<void(Result<LoginReply>)> done) override {
    login("LoginWithCustomID",
          json{{"TitleId", titleId_}, {"CustomId", customId}, {"CreateAccount", true}},
          std::move(done));
  }

  void getUserData(std::function<void(Result<RecordReply>)> done) override {
    // Without a ticket nothing is posted. This also covers a ticket that envelope() dropped after
    // the back-end called it invalid or expired.
    if (ticket_.empty()) return failLater(alive_, std::move(done), notLoggedIn());
    call("GetUserData", json::object(), true, [done = std::move(done)](Result<json> r) {
      if (!r.ok()) return done(failedWith<RecordReply>(r.failure));
      const json& data = *r.value;
      // A reply without "Data" succeeds with no record at all, while an empty "Data" object
      // succeeds with an empty Record. A "Data" that is there but null or of another type is a bad
      // reply.
      if (!data.is_object() || !data.contains("Data"))
        return done(succeeded<RecordReply>(std::nullopt));
      const json& map = data["Data"];
      if (!map.is_object())
        return done(failedWith<RecordReply>(badReply("GetUserData: Data is not an object")));
      Record rec;
      for (auto it = map.begin(); it != map.end(); ++it) {
        const json& v = it.value();
        // One unreadable entry fails the whole read, so the caller never takes part of a record
        // for all of it.
        if (!v.is_object() || !v.contains("Value") || !v["Value"].is_string())
          return done(failedWith<RecordReply>(
              badReply("GetUserData: the record of \"" + it.key() + "\" has no text Value")));
        rec[it.key()] = v["Value"].get<std::string>();
      }
      done(succeeded<RecordReply>(RecordReply(std::move(rec))));
    });
  }

  void updateUserData(const Record& set, std::function<void(Result<bool>)> done) override {
    if (ticket_.empty()) return failLater(alive_, std::move(done), notLoggedIn());
    // The back-end's limits, checked here: it would refuse the whole update.
    std::string over;
    // The first excess found is the one reported. With 11 keys the text is "11 keys (at most 10)",
    // and the sizes of the values are then not looked at.
    if (set.size() > kMaxKeys) over = std::to_string(set.size()) + " keys (at most 10)";
    for (const auto& [k, v] : set)
      if (over.empty() && v.size() > kMaxValue)
        over = "\"" + k + "\" holds " + std::to_string(v.size()) + " bytes (at most 300,000)";
    if (!over.empty())
      return failLater(
          alive_, std::move(done),
          makeFailure(Failure::Kind::TooLarge, "The score history is too large for this back-end",
                      "UpdateUserData not sent: " + over));
    json data = json::object();
    for (const auto& [k, v] : set) data[k] = v;
    // Only the keys in the set are posted. The reply's data is ignored: an accepted envelope is
    // enough for true.
    call("UpdateUserData", json{{"Data", data}, {"Permission", "Private"}}, true,
         [done = std::move(done)](Result<json> r) {
           if (!r.ok()) return done(failedWith<bool>(r.failure));
           done(succeeded(true));
         });
  }

 private:
  void login(const std::string& name, json body, std::function<void(Result<LoginReply>)> done) {
    // The capture of this is sound because the destructor cancels the request that would run it.
    call(name, std::move(body), false, [this, done = std::move(done)](Result<json> r) {
      if (!r.ok()) return done(failedWith<LoginReply>(r.failure));
      const json& d = *r.value;
      // Both fields must be non-empty strings before either is stored, so a malformed reply leaves
      // the player id and ticket of an earlier login as they were.
      if (!d.is_object() || !d.contains("PlayFabId") || !d["PlayFabId"].is_string() ||
          !d.contains("SessionTicket") || !d["SessionTicket"].is_string() ||
          d["PlayFabId"].get<std::string>().empty() ||
          d["SessionTicket"].get<std::string>().empty())
        return done(
            failedWith<LoginReply>(badReply("the login reply lacks PlayFabId or SessionTicket")));
      // Stored before done runs, so that done can start getUserData or updateUserData straight
      // away.
      playerId_ = d["PlayFabId"].get<std::string>();
      ticket_ = d["SessionTicket"].get<std::string>();
      done(succeeded(LoginReply{playerId_, ticket_}));
    });
  }

  // Posts one call; `done` gets the envelope's data, or the failure.
  void call(const std::string& name, const json& body, bool withTicket,
            std::function<void(Result<json>)> done) {
    // Checked even when a base URL was given, since the login bodies carry the title id too.
    if (titleId_.empty())
      return failLater(
          alive_, std::move(done),
          makeFailure(Failure::Kind::NotConfigured, "The back-end's title id is not set",
                      "no title id is set for the hosted back-end"));
    HttpRequest req;
    req.method = "POST";
    req.url = base_ + "/Client/" + name;
    req.headers = {"Content-Type: application/json", "Accept: application/json"};
    // The ticket is read when the request is built, so a later login does not alter a call already
    // sent.
    if (withTicket) req.headers.push_back("X-Authorization: " + ticket_);
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw from here.
    req.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    // The callback needs the request's id, which is known only once httpSend returns, so both
    // share this slot. It works because httpSend never runs the callback from inside itself:
    // otherwise 0 would be erased and the finished id inserted afterwards.
    auto slot = std::make_shared<std::uint64_t>(0);
    *slot = httpSend(
        std::move(req),
        whileAlive(alive_, [this, slot, name, done = std::move(done)](Result<HttpResponse> r) {
          // Taken out first, and no member is touched once done has been called.
          requests_.erase(*slot);
          if (!r.ok()) {
            r.failure.report = scrub(r.failure.report);
            return done(failedWith<json>(r.failure));
          }
          done(envelope(name, *r.value));
        }));
    requests_.insert(*slot);
  }

  Result<json> envelope(const std::string& name, const HttpResponse& resp) {
    // Parsing without exceptions: a malformed body gives a discarded value, which is tested below.
    json j = json::parse(resp.body, nullptr, false);
    const std::string head = name + ": HTTP " + std::to_string(resp.status);
    // Tested before the JSON, because a failing server or a proxy may answer with a page of HTML.
    // The first 300 bytes of it are enough for the report.
    if (resp.status >= 500)
      return failedWith<json>(unreachable(scrub(head + " " + resp.body.substr(0, 300))));
    if (j.is_discarded() || !j.is_object()) {
      if (resp.status == 401) return failedWith<json>(refused(scrub(head)));
      return failedWith<json>(badReply(scrub(head + ": the reply is not a JSON object")));
    }
    // A missing or non-integer code becomes 0, which can never pass as success.
    const long code =
        j.contains("code") && j["code"].is_number_integer() ? j["code"].get<long>() : 0;
    // The HTTP status and the envelope's own code must both be 200. HTTP 200 with code 400 falls
    // through and ends as a bad reply, unless its error is one of the refused names.
    if (resp.status == 200 && code == 200 && j.contains("data")) return succeeded(j["data"]);
    // The error envelope: the report carries all of it, the ticket aside.
    std::string error =
        j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : "";
    std::string report = head + " " + j.dump(-1, ' ', false, json::error_handler_t::replace);
    // Must come before the ticket is cleared below, as scrub() looks for the current ticket_ and
    // would have nothing left to remove.
    report = scrub(report);
    if (resp.status == 401 || refusedError(error)) {
      // Only errors about the session itself drop the ticket. After "AccountBanned", for example,
      // it stays, since the refusal is not about the ticket.
      if (error == "InvalidSessionTicket" || error == "NotAuthenticated" ||
          error == "ExpiredAuthToken")
        ticket_.clear();  // a new login is needed
      return failedWith<json>(refused(report));
    }
    if (resp.status == 200 || error.empty()) return failedWith<json>(badReply(report));
    return failedWith<json>(
        makeFailure(Failure::Kind::Other, "The back-end refused the request", report));
  }

  std::string scrub(std::string text) const { return withoutSecret(std::move(text), ticket_); }

  static Failure refused(std::string report) {
    return makeFailure(Failure::Kind::Refused, "The back-end refused the login", std::move(report));
  }
  static Failure badReply(std::string report) {
    return makeFailure(Failure::Kind::BadReply, "The back-end sent a reply that cannot be read",
                       std::move(report));
  }
  // The order matters: members are initialized as declared, and the initializer of base_ reads
  // titleId_.
  std::string titleId_, base_;
  std::string playerId_, ticket_;
  // Ids of the requests still in flight, for the destructor to cancel.
  std::set<std::uint64_t> requests_;
  AliveToken alive_ = std::make_shared<char>();
};

}  // namespace

std::unique_ptr<BackupPlace> makeHostedPlace(const std::string& titleId,
                                             const std::string& baseUrl) {
  return std::make_unique<HostedPlace>(titleId, baseUrl);
}

}  // namespace services
