#include "menus/LegacyImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "scores/Cipher.h"
#include "scores/DataFiles.h"
#include "scores/ScoreStore.h"

namespace {

const char* const kLegacyFile = "config.dat";
const char* const kMarkerFile = "qelvo.dat";
const char* const kPriorGame = "Prior Game";
const char* const kPriorOpponent = "Prior Opponent";
// Two encrypted numbers take well under a hundred bytes; more than this is not a
// score file, and is not read into memory whole.
constexpr std::size_t kMaxLegacyBytes = 4096;

enum class ReadResult { Missing, Read, Failed };

// The file's first bytes, read without following a link and without touching the
// file (it is left as it is).
ReadResult ReadLegacyFile(std::string& text, std::string& error) {
  const std::string path = platform::dataPath(kLegacyFile);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = std::string("cannot open: ") + std::strerror(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a plain file";
    ::close(fd);
    return ReadResult::Failed;
  }
  text.assign(kMaxLegacyBytes, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return ReadResult::Read;
}

// A decimal integer with optional white space around it and an optional sign.
std::optional<std::int32_t> ParseCount(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+') ++begin;
  std::int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

constexpr std::int32_t kMostLegacyGames = 100000;

std::optional<std::int32_t> DecryptCount(const std::string& line, int number, std::string& error) {
  std::string why;
  const auto plain = Utilities::Decrypt(line, &why);
  if (!plain) {
    error = "line " + std::to_string(number) + " does not decrypt (" + why + ")";
    return std::nullopt;
  }
  const auto count = ParseCount(*plain);
  if (!count) {
    error = "line " + std::to_string(number) + " is not a number";
  } else if (*count > kMostLegacyGames) {
    // Replaying a count this large would hold start-up for hours; no device played
    // that many games, so the file is taken as damaged.
    error = "line " + std::to_string(number) + " counts more games than were ever played";
    return std::nullopt;
  }
  return count;
}

// The marker file of the import: one line, the encryption of "0". Only its existence
// counts.
void WriteMarkerFile() {
  std::string error;
  const int fd = platform::openPrivateFile(platform::dataPath(kMarkerFile),
                                           O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd < 0) {
    Utilities::WriteLog("legacy import: cannot write " + std::string(kMarkerFile) + ": " + error);
    return;
  }
  const std::string line = Utilities::Encrypt("0") + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < line.size() || ::close(fd) != 0) {
    if (done < line.size()) ::close(fd);
    Utilities::WriteLog("legacy import: cannot write " + std::string(kMarkerFile));
  }
}

}  // namespace

std::optional<LegacyCounts> ReadLegacyCounts(const std::string& text, std::string& error) {
  // An editor may have saved the file with a byte-order mark, or with the line ends
  // of another system: LF, CRLF and CR alone all end a line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t start =
      std::string_view(text).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::size_t firstEnd = text.find_first_of("\r\n", start);
  if (firstEnd == std::string::npos) {
    error = "the second line is missing";
    return std::nullopt;
  }
  const std::size_t secondStart = firstEnd + (text.compare(firstEnd, 2, "\r\n") == 0 ? 2 : 1);
  const std::size_t secondEnd = text.find_first_of("\r\n", secondStart);
  const std::string first = text.substr(start, firstEnd - start);
  const std::string second = text.substr(
      secondStart, secondEnd == std::string::npos ? std::string::npos : secondEnd - secondStart);
  const auto opponentWins = DecryptCount(first, 1, error);
  if (!opponentWins) return std::nullopt;
  const auto ownerWins = DecryptCount(second, 2, error);
  if (!ownerWins) return std::nullopt;
  return LegacyCounts{*opponentWins, *ownerWins};
}

void RunLegacyImport() {
  platform::PreferenceStore& store = platform::prefs();
  if (store.hasKey(kLegacyImportDoneKey)) {
    // Done before; a run killed after the results were stored may have had no
    // time to write the marker file.
    if (!Utilities::CheckFile(kMarkerFile)) WriteMarkerFile();
    return;
  }
  // Imported by a version that kept only the marker file.
  if (Utilities::CheckFile(kMarkerFile)) return;

  LegacyCounts counts;
  std::string text, error;
  switch (ReadLegacyFile(text, error)) {
    case ReadResult::Missing:
      break;
    case ReadResult::Read:
      if (const auto read = ReadLegacyCounts(text, error)) {
        counts = *read;
      } else {
        Utilities::WriteLog("legacy import: " + std::string(kLegacyFile) +
                            " not imported: " + error);
      }
      break;
    case ReadResult::Failed:
      Utilities::WriteLog("legacy import: " + std::string(kLegacyFile) + " not imported: " + error);
      break;
  }

  {
    // Every result and the mark reach the disk in one commit.
    Utilities::HoldFlushes hold;
    for (std::int32_t i = 1; i <= counts.ownerWins; ++i)
      Utilities::OfflineGameResults(kPriorGame, kPriorOpponent, kPriorGame);
    for (std::int32_t i = 1; i <= counts.opponentWins; ++i)
      Utilities::OfflineGameResults(kPriorGame, kPriorOpponent, kPriorOpponent);
    store.setInt(kLegacyImportDoneKey, 1);
  }
  // When the held flush failed, the writes stay held for the next one; the marker
  // file waits too, so that a run killed before then imports again rather than never.
  if (!store.flush()) {
    Utilities::WriteLog("legacy import: the imported results could not be stored yet");
    return;
  }
  WriteMarkerFile();
}
