// The real program in a real window on a virtual X display: it deals after
// "Start Game", and a screenshot of the first draw shows both rows of cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/PngReader.h"
#include "e2e/TablePlayer.h"
#include "e2e/VirtualDisplay.h"
#include "engine/Canvas.h"

namespace {

using e2e::ChildProcess;
using e2e::field;
using e2e::findXvfb;
using e2e::GameClient;
using e2e::isOk;
using e2e::TempDir;
using e2e::VirtualDisplay;

// Canvas point to pixel of a screenshot: the canvas is fitted, centred, into the window.
struct PixelMap {
  float scale, left, top, width, height;
  // The portrait canvas unless another is named (the table's landscape one).
  explicit PixelMap(const e2e::RgbaImage& img, float w = 800, float h = 1280)
      : width(w), height(h) {
    scale = std::min(img.width / w, img.height / h);
    left = (img.width - w * scale) / 2;
    top = (img.height - h * scale) / 2;
  }
  int x(float cx) const { return static_cast<int>(left + (cx + width / 2) * scale); }
  int y(float cy) const { return static_cast<int>(top + (height / 2 - cy) * scale); }
};

// Mean colour difference of the 9 x 9 patches around (x, y) in two images of one size.
double patchDifference(const e2e::RgbaImage& a, const e2e::RgbaImage& b, int x, int y) {
  double sum = 0;
  int n = 0;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      int px = std::clamp(x + dx, 0, a.width - 1), py = std::clamp(y + dy, 0, a.height - 1);
      const std::uint8_t *p = a.at(px, py), *q = b.at(px, py);
      sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
      ++n;
    }
  return sum / n;
}

TEST(WindowGame, DealsAndTheScreenshotShowsTheCards) {
  std::string xvfb = findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  TempDir dir;
  VirtualDisplay display(xvfb, dir.path() + "/xvfb.txt");
  ASSERT_GE(display.number, 0) << display.error;

  ChildProcess game({e2e::gameBinary(), "--automation", "--data-dir", dir.path(), "--seed", "7"},
                    {"DISPLAY=:" + std::to_string(display.number)}, dir.path() + "/stderr.txt");
  ASSERT_TRUE(game.started()) << game.startError();
  GameClient client(game);
  auto ask = [&](const std::string& command, double timeout = 20) {
    auto a = client.ask(command, timeout);
    EXPECT_TRUE(a) << client.lastError();
    return a ? *a : engine::Json::object();
  };

  std::string error;
  ASSERT_TRUE(e2e::openTable(client, error)) << error;
  auto ready = ask("until currentStep Step02StartGame 20", 40);
  ASSERT_EQ(field(ready, "reached"), "true") << client.lastLine();
  std::string before = dir.path() + "/before.png";
  ASSERT_TRUE(isOk(ask("screenshot " + before))) << client.lastLine();
  EXPECT_EQ(field(ask("tap ActionButtonObject"), "hit"), "ActionButtonObject") << client.lastLine();
  auto dealt = ask("until currentStep Step08DrawACard 30", 60);
  ASSERT_EQ(field(dealt, "reached"), "true") << client.lastLine();
  ask("frames 2");  // the last moves are on screen

  std::string after = dir.path() + "/after.png";
  ASSERT_TRUE(isOk(ask("screenshot " + after))) << client.lastLine();

  e2e::RgbaImage empty, dealtImage;
  std::string why;
  ASSERT_TRUE(e2e::readPng(before, empty, why)) << why;
  ASSERT_TRUE(e2e::readPng(after, dealtImage, why)) << why;
  ASSERT_EQ(empty.width, dealtImage.width);
  ASSERT_EQ(empty.height, dealtImage.height);
  EXPECT_GT(dealtImage.width, 100);

  // Where the state says a slot card lies, the picture has changed from the bare
  // table: the card is drawn there.
  auto state = ask("state");
  ASSERT_TRUE(state.contains("state") && state["state"].contains("myDeckStatus") &&
              state["state"]["myDeckStatus"].is_array())
      << client.lastLine();
  const engine::Json& status = state["state"]["myDeckStatus"];
  PixelMap map(dealtImage);
  int slotCards = 0, shown = 0;
  for (std::size_t k = 1; k < status.size(); ++k) {
    const std::string s = status[k].is_string() ? status[k].get<std::string>() : "";
    if (s.rfind("HostSlot", 0) != 0 && s.rfind("ClientSlot", 0) != 0) continue;
    ++slotCards;
    char path[32];
    std::snprintf(path, sizeof path, "Cards/Card%02zu", k);
    auto card = ask(std::string("get ") + path);
    ASSERT_TRUE(card.contains("world") && card["world"].size() == 2 &&
                card["world"][0].is_number() && card["world"][1].is_number())
        << client.lastLine();
    int px = map.x(card["world"][0].get<float>());
    int py = map.y(card["world"][1].get<float>());
    double d = patchDifference(empty, dealtImage, px, py);
    if (d > 30)
      ++shown;
    else
      ADD_FAILURE() << path << " at pixel " << px << "," << py << " looks unchanged (" << d << ")";
  }
  EXPECT_EQ(slotCards, 20);
  EXPECT_EQ(shown, slotCards);

  EXPECT_TRUE(isOk(ask("quit")));
  EXPECT_EQ(game.wait(10), 0);
}

