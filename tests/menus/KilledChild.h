// Work on the data directory's real store in a child process, killed at a chosen
// moment: what a player's machine does when the power goes or the game is killed.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"

// Runs `work` in a child process over the store of `dataDir`, killed `killAfterUs`
// after the work begins (-1: not killed); *ranUs, when given, gets how long it ran.
// True when the work ran to its end.
inline bool RunInKilledChild(const std::string& dataDir, const std::function<void()>& work,
                             long killAfterUs, long* ranUs = nullptr) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (!platform::setDataDir(dataDir)) ::_exit(2);
    platform::setPrefs(platform::PreferenceStore::open(dataDir + "/prefs.db"));
    char go = 'g';
    if (::write(fds[1], &go, 1) != 1) ::_exit(2);
    work();
    platform::setPrefs(nullptr);
    ::_exit(0);
  }
  ::close(fds[1]);
  char go = 0;
  EXPECT_EQ(::read(fds[0], &go, 1), 1);
  const auto began = std::chrono::steady_clock::now();
  if (killAfterUs >= 0) {
    const auto until = began + std::chrono::microseconds(killAfterUs);
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  if (ranUs != nullptr)
    *ranUs = std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::steady_clock::now() - began)
                 .count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
