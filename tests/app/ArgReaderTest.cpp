// The argument reader that the game's and the simulator's command lines share: how it
// splits options from their values, what it takes as a whole number, and that the
// first refusal ends the reading and is the one told.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/ArgReader.h"
#include "app/Options.h"
#include "app/Simulate.h"

namespace {

using app::ArgReader;

// What the reader makes of a line: each option with its value (or "!" for a flag),
// then the refusal, if any.
std::string Read(const std::vector<std::string>& args) {
  ArgReader in(args);
  std::string seen;
  while (in.next()) {
    seen += in.name();
    std::string value;
    bool on = false;
    if (in.name() == "--flag" || in.name() == "-f") {
      if (in.flag(on)) seen += "!";
    } else if (in.value(value, "a value")) {
      seen += "=" + value;
    }
    seen += " ";
  }
  return seen + in.error();
}

TEST(ArgReader, SplitsOptionsFromTheirValues) {
  struct Case {
    std::vector<std::string> args;
    const char* read;
  } cases[] = {
      {{"--a", "1", "--b=2", "--flag"}, "--a=1 --b=2 --flag! "},
      {{"--a=", "--b==c"}, "--a= --b==c "},  // an empty value; only the first "=" splits
      {{"--a", "--flag"}, "--a=--flag "},    // the next argument is the value, whatever it is
      {{"-f=1", "--flag"}, "-f=1=--flag "},  // one dash: the whole argument is the name
      {{"--flag=1", "--a", "2"}, "--flag --flag takes no value"},  // nothing read after a refusal
      {{"--a"}, "--a --a needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    EXPECT_EQ(Read(c.args), c.read);
  }
}

TEST(ArgReader, WholeNumbersInTheirRange) {
  struct Case {
    const char* given;
    bool taken;
  } cases[] = {
      {"1", true},
      {"1000", true},
      {"0", false},
      {"1001", false},
      {"-1", false},
      {"+1", false},
      {" 1", false},
      {"1 ", false},
      {"1.0", false},
      {"0x10", false},
      {"", false},
      {"01", true},
      {"99999999999999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const std::vector<std::string> args = {"--n", c.given};
    ArgReader in(args);
    ASSERT_TRUE(in.next());
    int n = -5;
    EXPECT_EQ(in.wholeNumber(n, 1, 1000), c.taken);
    EXPECT_EQ(n, c.taken ? std::stoi(c.given) : -5);  // untouched when refused
    EXPECT_EQ(in.error(), c.taken ? "" : "--n needs a whole number from 1 to 1000");
  }
  const std::vector<std::string> largest = {"--seed=18446744073709551615"};
  ArgReader in(largest);
  ASSERT_TRUE(in.next());
  std::uint64_t seed = 0;
  EXPECT_TRUE(in.wholeNumber(seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()));
  EXPECT_EQ(seed, std::numeric_limits<std::uint64_t>::max());
}

// Both command lines tell the first thing wrong, not a later one.
TEST(ArgReader, BothCommandLinesTellTheFirstRefusal) {
  EXPECT_EQ(app::parseOptions({"--seed", "x", "--bogus"}).error,
            "--seed needs a whole number from 0 to 18446744073709551615");
  EXPECT_EQ(app::parseOptions({"--bogus=1", "--seed", "x"}).error, "unknown option: --bogus=1");
  EXPECT_EQ(app::parseOptions({"--debug=1", "--headless"}).error, "--debug takes no value");
  EXPECT_EQ(app::parseSimulateOptions({"--games", "0", "--bogus"}).error,
            "--games needs a whole number from 1 to 1000000");
  EXPECT_EQ(app::parseSimulateOptions({"--games", "2", "--bogus=1", "--p1", "x"}).error,
            "unknown simulate option: --bogus=1");
}

}  // namespace
