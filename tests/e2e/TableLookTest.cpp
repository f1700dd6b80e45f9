// The table's panels as the window draws them: opaque over a dimmed table, whatever
// lies beneath, with the action button dimmed and not pressable under a won hand's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "art/CardArt.h"
#include "e2e/ScreenCheck.h"
#include "table/TableFixture.h"

namespace {

class TableLook : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    prefs().setString("LocalPlayType", "PassAndPlay");
    Open();
    PressStartAndDeal();
  }
  void Draw() {
    engine_->flushLayout();
    window_.draw(*engine_->activeScene());
  }
  e2e::SoftWindow window_{540, 864};
};

// The panel's own colour, where no text or button lies on it.
const e2e::Rgb kPanelFill{16, 20, 28};

TEST_F(TableLook, TheLeaveDialogIsOpaqueOverADimmedTable) {
  ASSERT_TRUE(window_.ok());
  // Inside the dialog beside its buttons, and on the table below it.
  const engine::Vec2 inside{-285, 0}, below{0, -220};
  Draw();
  const e2e::Rgb tableBelow = window_.at(below);

  Tap("LeaveButton");
  ASSERT_TRUE(obj("LeaveGameScreen")->visible());
  Draw();
  EXPECT_EQ(window_.at(inside), kPanelFill);
  EXPECT_LT(window_.at(below).sum(), tableBelow.sum() * 2 / 3) << "the table is not dimmed";

  // Another cloth beneath changes nothing inside the dialog.
  pp().GameFieldImage->setSprite(art::tableCloth(4));
  Draw();
  EXPECT_EQ(window_.at(inside), kPanelFill);
}

TEST_F(TableLook, UnderAWonHandsPanelDiscardIsDimmedAndCannotBePressed) {
  ASSERT_TRUE(window_.ok());
  char top[24];
  std::snprintf(top, sizeof top, "Card%02d", table().drawTop());
  Tap(top);
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  ASSERT_EQ(text("ActionButtonObject"), "Discard");
  const engine::Vec2 button = obj("ActionButtonObject")->worldCenter();
  Draw();
  const e2e::Rgb lit = window_.at(button);

  // Player 1's slots all hold fitting cards: the next check wins the hand.
  table::Side& host = shared_->side(1);
  for (int s = 1; s <= host.SlotCount(); ++s) host.faceValue[s] = s;
  shared_->Go(table::Step::CheckForHandWinner, true);
  Frames(2);
  ASSERT_TRUE(obj("WinHandScreen")->visible());
  EXPECT_FALSE(pp().ActionButton->interactable());
  Draw();
  EXPECT_LT(window_.at(button).sum(), lit.sum() * 2 / 3) << "Discard is not dimmed";
  EXPECT_EQ(window_.at({-290, 40}), kPanelFill);
}

// The texts of the panels cross no other text, whatever the window: what lies under a
// panel is hidden by it.
TEST_F(TableLook, NoTextCrossesAPanelsText) {
  auto check = [&](const std::string& panel) {
    ASSERT_TRUE(obj(panel)->visible());
    for (auto [w, h] : {std::pair{360, 640}, {540, 864}, {1280, 600}, {1920, 1080}}) {
      std::string error;
      ASSERT_TRUE(engine_->backend().resizeWindow(w, h, error)) << error;
      Frames(1);
      engine_->flushLayout();
      e2e::SoftWindow window(w, h);
      SCOPED_TRACE(panel + " at " + std::to_string(w) + "x" + std::to_string(h));
      std::vector<e2e::LabelBox> labels = e2e::visibleLabels(*engine_->activeScene(), window);
      EXPECT_GE(std::count_if(labels.begin(), labels.end(),
                              [&](const e2e::LabelBox& l) { return l.path.rfind(panel, 0) == 0; }),
                1);
      for (const std::string& crossing : e2e::crossingLabels(labels))
        if (crossing.find(panel + "/") != std::string::npos) ADD_FAILURE() << crossing;
    }
  };
  Tap("LeaveButton");
  check("LeaveGameScreen");
  Tap("CancelLeaveButton");

  table::Side& host = shared_->side(1);
  for (int s = 1; s <= host.SlotCount(); ++s) host.faceValue[s] = s;
  shared_->Go(table::Step::CheckForHandWinner, true);
  Frames(2);
  check("WinHandScreen");
}

}  // namespace