// A client that goes away (both pipes closed) in the middle of a long command ends a
// window run too, instead of leaving the game to run out the command's time.
TEST(WindowGame, EndsWhenTheClientGoesAwayDuringALongCommand) {
  std::string xvfb = findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  TempDir dir;
  VirtualDisplay display(xvfb, dir.path() + "/xvfb.txt");
  ASSERT_GE(display.number, 0) << display.error;
  for (const char* command : {"seconds 100000", "until currentStep Never 100000"}) {
    SCOPED_TRACE(command);
    ChildProcess game({e2e::gameBinary(), "--automation", "--data-dir", dir.path()},
                      {"DISPLAY=:" + std::to_string(display.number)}, dir.path() + "/stderr.txt");
    ASSERT_TRUE(game.started()) << game.startError();
    GameClient client(game);
    auto a = client.ask("frames 1", 20);
    ASSERT_TRUE(a && isOk(*a)) << client.lastError() << client.lastLine();
    ASSERT_TRUE(game.sendLine(command));
    game.closeInput();
    game.closeOutput();
    EXPECT_EQ(game.wait(30), 0);
  }
}

// The game in a window of the asked size on a screen of the given size, once it
// waits for "Start Game" and has run the given commands: the screenshot then.
struct WindowShot {
  e2e::RgbaImage image;
  bool ok = false;
};

WindowShot shotOfAWindow(const std::string& screen, const std::string& window,
                         const std::vector<std::string>& commands = {}) {
  WindowShot shot;
  std::string xvfb = findXvfb();
  if (xvfb.empty()) return shot;
  TempDir dir;
  VirtualDisplay display(xvfb, dir.path() + "/xvfb.txt", screen);
  EXPECT_GE(display.number, 0) << display.error;
  if (display.number < 0) return shot;
  ChildProcess game({e2e::gameBinary(), "--automation", "--data-dir", dir.path(), "--seed", "7",
                     "--window", window},
                    {"DISPLAY=:" + std::to_string(display.number)}, dir.path() + "/stderr.txt");
  EXPECT_TRUE(game.started()) << game.startError();
  GameClient client(game);
  std::string error;
  EXPECT_TRUE(e2e::openTable(client, error)) << error;
  auto ready = client.ask("until currentStep Step02StartGame 20", 40);
  EXPECT_TRUE(ready && field(*ready, "reached") == "true") << client.lastLine();
  for (const std::string& command : commands) {
    auto a = client.ask(command, 20);
    EXPECT_TRUE(a && isOk(*a)) << command << ": " << client.lastLine();
  }
  client.ask("frames 2");
  std::string path = dir.path() + "/shot.png";
  auto answer = client.ask("screenshot " + path);
  EXPECT_TRUE(answer && isOk(*answer)) << client.lastLine();
  std::string why;
  shot.ok = answer && isOk(*answer) && e2e::readPng(path, shot.image, why);
  EXPECT_TRUE(shot.ok) << why;
  client.ask("quit");
  EXPECT_EQ(game.wait(10), 0);
  return shot;
}

// The default cloth is green felt, dark at the window's edges.
bool looksLikeCloth(const std::uint8_t* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 10; }

