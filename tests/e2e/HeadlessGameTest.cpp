// The real program without a window, driven through the automation driver: it
// starts on the table, deals after "Start Game" and waits for the first draw.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameProcess.h"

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

class HeadlessGame : public ::testing::Test {
 protected:
  ChildProcess start(const std::string& seed) {
    return ChildProcess({e2e::gameBinary(), "--headless", "--automation", "--data-dir", dir_.path(),
                         "--seed", seed},
                        {}, dir_.path() + "/stderr.txt");
  }
  std::string log() const {
    std::string cmd = dir_.path() + "/stderr.txt";
    FILE* f = std::fopen(cmd.c_str(), "r");
    if (!f) return {};
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }
  TempDir dir_;
};

// Plays to the first draw and returns the state's deck as text (for comparing seeds).
void playToFirstDraw(ChildProcess& game, std::string& deck) {
  ASSERT_TRUE(game.started()) << game.startError();
  GameClient client(game);

  auto scene = ASK(client, "scene");
  EXPECT_EQ(field(scene, "scene"), "2");
  EXPECT_EQ(field(scene, "name"), "PassPlay");

  auto ready = ASK(client, "until currentStep Step02StartGame 10");
  ASSERT_EQ(field(ready, "reached"), "true") << client.lastLine();
  auto state = ASK(client, "state");
  ASSERT_TRUE(isOk(state)) << client.lastLine();
  EXPECT_EQ(field(*state.get("state"), "currentStep"), "Step02StartGame");

  auto button = ASK(client, "get ActionButtonObject");
  ASSERT_TRUE(isOk(button)) << client.lastLine();
  EXPECT_EQ(field(button, "text"), "Start Game");
  EXPECT_EQ(field(button, "visible"), "true");

  auto tap = ASK(client, "tap ActionButtonObject");
  EXPECT_EQ(field(tap, "hit"), "ActionButtonObject") << client.lastLine();

  auto dealt = ASK(client, "until currentStep Step08DrawACard 30", 60);
  ASSERT_EQ(field(dealt, "reached"), "true") << client.lastLine();

  state = ASK(client, "state");
  const engine::JsonValue* s = state.get("state");
  ASSERT_TRUE(s && s->get("myDeckStatus") && s->get("myDeckStatus")->isArray())
      << client.lastLine();
  int host = 0, guest = 0;
  for (const auto& status : s->get("myDeckStatus")->items()) {
    const std::string& t = status.asString();
    if (t.rfind("HostSlot", 0) == 0) ++host;
    if (t.rfind("ClientSlot", 0) == 0) ++guest;
  }
  EXPECT_EQ(host, 10);
  EXPECT_EQ(guest, 10);
  EXPECT_EQ(field(*s, "currentStep"), "Step08DrawACard");
  deck = field(*s, "myDeck");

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
  for (const char* line : {"help", "nonsense", "frames 2", "", "get NoSuchObject", "tree"}) {
    auto answer = client.ask(line);
    ASSERT_TRUE(answer) << client.lastError();
    EXPECT_TRUE(answer->get("ok")) << client.lastLine();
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
