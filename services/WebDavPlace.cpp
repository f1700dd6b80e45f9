// A WebDAV folder on the player's own server: "<folder URL>/<player id>.json". An
// update reads the document, merges the keys, uploads the result under a temporary
// name and MOVEs it over the document, so a broken upload never replaces a good
// backup (common servers ignore If-Match, so nothing relies on it).
#include <set>

#include "services/Http.h"
#include "services/Places.h"
#include "services/Url.h"

namespace services {

namespace {

// A login probes the folder, creates it if it is missing, and then sets playerId_, which the data
// calls need for the document's URL. Requests go out through send(), which notes their ids for the
// destructor and guards their callbacks with alive_; that guard is what lets the callbacks capture
// this.
class WebDavPlace : public PlayerIdPlace {
 public:
  WebDavPlace(const std::string& url, std::string user, std::string password)
      : folder_(folderUrl(url)), user_(std::move(user)), password_(std::move(password)) {
    // The host is only for display; requests use folder_.
    if (auto u = parseUrl(url)) host_ = u->host;
  }
  // Stops the transfers nobody waits for any more. A reply that is already on its way finds alive_
  // expired once the place is gone.
  ~WebDavPlace() override {
    for (auto id : requests_) httpCancel(id);
  }

  Kind kind() const override { return Kind::WebDav; }
  std::string where() const override { return host_; }

  void getUserData(std::function<void(Result<RecordReply>)> done) override {
    // The refusal is posted too, so done does not run before this call returns.
    if (playerId_.empty()) return failLater(alive_, std::move(done), notLoggedIn());
    fetch([done = std::move(done)](Result<Record> r) {
      if (!r.ok()) return done(failedWith<RecordReply>(r.failure));
      done(succeeded<RecordReply>(RecordReply(std::move(*r.value))));
    });
  }

  // The given keys win and the others stay: a stored {a: 1, b: 2} updated with {b: 3, c: 4} is
  // uploaded as {a: 1, b: 3, c: 4}. For a player without a backup the merge starts from an empty
  // record.
  void updateUserData(const Record& set, std::function<void(Result<bool>)> done) override {
    if (playerId_.empty()) return failLater(alive_, std::move(done), notLoggedIn());
    // The lambda holds its own copy of set, because the caller's record may be gone when the reply
    // arrives.
    fetch([this, set, done = std::move(done)](Result<Record> r) mutable {
      // A failed or damaged read ends the update here; going on would replace the stored keys with
      // just the new ones.
      if (!r.ok()) return done(failedWith<bool>(r.failure));
      for (const auto& [k, v] : set) (*r.value)[k] = v;
      std::string why;
      auto json = recordToJson(*r.value, &why);
      if (!json)
        return done(failedWith<bool>(makeFailure(Failure::Kind::Other,
                                                 "The score history cannot be written",
                                                 "the record is not UTF-8 text: " + why)));
      upload(std::move(*json), std::move(done));
    });
  }

 private:
  void login(const std::string& id, std::function<void(Result<LoginReply>)> done) override {
    // The id becomes part of a URL as it is, so it is checked before anything is sent.
    if (!isPlainName(id))
      return failLater(alive_, std::move(done),
                       makeFailure(Failure::Kind::Other, "This machine has no usable id",
                                   "the player id cannot name a document: \"" + id + "\""));
    HttpRequest req = request("PROPFIND", folder_);
    // "Depth: 0" asks about the folder itself and not its contents, which keeps the reply small
    // however many backups it holds.
    req.headers = {"Depth: 0", "Content-Type: application/xml; charset=utf-8"};
    req.body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>\n";
    send(std::move(req), [this, id, done = std::move(done)](Result<HttpResponse> r) mutable {
      if (!r.ok()) return done(failedWith<LoginReply>(r.failure));
      const long s = r.value->status;
      // 207 is the usual WebDAV answer to PROPFIND. A 404 means the folder is not there yet, so
      // one attempt is made to create it.
      if (s == 207 || s == 200) return loggedIn(id, done);
      if (s == 404) return makeCollection(id, std::move(done));
      done(failedWith<LoginReply>(statusFailure("PROPFIND", folder_, *r.value)));
    });
  }

  // MKCOL creates only the last level of the path. If the parent is missing a server answers 409,
  // which statusFailure() reports as a BadReply.
  void makeCollection(const std::string& id, std::function<void(Result<LoginReply>)> done) {
    send(request("MKCOL", folder_), [this, id, done = std::move(done)](Result<HttpResponse> r) {
      if (!r.ok()) return done(failedWith<LoginReply>(r.failure));
      if (r.value->status == 201) return loggedIn(id, done);
      done(failedWith<LoginReply>(statusFailure("MKCOL", folder_, *r.value)));
    });
  }

  void loggedIn(const std::string& id, const std::function<void(Result<LoginReply>)>& done) {
    // Set before done runs, so the callback may start a data call at once.
    playerId_ = id;
    done(succeeded(LoginReply{id, ""}));
  }

