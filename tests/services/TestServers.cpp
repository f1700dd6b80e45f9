/*
 * Runs two HTTPS servers on loopback, each passing a parsed request to answer() and sending the
 * scripted reply back. A Certificate must come first: the server constructors take its cert and
 * key for TLS, and a client can trust it through the file from pemFile(). Each constructor binds a
 * port picked by the system before its thread starts, so port() is valid as soon as the object
 * exists. Destructors wake and join that thread before the base class's mutex, script and request
 * list go.
 */
#include "services/TestServers.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testservers {

Certificate::Certificate() {
  key = EVP_EC_gen("P-256");
  cert = X509_new();
  // The field counts from zero, so 2 means X.509 v3, the version that allows the extensions added
  // below.
  X509_set_version(cert, 2);
  static int serial = 1;
  // Every certificate here has the same issuer name, so the serial number is what tells two of
  // them apart within a run.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
  // Valid from an hour ago, which leaves room for small clock differences, until a day from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("tenslots test server"), -1, -1,
                             0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // Clients match the host they called against the alternative names, not the CN. CA:TRUE lets the
  // certificate serve as its own trust anchor in a CA bundle.
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // The signature covers all the fields set above, so signing has to come last.
  X509_sign(cert, key, EVP_sha256());
}

Certificate::~Certificate() {
  if (!file_.empty()) std::remove(file_.c_str());
  X509_free(cert);
  EVP_PKEY_free(key);
}

// The file holds the certificate without its key. mkstemp writes the real name over the X's in
// `path`, which is why file_ is taken from it afterwards.
const std::string& Certificate::pemFile() {
  if (file_.empty()) {
    char path[] = "/tmp/tenslots-ca-XXXXXX";
    int fd = ::mkstemp(path);
    FILE* f = ::fdopen(fd, "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    file_ = path;
  }
  return file_;
}

namespace {

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class HttplibServer : public Server {
 public:
  explicit HttplibServer(Certificate& c) : server_(c.cert, c.key) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      Request r;
      r.method = req.method;
      r.path = req.path;
      r.body = req.body;
      // A header sent twice keeps the last value, as the map has one entry a name.
      for (const auto& [k, v] : req.headers) r.headers[lower(k)] = v;
      Reply reply = answer(r);
      res.status = reply.status;
      for (const auto& [k, v] : reply.headers) res.set_header(k, v);
      res.set_content(reply.body, "application/json");
    };
    server_.set_keep_alive_max_count(1);  // each connection closed after its reply
    // The pattern matches every path, so the script alone decides what is a 404.
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Bound already: connections wait in the backlog until the loop takes them.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() before the loop runs would be lost, and the join would wait for ever.
    for (int i = 0; i < 1000000 && !server_.is_running(); ++i) std::this_thread::yield();
  }
  ~HttplibServer() override {
    server_.stop();
    thread_.join();
  }
  int port() const override { return port_; }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

class DavServer : public Server {
 public:
  explicit DavServer(Certificate& c) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, c.cert);
    SSL_CTX_use_PrivateKey(ctx_, c.key);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // run() polls without a timeout; this pipe is how the destructor wakes it.
    if (::pipe(stop_) != 0) stop_[0] = stop_[1] = -1;
    thread_ = std::thread([this] { run(); });
  }
  ~DavServer() override {
    // One byte makes the read end readable and run() returns. The descriptors and the TLS context
    // are released only after the join, since the thread uses them until then.
    [[maybe_unused]] auto n = ::write(stop_[1], "x", 1);
    thread_.join();
    ::close(fd_);
    ::close(stop_[0]);
    ::close(stop_[1]);
    SSL_CTX_free(ctx_);
  }
  int port() const override { return port_; }

 private:
  void run() {
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      // Checked before accepting, so connections still queued do not delay the stop.
      if (fds[1].revents) return;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, c);
      // A failed handshake, such as a client that rejects the certificate, ends only that
      // connection; the loop goes on.
      if (SSL_accept(ssl) == 1) serve(ssl);
      SSL_shutdown(ssl);
      SSL_free(ssl);
      ::close(c);
    }
  }

  void serve(SSL* ssl) {
    std::string in;
    char buf[4096];
    std::size_t headEnd;
    // The head may arrive in pieces. Searching all of `in` again also finds a blank line split
    // between two reads.
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
      int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) return;
      in.append(buf, static_cast<std::size_t>(n));
    }
    Request r;
    std::istringstream head(in.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    first >> r.method >> r.path;
    while (std::getline(head, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string v = line.substr(colon + 1);
      // With nothing but spaces the search gives npos, and the erase leaves an empty value.
      v.erase(0, v.find_first_not_of(' '));
      r.headers[lower(line.substr(0, colon))] = v;
    }
    // The last read may already hold part of the body. For "MKCOL /a HTTP/1.1" headEnd is 17, so
    // the body starts at 21, past the four bytes of the blank line.
    r.body = in.substr(headEnd + 4);
    // Without the header this parses "" to 0, and the loop below does not run.
    const std::size_t length = std::strtoul(r.header("content-length").c_str(), nullptr, 10);
    while (r.body.size() < length) {
      int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) return;
      r.body.append(buf, static_cast<std::size_t>(n));
    }
    Reply reply = answer(r);
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
    bool withLength = true;  // without it, the end of the connection ends the body
    for (const auto& [k, v] : reply.headers)
      if (k == "X-Test-No-Length")
        withLength = false;
      else
        out += k + ": " + v + "\r\n";
    if (withLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    SSL_write(ssl, out.data(), static_cast<int>(out.size()));
  }

  SSL_CTX* ctx_ = nullptr;
  int fd_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Server> startHttplibServer(Certificate& cert) {
  return std::make_unique<HttplibServer>(cert);
}
std::unique_ptr<Server> startDavServer(Certificate& cert) {
  return std::make_unique<DavServer>(cert);
}

}  // namespace testservers
