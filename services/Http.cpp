/*
 * Runs HTTP requests on libcurl without blocking the frame loop. A request is checked and set up
 * in send(), moved on by pump() once a frame, and finished in ended(), which either follows a
 * redirect under the same id or hands over the result. After each round the sockets libcurl waits
 * on go to a watcher thread, which does nothing but wake the loop when one is ready. Requests that
 * fail before they start wait in a separate list for the next pump. The watcher's socket list and
 * flags are shared under a mutex; everything else belongs to the frame loop's thread.
 */
#include "services/Http.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "services/Curl.h"
#include "services/HttpClient.h"
#include "services/Places.h"
#include "services/Pump.h"
#include "services/Url.h"

namespace services {

namespace {

const HttpLimits& limits() { return detail::httpLimits(); }

Result<HttpResponse> failed(Failure f) {
  Result<HttpResponse> r;
  r.failure = std::move(f);
  return r;
}

// libcurl keeps raw pointers into this struct: the struct itself, the error buffer and the request
// body. It therefore lives on the heap behind a unique_ptr and must not move or die while its easy
// handle is in use.
struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  HttpDone done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  // Counts over all hops of one request, as the same Transfer is started again for each redirect.
  int redirects = 0;
  char error[CURL_ERROR_SIZE] = {};
};

constexpr const char* kCertificateFolder = "/etc/ssl/certs";

// Whether the system keeps its certificates hashed in a folder, as OpenSSL reads them
// (Debian's update-ca-certificates does).
bool systemCertificateFolder() {
  // The folder is read once per process. If it cannot be opened, the error code overload gives an
  // empty range and the answer is false.
  static const bool present = [] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kCertificateFolder, ec)) {
      const std::string name = entry.path().filename().string();
      // Eight characters of hash and ".0" make ten, as in "1a2b3c4d.0". One such name is enough;
      // the eight characters themselves are not checked.
      if (name.size() == 10 && name.compare(8, 2, ".0") == 0) return true;
    }
    return false;
  }();
  return present;
}

// libcurl's write callback, called from multi_perform with each piece of the body. Returning
// anything but the number of bytes offered aborts the transfer.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Counts what has really arrived, whether or not the server announced a length. A reply of
  // exactly maxReply bytes passes, one byte more does not.
  if (t->body.size() + n > limits().maxReply) {
    // Lets ended() tell this deliberate stop from a real write error.
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// The sockets curl waits on, handed to the watcher thread, which sleeps in poll()
// on them and on a self-pipe. Once a socket is ready the watcher wakes the frame loop
// and stops watching until the next frame has moved the transfers on and published
// the sockets again, so a ready socket never makes it spin.
class Watcher {
 public:
  Watcher() {
    // Non-blocking at both ends: poke() must never hold up a frame, and the loop that empties the
    // pipe has to stop once it is empty.
    if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) pipe_[0] = pipe_[1] = -1;
  }
  ~Watcher() { stop(); }

  void publish(std::vector<pollfd> fds) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // An equal list is skipped only while still armed. After a wake-up the same sockets have to
      // be published again, or nobody would watch them.
      if (armed_ && fds.size() == fds_.size() &&
          std::equal(fds.begin(), fds.end(), fds_.begin(), [](const pollfd& a, const pollfd& b) {
            return a.fd == b.fd && a.events == b.events;
          }))
        return;  // already watching exactly these
      fds_ = std::move(fds);
      armed_ = true;
    }
    // The thread starts with the first publish, so a program that makes no requests has none.
    if (!thread_.joinable() && pipe_[0] >= 0) thread_ = std::thread([this] { run(); });
    // Gets the thread out of a poll() that still sleeps on the previous list.
    poke();
  }

  // The pipe is closed only after the join, because the thread polls and reads it until it ends. A
  // second call finds no thread and both ends at -1, so the destructor may follow an explicit
  // stop.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    poke();
    if (thread_.joinable()) thread_.join();
    for (int& fd : pipe_)
      if (fd >= 0) {
        ::close(fd);
        fd = -1;
      }
  }

 private:
  void poke() {
    if (pipe_[1] < 0) return;
    const char c = 1;
    [[maybe_unused]] auto n = ::write(pipe_[1], &c, 1);  // a full pipe is already poked
  }

  void run() {
    std::vector<pollfd> fds;
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_) return;
        // A copy, so the lock is not held while poll() sleeps. Disarmed, the list is empty and
        // only the pipe can wake the thread.
        fds = armed_ ? fds_ : std::vector<pollfd>();
      }
      // The pipe goes last; the loop over the sockets below stops one short of the end to leave it
      // out.
      fds.push_back(pollfd{pipe_[0], POLLIN, 0});
      int n = ::poll(fds.data(), fds.size(), -1);
      if (n < 0) continue;  // EINTR
      if (fds.back().revents) {
        char buf[64];
        // Emptied completely, since a byte left behind would make the next poll() return at once.
        while (::read(pipe_[0], buf, sizeof buf) > 0) {
        }
      }
      bool ready = false;
      // Any event counts, including errors and hang-ups that were not asked for: libcurl has to
      // see those too.
      for (std::size_t i = 0; i + 1 < fds.size(); ++i) ready = ready || fds[i].revents != 0;
      if (ready) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // Disarmed before the signal. The other way round, the frame loop could publish the same
          // sockets while they still counted as armed, be skipped, and then have them disarmed
          // with nobody watching.
          armed_ = false;
        }
        detail::signalActivity();
      }
    }
  }

  int pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::vector<pollfd> fds_;
  bool armed_ = false;
  bool quit_ = false;
  std::thread thread_;
};

