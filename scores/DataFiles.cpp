// The log and file checks in the application's data directory.
#include "scores/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/DataDir.h"
#include "platform/Log.h"

namespace Utilities {

namespace {

const char* const kLogFile = "log.txt";
const char* const kLogRewrite = "log.txt.new";
// The log is kept to about this size across runs: an append that would pass it drops
// the oldest half first.
constexpr std::size_t kLogCap = std::size_t{1} << 20;
// A longer message is cut, so that one message never takes more than half the log.
constexpr std::size_t kMaxMessage = kLogCap / 4;

// One message is one line: line breaks are written as \n and \r, and a backslash as
// \\, so the line reads back to the message exactly.
std::string LogLine(const std::string& message) {
  std::string_view text(message);
  std::string cut;
  if (text.size() > kMaxMessage) {
    std::size_t end = kMaxMessage;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    cut = " [" + std::to_string(text.size() - end) + " more bytes not logged]";
    text = text.substr(0, end);
  }
  std::string line;
  line.reserve(text.size() + cut.size() + 1);
  for (char c : text) {
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else
      line.push_back(c);
  }
  return line + cut + "\n";
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool CloseFile(int fd, bool ok, std::string& error) {
  if (::close(fd) != 0 && ok) {
    error = std::strerror(errno);
    return false;
  }
  return ok;
}

// Replaces the log of `size` bytes open at `fd` by its newest whole lines from the
// middle on, followed by `line`.
bool RewriteLog(int fd, std::size_t size, const std::string& line, std::string& error) {
  const std::size_t from = size / 2 == 0 ? 0 : size / 2 - 1;  // a line may start at size / 2
  std::string tail(size - from, '\0');
  std::size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n =
        ::pread(fd, tail.data() + got, tail.size() - got, static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  tail.resize(got);
  const std::size_t newline = tail.find('\n');
  tail.erase(0, newline == std::string::npos ? tail.size() : newline + 1);

  const std::string path = platform::dataPath(kLogFile);
  const std::string rewrite = platform::dataPath(kLogRewrite);
  const int out = platform::openPrivateFile(rewrite, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (out < 0) return false;
  if (!CloseFile(out, WriteAll(out, tail + line, error), error) ||
      ::rename(rewrite.c_str(), path.c_str()) != 0) {
    if (error.empty()) error = std::strerror(errno);
    ::unlink(rewrite.c_str());
    return false;
  }
  return true;
}

// Appends one line to the log, opened and closed within the call, never through a
// link. False with the reason in `error` when any part failed.
bool AppendToLog(const std::string& line, std::string& error) {
  const int fd =
      platform::openPrivateFile(platform::dataPath(kLogFile), O_RDWR | O_APPEND | O_CREAT, error);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return CloseFile(fd, false, error);
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  const bool ok =
      size + line.size() > kLogCap ? RewriteLog(fd, size, line, error) : WriteAll(fd, line, error);
  return CloseFile(fd, ok, error);
}

}  // namespace

bool WriteLog(const std::string& debugLine) {
  std::string error;
  if (AppendToLog(LogLine(debugLine), error)) {
    platform::logKeptLine(debugLine);  // the log panel shows it
    return true;
  }
  platform::logLine(debugLine);
  platform::logLine("log: cannot write " + platform::dataPath(kLogFile) + ": " + error);
  return false;
}

void EmptyLog() {
  const std::string path = platform::dataPath(kLogFile);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    platform::logLine("log: cannot delete " + path + ": " + std::strerror(errno));
  ::unlink(platform::dataPath(kLogRewrite).c_str());  // left by a run killed while trimming
  platform::logEmptied();
}

bool CheckFile(const std::string& filename) {
  // Only plain names: nothing that could reach outside the data directory.
  if (filename.empty() || filename.find('/') != std::string::npos ||
      filename.find("..") != std::string::npos || filename.find('\0') != std::string::npos)
    return false;
  // A link is not followed: it does not count as the file.
  struct stat st {};
  return ::lstat(platform::dataPath(filename).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace Utilities
