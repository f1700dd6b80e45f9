// The slider steps in whole numbers by press, drag and keys, and tells each change.
#include <gtest/gtest.h>

#include <vector>

#include "EngineHarness.h"
#include "engine/Backend.h"
#include "engine/Slider.h"

using namespace engine;
using enginetest::box;
using enginetest::Harness;

namespace {

// A track 440 units wide at the origin with a 40-unit handle: the handle's centre runs
// from x = -200 (-5) to x = 200 (5), 40 units a step.
struct Speed {
  Slider* slider = nullptr;
  std::vector<float> heard;
  Harness h{[this](Scene& s) {
    Object* o = box(s.root(), "SpeedSlider", {440, 50});
    slider = &o->addComponent<Slider>();
    slider->setHandleSize(40);
    slider->setRange(-5, 5);
    slider->addValueListener([this](float v) { heard.push_back(v); });
  }};
  void event(InputEvent::Kind kind, Vec2 p = {}, Key k = Key::Space) {
    h.engine.pushEvent({kind, p, k, {}});
    h.frames(1);
  }
};

}  // namespace

TEST(Slider, PressDragAndRelease) {
  Speed s;
  s.event(InputEvent::Kind::PointerDown, {81, 0});  // 2.025 steps right of the middle
  EXPECT_EQ(s.slider->value(), 2);
  EXPECT_TRUE(s.slider->focused());
  s.event(InputEvent::Kind::PointerMove, {-139, 10});
  EXPECT_EQ(s.slider->value(), -3);                   // -3.475 rounds to the nearer step
  s.event(InputEvent::Kind::PointerMove, {190, 0});   // 4.75 steps: the handle's travel
  EXPECT_EQ(s.slider->value(), 5);                    // ends half a handle in
  s.event(InputEvent::Kind::PointerMove, {-390, 0});  // past the end: held there
  EXPECT_EQ(s.slider->value(), -5);
  s.event(InputEvent::Kind::PointerMove, {-380, 0});  // still -5: not heard again
  s.event(InputEvent::Kind::PointerUp, {-380, 0});
  s.event(InputEvent::Kind::PointerMove, {200, 0});  // released: the handle stays
  EXPECT_EQ(s.slider->value(), -5);
  EXPECT_EQ(s.heard, (std::vector<float>{2, -3, 5, -5}));
}

TEST(Slider, KeysStepWhenFocused) {
  Speed s;
  s.event(InputEvent::Kind::Key, {}, Key::Right);  // not focused: nothing
  EXPECT_EQ(s.slider->value(), 0);
  s.h.engine.setFocus(s.slider);
  struct Step {
    Key key;
    float value;
  };
  const Step steps[] = {{Key::Right, 1}, {Key::Right, 2}, {Key::Left, 1},  {Key::End, 5},
                        {Key::Right, 5}, {Key::Home, -5}, {Key::Left, -5}, {Key::Right, -4}};
  for (const Step& st : steps) {
    s.event(InputEvent::Kind::Key, {}, st.key);
    EXPECT_EQ(s.slider->value(), st.value) << keyName(st.key);
  }
  EXPECT_EQ(s.heard, (std::vector<float>{1, 2, 1, 5, -5, -4}));
}

TEST(Slider, SetValueClampsRoundsAndMayStayQuiet) {
  Speed s;
  s.slider->setValue(2.6f, false);
  EXPECT_EQ(s.slider->value(), 3);
  EXPECT_TRUE(s.heard.empty());
  s.slider->setValue(40);
  EXPECT_EQ(s.slider->value(), 5);
  s.slider->setValue(-0.4f);
  EXPECT_EQ(s.slider->value(), 0);
  EXPECT_EQ(s.heard, (std::vector<float>{5, 0}));
  // A range of whole numbers with none in it keeps the value inside it.
  s.slider->setRange(0.2f, 0.8f);
  EXPECT_FLOAT_EQ(s.slider->value(), 0.2f);
  s.slider->setValue(1);
  EXPECT_FLOAT_EQ(s.slider->value(), 0.8f);
  s.slider->setRange(-5, 5);
  s.slider->setValue(0);
  s.slider->setInteractable(false);
  s.event(InputEvent::Kind::PointerDown, {200, 0});
  EXPECT_EQ(s.slider->value(), 0);
  EXPECT_FALSE(s.slider->focused());
}