class Client : public detail::HttpClient {
 public:
  ~Client() override { shutdown(); }

  std::uint64_t send(HttpRequest request, HttpDone done) override {
    // Counted up before use, so the first id is 1 and 0 is never given out.
    const std::uint64_t id = ++lastId_;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->done = std::move(done);
    if (std::string refused = checkServerUrl(t->request.url); !refused.empty()) {
      Failure f =
          makeFailure(Failure::Kind::NotConfigured, refused, refused + ": " + t->request.url);
      // Even a refused URL gets an id and is answered by the next pump, so the caller has its id
      // before its callback runs.
      finishLater(std::move(t), failed(f));
      return id;
    }
    std::string why;
    const CurlApi* api = curlApi(&why);
    if (!api) {
      finishLater(std::move(t), failed(unreachable(why)));
      return id;
    }
    if (!multi_) multi_ = api->multi_init();
    if (!multi_ || !start(*api, *t)) {
      finishLater(std::move(t),
                  failed(makeFailure(Failure::Kind::Other, "The request could not be made",
                                     "libcurl could not start a transfer")));
      return id;
    }
    // Moving the unique_ptr leaves the Transfer at its address, so the pointers start() gave to
    // libcurl stay valid.
    transfers_[id] = std::move(t);
    detail::signalActivity();  // the next frame starts the transfer
    return id;
  }

  // A request is either in transfers_ or in later_. An id found in neither, such as that of a
  // finished request, is ignored.
  void cancel(std::uint64_t id) override {
    if (auto it = transfers_.find(id); it != transfers_.end()) {
      // The handle must go before the Transfer it points into.
      release(*it->second);
      transfers_.erase(it);
    }
    later_.cancel(id);
  }

  std::size_t outstanding() const override { return transfers_.size() + later_.size(); }

  void pump() override {
    // Failures known before any transfer started still reach their callers a frame on.
    later_.deliver();
    const CurlApi* api = curlApi();
    if (!api || !multi_ || transfers_.empty()) return;
    int running = 0;
    api->multi_perform(multi_, &running);
    int left = 0;
    // Ended transfers are taken one by one. Callbacks run inside this loop and may send or cancel,
    // so each message is matched to the map afresh.
    while (CURLMsg* msg = api->multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      api->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      if (!raw) continue;
      auto it = transfers_.find(raw->id);
      if (it == transfers_.end()) continue;
      // The result code is passed by value: ended() removes the handle from the multi handle,
      // after which msg is no longer valid.
      ended(*api, it->first, msg->data.result);
    }
    // Last, so that the list reflects the transfers that ended or were cancelled in this round.
    publish(*api);
  }

  double secondsUntilDue() const override {
    // Callbacks are already waiting, so the next pump is due at once.
    if (!later_.empty()) return 0;
    const CurlApi* api = curlApi();
    if (!api || !multi_ || transfers_.empty()) return -1;
    long ms = -1;
    api->multi_timeout(multi_, &ms);
    // Without a socket to watch nothing would wake the loop, so the wait is capped: -1 or 200 ms
    // becomes 50 ms, while 20 ms stays and gives 0.02 s.
    if (!watching_) ms = ms < 0 || ms > 50 ? 50 : ms;  // nothing to poll: look again soon
    return ms < 0 ? -1 : ms / 1000.0;
  }

