// The pieces the launcher's screens are built from, in the table's look: painted
// panels and buttons, the table's fonts and colours. Every object is named after the
// field it is bound to.
#pragma once

#include <functional>

#include "engine/Canvas.h"
#include "engine/Math.h"
#include "engine/SceneBuilding.h"

namespace engine {
class TextEntry;
}

namespace menus {

inline constexpr engine::Color kWhite{255, 255, 255, 255};
inline constexpr engine::Color kCream{250, 244, 220, 255};
inline constexpr engine::Color kGold{255, 214, 90, 255};
inline constexpr engine::Color kDark{30, 30, 30, 255};

// The least type size of the launcher, in canvas units: 12 pixels high on the
// smallest window the game allows, and more on every other.
inline constexpr float kLeastFontSize = engine::kMinTextUnits;

// Raises every label below `root` set smaller than kLeastFontSize to it, its least
// shrunk size too.
void RaiseSmallText(engine::Object* root);

// Objects and labels laid out by hand, as in the table's scene.
using engine::addLabel;
using engine::addNode;

// A whole screen's panel: the canvas less a margin.
inline constexpr float kScreenWidth = 760, kScreenHeight = 1180;

// A screen's panel: the painted panel (opaque), with a title. A lower one is a dialog:
// what lies beneath it is dimmed while it shows.
engine::Object* ScreenPanel(engine::Object* parent, const char* name, const char* title,
                            float y = 0, float w = kScreenWidth, float h = kScreenHeight);
// A button with a painted face and a caption; press runs when it is pressed. The
// caption dims while the button cannot be pressed.
engine::Button* MakeButton(engine::Object* parent, const char* name, const char* caption, float x,
                           float y, float w, float h, float fontSize, std::function<void()> press);

// A one-line entry field: a dark box with the text in white over it, and a
// placeholder while it is empty.
engine::TextEntry* MakeEntryField(engine::Object* parent, const char* name, float x, float y,
                                  float w, float h, float fontSize, const char* placeholder);

}  // namespace menus
