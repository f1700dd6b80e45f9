/*
 * Turns the argument list into an Options value and later writes the choices worth remembering to
 * the preference store. parseOptions reads one option at a time through ArgReader; the checks that
 * involve several options wait until the whole line is read, because options may come in any
 * order. storeChoices is a separate, later step: it needs the preference store, which is only set
 * once the data directory is open. Both report trouble as text, empty when all went well.
 */
#include "app/Options.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "app/ArgReader.h"
#include "platform/PreferenceStore.h"
#include "scores/NameRules.h"
#include "services/Secrets.h"

namespace app {

namespace {

// Used both by the check in parseSize and by the wording of the --window refusal, so the two
// cannot drift apart.
constexpr int kMinWindow = 64, kMaxWindow = 16384;

// Splits at the first x of either case: "540x864" gives 540 and 864. "540x864x2" fails, because
// parseWhole must use up all of "864x2". The width may already be written when the height is
// refused, so the outputs count only when this returns true.
bool parseSize(const std::string& s, int& w, int& h) {
  std::size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto whole = [](std::string_view t, int& out) {
    return ArgReader::parseWhole(t, out) && out >= kMinWindow && out <= kMaxWindow;
  };
  std::string_view sv(s);
  return whole(sv.substr(0, x), w) && whole(sv.substr(x + 1), h);
}

// The backup place of the command line into o.backupPlace, checked; empty, or
// what is wrong.
std::string takeBackupPlace(Options& o, const std::optional<std::string>& folder,
                            const std::optional<std::string>& webDav,
                            const std::optional<std::string>& user,
                            const std::optional<std::string>& hosted,
                            const std::optional<std::string>& hostedUrl) {
  // Counts the places given, so that naming two different ones is refused instead of one silently
  // winning.
  if (int(folder.has_value()) + int(webDav.has_value()) + int(hosted.has_value()) > 1)
    return "choose one backup place: --backup-folder, --backup-webdav or --backup-hosted";
  // These two checks come before the early return below; after it, a --backup-user with no place
  // at all would be ignored without a word.
  if (user && !webDav) return "--backup-user needs --backup-webdav";
  if (hostedUrl && !hosted) return "--backup-hosted-url needs --backup-hosted";
  if (!folder && !webDav && !hosted) return "";
  // What the line does not give stays as stored; storeChoices fills it in.
  services::PlaceSettings p;
  const char* option = "--backup-folder";
  if (folder) {
    p.kind = services::BackupPlace::Kind::Folder;
    // Not empty, since parseOptions takes it through nonEmptyValue; the calls to front() below
    // depend on that.
    p.folder = *folder;
    // A folder named from where the program starts, as a shell user means it.
    if (p.folder.front() != '/' && p.folder.front() != '~') {
      // The error_code overload does not throw; if the current directory cannot be found, the
      // folder stays as typed and goes on to the check below.
      std::error_code ec;
      // Made absolute because the place is remembered, and a later run may start in another
      // directory. Started in /srv/play, "../backups" becomes /srv/play/../backups and then
      // /srv/backups.
      const std::filesystem::path full = std::filesystem::absolute(p.folder, ec);
      if (!ec) p.folder = full.lexically_normal().string();
    }
  } else if (webDav) {
    option = "--backup-webdav";
    p.kind = services::BackupPlace::Kind::WebDav;
    p.webDavUrl = *webDav;
    p.webDavUser = user.value_or("");
    // A variable that is set but empty counts as not set, which leaves the saved password alone.
    if (const char* pw = std::getenv(kBackupPasswordVariable); pw != nullptr && *pw != '\0')
      o.backupPassword = pw;
  } else {
    option = "--backup-hosted";
    p.kind = services::BackupPlace::Kind::Hosted;
    p.titleId = *hosted;
    p.hostedUrl = hostedUrl.value_or("");
  }
  // Checked before o.backupPlace is set, so a place that fails never reaches storeChoices. The
  // option's name goes in front to show which argument is meant.
  if (const std::string why = services::checkPlaceSettings(p); !why.empty())
    return std::string(option) + ": " + why;
  o.backupPlace = p;
  return "";
}

}  // namespace

// Returns the options together with an error text; the options are meaningful only when that text
// is empty. Several handlers write straight into them before a later argument is refused.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  ArgReader in(args);
  // The backup place's options, put together after the whole line is read.
  std::optional<std::string> folder, webDav, user, hosted, hostedUrl;
  // Leaves the optional unset when the value is missing or empty; the refusal itself is kept in
  // the reader.
  auto place = [&](std::optional<std::string>& into, const char* what) {
    std::string value;
    if (in.nonEmptyValue(value, what)) into = value;
  };
  // The results of flag() and the value readers can be ignored here: a refusal is stored in the
  // reader, next() then returns false, and in.error() is picked up after the loop.
  while (in.next()) {
    const std::string& arg = in.name();
    std::string value;
    if (arg == "--automation") {
      in.flag(o.automation);
    } else if (arg == "--headless") {
      in.flag(o.headless);
    } else if (arg == "--debug") {
      in.flag(o.debug);
    } else if (arg == "--opponent") {
      // Only these lower-case words pass. storeChoices relies on it when it turns the first letter
      // into a capital by arithmetic.
      if (in.value(value, "easy, medium, hard or guest", [](const std::string& v) {
            return v == "easy" || v == "medium" || v == "hard" || v == "guest";
          }))
        o.opponent = value;
    } else if (arg == "--name" || arg == "--guest") {
      // Under the rules of the launcher's fields: a name the score lists would split
      // is refused here as it is there.
      if (in.value(value, "a name of 1 to 20 characters without | ~ % & or control characters",
                   Utilities::IsPlayableName))
        (arg == "--name" ? o.name : o.guest) = value;
    } else if (arg == "--offline") {
      in.flag(o.offline);
    } else if (arg == "--backup-folder") {
      place(folder, "a folder");
    } else if (arg == "--backup-webdav") {
      place(webDav, "the server's URL");
    } else if (arg == "--backup-user") {
      place(user, "a user name");
    } else if (arg == "--backup-hosted") {
      place(hosted, "the back-end's title id");
    } else if (arg == "--backup-hosted-url") {
      place(hostedUrl, "a URL");
    } else if (arg == "--help" || arg == "-h") {
      in.flag(o.help);
    } else if (arg == "--data-dir") {
      in.nonEmptyValue(o.dataDir, "a directory");
    } else if (arg == "--seed") {
      // A local first, so o.seed stays unset on a refusal. The whole 64-bit range is allowed; zero
      // is a seed like the others, distinct from no seed.
      std::uint64_t seed = 0;
      if (in.wholeNumber(seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()))
        o.seed = seed;
    } else if (arg == "--window") {
      // The accept function does the real work by writing width and height into the options; the
      // text left in value is not used.
      in.value(value,
               "WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinWindow) + " to " +
                   std::to_string(kMaxWindow),
               [&o](const std::string& v) { return parseSize(v, o.width, o.height); });
    } else {
      in.unknown("unknown option");
    }
  }
  r.error = in.error();
  if (!r.error.empty()) return r;
  // --help is let through, so that asking for help beside --headless shows the help and not this
  // refusal.
  if (o.headless && !o.automation && !o.help)
    r.error = "--headless needs --automation: without a window only commands can drive the game";
  // An earlier error is kept; the backup options are looked at only when nothing else is wrong.
  if (r.error.empty()) r.error = takeBackupPlace(o, folder, webDav, user, hosted, hostedUrl);
  return r;
}