  // The stored record: 404 is a player without a backup yet, an empty record.
  void fetch(std::function<void(Result<Record>)> done) {
    // The URL is fixed now and captured, so a failure report names the document that was really
    // requested.
    const std::string url = document();
    send(request("GET", url), [this, url, done = std::move(done)](Result<HttpResponse> r) {
      if (!r.ok()) return done(failedWith<Record>(r.failure));
      if (r.value->status == 404) return done(succeeded(Record{}));
      if (r.value->status != 200)
        return done(failedWith<Record>(statusFailure("GET", url, *r.value)));
      std::string why;
      auto rec = recordFromJson(r.value->body, &why);
      if (!rec)
        return done(failedWith<Record>(makeFailure(Failure::Kind::BadReply,
                                                   "The backup on the server is damaged",
                                                   "GET " + url + ": the document is " + why)));
      done(succeeded(std::move(*rec)));
    });
  }

  // Two chained requests: PUT to a temporary name, then MOVE onto the document. done gets true
  // only after the MOVE has succeeded.
  void upload(std::string json, std::function<void(Result<bool>)> done) {
    // The random suffix keeps two uploads for the same player from writing to one temporary name.
    const std::string tmp = document() + ".tmp-" + randomSuffix();
    HttpRequest put = request("PUT", tmp);
    put.headers = {"Content-Type: application/json"};
    put.body = std::move(json);
    send(std::move(put), [this, tmp, done = std::move(done)](Result<HttpResponse> r) mutable {
      if (!r.ok() || (r.value->status != 201 && r.value->status != 204 && r.value->status != 200)) {
        removeQuietly(tmp);  // a partial upload, if the server kept one
        // If the server answered, the failure comes from its status; otherwise the transfer's own
        // failure is passed on.
        return done(failedWith<bool>(r.ok() ? statusFailure("PUT", tmp, *r.value) : r.failure));
      }
      HttpRequest move = request("MOVE", tmp);
      // "Overwrite: T" lets the MOVE replace an existing document; with "F" the server would
      // answer 412 from the second backup on.
      move.headers = {"Destination: " + document(), "Overwrite: T"};
      send(std::move(move), [this, tmp, done = std::move(done)](Result<HttpResponse> m) {
        if (m.ok() && (m.value->status == 201 || m.value->status == 204 || m.value->status == 200))
          return done(succeeded(true));
        removeQuietly(tmp);
        done(failedWith<bool>(m.ok() ? statusFailure("MOVE", tmp, *m.value) : m.failure));
      });
    });
  }

  // The outcome is ignored because the caller reports the failure that led here, and a failed
  // clean-up must not hide it.
  void removeQuietly(const std::string& url) {
    send(request("DELETE", url), [](Result<HttpResponse>) {});
  }

  std::string document() const { return folder_ + playerId_ + ".json"; }

  HttpRequest request(std::string method, std::string url) const {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.user = user_;
    r.password = password_;
    return r;
  }

  Failure statusFailure(const std::string& method, const std::string& url,
                        const HttpResponse& resp) const {
    const std::string report = method + " " + url + ": HTTP " + std::to_string(resp.status) + " " +
                               withoutSecret(resp.body.substr(0, 200), password_);
    // The order matters: 507 is also at least 500, so the test for a full server must come before
    // the one that reports it as unreachable.
    if (resp.status == 401 || resp.status == 403)
      return makeFailure(Failure::Kind::Refused, "The server refused the password", report);
    if (resp.status == 507 || resp.status == 413)
      return makeFailure(Failure::Kind::TooLarge, "The server has no room for the backup", report);
    if (resp.status >= 500) return unreachable(report);
    return makeFailure(Failure::Kind::BadReply, "The server refused the request", report);
  }

  void send(HttpRequest req, std::function<void(Result<HttpResponse>)> done) {
    // The id is known only once httpSend() has returned, but the callback is built before that, so
    // both share this slot. It relies on the reply coming after the insert below.
    auto slot = std::make_shared<std::uint64_t>(0);
    *slot =
        httpSend(std::move(req),
                 whileAlive(alive_, [this, slot, done = std::move(done)](Result<HttpResponse> r) {
                   // The id is removed before done runs, because done may destroy this place and
                   // requests_ with it.
                   requests_.erase(*slot);
                   done(std::move(r));
                 }));
    requests_.insert(*slot);
  }

  std::string folder_, host_, user_, password_;
  // Empty means not logged in. isPlainName() refuses an empty id, so a successful login cannot
  // leave it empty.
  std::string playerId_;
  // The requests still under way, kept so that the destructor can cancel them.
  std::set<std::uint64_t> requests_;
  AliveToken alive_ = std::make_shared<char>();
};

}  // namespace

std::unique_ptr<BackupPlace> makeWebDavPlace(const std::string& url, const std::string& user,
                                             const std::string& password) {
  return std::make_unique<WebDavPlace>(url, user, password);
}

}  // namespace services