TEST(WindowGame, OnALandscapeWindowTheClothCoversTheBars) {
  if (findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  // Wider than the landscape table's 16:9, and no lower than the game allows.
  WindowShot shot = shotOfAWindow("1280x800x24", "1260x576");
  ASSERT_TRUE(shot.ok);
  const e2e::RgbaImage& img = shot.image;
  ASSERT_EQ(img.width, 1260);
  ASSERT_EQ(img.height, 576);
  // The canvas is letterboxed in the middle; the corners and the bars' middles lie
  // outside it, and show the cloth rather than black.
  PixelMap map(img, 1280, 720);
  ASSERT_GT(map.left, 100);
  const int points[][2] = {{0, 0},
                           {img.width - 1, 0},
                           {0, img.height - 1},
                           {img.width - 1, img.height - 1},
                           {static_cast<int>(map.left / 2), img.height / 2},
                           {img.width - 1 - static_cast<int>(map.left / 2), img.height / 2}};
  for (const auto& xy : points) {
    const std::uint8_t* p = img.at(xy[0], xy[1]);
    EXPECT_TRUE(looksLikeCloth(p)) << "pixel " << xy[0] << "," << xy[1] << " is " << int(p[0])
                                   << "," << int(p[1]) << "," << int(p[2]);
  }
}

// A dialog dims the whole window, the bars beside the canvas too.
TEST(WindowGame, OnALandscapeWindowADialogDimsTheBarsToo) {
  if (findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  WindowShot table = shotOfAWindow("1280x800x24", "1260x576");
  WindowShot dialog = shotOfAWindow("1280x800x24", "1260x576", {"tap LeaveButton", "frames 30"});
  ASSERT_TRUE(table.ok && dialog.ok);
  PixelMap map(table.image, 1280, 720);
  ASSERT_GT(map.left, 20);
  for (int x :
       {static_cast<int>(map.left / 2), table.image.width - 1 - static_cast<int>(map.left / 2)}) {
    const std::uint8_t* lit = table.image.at(x, table.image.height / 2);
    const std::uint8_t* dim = dialog.image.at(x, dialog.image.height / 2);
    EXPECT_LT(dim[0] + dim[1] + dim[2], (lit[0] + lit[1] + lit[2]) * 2 / 3)
        << "the bar at x " << x << " is not dimmed";
  }
}

TEST(WindowGame, AWindowLargerThanTheScreenIsFittedKeepingItsShape) {
  if (findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  WindowShot shot = shotOfAWindow("1280x800x24", "1080x1728");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.image.height, 800);
  EXPECT_EQ(shot.image.width, 500);
}

// Below the smallest window the game allows, text would fall under 12 pixels: a smaller
// window asked for opens at that size.
TEST(WindowGame, AWindowSmallerThanTheGameAllowsOpensAtTheSmallest) {
  if (findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  WindowShot shot = shotOfAWindow("1280x800x24", "300x400");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.image.width, engine::kMinWindowWidth);
  EXPECT_EQ(shot.image.height, engine::kMinWindowHeight);
}

// The share of pixels whose colour differs by more than 40 between two images of one size.
double changedShare(const e2e::RgbaImage& a, const e2e::RgbaImage& b) {
  long changed = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40) ++changed;
    }
  return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

// The logo in full on the splash, then the launcher's main screen, Settings over it
// and back with Escape, each seen in a screenshot of the real window.
TEST(WindowGame, WalksTheSplashAndTheLauncherScreens) {
  std::string xvfb = findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  TempDir dir;
  VirtualDisplay display(xvfb, dir.path() + "/xvfb.txt");
  ASSERT_GE(display.number, 0) << display.error;
  ChildProcess game({e2e::gameBinary(), "--automation", "--data-dir", dir.path(), "--name", "Ann"},
                    {"DISPLAY=:" + std::to_string(display.number)}, dir.path() + "/stderr.txt");
  ASSERT_TRUE(game.started()) << game.startError();
  GameClient client(game);
  auto ask = [&](const std::string& command, double timeout = 20) {
    auto a = client.ask(command, timeout);
    EXPECT_TRUE(a && isOk(*a)) << command << ": " << client.lastLine() << client.lastError();
    return a ? *a : engine::Json();
  };
  auto shot = [&](const std::string& name) {
    e2e::RgbaImage img;
    std::string path = dir.path() + "/" + name + ".png", why;
    ask("frames 2");  // the last change is on screen
    EXPECT_TRUE(isOk(ask("screenshot " + path))) << client.lastLine();
    EXPECT_TRUE(e2e::readPng(path, img, why)) << name << ": " << why;
    return img;
  };

  // The fade in ends 2 s after the start; the logo stays in full until 5 s.
  EXPECT_EQ(field(ask("scene"), "name"), "Splash");
  ask("seconds 2.6");
  e2e::RgbaImage splash = shot("splash");
  ASSERT_GT(splash.width, 100);
  PixelMap map(splash);
  const std::uint8_t* card = splash.at(map.x(0), map.y(250));  // the front card's face
  EXPECT_TRUE(card[0] > 200 && card[1] > 200 && card[2] > 200)
      << int(card[0]) << "," << int(card[1]) << "," << int(card[2]);
  EXPECT_TRUE(looksLikeCloth(splash.at(map.x(-380), map.y(-600))));

  ask("key Space");
  ASSERT_EQ(field(ask("until readyToUpdate true 10", 30), "reached"), "true");
  e2e::RgbaImage main = shot("main");
  EXPECT_GT(changedShare(splash, main), 0.2);
  // The main screen's panel lies over the cloth.
  EXPECT_FALSE(looksLikeCloth(main.at(map.x(-370), map.y(0))));
  EXPECT_EQ(field(ask("get MainScreenObject/ComputerHardButton"), "interactable"), "true");

  EXPECT_EQ(field(ask("tap MainScreenObject/SettingsButton"), "hit"),
            "MainScreenObject/SettingsButton");
  e2e::RgbaImage settings = shot("settings");
  EXPECT_EQ(field(ask("get SettingsScreenObject/ConnectionStatusText"), "visible"), "true");
  EXPECT_GT(changedShare(main, settings), 0.02);

  ask("key Escape");
  e2e::RgbaImage back = shot("back");
  EXPECT_LT(changedShare(main, back), 0.005);
  EXPECT_TRUE(isOk(ask("quit")));
  EXPECT_EQ(game.wait(10), 0);
}

}  // namespace