// Needs platform::setPrefs to have run. Options that were not given leave their keys untouched, so
// earlier choices live on.
std::string storeChoices(const Options& o) {
  auto& prefs = platform::prefs();
  if (o.opponent) {
    if (*o.opponent == "guest") {
      // The two keys are written as a pair: pass and play clears the difficulty, and a computer
      // opponent clears the play type, so no value from the previous choice remains beside the new
      // one.
      prefs.setString("LocalPlayType", "PassAndPlay");
      prefs.setString("ComputerDifficulty", "");
    } else {
      prefs.setString("LocalPlayType", "");
      std::string level = *o.opponent;
      // "hard" becomes "Hard", the spelling that Simulate.cpp also stores under this key.
      level[0] = static_cast<char>(level[0] - 'a' + 'A');
      prefs.setString("ComputerDifficulty", level);
    }
  }
  if (o.name) prefs.setString("PlayerName", *o.name);
  if (o.guest) prefs.setString("GuestName", *o.guest);
  std::string error;
  if (o.backupPlace) {
    // The settings of the other kinds stay as they were.
    services::PlaceSettings p = services::loadPlaceSettings(prefs);
    // Only the fields of the given kind are copied over the loaded settings, so switching from a
    // folder to WebDAV keeps the folder for a later switch back.
    const services::PlaceSettings& given = *o.backupPlace;
    p.kind = given.kind;
    switch (given.kind) {
      case services::BackupPlace::Kind::Folder:
        p.folder = given.folder;
        break;
      case services::BackupPlace::Kind::WebDav:
        p.webDavUrl = given.webDavUrl;
        p.webDavUser = given.webDavUser;
        // A password that cannot be saved does not stop the rest: the place is still stored below,
        // and the reason goes back to the caller, which prints it and carries on.
        if (o.backupPassword &&
            !services::storePassword(p.webDavUrl, p.webDavUser, *o.backupPassword, &error))
          error = "the WebDAV password could not be saved: " + error;
        break;
      case services::BackupPlace::Kind::Hosted:
        p.titleId = given.titleId;
        p.hostedUrl = given.hostedUrl;
        break;
    }
    services::storePlaceSettings(prefs, p);
  }
  // Written out at once, not left for the flush at quit. The password needs no mention in the
  // condition, as it is only read along with a WebDAV place.
  if (o.opponent || o.name || o.guest || o.backupPlace) prefs.flush();
  return error;
}

