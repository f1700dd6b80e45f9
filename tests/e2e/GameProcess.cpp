/*
 * Starts a child program, talks to it in lines over two pipes, and collects its exit code. A
 * command goes from GameClient::ask through sendLine to the child's input; the answer gathers in
 * buffer_ until readLine can cut off a whole line, which ask then parses as JSON. The process id,
 * the two pipe ends and the stored exit code are shared by the ChildProcess methods, and -1 marks
 * an id or pipe end that is not there.
 */
#include "e2e/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Signal deaths follow the shell's convention: a child ended by SIGKILL (9) gives 137.
int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string gameBinary() {
  // A variable set to an empty string counts as unset.
  if (const char* bin = std::getenv("TENSLOTS_BIN"); bin && *bin) return bin;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "tenslots";
  // Two levels up from the test program: /b/tests/run gives /b/tenslots.
  return (self.parent_path().parent_path() / "tenslots").string();
}

TempDir::TempDir() {
  // mkdtemp writes the chosen name into this array, so it must be writable. On failure path_ stays
  // empty and the destructor removes nothing.
  char pattern[] = "/tmp/tenslots-e2e-XXXXXX";
  if (::mkdtemp(pattern)) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& stderrFile,
                           bool pipes) {
  // Writing to a child that died must fail the write, not end the test program.
  ::signal(SIGPIPE, SIG_IGN);
  int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
  // Close-on-exec keeps the parent's pipe ends out of the child. If the child held the write end
  // of its own input, closeInput would never give it an end of file.
  if (pipes && (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)) {
    startError_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipes) {
    // The duplicates on descriptors 0 and 1 do not inherit close-on-exec, so they survive into the
    // new program.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  }
  if (!stderrFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);

  std::vector<std::string> envStrings;
  // Inherited entries that env replaces are dropped, so the child does not see both values of one
  // name.
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const auto& x : env)
      if (x.substr(0, x.find('=')) == name) overridden = true;
    if (!overridden) envStrings.push_back(entry);
  }
  for (const auto& x : env) envStrings.push_back(x);
  // These arrays point into the strings of envStrings and argvCopy, so neither vector may change
  // from here until the spawn.
  std::vector<char*> envp, args;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvCopy = argv;
  for (auto& s : argvCopy) args.push_back(s.data());
  args.push_back(nullptr);

  pid_t pid = -1;
  // posix_spawn returns the error number itself, hence strerror(rc) below.
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends: while it held the write end of the output pipe,
  // readLine would not see end of output.
  if (pipes) {
    ::close(toChild[0]);
    ::close(fromChild[1]);
  }
  if (rc != 0) {
    startError_ = "cannot start " + argv[0] + ": " + std::strerror(rc);
    if (pipes) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
    }
    return;
  }
  pid_ = pid;
  in_ = pipes ? toChild[1] : -1;
  out_ = pipes ? fromChild[0] : -1;
}

ChildProcess::~ChildProcess() {
  // The game quits at the end of its input; give it a moment before killing it.
  closeInput();
  // The test is whether wait gave a value, so exit code 0 counts as ended. Without pipes there is
  // no input to close, and a running child is killed at once.
  if (pid_ > 0 && !wait(out_ >= 0 ? 5 : 0)) kill();
  if (out_ >= 0) ::close(out_);
}

bool ChildProcess::sendLine(const std::string& line) {
  if (in_ < 0) return false;
  std::string data = line + "\n";
  std::size_t done = 0;
  // A write may take only part of the data, so the rest is sent in further rounds.
  while (done < data.size()) {
    ssize_t n = ::write(in_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void ChildProcess::closeInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

void ChildProcess::closeOutput() {
  if (out_ >= 0) ::close(out_);
  out_ = -1;
}

std::optional<std::string> ChildProcess::readLine(double timeoutSeconds) {
  auto start = Clock::now();
  while (true) {
    // Buffered text is looked at first: one read can bring several lines, and these are still
    // returned after the output is closed.
    std::size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    double left = timeoutSeconds - secondsSince(start);
    if (left <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // The added millisecond keeps a remainder such as 0.0004 s from becoming a zero timeout and a
    // busy loop.
    int r = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;  // the time limit is checked above
    char chunk[65536];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // end of output
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<int> ChildProcess::wait(double timeoutSeconds) {
  // A child can be reaped only once, so later calls answer from the stored code.
  if (exitCode_) return exitCode_;
  if (pid_ <= 0) return std::nullopt;
  auto start = Clock::now();
  while (true) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exitCode_ = exitCodeOf(status);
      return exitCode_;
    }
    if (r < 0 && errno != EINTR) return std::nullopt;
    // Checked after waitpid, so a limit of 0 still looks once; running() relies on this.
    if (secondsSince(start) >= timeoutSeconds) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool ChildProcess::running() { return pid_ > 0 && !wait(0).has_value(); }

void ChildProcess::kill() {
  // Once the child is reaped its id may belong to another process, so no signal is sent then.
  if (!running()) return;
  ::kill(pid_, SIGKILL);
  wait(10);
}

std::optional<engine::Json> GameClient::ask(const std::string& command, double timeoutSeconds) {
  // Keeps lastLine() from showing an earlier answer when this command fails.
  line_.clear();
  if (!process_.sendLine(command)) {
    error_ = "could not send '" + command + "' (the game has ended?)";
    return std::nullopt;
  }
  auto line = process_.readLine(timeoutSeconds);
  if (!line) {
    error_ = "no answer to '" + command + "' within " + std::to_string(timeoutSeconds) + " s";
    return std::nullopt;
  }
  line_ = *line;
  // With exceptions off, malformed text yields a discarded value, which fails the object check
  // below.
  auto v = engine::Json::parse(*line, nullptr, false);
  if (!v.is_object()) {
    error_ = "answer to '" + command + "' is not a JSON object: " + *line;
    return std::nullopt;
  }
  return v;
}

std::string field(const engine::Json& v, const std::string& key) {
  return v.is_object() && v.contains(key) ? engine::jsonText(v[key]) : "<absent>";
}

bool isOk(const engine::Json& v) {
  // Only a boolean true passes; the text "true" or the number 1 does not.
  return v.is_object() && v.contains("ok") && v["ok"].is_boolean() && v["ok"].get<bool>();
}

double number(const engine::Json& v, const std::string& key, double otherwise) {
  // The key is checked before v[key], because indexing a const object with a missing key is
  // undefined.
  if (!v.is_object() || !v.contains(key) || !v[key].is_number()) return otherwise;
  return v[key].get<double>();
}

}  // namespace e2e
