// The command line as the program reads it, option by option.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "e2e/GameProcess.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "services/Secrets.h"

namespace {

// A command line as it would be typed, for the traces of the cases.
std::string Joined(const std::vector<std::string>& args) {
  // Each argument is followed by a space, so an empty command line gives an empty trace, and a
  // value with spaces of its own is not set apart.
  std::string line;
  for (const auto& a : args) line += a + " ";
  return line;
}

// The flag may stand between other options and may be repeated, but it takes no value and needs
// both dashes.
TEST(CommandLine, DebugOption) {
  struct Case {
    std::vector<std::string> args;
    bool debug;
    std::string error;
  } cases[] = {
      {{}, false, ""},
      {{"--debug"}, true, ""},
      {{"--seed", "3", "--debug", "--window", "600x900"}, true, ""},
      {{"--debug", "--debug"}, true, ""},
      {{"--debug=1"}, false, "--debug takes no value"},
      {{"-debug"}, false, "unknown option: -debug"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const app::ParsedOptions parsed = app::parseOptions(c.args);
    EXPECT_EQ(parsed.error, c.error);
    // The flag is compared only on accepted lines; what the options hold after an error is left
    // open here.
    if (c.error.empty()) {
      EXPECT_EQ(parsed.options.debug, c.debug);
    }
  }
  // The spaces around the name keep a longer option that merely begins with --debug from
  // satisfying the search.
  EXPECT_NE(app::usageText("tenslots").find("  --debug "), std::string::npos);
}

}  // namespace

namespace {

// The choice of opponent and the names, as the launcher will store them.
TEST(CommandLine, OpponentAndNames) {
  // Both name options share one wording, so a case passes only when the message also names the
  // option that was at fault.
  const auto badName = [](const std::string& option) {
    return option + " needs a name of 1 to 20 characters without | ~ % & or control characters";
  };
  // Each round adds three bytes, so the result is 30 bytes and 10 visible letters but 20 code
  // points. It is accepted as it stands and refused with one more e, which shows that the limit of
  // 20 counts neither bytes nor visible letters.
  std::string twenty;  // 20 characters as the launcher's fields count them
  for (int i = 0; i < 10; ++i) twenty += "e\xCC\x81";  // e and a combining acute accent
  struct Case {
    std::vector<std::string> args;
    // Empty when the line must be accepted, since parseOptions reports success by an empty error.
    std::string error;
  } cases[] = {
      {{"--opponent", "hard", "--name", "Ann"}, ""},
      {{"--opponent", "guest", "--guest", "Bob"}, ""},
      {{"--name", "Zoë Ångström"}, ""},
      {{"--opponent", "Hard"}, "--opponent needs easy, medium, hard or guest"},
      {{"--opponent"}, "--opponent needs easy, medium, hard or guest"},
      {{"--name", twenty}, ""},
      {{"--guest", twenty + "e"}, badName("--guest")},
      {{"--name", "A|B"}, badName("--name")},
      {{"--guest", "B~A"}, badName("--guest")},
      {{"--name", "   "}, badName("--name")},
      {{"--guest", "\xE3\x80\x80"}, badName("--guest")},  // an ideographic space
      {{"--name", "123456789012345678901"}, badName("--name")},
      {{"--name", "Ann\tBob"}, badName("--name")},
      {{"--guest", "Bob\n"}, badName("--guest")},
      {{"--name", "Ann\xE2\x80\xAE"}, badName("--name")},  // a right-to-left override
      {{"--name", "Zo\xEB"}, badName("--name")},           // Latin-1, not UTF-8
  };
  for (const auto& c : cases) {
    // The line with --opponent alone has a single element, so the second one may be read only
    // after the size check.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(app::parseOptions(c.args).error, c.error);
  }

  // "-" stands for a key that must be absent, "" for one that must be stored empty. Choosing
  // medium therefore stores an empty LocalPlayType, and choosing guest an empty
  // ComputerDifficulty, so that neither choice leaves the other's setting in force.
  struct Stored {
    std::vector<std::string> args;
    const char *playType, *difficulty, *name, *guest;
  } stored[] = {
      {{"--opponent", "medium", "--name", "Ann"}, "", "Medium", "Ann", "-"},
      {{"--opponent", "guest", "--guest", "Bob"}, "PassAndPlay", "", "-", "Bob"},
      {{"--seed", "4"}, "-", "-", "-", "-"},  // nothing given, nothing stored
  };
  for (const auto& c : stored) {
    // Every case starts on an empty store; otherwise the keys of the case before would be taken
    // for stored ones, and the last case, which must store nothing, would fail.
    platform::setPrefs(platform::PreferenceStore::inMemory());
    app::storeChoices(app::parseOptions(c.args).options);
    // Absence is turned into "-" because a plain getString comparison could not be relied on to
    // tell a missing key from an empty value.
    auto read = [](const char* key) {
      return platform::prefs().hasKey(key) ? platform::prefs().getString(key) : "-";
    };
    // Each case in this table has at least two arguments, so the second can label the failure
    // without a size check.
    EXPECT_EQ(read("LocalPlayType"), c.playType) << c.args[1];
    EXPECT_EQ(read("ComputerDifficulty"), c.difficulty) << c.args[1];
    EXPECT_EQ(read("PlayerName"), c.name) << c.args[1];
    EXPECT_EQ(read("GuestName"), c.guest) << c.args[1];
  }
}

}  // namespace

namespace {

using Kind = services::BackupPlace::Kind;

// The backup place of the command line: one kind at a time, checked as the Backup
// Place screen checks it, and stored over the other kinds' settings.
TEST(CommandLine, BackupPlace) {
  ::unsetenv(app::kBackupPasswordVariable);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--backup-folder", "/srv/sync/tenslots"}, ""},
      {{"--backup-folder", "~/Sync/tenslots"}, ""},
      {{"--backup-folder"}, "--backup-folder needs a folder"},
      {{"--backup-webdav", "https://cloud.example.org/dav", "--backup-user", "ann"}, ""},
      {{"--backup-webdav", "http://127.0.0.1:8080/dav"}, ""},
      {{"--backup-webdav", "http://cloud.example.org/dav"},
       "--backup-webdav: Plain http is accepted only to a loopback address"},
      {{"--backup-user", "ann"}, "--backup-user needs --backup-webdav"},
      {{"--backup-hosted", "4F2A1"}, ""},
      {{"--backup-hosted", "4F2A1", "--backup-hosted-url", "https://127.0.0.1:8443"}, ""},
      {{"--backup-hosted", "4F2A1", "--backup-hosted-url", "http://api.example.org"},
       "--backup-hosted: Plain http is accepted only to a loopback address"},
      {{"--backup-hosted-url", "https://127.0.0.1:8443"},
       "--backup-hosted-url needs --backup-hosted"},
      {{"--backup-folder", "/srv/x", "--backup-hosted", "4F2A1"},
       "choose one backup place: --backup-folder, --backup-webdav or --backup-hosted"},
      {{"--offline=1"}, "--offline takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const app::ParsedOptions parsed = app::parseOptions(c.args);
    EXPECT_EQ(parsed.error, c.error);
    // A place is present exactly when the line is accepted. That suits this table because each
    // accepted line in it names a place; a line accepted without one, such as --offline alone, is
    // checked separately below.
    EXPECT_EQ(parsed.options.backupPlace.has_value(), c.error.empty());
  }
  EXPECT_TRUE(app::parseOptions({"--offline"}).options.offline);
  EXPECT_FALSE(app::parseOptions({}).options.offline);
  // The usage text must also name the environment variable, as the password has no option of its
  // own.
  const std::string usage = app::usageText("tenslots");
  for (const char* option :
       {"--offline", "--backup-folder DIR", "--backup-webdav URL", "--backup-user NAME",
        "--backup-hosted TITLEID", "--backup-hosted-url URL", app::kBackupPasswordVariable})
    EXPECT_NE(usage.find(option), std::string::npos) << option;

  // Stored as the screen stores it; the other kinds' fields stay.
  e2e::TempDir dir;
  // The data directory is set before anything is stored, so that data files written from here on
  // belong to the temporary directory.
  ASSERT_TRUE(platform::setDataDir(dir.path()));
  platform::setPrefs(platform::PreferenceStore::inMemory());
  // The starting settings differ from the new ones in kind and folder, so an overwrite can be
  // seen, while the title id is there to show that a field of another kind survives.
  services::PlaceSettings before;
  before.kind = Kind::Hosted;
  before.titleId = "4F2A1";
  before.folder = "/old";
  services::storePlaceSettings(platform::prefs(), before);
  // storeChoices answers with an empty string on success and is asserted, since the reads that
  // follow mean nothing if the storing failed.
  ASSERT_EQ(app::storeChoices(app::parseOptions({"--backup-folder", "/srv/sync"}).options), "");
  services::PlaceSettings now = services::loadPlaceSettings(platform::prefs());
  EXPECT_EQ(now.kind, Kind::Folder);
  EXPECT_EQ(now.folder, "/srv/sync");
  EXPECT_EQ(now.titleId, "4F2A1");
  // A relative folder is taken from where the program starts.
  ASSERT_EQ(app::storeChoices(app::parseOptions({"--backup-folder", "sync/tenslots"}).options), "");
  // Started in /work, for example, the folder sync/tenslots is stored as /work/sync/tenslots, so a
  // later start from elsewhere still finds the same place.
  EXPECT_EQ(services::loadPlaceSettings(platform::prefs()).folder,
            std::filesystem::current_path().string() + "/sync/tenslots");

  // The password comes from the environment only, and goes to the password store.
  const std::string url = "https://cloud.example.org/dav";
  ::setenv(app::kBackupPasswordVariable, "s3cret pass", 1);
  // The variable is set only around the parsing and removed before storeChoices runs, so the
  // password can reach the store only inside the parsed options.
  const app::Options webDav =
      app::parseOptions({"--backup-webdav", url, "--backup-user", "ann"}).options;
  ::unsetenv(app::kBackupPasswordVariable);
  ASSERT_EQ(app::storeChoices(webDav), "");
  now = services::loadPlaceSettings(platform::prefs());
  EXPECT_EQ(now.kind, Kind::WebDav);
  EXPECT_EQ(now.webDavUrl, url);
  EXPECT_EQ(now.webDavUser, "ann");
  EXPECT_EQ(services::lookupPassword(url, "ann"), "s3cret pass");
  // Every stored preference is searched, not just the backup ones. Values of other types are
  // skipped, and looking for a fragment of the password also finds it embedded in a longer text
  // such as a URL.
  for (const auto& [key, value] : platform::prefs().all()) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      EXPECT_EQ(text->find("s3cret"), std::string::npos) << key;
    }
  }
  // Without the variable the saved password stays.
  ASSERT_EQ(app::storeChoices(
                app::parseOptions({"--backup-webdav", url, "--backup-user", "ann"}).options),
            "");
  // The second parse ran without the variable, so a missing password must mean "leave it alone"
  // and not "store an empty one".
  EXPECT_EQ(services::lookupPassword(url, "ann"), "s3cret pass");
  services::storePassword(url, "ann", "");
}

