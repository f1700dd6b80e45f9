// Drives the services without an engine, as a program of its own would: waits for
// work and pumps, a bounded number of times.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/EnvVar.h"
#include "services/BackupPlace.h"
#include "services/Pump.h"

namespace drive {

// Pumps until `slot` holds a value: at most `rounds` waits of up to 50 ms each.
template <class T>
bool until(const std::optional<T>& slot, int rounds = 400) {
  for (int i = 0; i < rounds && !slot; ++i) {
    services::pumpNow();
    if (!slot) services::waitForWork(0.05);
  }
  return slot.has_value();
}

// Pumps until `ready()` holds, with the same bound; false when it never did.
template <class Ready>
bool untilTrue(Ready ready, int rounds = 400) {
  for (int i = 0; i < rounds && !ready(); ++i) {
    services::pumpNow();
    if (!ready()) services::waitForWork(0.05);
  }
  return ready();
}

// Pumps `rounds` times, each waiting up to `seconds` for work.
inline void pumpFor(int rounds, double seconds) {
  for (int i = 0; i < rounds; ++i) {
    services::pumpNow();
    services::waitForWork(seconds);
  }
}

// A whole file's text.
inline std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs one call of a place and returns its result once delivered.
template <class T, class Call>
services::Result<T> result(Call call) {
  std::optional<services::Result<T>> got;
  call([&got](services::Result<T> r) { got = std::move(r); });
  until(got);
  if (!got) {
    services::Result<T> none;
    none.failure.message = "(no reply within the test's bound)";
    return none;
  }
  return *got;
}

// What the process writes to standard error (the platform log) while it lives.
class CapturedLog {
 public:
  CapturedLog() {
    std::fflush(stderr);
    char path[] = "/tmp/tenslots-log-XXXXXX";
    fd_ = ::mkstemp(path);
    path_ = path;
    saved_ = ::dup(2);
    ::dup2(fd_, 2);
  }
  ~CapturedLog() {
    restore();
    ::close(fd_);
    std::remove(path_.c_str());
  }
  std::string text() {
    std::fflush(stderr);
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  int fd_ = -1, saved_ = -1;
  std::string path_;
};

}  // namespace drive
