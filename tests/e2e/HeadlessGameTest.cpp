// The real program without a window, driven through the automation driver: it
// starts on the splash, reaches the table through the launcher, deals after "Start
// Game" and waits for the first draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"

namespace {

using e2e::ChildProcess;
using e2e::field;
using e2e::GameClient;
using e2e::isOk;
using e2e::TempDir;

// Asks and fails the test (returning from it) when no answer came.
#define ASK(client, command, ...)                        \
  ({                                                     \
    auto answer_ = (client).ask(command, ##__VA_ARGS__); \
    if (!answer_) {                                      \
      ADD_FAILURE() << (client).lastError();             \
      return;                                            \
    }                                                    \
    *answer_;                                            \
  })

std::string readFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return {};
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

class HeadlessGame : public ::testing::Test {
 protected:
  ChildProcess start(const std::string& seed, std::vector<std::string> more = {}) {
    std::vector<std::string> argv = {
        e2e::gameBinary(), "--headless", "--automation", "--data-dir", dir_.path(), "--seed", seed};
    argv.insert(argv.end(), more.begin(), more.end());
    return ChildProcess(argv, {}, dir_.path() + "/stderr.txt");
  }
  std::string log() const { return readFile(dir_.path() + "/stderr.txt"); }
  TempDir dir_;
};

// Plays to the first draw and returns the state's deck as text (for comparing seeds).
void playToFirstDraw(ChildProcess& game, std::string& deck) {
  ASSERT_TRUE(game.started()) << game.startError();
  GameClient client(game);

  auto splash = ASK(client, "scene");
  EXPECT_EQ(field(splash, "name"), "Splash");
  std::string error;
  ASSERT_TRUE(e2e::openTable(client, error)) << error;
  auto scene = ASK(client, "scene");
  EXPECT_EQ(field(scene, "scene"), "2");
  EXPECT_EQ(field(scene, "name"), "PassPlay");

  auto ready = ASK(client, "until currentStep Step02StartGame 10");
  ASSERT_EQ(field(ready, "reached"), "true") << client.lastLine();
  auto state = ASK(client, "state");
  ASSERT_TRUE(isOk(state)) << client.lastLine();
  EXPECT_EQ(field(state["state"], "currentStep"), "Step02StartGame");

  auto button = ASK(client, "get ActionButtonObject");
  ASSERT_TRUE(isOk(button)) << client.lastLine();
  EXPECT_EQ(field(button, "text"), "Start Game");
  EXPECT_EQ(field(button, "visible"), "true");

  auto tap = ASK(client, "tap ActionButtonObject");
  EXPECT_EQ(field(tap, "hit"), "ActionButtonObject") << client.lastLine();

  auto dealt = ASK(client, "until currentStep Step08DrawACard 30", 60);
  ASSERT_EQ(field(dealt, "reached"), "true") << client.lastLine();

  state = ASK(client, "state");
  ASSERT_TRUE(state.contains("state") && state["state"].contains("myDeckStatus") &&
              state["state"]["myDeckStatus"].is_array())
      << client.lastLine();
  const engine::Json& s = state["state"];
  int host = 0, guest = 0;
  for (const auto& status : s["myDeckStatus"]) {
    const std::string t = status.is_string() ? status.get<std::string>() : "";
    if (t.rfind("HostSlot", 0) == 0) ++host;
    if (t.rfind("ClientSlot", 0) == 0) ++guest;
  }
  EXPECT_EQ(host, 10);
  EXPECT_EQ(guest, 10);
  EXPECT_EQ(field(s, "currentStep"), "Step08DrawACard");
  deck = field(s, "myDeck");

  auto quit = ASK(client, "quit");
  EXPECT_TRUE(isOk(quit));
  EXPECT_EQ(game.wait(10), 0);
}

TEST_F(HeadlessGame, DealsAfterStartGameAndWaitsForTheFirstDraw) {
  std::string first, second, other;
  {
    ChildProcess game = start("7");
    playToFirstDraw(game, first);
  }
  if (HasFailure()) {
    ADD_FAILURE() << "game log:\n" << log();
    return;
  }
  // The same seed deals the same cards; another seed deals others.
  {
    ChildProcess game = start("7");
    playToFirstDraw(game, second);
  }
  {
    ChildProcess game = start("8");
    playToFirstDraw(game, other);
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  if (HasFailure()) ADD_FAILURE() << "game log:\n" << log();
}

TEST_F(HeadlessGame, AnswersOneLinePerCommandAndEndsWithItsInput) {
  ChildProcess game = start("1");
  ASSERT_TRUE(game.started()) << game.startError();
  GameClient client(game);
  // Whatever the game logs goes to standard error; standard output holds answers only.
  struct Case {
    const char* line;
    bool ok;
  };
  for (const Case& c : {Case{"help", true}, Case{"nonsense", false}, Case{"frames 2", true},
                        Case{"", false}, Case{"get NoSuchObject", false}, Case{"tree", true}}) {
    auto answer = client.ask(c.line);
    ASSERT_TRUE(answer) << client.lastError();
    EXPECT_EQ(isOk(*answer), c.ok) << client.lastLine();
    EXPECT_EQ(answer->contains("error"), !c.ok) << client.lastLine();
  }
  auto pref = ASK(client, "pref set e2eKey text hello there");
  EXPECT_TRUE(isOk(pref));
  game.closeInput();
  EXPECT_EQ(game.wait(10), 0);
  EXPECT_FALSE(game.readLine(1).has_value());  // nothing after the last answer

  // The preference was flushed to the data directory and reads back in a new run.
  ChildProcess again = start("1");
  GameClient client2(again);
  auto back = ASK(client2, "pref get e2eKey");
  EXPECT_EQ(field(back, "value"), "hello there") << client2.lastLine();
}

// The table's counter line is a debugging aid: shown only with --debug.
TEST_F(HeadlessGame, DebugTextOnlyWithTheDebugOption) {
  for (bool debug : {false, true}) {
    ChildProcess game =
        start("1", debug ? std::vector<std::string>{"--debug"} : std::vector<std::string>{});
    ASSERT_TRUE(game.started()) << game.startError();
    GameClient client(game);
    std::string error;
    ASSERT_TRUE(e2e::openTable(client, error)) << error;
    ASSERT_EQ(field(ASK(client, "until currentStep Step02StartGame 10"), "reached"), "true");
    auto text = ASK(client, "get DebugText");
    EXPECT_TRUE(isOk(text)) << client.lastLine();
    EXPECT_EQ(field(text, "visible"), debug ? "true" : "false") << client.lastLine();
    EXPECT_TRUE(isOk(ASK(client, "quit")));
    EXPECT_EQ(game.wait(10), 0);
  }
}

// A second copy on the same data directory says so and leaves, touching nothing; the
// first plays on with its data, and once it has gone (even killed) the directory is
// free again.
TEST_F(HeadlessGame, SecondCopyOnTheSameDataDirectoryIsRefused) {
  ChildProcess first = start("1");
  ASSERT_TRUE(first.started()) << first.startError();
  GameClient client(first);
  EXPECT_TRUE(isOk(ASK(client, "pref set Score-Ann int 7")));
  {
    ChildProcess second(
        {e2e::gameBinary(), "--headless", "--automation", "--data-dir", dir_.path() + "/"}, {},
        dir_.path() + "/second.txt");
    ASSERT_TRUE(second.started()) << second.startError();
    EXPECT_TRUE(second.sendLine("pref set Score-Ann int 0"));
    EXPECT_EQ(second.wait(20), 3);
    EXPECT_FALSE(second.readLine(5).has_value());  // not one answer
  }
  const std::string message = readFile(dir_.path() + "/second.txt");
  EXPECT_NE(message.find("tenslots: the game is already running with the data directory " +
                         dir_.path() + ";"),
            std::string::npos)
      << message;

  EXPECT_TRUE(first.running());
  EXPECT_EQ(field(ASK(client, "frames 2"), "frames"), "2");
  EXPECT_EQ(field(ASK(client, "pref get Score-Ann"), "value"), "7");
  first.kill();  // SIGKILL: the system drops the lock with the process

  ChildProcess third = start("1");
  GameClient client3(third);
  EXPECT_EQ(field(ASK(client3, "pref get Score-Ann"), "value"), "7") << client3.lastLine();
  EXPECT_TRUE(isOk(ASK(client3, "quit")));
  EXPECT_EQ(third.wait(10), 0);
}

// A store that cannot be opened stops the program with a message: it never plays on an
// empty store that would overwrite the real one.
TEST_F(HeadlessGame, StoreThatCannotBeOpenedStopsTheProgram) {
  TempDir elsewhere;
  {
    ChildProcess game(
        {e2e::gameBinary(), "--headless", "--automation", "--data-dir", elsewhere.path()});
    GameClient client(game);
    EXPECT_TRUE(isOk(ASK(client, "pref set Score-Ann int 7")));
  }
  const std::string real = elsewhere.path() + "/prefs.db";
  const std::string stored = readFile(real);
  ASSERT_FALSE(stored.empty());
  ASSERT_EQ(::symlink(real.c_str(), (dir_.path() + "/prefs.db").c_str()), 0);

  ChildProcess game = start("1");
  ASSERT_TRUE(game.started()) << game.startError();
  game.closeInput();
  EXPECT_EQ(game.wait(20), 4);
  EXPECT_NE(log().find("tenslots: cannot open the saved settings and scores in " + dir_.path() +
                       "/prefs.db: it is a symbolic link"),
            std::string::npos)
      << log();
  EXPECT_EQ(readFile(real), stored);
}

TEST(CommandLine, ExitCodes) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"--help"}, 0},           {{"--bogus"}, 2},
      {{"--headless"}, 2},  // nothing could drive it
      {{"--seed"}, 2},           {{"--seed", "-3"}, 2},
      {{"--window", "100"}, 2},  {{"--window", "0x10"}, 2},
      {{"--automation=yes"}, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {e2e::gameBinary()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.insert(argv.end(), {"--data-dir", dir.path()});
    ChildProcess p(argv, {}, dir.path() + "/stderr.txt");
    ASSERT_TRUE(p.started()) << p.startError();
    p.closeInput();
    EXPECT_EQ(p.wait(20), c.code) << c.args[0];
  }
}

}  // namespace
