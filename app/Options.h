// The command line of the game: what it accepts and how it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/BackupPlace.h"

namespace app {

// Exit codes besides 0 (quit), 1 (no window) and 2 (bad option).
constexpr int kExitAlreadyRunning = 3;  // another copy holds the data directory
constexpr int kExitDataUnusable = 4;    // the data directory or its store cannot be used
constexpr int kExitUnsaved = 5;         // the game quit with data it could not save

struct Options {
  bool automation = false;  // commands on standard input, answers on standard output
  bool headless = false;    // no window; the game moves only as commands ask
  std::string dataDir;      // empty: the per-user default
  std::optional<std::uint64_t> seed;
  int width = 540, height = 864;  // window size in pixels
  bool help = false;
  bool debug = false;  // show the debugging aids (the table's counter line)
  // The choice of opponent and the names, stored as the launcher would store them
  // (until it exists): "easy", "medium", "hard" or "guest" (pass and play).
  std::optional<std::string> opponent, name, guest;
  // Offline play for this run: the launcher signs in to nothing.
  bool offline = false;
  // The backup place chosen with --backup-folder, --backup-webdav or --backup-hosted
  // (checked), stored as the Backup Place screen stores it.
  std::optional<services::PlaceSettings> backupPlace;
  // The WebDAV password, from the environment variable only (an argument would show
  // to every user of the machine); nullopt: keep the saved one.
  std::optional<std::string> backupPassword;
};

// The environment variable that carries the WebDAV password.
inline constexpr const char* kBackupPasswordVariable = "TENSLOTS_BACKUP_PASSWORD";

// Stores the opponent, names and backup place given on the command line in the
// preference store ("LocalPlayType", "ComputerDifficulty", "PlayerName", "GuestName",
// the backup place's keys) and flushes it; the password goes to the password store.
// Empty, or why the password could not be saved.
std::string storeChoices(const Options& options);

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions parseOptions(const std::vector<std::string>& args);  // without the program name
std::string usageText(const std::string& program);

}  // namespace app
