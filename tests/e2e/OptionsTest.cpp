// The command line as the program reads it, option by option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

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
