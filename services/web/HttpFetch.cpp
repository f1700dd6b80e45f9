// The HTTP client of the browser build, behind the same functions as the libcurl one
// (services/Http.h): each request is an emscripten_fetch (an XMLHttpRequest), whose
// reply the browser hands over between frames; it is kept until the next frame's
// pump runs its callback, so replies reach the game on the frame loop as they do on
// the desktop.
//
// What the browser decides for itself: certificates (its own store), the connection
// time (only the 30 s limit of the whole request is set) and redirects, which it
// follows before the reply is seen. A reply that came from another server than the
// one asked, or from http after https, is refused here as the desktop refuses to
// follow it; the browser never carries the Authorization header to another origin.
// A server on another origin than the page has to allow it (CORS), as the hosted
// back-end does; a WebDAV server needs that set up.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <openssl/evp.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "services/HttpClient.h"
#include "services/Places.h"
#include "services/Pump.h"
#include "services/Url.h"

namespace services {

namespace {

// The address the reply came from after the browser's redirects ("" when unknown),
// and a stop of the request that leaves no callback to come: emscripten_fetch_close
// alone does not stop an XMLHttpRequest in flight, whose reply would then be written
// into the freed fetch.
// clang-format off
EM_JS(char*, tenslots_fetch_response_url, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  var url = xhr && xhr.responseURL ? xhr.responseURL : "";
  var size = lengthBytesUTF8(url) + 1;
  var out = _malloc(size);
  stringToUTF8(url, out, size);
  return out;
});
EM_JS(void, tenslots_fetch_abort, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr) {
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    xhr.abort();
  }
});
// clang-format on

const HttpLimits& limits() { return detail::httpLimits(); }

Result<HttpResponse> failed(Failure f) {
  Result<HttpResponse> r;
  r.failure = std::move(f);
  return r;
}

std::string base64(const std::string& text) {
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  HttpDone done;
  // What the fetch reads while it is made; kept for as long as the transfer.
  std::vector<std::string> headerText;
  std::vector<const char*> headerList;
  emscripten_fetch_t* fetch = nullptr;
};

class Client : public detail::HttpClient {
 public:
  Client() { self_ = this; }
  ~Client() override {
    shutdown();
    self_ = nullptr;
  }

  std::uint64_t send(HttpRequest request, HttpDone done) override {
    const std::uint64_t id = ++lastId_;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->done = std::move(done);
    if (std::string refused = checkServerUrl(t->request.url); !refused.empty()) {
      finishLater(std::move(t), failed(makeFailure(Failure::Kind::NotConfigured, refused,
                                                   refused + ": " + t->request.url)));
      return id;
    }
    if (t->request.method.size() >= sizeof(emscripten_fetch_attr_t{}.requestMethod)) {
      finishLater(std::move(t),
                  failed(makeFailure(Failure::Kind::Other, "The request could not be made",
                                     "no such method: " + t->request.method)));
      return id;
    }
    Transfer& ref = *t;
    transfers_[id] = std::move(t);
    start(ref);
    return id;
  }

  void cancel(std::uint64_t id) override {
    if (auto it = transfers_.find(id); it != transfers_.end()) {
      stop(*it->second);
      transfers_.erase(it);
    }
    ready_.cancel(id);
  }

  std::size_t outstanding() const override { return transfers_.size() + ready_.size(); }

  void pump() override { ready_.deliver(); }

  double secondsUntilDue() const override {
    // A reply in flight wakes the frame loop when it comes; nothing to look at before.
    return ready_.empty() ? -1 : 0;
  }

  void shutdown() {
    for (auto& [id, t] : transfers_) stop(*t);
    transfers_.clear();
    ready_.clear();
  }

