// The slot numbers as the window draws them: on a dealt table every slot card's number
// shows on its tag, light on dark, at 12 pixels or more, crossing no other text; the
// slots where the active card fits show theirs dark on gold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/ScreenCheck.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "table/SlotMarkers.h"
#include "table/TableFixture.h"

namespace {

class SlotNumbersLook : public TableFixture {
 protected:
  // Pass and play on a window of w x h pixels, dealt, player 1 holding a 4 of Spades
  // with Queens wild: it fits slot 4 alone.
  void DealAndHoldAFour(int w, int h) {
    windowSize_ = {w, h};
    prefs().setString("LocalPlayType", "PassAndPlay");
    Open();
    PressStartAndDeal();
    char top[16];
    std::snprintf(top, sizeof top, "Card%02d", table().drawTop());
    Tap(top);
    ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
    PutCard(table().active(), 4);
    pp().selectedWildCard = 12;
    Frames(1);
  }
  static std::string TagPath(int player, int s) {
    char name[40];
    std::snprintf(name, sizeof name, "SlotNumbers/%sSlotNumber%02d", player == 1 ? "Host" : "Guest",
                  s);
    return name;
  }
};

// What a tag's rectangle shows: the share of its pixels in the tag's colour, and how
// many are in the colour of its number.
struct TagPixels {
  double face = 0;
  int number = 0;
};
TagPixels Look(const e2e::SoftWindow& window, const e2e::PixelRect& r, bool gold) {
  int n = 0, face = 0, number = 0;
  for (int y = static_cast<int>(r.top) + 1; y < static_cast<int>(r.bottom) - 1; ++y)
    for (int x = static_cast<int>(r.left) + 1; x < static_cast<int>(r.right) - 1; ++x) {
      const e2e::Rgb c = window.pixel(x, y);
      ++n;
      if (gold) {
        face += c.r > 200 && c.g > 160 && c.b < 130 ? 1 : 0;
        number += c.sum() < 250 ? 1 : 0;
      } else {
        face += c.sum() < 160 ? 1 : 0;
        number += c.sum() > 550 ? 1 : 0;
      }
    }
  return {n > 0 ? static_cast<double>(face) / n : 0, number};
}

TEST_F(SlotNumbersLook, EverySlotNumberShowsOnADealtTable) {
  const int sizes[][2] = {{540, 864}, {360, 640}, {1280, 600}, {1920, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    DealAndHoldAFour(size[0], size[1]);
    EXPECT_EQ(engine::Engine::canvas() == engine::kLandscapeCanvas, size[0] > size[1]);
    engine_->flushLayout();
    e2e::SoftWindow window(size[0], size[1]);  // for the canvas the window's shape chose
    ASSERT_TRUE(window.ok());
    window.draw(*engine_->activeScene());
    const std::vector<e2e::LabelBox> labels = e2e::visibleLabels(*engine_->activeScene(), window);

    for (int player : {1, 2})
      for (int s = 1; s <= 10; ++s) {
        SCOPED_TRACE("player " + std::to_string(player) + " slot " + std::to_string(s));
        const std::string path = TagPath(player, s);
        const e2e::LabelBox* label = nullptr;
        for (const e2e::LabelBox& b : labels)
          if (b.path == path + "/SlotNumberText") label = &b;
        ASSERT_NE(label, nullptr) << "the number does not show";
        EXPECT_EQ(label->text, SlotMarkers::Label(s));
        EXPECT_GE(label->pixelSize, 12);
        for (const e2e::LabelBox& b : labels)
          if (&b != label && b.text.find_first_not_of(' ') != std::string::npos) {
            const float w = std::min(b.right, label->right) - std::max(b.left, label->left);
            const float h = std::min(b.bottom, label->bottom) - std::max(b.top, label->top);
            EXPECT_FALSE(w > 1 && h > 1) << label->describe() << " crosses " << b.describe();
          }

        const bool gold = player == 1 && s == 4;
        const TagPixels look = Look(window, e2e::pixelRect(*obj(path), window.view()), gold);
        EXPECT_GT(look.face, 0.4) << (gold ? "not gold" : "not the tag's dark face");
        EXPECT_GE(look.number, 6) << "no number on the tag";
      }
  }
}

}  // namespace