// The default window size, the exit codes and the password variable's name are typed out here by
// hand; change them together with Options.h.
std::string usageText(const std::string& program) {
  return "Usage: " + program + " [options]\n       " + program +
         " simulate [options]   (computer against computer; see\n"
         "       simulate --help)\n"
         "  --automation      read commands from standard input, one per line, and answer\n"
         "                    each with one JSON line on standard output\n"
         "  --headless        no window (needs --automation); the game advances only as\n"
         "                    commands ask\n"
         "  --data-dir DIR    keep preferences and files in DIR (default: " +
         std::string("$XDG_DATA_HOME/tenslots or ~/.local/share/tenslots") +
         ")\n"
         "  --seed N          seed the card shuffles, for repeatable games\n"
         "  --window WxH      window size in pixels (default 540x864)\n"
         "  --debug           show debugging aids on the table (the counter of cards played)\n"
         "  --opponent WHO    play against the computer (easy, medium, hard) or pass and\n"
         "                    play with a guest (guest); remembered for the next games\n"
         "  --name NAME       the first player's name; --guest NAME the guest's name\n"
         "  --offline         play without signing in (no backup place is reached)\n"
         "  --backup-folder DIR\n"
         "                    keep score backups in DIR (default: the backup folder\n"
         "                    of the data directory)\n"
         "  --backup-webdav URL [--backup-user NAME]\n"
         "                    keep score backups on a WebDAV server (https; plain http\n"
         "                    only to this machine); the password is read from the\n"
         "                    environment variable TENSLOTS_BACKUP_PASSWORD, never from\n"
         "                    an argument\n"
         "  --backup-hosted TITLEID [--backup-hosted-url URL]\n"
         "                    keep score backups on the hosted back-end of that title\n"
         "                    (its requests sent to URL instead, for tests)\n"
         "                    Each backup place is remembered for the next games.\n"
         "  --help            show this text\n"
         "Exit codes: 0 after quitting, 1 when the window cannot be opened, 2 for a bad\n"
         "option, 3 when the game is already running with the same data directory, 4 when\n"
         "the data directory or its preference store cannot be used, 5 when the game quit\n"
         "with data it could not save (a full disk, a read-only data directory).\n";
}

}  // namespace app
