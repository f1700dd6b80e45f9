// The frame loop with the backup places' requests: the work of each frame while a
// request waits for a back-end that answers after 5 s (goal: no frame over 20 ms),
// the frames run and the processor time spent meanwhile, and the processor time of
// the loop with nothing outstanding (goal: 0 %). The engine's real loop (Engine::run)
// runs on a back-end that sleeps as a window's would, with no scene; the back-end is
// a plain-http fake of the hosted back-end's login on 127.0.0.1 in this process.
// The first request also loads libcurl (once per process); the second shows a
// request alone. Then one HTTPS request to `openssl s_server` on 127.0.0.1, trusted
// through TENSLOTS_CA_BUNDLE and then against the system's store (which refuses the
// server's own certificate after the handshake): the frames that verify a server. Usage:
// bench_services_loop [seconds the back-end waits, default 5]
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/FramePump.h"
#include "services/BackupPlace.h"
#include "services/Http.h"
#include "services/Pump.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Sleeps as a window's event wait does; wake() ends the wait from any thread.
class SleepingBackend : public engine::Backend {
 public:
  bool headless() const override { return false; }
  double now() override { return seconds(start_, Clock::now()); }
  void beginFrame() override { frameStart = Clock::now(); }
  void pollEvents(std::vector<engine::InputEvent>&) override {}
  void render(const engine::Scene&) override {}
  void waitForEvents(double s) override {
    std::unique_lock<std::mutex> lock(m_);
    auto woken = [this] { return woken_; };
    if (s < 0)
      cv_.wait(lock, woken);
    else
      cv_.wait_for(lock, std::chrono::duration<double>(s), woken);
    woken_ = false;
  }
  void wake() override {
    {
      std::lock_guard<std::mutex> lock(m_);
      woken_ = true;
    }
    cv_.notify_all();
  }
  bool screenshot(const std::string&, std::string&) override { return false; }
  Clock::time_point frameStart;

 private:
  Clock::time_point start_ = Clock::now();
  std::mutex m_;
  std::condition_variable cv_;
  bool woken_ = false;
};

// Runs last in each frame: the frame's work so far is the frame (no scene here).
class FrameTimer : public engine::FramePump {
 public:
  explicit FrameTimer(SleepingBackend& b) : backend_(b) {}
  void pump() override {
    const double ms = seconds(backend_.frameStart, Clock::now()) * 1000;
    times.push_back(ms);
  }
  double secondsUntilDue() const override { return -1; }
  std::vector<double> times;

 private:
  SleepingBackend& backend_;
};

// Answers every request after `delay` seconds with a login reply.
class SlowBackEnd {
 public:
  explicit SlowBackEnd(double delay) : delay_(delay) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SlowBackEnd() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int port = 0;

 private:
  void serve() {
    for (;;) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      [[maybe_unused]] auto n = ::read(c, buf, sizeof buf);
      std::this_thread::sleep_for(std::chrono::duration<double>(delay_));
      const std::string body =
          R"({"code":200,"status":"OK","data":{"PlayFabId":"P1","SessionTicket":"T"}})";
      const std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
          "Content-Length: " +
          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      [[maybe_unused]] auto w = ::write(c, reply.data(), reply.size());
      ::close(c);
    }
  }
  int fd_ = -1;
  double delay_;
  std::thread thread_;
};

// `openssl s_server` on a free port of 127.0.0.1 with a certificate made for it.
class TlsServer {
 public:
  TlsServer() {
    char dir[] = "/tmp/tenslots-bench-XXXXXX";
    if (!::mkdtemp(dir)) return;
    dir_ = dir;
    cert = dir_ + "/cert.pem";
    const std::string key = dir_ + "/key.pem";
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -days 1"
        " -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int free = ntohs(a.sin_port);
    ::close(s);
    pid_ = ::fork();
    if (pid_ == 0) {
      int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      const std::string accept = "127.0.0.1:" + std::to_string(free);
      ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
               "-cert", cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ready once it takes a connection (a bench may wait like this; at most 5 s).
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
      int c = ::socket(AF_INET, SOCK_STREAM, 0);
      a.sin_port = htons(static_cast<std::uint16_t>(free));
      const bool up = ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(c);
      if (up) {
        port = free;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~TlsServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  int port = 0;
  std::string cert;

 private:
  pid_t pid_ = -1;
  std::string dir_;
};

// Runs the engine's loop until `done` or `limit` seconds; quits from the loop's thread.
void runUntil(engine::Engine& e, const std::function<bool()>& done, double limit) {
  std::atomic<bool> late{false};
  std::mutex m;
  std::condition_variable cv;
  bool over = false;
  std::thread alarm([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::duration<double>(limit), [&] { return over; })) {
      late = true;
      engine::wakeFrameLoop();
    }
  });
  // Checked in each frame too: the frame whose pump delivers the answer ends the run.
  struct Quitter : engine::FramePump {
    engine::Engine& e;
    const std::function<bool()>& done;
    Quitter(engine::Engine& en, const std::function<bool()>& d) : e(en), done(d) {}
    void pump() override {
      if (done()) e.quit();
    }
    double secondsUntilDue() const override { return -1; }
  } quitter(e, done);
  engine::addFramePump(quitter);
  e.run([&] {
    if (late || done()) e.quit();
  });
  engine::removeFramePump(quitter);
  {
    std::lock_guard<std::mutex> lock(m);
    over = true;
  }
  cv.notify_all();
  alarm.join();
}

}  // namespace

