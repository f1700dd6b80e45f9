// The one-time import of the score file left by earlier versions of the game
// ("config.dat"), run by the launcher's start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The preference key that marks the import as done. It is written in the same
// flush as the imported results, so a process killed at any moment leaves either
// nothing imported and no mark, or both.
inline constexpr const char* kLegacyImportDoneKey = "legacy_import_done";

// The two counts of "config.dat": line 1 the former opponent's wins, line 2 the
// device owner's.
struct LegacyCounts {
  std::int32_t opponentWins = 0;
  std::int32_t ownerWins = 0;
};

// Decrypts and reads the two lines of a legacy file's text; nullopt, with the
// reason in `error`, when a line is missing, does not decrypt or is not a whole
// decimal number. A line ends with LF, CRLF or CR alone; a leading UTF-8
// byte-order mark is skipped.
std::optional<LegacyCounts> ReadLegacyCounts(const std::string& text, std::string& error);

// Replays "config.dat" into the score store once per installation: "Prior Game"'s
// wins over "Prior Opponent" first, then the opponent's; marks the import done and
// writes "qelvo.dat". Skipped when the store's mark or "qelvo.dat" is there. A file
// that cannot be read records nothing, logs one line and is not tried again.
void RunLegacyImport();
