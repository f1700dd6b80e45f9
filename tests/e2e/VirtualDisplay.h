// A virtual X display (Xvfb) for the tests that run the game in a real window.
#pragma once

#include <memory>
#include <string>

#include "e2e/GameProcess.h"

namespace e2e {

// The Xvfb program, or empty when it is not installed (Debian package xvfb).
std::string findXvfb();

// An Xvfb server on a free display number; stopped (by its id) when dropped.
struct VirtualDisplay {
  std::unique_ptr<ChildProcess> server;
  int number = -1;  // -1 when no server could be started (see error)
  std::string error;

  VirtualDisplay(const std::string& xvfb, const std::string& logFile,
                 const std::string& screen = "720x1000x24");
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
};

}  // namespace e2e