TEST(CommandLine, ARefusedBackupPlaceStopsTheProgramWithItsReason) {
  e2e::TempDir dir;
  e2e::ChildProcess p({e2e::gameBinary(), "--headless", "--automation", "--data-dir", dir.path(),
                       "--backup-webdav", "http://cloud.example.org/dav"},
                      {}, dir.path() + "/stderr.txt");
  ASSERT_TRUE(p.started()) << p.startError();
  // With its input closed at once, a program that went on into the automation would meet the end
  // of input instead of waiting for a command.
  p.closeInput();
  // Exit code 2 belongs to a refused command line; the file is read only after the exit, when the
  // output is complete.
  EXPECT_EQ(p.wait(20), 2);
  std::ifstream in(dir.path() + "/stderr.txt");
  // Only the first line is compared, so more output may follow it. It is the parser's error with
  // the program's name in front.
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "tenslots: --backup-webdav: Plain http is accepted only to a loopback address");
}

}  // namespace

namespace {

// A file that cannot be opened reads as empty, which lets the wait below poll a log that does not
// exist yet.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program as a player starts it: the place and the password from the command line
// and the environment, offline or not.
TEST(CommandLine, TheProgramStoresTheBackupPlaceAndSignsInUnlessOffline) {
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "--offline" : "signing in");
    e2e::TempDir dir;
    std::vector<std::string> argv = {e2e::gameBinary(),
                                     "--headless",
                                     "--automation",
                                     "--data-dir",
                                     dir.path(),
                                     "--backup-webdav",
                                     "https://127.0.0.1:9/dav",
                                     "--backup-user",
                                     "ann"};
    if (offline) argv.push_back("--offline");
    // The password is handed over in the child's environment alone, never among its arguments.
    e2e::ChildProcess p(argv, {std::string(app::kBackupPasswordVariable) + "=pw-Xq81-secret"},
                        dir.path() + "/stderr.txt");
    ASSERT_TRUE(p.started()) << p.startError();
    e2e::GameClient client(p);
    // A failed command is recorded without ending the test, and an empty object stands in for the
    // answer so that the reads after it still have something to work on.
    auto ask = [&](const std::string& command) {
      auto a = client.ask(command, 20);
      EXPECT_TRUE(a && e2e::isOk(*a)) << command << ": " << client.lastLine();
      return a.value_or(engine::Json::object());
    };
    ask("frames 30");
    ask("key Space");
    EXPECT_EQ(e2e::field(ask("until readyToUpdate true 5"), "reached"), "true");
    EXPECT_EQ(e2e::field(ask("pref get BackupPlace"), "value"), "WebDAV");
    EXPECT_EQ(e2e::field(ask("pref get BackupWebDavUser"), "value"), "ann");
    // A pass at once and one 5 s later; signing in, the refused connection's answer
    // comes within a bounded wait of real time.
    ask("seconds 6");
    const std::string failed = "Something went wrong with your API call.";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Offline there is nothing to wait for and the loop is skipped. Otherwise each turn runs one
    // frame, so the program can take in the answer. Running out of time is no failure here; the
    // log checks after the exit report it.
    while (!offline && FileText(dir.path() + "/log.txt").find(failed) == std::string::npos &&
           std::chrono::steady_clock::now() < until)
      ask("frames 1");
    // The state has to be asked for before quit, while the program still answers. The connection
    // is down in both runs, so only offlineGame tells them apart.
    const engine::Json state = ask("state")["state"];
    EXPECT_EQ(state["offlineGame"], offline);
    EXPECT_EQ(state["playFabConnected"], false);
    ask("quit");
    EXPECT_EQ(p.wait(20), 0);
    const std::string log = FileText(dir.path() + "/log.txt");
    // Comparing "not found" with offline checks both directions at once: offline the text must be
    // absent, and when signing in it must be there.
    EXPECT_EQ(log.find("Sign In With Google Failed") == std::string::npos, offline) << log;
    EXPECT_EQ(log.find(failed) == std::string::npos, offline) << log;
    // The preference database is searched as raw bytes, so the password would be found in
    // whichever record it stood.
    for (const char* file : {"/log.txt", "/prefs.db", "/stderr.txt"})
      EXPECT_EQ(FileText(dir.path() + file).find("pw-Xq81-secret"), std::string::npos) << file;
  }
}

}  // namespace