 private:
  void start(Transfer& t) {
    const HttpRequest& r = t.request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, r.method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits().totalMs);
    attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(t.id));
    attr.onsuccess = &Client::onDone;
    attr.onerror = &Client::onDone;
    attr.onprogress = &Client::onProgress;
    t.headerText.clear();
    for (const std::string& h : r.headers) {
      const std::size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      t.headerText.push_back(trimmed(h.substr(0, colon)));
      t.headerText.push_back(trimmed(h.substr(colon + 1)));
    }
    if (!r.user.empty()) {
      // Sent with the request rather than after a challenge, as libcurl does.
      t.headerText.push_back("Authorization");
      t.headerText.push_back("Basic " + base64(r.user + ":" + r.password));
    }
    t.headerList.clear();
    for (const std::string& s : t.headerText) t.headerList.push_back(s.c_str());
    t.headerList.push_back(nullptr);
    attr.requestHeaders = t.headerList.data();
    if (!r.body.empty() || r.method == "PUT" || r.method == "POST") {
      attr.requestData = r.body.data();
      attr.requestDataSize = r.body.size();
    }
    t.fetch = emscripten_fetch(&attr, r.url.c_str());
    if (!t.fetch) {
      auto node = transfers_.extract(t.id);
      finishLater(std::move(node.mapped()),
                  failed(makeFailure(Failure::Kind::Other, "The request could not be made",
                                     "the browser could not start a request to " + r.url)));
    }
  }

  // The one client, for the fetch callbacks, which carry no pointer to it.
  static Client* self() { return self_; }
  static inline Client* self_ = nullptr;

  static Transfer* transferOf(emscripten_fetch_t* f) {
    Client* c = self();
    if (!c) return nullptr;
    auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(f->userData));
    auto it = c->transfers_.find(id);
    return it == c->transfers_.end() || it->second->fetch != f ? nullptr : it->second.get();
  }

  // A reply growing past the limit is stopped as it comes, not after all of it.
  static void onProgress(emscripten_fetch_t* f) {
    Transfer* t = transferOf(f);
    if (t && f->dataOffset + f->numBytes > limits().maxReply) self()->tooLarge(*t);
  }

  static void onDone(emscripten_fetch_t* f) {
    Transfer* t = transferOf(f);
    if (!t) {
      emscripten_fetch_close(f);  // finished after its transfer was dropped
      return;
    }
    self()->ended(*t);
  }

  void tooLarge(Transfer& t) {
    const std::string url = t.request.url;
    const std::uint64_t id = t.id;
    stop(t);
    auto node = transfers_.extract(id);
    finishLater(std::move(node.mapped()), failed(detail::replyTooLarge(url)));
  }

  void ended(Transfer& t) {
    emscripten_fetch_t* f = t.fetch;
    const std::string url = t.request.url;
    const std::string& method = t.request.method;
    Result<HttpResponse> result;
    char* from = tenslots_fetch_response_url(f->id);
    const std::string replied = from ? from : "";
    std::free(from);
    auto asked = parseUrl(url), answered = parseUrl(replied);
    if (f->status == 0) {
      // No reply the page may read: no connection, the time ran out, or a server on
      // another origin that does not allow this page.
      result =
          failed(unreachable(method + " " + url + ": no reply (no connection, no answer within " +
                             std::to_string(limits().totalMs / 1000) +
                             " s, or the server does not allow requests from this page)"));
    } else if (f->numBytes > limits().maxReply) {
      result = failed(detail::replyTooLarge(url));
    } else if (!replied.empty() && replied != url &&
               (!asked || !answered || !redirectAllowed(*asked, *answered))) {
      result =
          failed(makeFailure(Failure::Kind::Unreachable, "The backup place cannot be reached",
                             url + " redirects to another server (" +
                                 (answered ? answered->scheme + "://" + answered->host : replied) +
                                 "), whose reply is not used"));
    } else {
      HttpResponse resp;
      resp.status = f->status;
      if (f->data && f->numBytes) resp.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
      result.value = std::move(resp);
    }
    emscripten_fetch_close(f);
    t.fetch = nullptr;
    auto node = transfers_.extract(t.id);
    finishLater(std::move(node.mapped()), std::move(result));
  }

  void stop(Transfer& t) {
    if (!t.fetch) return;
    tenslots_fetch_abort(t.fetch->id);
    // Aborted, the request has no callback left: the fetch can go.
    t.fetch->__attributes.onerror = nullptr;
    emscripten_fetch_close(t.fetch);
    t.fetch = nullptr;
  }

  void finishLater(std::unique_ptr<Transfer> t, Result<HttpResponse> result) {
    ready_.add(std::move(t), std::move(result));
  }

  std::uint64_t lastId_ = 0;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  detail::Finished<Transfer> ready_;
};

}  // namespace

std::unique_ptr<detail::HttpClient> detail::makeHttpClient() { return std::make_unique<Client>(); }

}  // namespace services
