// Runs the game binary as a child process with pipes on its standard input and
// output, to drive it through the automation driver line by line. Every read has a
// time limit, so a hung game fails the test instead of blocking it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace e2e {

// The game binary: $TENSLOTS_BIN, else "tenslots" beside the tests' build folder.
std::string gameBinary();

// A fresh empty directory under /tmp, removed with its contents by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class ChildProcess {
 public:
  // Starts argv[0] (a path) with extra "NAME=value" environment entries; its
  // standard error goes to stderrFile (or is inherited when empty). With
  // pipes=false standard input and output are left alone.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::string& stderrFile = "", bool pipes = true);
  // A process still running is killed (by its id) and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& startError() const { return startError_; }

  bool sendLine(const std::string& line);
  void closeInput();
  // Stops reading the child's standard output (as a client that goes away).
  void closeOutput();
  // The next line of standard output, without its newline; nullopt on end of output
  // or when none arrived within the time limit.
  std::optional<std::string> readLine(double timeoutSeconds);
  // Exit code once the process ended within the limit (128+N for signal N).
  std::optional<int> wait(double timeoutSeconds);
  bool running();
  void kill();

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  std::optional<int> exitCode_;
  std::string startError_;
};

// The game under the automation driver: one command, one parsed answer.
class GameClient {
 public:
  explicit GameClient(ChildProcess& process) : process_(process) {}
  // Sends a command and reads its answer; nullopt (with lastError()) when no valid
  // JSON line came back in time.
  std::optional<engine::Json> ask(const std::string& command, double timeoutSeconds = 10);
  const std::string& lastError() const { return error_; }
  const std::string& lastLine() const { return line_; }

 private:
  ChildProcess& process_;
  std::string error_, line_;
};

// Text form of a top-level field of an answer (engine::jsonText), "<absent>" when
// missing.
std::string field(const engine::Json& v, const std::string& key);
bool isOk(const engine::Json& v);
// A top-level number of an answer, `otherwise` when it is missing or not a number.
double number(const engine::Json& v, const std::string& key, double otherwise = 0);

}  // namespace e2e
