// The command line as the program reads it, option by option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/PreferenceStore.h"

namespace {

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
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const app::ParsedOptions parsed = app::parseOptions(c.args);
    EXPECT_EQ(parsed.error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.options.debug, c.debug);
    }
  }
  EXPECT_NE(app::usageText("tenslots").find("  --debug "), std::string::npos);
}

}  // namespace

namespace {

// The choice of opponent and the names, as the launcher will store them.
TEST(CommandLine, OpponentAndNames) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--opponent", "hard", "--name", "Ann"}, ""},
      {{"--opponent", "guest", "--guest", "Bob"}, ""},
      {{"--name", "Zoë Ångström"}, ""},
      {{"--opponent", "Hard"}, "--opponent needs easy, medium, hard or guest"},
      {{"--opponent"}, "--opponent needs easy, medium, hard or guest"},
      {{"--name", "A|B"}, "--name needs a name of 1 to 20 characters without | ~ % &"},
      {{"--guest", "B~A"}, "--guest needs a name of 1 to 20 characters without | ~ % &"},
      {{"--name", "   "}, "--name needs a name of 1 to 20 characters without | ~ % &"},
      {{"--name", "123456789012345678901"},
       "--name needs a name of 1 to 20 characters without | ~ % &"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(app::parseOptions(c.args).error, c.error);
  }

  struct Stored {
    std::vector<std::string> args;
    const char *playType, *difficulty, *name, *guest;
  } stored[] = {
      {{"--opponent", "medium", "--name", "Ann"}, "", "Medium", "Ann", "-"},
      {{"--opponent", "guest", "--guest", "Bob"}, "PassAndPlay", "", "-", "Bob"},
      {{"--seed", "4"}, "-", "-", "-", "-"},  // nothing given, nothing stored
  };
  for (const auto& c : stored) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    app::storeChoices(app::parseOptions(c.args).options);
    auto read = [](const char* key) {
      return platform::prefs().hasKey(key) ? platform::prefs().getString(key) : "-";
    };
    EXPECT_EQ(read("LocalPlayType"), c.playType) << c.args[1];
    EXPECT_EQ(read("ComputerDifficulty"), c.difficulty) << c.args[1];
    EXPECT_EQ(read("PlayerName"), c.name) << c.args[1];
    EXPECT_EQ(read("GuestName"), c.guest) << c.args[1];
  }
}

}  // namespace
