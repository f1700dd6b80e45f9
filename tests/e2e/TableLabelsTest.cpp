// The table's labels as the window draws them, portrait and landscape: at every
// window size players use, no text runs into another (the slot numbers, the player
// boxes, the computer's description, the status and hint lines, the captions) and
// none is drawn under 12 pixels; a long name shrinks, then ends in "…", in its box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/ScreenCheck.h"
#include "table/TableFixture.h"

namespace {

struct WindowSize {
  int w, h;
};
const WindowSize kSizes[] = {{360, 640}, {540, 864}, {1280, 600}, {1920, 1080}};

class TableLabels : public TableFixture {
 protected:
  // Against the computer, so that its description shows under its box.
  void DealAt(WindowSize size, const char* name = "Ann") {
    windowSize_ = {size.w, size.h};
    table::nextSeating() = {name, "Bob"};
    prefs().setString("PlayerName", name);
    OpenGame("Medium");
    PressStartAndDeal();
    Frames(30);
  }
  // Every label shown now at the window's size: none crosses another, none is small.
  void ExpectReadable(WindowSize size, int leastLabels) {
    engine_->flushLayout();
    e2e::SoftWindow window(size.w, size.h);
    ASSERT_TRUE(window.ok());
    const std::vector<e2e::LabelBox> labels = e2e::visibleLabels(*engine_->activeScene(), window);
    EXPECT_GE(static_cast<int>(labels.size()), leastLabels);
    for (const std::string& crossing : e2e::crossingLabels(labels)) ADD_FAILURE() << crossing;
    for (const e2e::LabelBox& label : labels) {
      EXPECT_GE(label.pixelSize, 12) << label.describe();
      // Inside the window.
      EXPECT_GE(label.left, -1) << label.describe();
      EXPECT_LE(label.right, size.w + 1) << label.describe();
    }
  }
  // The label's text as drawn, which must lie inside its own rectangle.
  e2e::LabelBox Shown(const std::string& path, WindowSize size) {
    engine_->flushLayout();
    e2e::SoftWindow window(size.w, size.h);
    for (const e2e::LabelBox& label : e2e::visibleLabels(*engine_->activeScene(), window))
      if (label.path == path) {
        EXPECT_TRUE(label.cell.holds(label.box())) << label.describe();
        return label;
      }
    ADD_FAILURE() << path << " is not shown";
    return {};
  }
};

TEST_F(TableLabels, NoTextCrossesAnotherAndNoneIsSmall) {
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    DealAt(size);
    {
      SCOPED_TRACE("waiting for the draw");
      // Boxes (3 lines each), the description, the status line, 20 slot numbers,
      // the captions.
      ExpectReadable(size, 30);
    }
    char top[24];
    std::snprintf(top, sizeof top, "Card%02d", table().drawTop());
    Tap(top);
    ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
    Frames(10);
    {
      SCOPED_TRACE("an active card, Discard shown");
      ExpectReadable(size, 31);
    }
    // The computer's turn: its row large.
    PressActionButton();
    ASSERT_TRUE(RunUntil("Step08ComputerDrawACard"));
    Frames(30);
    {
      SCOPED_TRACE("the computer's row large");
      ExpectReadable(size, 30);
    }
  }
}

TEST_F(TableLabels, ALongNameShrinksOrEndsInAnEllipsisInsideItsBox) {
  // As long as a name may be (20 characters).
  const std::string name = "Bartholomew Maximili";
  DealAt(kSizes[1], name.c_str());
  e2e::LabelBox label = Shown("HostBox/PlayerName", kSizes[1]);
  EXPECT_EQ(label.text, name);
  const int pixels = static_cast<int>(std::lround(32 * 540 / 800.0));
  EXPECT_LT(label.pixelSize, pixels) << label.describe();
  ExpectReadable(kSizes[1], 30);

  // The landscape box is narrower: the least size holds no more than a start of it.
  DealAt(kSizes[3], name.c_str());
  label = Shown("HostBox/PlayerName", kSizes[3]);
  ASSERT_GT(label.text.size(), 3u);
  EXPECT_EQ(label.text.substr(label.text.size() - 3), "…") << label.describe();
  EXPECT_EQ(name.rfind(label.text.substr(0, label.text.size() - 3), 0), 0u);
  ExpectReadable(kSizes[3], 30);
}

}  // namespace
