// The launcher's screens as the window draws them at the window sizes players use:
// no label runs into another, every text is at least 12 pixels high, the dialogs
// are opaque over a dimmed screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/ScreenCheck.h"
#include "menus/SceneParts.h"
#include "menus/ScreensFixture.h"
#include "scores/ScoreStore.h"

namespace {

struct WindowSize {
  int w, h;
};
const WindowSize kSizes[] = {{360, 640}, {540, 864}, {1280, 600}, {1920, 1080}};

std::string SizeName(WindowSize s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class LauncherLook : public ScreensFixture {
 protected:
  // A launcher with records to show: Ann's wins and losses against the computer and
  // a guest, with their last wins.
  void OpenWithRecords() {
    prefs().setString("PlayerName", "Ann");
    prefs().setString("GuestName", "Bartholomew");
    Utilities::OfflineGameResults("Ann", "Easy Computer", "Ann");
    Utilities::OfflineGameResults("Ann", "Bartholomew", "Bartholomew");
    Utilities::OfflineGameResults("Ann", "Bartholomew", "Ann");
    OpenLauncher();
  }

  // The window takes the size; its shape picks the canvas at the next frame.
  void Resize(WindowSize size) {
    std::string error;
    ASSERT_TRUE(engine_->backend().resizeWindow(size.w, size.h, error)) << error;
    Frames(1);
    ASSERT_EQ(engine::Engine::canvas().landscape(), size.w > size.h);
  }

  struct Screen {
    const char* name;
    std::function<void(Launcher&)> open;
    bool overSettings = false;
  };
  static std::vector<Screen> Screens() {
    return {
        {"main, Easy chosen", [](Launcher& l) { l.OnClickEasy(); }},
        {"main, pass and play", [](Launcher& l) { l.OnClickPassNPlay(); }},
        {"settings", [](Launcher& l) { l.DisplayScreen("Settings Screen"); }},
        {"game speed", [](Launcher& l) { l.OpenAdjustSpeedScreen(); }, true},
        {"wild card", [](Launcher& l) { l.OpenWildCardScreen(); }, true},
        {"card back", [](Launcher& l) { l.OpenCardBackScreen(); }, true},
        {"card faces", [](Launcher& l) { l.OpenCardDeckScreen(); }, true},
        {"table colour", [](Launcher& l) { l.OpenFieldColorScreen(); }, true},
        {"privacy", [](Launcher& l) { l.DisplaySettingScreen("Privacy Screen"); }, true},
        {"backup place", [](Launcher& l) { l.OpenBackupPlaceScreen(); }, true},
        {"clear scores", [](Launcher& l) { l.DisplayScreen("Clear Choice Screen"); }},
        {"scores", [](Launcher& l) { l.DisplayScreen("Scores Main Screen"); }},
        {"score detail",
         [](Launcher& l) {
           l.DisplayScreen("Scores Main Screen");
           l.LoadScoreDetail("Host", "Ann", "2", "1", "12/25/2026 23:59");
         }},
        {"how to play", [](Launcher& l) { l.DisplayScreen("How To Play Screen"); }},
        {"done", [](Launcher& l) { l.DisplayCompleteScreen("Your scores have been restored."); }},
        {"error", [](Launcher& l) { l.DisplayErrorMsg("The backup place could not be reached."); },
         true},
    };
  }
};

TEST_F(LauncherLook, NoLabelCrossesAnotherAndNoTextIsBelowTwelvePixels) {
  OpenWithRecords();
  for (WindowSize size : kSizes) {
    Resize(size);
    e2e::SoftWindow window(size.w, size.h);
    ASSERT_TRUE(window.ok());
    for (const Screen& screen : Screens()) {
      launcher().CloseErrorScreen();
      // The settings' own screens open over the Settings screen.
      launcher().DisplayScreen(screen.overSettings ? "Settings Screen" : "Main Screen");
      Frames(1);
      screen.open(launcher());
      Frames(2);
      engine_->flushLayout();
      const std::vector<e2e::LabelBox> labels = e2e::visibleLabels(*engine_->activeScene(), window);
      SCOPED_TRACE(SizeName(size) + ", " + screen.name);
      EXPECT_GT(labels.size(), 2u);
      for (const std::string& crossing : e2e::crossingLabels(labels)) ADD_FAILURE() << crossing;
      for (const e2e::LabelBox& label : labels) EXPECT_GE(label.pixelSize, 12) << label.describe();
    }
  }
}

// On a window wider than tall the screens use its width, two columns side by side, and
// stand as before once the window is taller than wide again.
TEST_F(LauncherLook, LandscapeScreensUseTheWindowsWidth) {
  OpenWithRecords();
  launcher().OnClickEasy();
  Frames(1);
  for (WindowSize size : kSizes) {
    Resize(size);
    e2e::SoftWindow window(size.w, size.h);
    SCOPED_TRACE(SizeName(size));
    const e2e::PixelRect panel = e2e::pixelRect(*obj("MainScreenObject"), window.view());
    const float share = (panel.right - panel.left) / static_cast<float>(size.w);
    if (size.w > size.h) {
      EXPECT_GT(share, 0.8f);
      // The choices on the left, the records and Play on the right.
      EXPECT_LT(obj("ComputerEasyButton")->worldCenter().x, -100);
      EXPECT_GT(obj("PlayGameButtonObject")->worldCenter().x, 100);
    } else {
      EXPECT_EQ(obj("ComputerEasyButton")->worldCenter().x, 0);
      EXPECT_EQ(obj("PlayGameButtonObject")->worldCenter().x, 0);
      EXPECT_EQ(obj("MainScreenObject")->size().x, menus::kScreenWidth);
    }
  }
}

// On a window wider than tall, the buttons and fields of the screens in two columns
// stand inside their panel, clear of its sides and of one another, at their height.
TEST_F(LauncherLook, LandscapeColumnsKeepTheirButtonsInsideThePanel) {
  OpenWithRecords();
  for (WindowSize size : {WindowSize{1280, 600}, WindowSize{1920, 1080}}) {
    Resize(size);
    e2e::SoftWindow window(size.w, size.h);
    const float unit = window.view().scale;
    for (const char* screen : {"Main Screen", "Settings Screen"}) {
      launcher().DisplayScreen(screen);
      Frames(2);
      engine_->flushLayout();
      const engine::Object& panel =
          *obj(std::string(screen) == "Main Screen" ? "MainScreenObject" : "SettingsScreenObject");
      SCOPED_TRACE(SizeName(size) + ", " + screen);
      e2e::PixelRect inside = e2e::pixelRect(panel, window.view());
      inside.left += 24 * unit;
      inside.right -= 24 * unit;
      std::vector<std::pair<std::string, e2e::PixelRect>> pictures;
      for (std::size_t i = 0; i < panel.childCount(); ++i) {
        const engine::Object& o = *panel.child(i);
        if (!o.activeSelf() || o.name() == "PanelFace" || o.name() == "DimLayer" ||
            o.getComponent<engine::Image>() == nullptr)
          continue;
        pictures.push_back({o.name(), e2e::pixelRect(o, window.view())});
        EXPECT_TRUE(inside.holds(pictures.back().second)) << o.name() << " reaches the side";
        EXPECT_GE(o.size().y, 60) << o.name();
      }
      EXPECT_GE(pictures.size(), 5u);
      for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
          const e2e::PixelRect& a = pictures[i].second;
          const e2e::PixelRect& b = pictures[j].second;
          const bool apart = a.right <= b.left + 1 || b.right <= a.left + 1 ||
                             a.bottom <= b.top + 1 || b.bottom <= a.top + 1;
          EXPECT_TRUE(apart) << pictures[i].first << " and " << pictures[j].first << " meet";
        }
    }
  }
}

// The last wins of the score board's rows and of the detail's stay inside their cells,
// and the cells inside their rows, at every size.
TEST_F(LauncherLook, DatesStayInsideTheirCells) {
  OpenWithRecords();
  for (WindowSize size : kSizes) {
    Resize(size);
    e2e::SoftWindow window(size.w, size.h);
    for (bool detail : {false, true}) {
      launcher().DisplayScreen("Scores Main Screen");
      Frames(1);
      if (detail) Tap("HostButton0001");
      Frames(1);
      engine_->flushLayout();
      SCOPED_TRACE(SizeName(size) + (detail ? ", detail" : ", board"));
      int dates = 0;
      for (const e2e::LabelBox& label : e2e::visibleLabels(*engine_->activeScene(), window)) {
        if (label.path.find("LastWin0") == std::string::npos) continue;
        ++dates;
        EXPECT_NE(label.text.find(':'), std::string::npos) << label.describe();  // whole
        EXPECT_TRUE(label.cell.holds(label.box())) << label.describe();
        engine::Object* row = obj(label.path)->parent();
        EXPECT_TRUE(e2e::pixelRect(*row, window.view()).holds(label.cell)) << label.describe();
      }
      EXPECT_EQ(dates, 2);
    }
  }
}

}  // namespace