// One engine per measure: a loop that has quit does not run again.
struct Measure {
  double wall = 0, cpu = 0, worstFrameMs = 0;
  std::size_t frames = 0;
};

Measure measure(const std::function<void()>& begin, const std::function<bool()>& done,
                double limit) {
  auto backend = std::make_unique<SleepingBackend>();
  SleepingBackend& b = *backend;
  engine::Engine e(std::move(backend));
  services::pumpNow();  // the services' pump is registered first: the timer runs after it
  FrameTimer timer(b);
  engine::addFramePump(timer);
  Measure m;
  const double cpu0 = cpuSeconds();
  const auto t0 = Clock::now();
  services::post(begin);  // started inside a frame, as a button's handler would
  runUntil(e, done, limit);
  m.wall = seconds(t0, Clock::now());
  m.cpu = cpuSeconds() - cpu0;
  engine::removeFramePump(timer);
  m.frames = timer.times.size();
  if (!timer.times.empty())
    m.worstFrameMs = *std::max_element(timer.times.begin(), timer.times.end());
  return m;
}

int main(int argc, char** argv) {
  const double delay = argc > 1 ? std::atof(argv[1]) : 5.0;
  Measure idle = measure([] {}, [] { return false; }, 3);

  SlowBackEnd server(delay);
  services::PlaceSettings s;
  s.kind = services::BackupPlace::Kind::Hosted;
  s.titleId = "B0B0B";
  s.hostedUrl = "http://127.0.0.1:" + std::to_string(server.port);
  auto place = services::makeBackupPlace(s);
  bool answered = false, ok = false;
  Measure wait = measure(
      [&] {
        place->loginWithCustomId("bench", [&](services::Result<services::LoginReply> r) {
          answered = true;
          ok = r.ok();
        });
      },
      [&] { return answered; }, delay + 20);

  // Again, with libcurl loaded already: what a request costs by itself.
  answered = false;
  bool ok2 = false;
  Measure again = measure(
      [&] {
        place->loginWithCustomId("bench", [&](services::Result<services::LoginReply> r) {
          answered = true;
          ok2 = r.ok();
        });
      },
      [&] { return answered; }, delay + 20);
  ok = ok && ok2;

  // HTTPS to a local TLS server (openssl s_server, a process of its own): against its
  // own certificate, and against the system's store, which refuses it after the whole
  // handshake; the frame that verifies the server is the slowest.
  std::vector<std::pair<std::string, Measure>> tls;
  if (TlsServer server; server.port) {
    for (bool own : {true, false}) {
      if (own)
        ::setenv("TENSLOTS_CA_BUNDLE", server.cert.c_str(), 1);
      else
        ::unsetenv("TENSLOTS_CA_BUNDLE");
      bool got = false;
      std::string outcome;
      Measure m = measure(
          [&] {
            services::HttpRequest req;
            req.url = "https://127.0.0.1:" + std::to_string(server.port) + "/";
            services::httpSend(req, [&](services::Result<services::HttpResponse> r) {
              got = true;
              outcome = r.ok() ? "HTTP " + std::to_string(r.value->status) : r.failure.message;
            });
          },
          [&] { return got; }, 20);
      tls.emplace_back((own ? "its own certificate: " : "the system's store: ") + outcome, m);
    }
    ::unsetenv("TENSLOTS_CA_BUNDLE");
  }

  std::printf(
      "idle, nothing outstanding: %zu frames in %.2f s, processor %.2f ms (%.3f %% of a core)\n",
      idle.frames, idle.wall, idle.cpu * 1000, 100 * idle.cpu / idle.wall);
  std::printf(
      "request answered after %.1f s: %s after %.2f s, %zu frames, slowest frame %.3f ms, "
      "processor %.2f ms (%.3f %% of a core)\n",
      delay, ok ? "answered" : (answered ? "FAILED" : "NO ANSWER"), wait.wall, wait.frames,
      wait.worstFrameMs, wait.cpu * 1000, 100 * wait.cpu / wait.wall);
  std::printf(
      "the same with libcurl loaded already: %.2f s, %zu frames, slowest frame %.3f ms, "
      "processor %.2f ms (%.3f %% of a core)\n",
      again.wall, again.frames, again.worstFrameMs, again.cpu * 1000, 100 * again.cpu / again.wall);
  bool tlsOk = true;
  for (const auto& [what, m] : tls) {
    std::printf("HTTPS, %s: %.3f s, %zu frames, slowest frame %.3f ms\n", what.c_str(), m.wall,
                m.frames, m.worstFrameMs);
    tlsOk = tlsOk && m.worstFrameMs <= 20;
  }
  if (tls.empty()) std::printf("HTTPS: no openssl s_server to measure against\n");
  const bool pass = ok && wait.worstFrameMs <= 20 && again.worstFrameMs <= 20 && tlsOk;
  std::printf("goal (no frame over 20 ms, answered): %s\n", pass ? "met" : "MISSED");
  return pass ? 0 : 1;
}
