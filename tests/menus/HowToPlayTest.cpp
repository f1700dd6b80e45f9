// The How To Play screen: a labelled picture of the table above the rules, made of
// the table's own card pictures, and the rules' scroll bar.
#include <string>
#include <vector>

#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "menus/ScreensFixture.h"

namespace {

// Checks the How To Play screen as a player reaches it, by tapping its button in the launcher. The
// layout is flushed before a test reads positions, because one test compares where objects stand
// on the canvas. One test goes through the picture part by part, with its sprites and captions;
// the other turns the wheel over the rules and watches the scroll bar follow.
class HowToPlay : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    OpenLauncher();
    Tap("HowToPlayButton");
    engine_->flushLayout();
  }
  engine::SpriteId sprite(const std::string& name) {
    engine::Object* o = obj(name);
    auto* image = o != nullptr ? o->getComponent<engine::Image>() : nullptr;
    // A missing object and one without an Image both give 0, so a wrong name never dereferences
    // null here.
    return image != nullptr ? image->sprite() : 0;
  }
  // The vertical extent of an object on the canvas.
  std::pair<float, float> span(const std::string& name) {
    engine::Object* o = obj(name);
    // Half the scaled height goes to each side of the centre: centre 100, height 40 and scale 0.5
    // give 90 to 110. The object must exist, as there is no null check.
    const float y = o->worldCenter().y, h = o->size().y * o->worldScale() / 2;
    return {y - h, y + h};
  }
};

TEST_F(HowToPlay, APictureOfTheTableWithItsPartsNamedStandsAboveTheRules) {
  ASSERT_TRUE(obj("HowToPlayPicture")->visible());
  struct Part {
    const char* object;
    const char* sprite;
    const char* caption;
    const char* captionText;
  };
  const Part parts[] = {
      {"HowToPlayScreenObject/HowToPlayPicture/WildCard", "card-11",
       "HowToPlayScreenObject/HowToPlayPicture/WildCardCaption", "Wild Card"},
      {"HowToPlayScreenObject/HowToPlayPicture/DrawPile", "back-1",
       "HowToPlayScreenObject/HowToPlayPicture/DrawPileCaption", "Draw"},
      {"HowToPlayScreenObject/HowToPlayPicture/ActiveCard", "card-46",
       "HowToPlayScreenObject/HowToPlayPicture/ActiveCardCaption", "Active"},
      {"HowToPlayScreenObject/HowToPlayPicture/DiscardPile", "card-15",
       "HowToPlayScreenObject/HowToPlayPicture/DiscardPileCaption", "Discard"},
      {"HowToPlayScreenObject/HowToPlayPicture/Slot1", "back-1",
       "HowToPlayScreenObject/HowToPlayPicture/Slot1Number", "1"},
      {"HowToPlayScreenObject/HowToPlayPicture/Slot3", "card-42",
       "HowToPlayScreenObject/HowToPlayPicture/Slot3Number", "3"},
      {"HowToPlayScreenObject/HowToPlayPicture/Slot3Place", "slot-marker",
       "HowToPlayScreenObject/HowToPlayPicture/SlotsRange", "1 (Ace) to 10"},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.object);
    ASSERT_NE(obj(p.object), nullptr);
    EXPECT_TRUE(obj(p.object)->visible());
    EXPECT_EQ(sprite(p.object), engine::Sprites::find(p.sprite));
    EXPECT_EQ(text(p.caption), p.captionText);
  }
  // Above the rules and below the title, inside the panel.
  EXPECT_GT(span("HowToPlayPicture").first, span("HowToPlaySections").second);
  // Y grows upwards, so first is the lower edge and second the upper one.
  EXPECT_LT(span("HowToPlayPicture").second, span("HowToPlayScreenObjectTitle").first);
}

TEST_F(HowToPlay, TheRulesScrollWithABar) {
  auto* scroll = obj("HowToPlaySections")->getComponent<engine::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  // With nothing to scroll, the wheel below could not move the offset.
  ASSERT_GT(scroll->maxOffset(), 0);
  ASSERT_NE(scroll->scrollBar(), nullptr);
  EXPECT_TRUE(scroll->scrollBar()->visible());
  const float before = scroll->scrollThumb()->localPosition().y;
  engine_->wheel(obj("HowToPlaySections")->worldCenter(), -2);  // towards the user
  Frames(1);
  EXPECT_GT(scroll->offset(), 0);
  // The thumb moves down as the offset grows, so its y falls.
  EXPECT_LT(scroll->scrollThumb()->localPosition().y, before);
}

}  // namespace