  // The watcher stops first, as releasing the transfers can close sockets it is polling. The easy
  // handles then go before the multi handle. No callback runs, and a second call finds nothing
  // left to do.
  void shutdown() {
    watcher_.stop();
    for (auto& [id, t] : transfers_) release(*t);
    transfers_.clear();
    later_.clear();
    if (const CurlApi* api = curlApi(); api && multi_) api->multi_cleanup(multi_);
    multi_ = nullptr;
  }

 private:
  // Sets a transfer up and adds it to the multi handle; no data moves until the next
  // multi_perform. It runs again for each redirect on the same easy handle, which must have been
  // removed from the multi handle by then.
  bool start(const CurlApi& api, Transfer& t) {
    if (!t.easy) t.easy = api.easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    const HttpLimits& lim = limits();
    api.easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&t));
    api.easy_setopt(e, CURLOPT_URL, r.url.c_str());
    api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, by our own rules
    // Keeps libcurl from using signals for its timeouts, which do not mix with a process that has
    // several threads.
    api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, lim.connectMs);
    api.easy_setopt(e, CURLOPT_TIMEOUT_MS, lim.totalMs);
    // Turns a reply away early when its announced length is too large; onData covers the rest.
    api.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxReply));
    api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* bundle = std::getenv("TENSLOTS_CA_BUNDLE"); bundle && *bundle) {
      api.easy_setopt(e, CURLOPT_CAINFO, bundle);
      // With the folder cleared, only the certificates in the given file count.
      api.easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    } else if (systemCertificateFolder()) {
      // The system's store as a folder of certificates named by their subject's hash:
      // a handshake reads only the few it needs, where the whole bundle took some
      // 35 ms of the frame to parse.
      api.easy_setopt(e, CURLOPT_CAINFO, static_cast<char*>(nullptr));
      api.easy_setopt(e, CURLOPT_CAPATH, kCertificateFolder);
    }
    api.easy_setopt(e, CURLOPT_USERAGENT, "tenslots/1");
    api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
    api.easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(&t));
    api.easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    if (r.method == "GET") {
      api.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
      api.easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
      // An empty PUT or POST still sets a body of length 0, so that the request states its length.
      if (!r.body.empty() || r.method == "PUT" || r.method == "POST") {
        // libcurl does not copy this data, so request.body must stay unchanged until the transfer
        // ends. The explicit size lets the body hold zero bytes.
        api.easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        api.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      }
    }
    if (!r.user.empty()) {
      api.easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      api.easy_setopt(e, CURLOPT_USERNAME, r.user.c_str());
      api.easy_setopt(e, CURLOPT_PASSWORD, r.password.c_str());
    }
    if (t.headers) api.slist_free_all(t.headers);
    t.headers = nullptr;
    // No "Expect: 100-continue": a body is small and the wait for it costs a second.
    t.headers = api.slist_append(t.headers, "Expect:");
    for (const std::string& h : r.headers) t.headers = api.slist_append(t.headers, h.c_str());
    // The list is not copied either; it stays in the Transfer and is freed by release() or by the
    // next start().
    api.easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    // Drops the body of a redirect reply, which would otherwise stand in front of the final one.
    t.body.clear();
    t.tooLarge = false;
    t.error[0] = 0;
    return api.multi_add_handle(multi_, e) == CURLM_OK;
  }

  void ended(const CurlApi& api, std::uint64_t id, CURLcode rc) {
    // Out of the map before any callback runs: a callback that cancels its own id finds nothing
    // and cannot free the Transfer in use here.
    auto node = transfers_.extract(id);
    std::unique_ptr<Transfer> t = std::move(node.mapped());
    api.multi_remove_handle(multi_, t->easy);
    const std::string url = t->request.url;
    Result<HttpResponse> result;
    // Tested first, because the stop made by onData arrives as an ordinary write error.
    if (t->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      result = failed(detail::replyTooLarge(url));
    } else if (rc != CURLE_OK) {
      // The error buffer names the concrete cause when libcurl filled it; otherwise the general
      // text for the code has to do.
      std::string detail = t->error[0] ? t->error : api.easy_strerror(rc);
      std::string report = t->request.method + " " + url + ": " + detail;
      if (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE ||
          rc == CURLE_SSL_CERTPROBLEM)
        result = failed(makeFailure(Failure::Kind::Unreachable,
                                    "The server's certificate cannot be trusted", report));
      else
        result = failed(unreachable(report));
    } else {
      long status = 0;
      api.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      char* location = nullptr;
      api.easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
      // Only a 3xx reply with a target counts as a redirect. A 304, or a 404 or 500, is handed on
      // as a normal response for the caller to judge by its status.
      if (status >= 300 && status < 400 && location && *location) {
        std::string to = location;
        auto from = parseUrl(url), dest = parseUrl(to);
        // A target that cannot be parsed is treated like a forbidden one, and the report then
        // shows it whole.
        if (!from || !dest || !redirectAllowed(*from, *dest)) {
          result = failed(makeFailure(
              Failure::Kind::Unreachable, "The backup place cannot be reached",
              url + " redirects to another server (" +
                  (dest ? dest->scheme + "://" + dest->host : to) + "), which is not followed"));
        } else if (++t->redirects > limits().maxRedirects) {
          // With the default limit of 5, five redirects are followed and the sixth ends the
          // request.
          result = failed(unreachable(url + ": too many redirects"));
        } else {
          if (status == 303) {
            t->request.method = "GET";
            t->request.body.clear();
          }
          t->request.url = to;
          if (start(api, *t)) {
            // Back under the same id, so the caller can still cancel it; its callback waits for
            // the final reply.
            transfers_[id] = std::move(t);
            return;
          }
          result = failed(unreachable("the redirect to " + to + " could not be followed"));
        }
      } else {
        HttpResponse resp;
        resp.status = status;
        resp.body = std::move(t->body);
        result.value = std::move(resp);
      }
    }
    release(*t);
    // Runs last, when the handle is already freed and the client's state is settled, so it may
    // start new requests.
    if (t->done) t->done(std::move(result));
  }

  // Can be called twice, as freed pointers are nulled. Removing a handle that ended() has already
  // removed does no harm in libcurl. The headers go after the easy handle that refers to them.
  void release(Transfer& t) {
    const CurlApi* api = curlApi();
    if (!api) return;
    if (t.easy) {
      api->multi_remove_handle(multi_, t.easy);
      api->easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) api->slist_free_all(t.headers);
    t.headers = nullptr;
  }

  void publish(const CurlApi& api) {
    if (transfers_.empty()) {
      watching_ = false;
      // An empty list leaves the watcher asleep on its pipe alone.
      watcher_.publish({});
      return;
    }
    fd_set r, w, x;
    FD_ZERO(&r);
    FD_ZERO(&w);
    FD_ZERO(&x);
    int maxFd = -1;
    // maxFd stays -1 when libcurl has no socket to show, as can happen during a name lookup. The
    // list is then empty, and secondsUntilDue() falls back to its 50 ms cap.
    api.multi_fdset(multi_, &r, &w, &x, &maxFd);
    std::vector<pollfd> fds;
    for (int fd = 0; fd <= maxFd; ++fd) {
      short ev = 0;
      // One descriptor can be in several sets: in both the read and the write set it becomes a
      // single entry with POLLIN and POLLOUT.
      if (FD_ISSET(fd, &r)) ev |= POLLIN;
      if (FD_ISSET(fd, &w)) ev |= POLLOUT;
      if (FD_ISSET(fd, &x)) ev |= POLLPRI;
      if (ev) fds.push_back(pollfd{fd, ev, 0});
    }
    watching_ = !fds.empty();
    watcher_.publish(std::move(fds));
  }

  void finishLater(std::unique_ptr<Transfer> t, Result<HttpResponse> result) {
    later_.add(std::move(t), std::move(result));
  }

  CURLM* multi_ = nullptr;
  std::uint64_t lastId_ = 0;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  detail::Finished<Transfer> later_;
  Watcher watcher_;
  // Whether the last publish had any sockets; secondsUntilDue() reads it to choose between
  // sleeping on and looking again soon.
  bool watching_ = false;
};

}  // namespace

std::unique_ptr<detail::HttpClient> detail::makeHttpClient() { return std::make_unique<Client>(); }

}  // namespace services
