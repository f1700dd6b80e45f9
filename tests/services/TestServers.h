// Servers for the services tests, on 127.0.0.1 only, over HTTPS with certificates
// made for the run: a scripted fake of the REST back-end on cpp-httplib, and a small
// server of our own for WebDAV, whose methods (PROPFIND, MKCOL, MOVE) cpp-httplib's
// request parser refuses. Both record every request they get.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testservers {

// A self-signed certificate for 127.0.0.1 and localhost, with its key.
struct Certificate {
  Certificate();
  ~Certificate();
  Certificate(const Certificate&) = delete;
  Certificate& operator=(const Certificate&) = delete;
  // The certificate as a PEM file (made on first call, removed with the object).
  const std::string& pemFile();

  X509* cert = nullptr;
  EVP_PKEY* key = nullptr;

 private:
  std::string file_;
};

struct Request {
  std::string method, path, body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? "" : it->second;
  }
};

struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

using Script = std::function<Reply(const Request&)>;

// A server answering each request with `script`; requests() lists what came in.
class Server {
 public:
  virtual ~Server() = default;
  virtual int port() const = 0;
  std::string url(const std::string& path = "") const {
    return "https://127.0.0.1:" + std::to_string(port()) + path;
  }
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  void setScript(Script s) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(s);
  }

 protected:
  Reply answer(const Request& r) {
    Script s;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(r);
      s = script_;
    }
    return s ? s(r) : Reply{404, "", {}};
  }
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  Script script_;
};

// On cpp-httplib: GET, POST, PUT and DELETE.
std::unique_ptr<Server> startHttplibServer(Certificate& cert);
// Our own: any method; one connection at a time, each closed after its reply. A reply
// with the header "X-Test-No-Length" goes without Content-Length (that header is not sent).
std::unique_ptr<Server> startDavServer(Certificate& cert);

// Holds replies back until released (a reply that never comes, while the test runs).
class Gate {
 public:
  Gate() = default;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  // A test that stops early (a failed assertion) must not leave a handler waiting
  // here, or the server's stop would wait for it for ever: the gate opens as it goes
  // and waits until every waiter has left.
  ~Gate() {
    open();
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return waiters_ == 0; });
  }
  void wait() {
    std::unique_lock<std::mutex> lock(m_);
    ++waiters_;
    cv_.wait(lock, [this] { return open_; });
    --waiters_;
    cv_.notify_all();
  }
  void open() {
    {
      std::lock_guard<std::mutex> lock(m_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
  int waiters_ = 0;
};

}  // namespace testservers
