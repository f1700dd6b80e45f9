#include "e2e/VirtualDisplay.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace e2e {

std::string findXvfb() {
  for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb", "/bin/Xvfb"})
    if (::access(p, X_OK) == 0) return p;
  return {};
}

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A display number is taken while a live server holds its lock file. A lock left by a
// server that died without cleaning up is no obstacle: Xvfb replaces it.
bool displayTaken(int n) {
  std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
  if (!lock) return exists("/tmp/.X11-unix/X" + std::to_string(n));
  long pid = 0;
  if (!(lock >> pid) || pid <= 0) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool acceptsConnections(int display) {
  std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& xvfb, const std::string& logFile,
                               const std::string& screen) {
  std::mt19937 rng(std::random_device{}());
  for (int attempt = 0; attempt < 10 && number < 0; ++attempt) {
    int n = 90 + static_cast<int>(rng() % 400);
    if (displayTaken(n)) continue;
    auto p = std::make_unique<ChildProcess>(
        std::vector<std::string>{xvfb, ":" + std::to_string(n), "-screen", "0", screen, "-nolisten",
                                 "tcp"},
        std::vector<std::string>{}, logFile, false);
    if (!p->started()) {
      error = p->startError();
      return;
    }
    auto start = std::chrono::steady_clock::now();
    while (p->running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      if (acceptsConnections(n)) {
        number = n;
        server = std::move(p);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Died (the number was taken meanwhile) or never answered: try another.
  }
  if (error.empty()) error = "Xvfb did not start on any free display";
}

// Asked to stop, the server removes its lock file and socket; killed, it leaves them.
VirtualDisplay::~VirtualDisplay() {
  if (server && server->running()) {
    ::kill(server->pid(), SIGTERM);
    server->wait(5);
  }
}

}  // namespace e2e
