// The pieces the launcher's screens are built from, in the table's look: painted
// panels and buttons, the table's fonts and colours. Every object is named after the
// field it is bound to.
#pragma once

#include <functional>

#include "engine/Math.h"

namespace engine {
class Object;
class Text;
class Button;
enum class Align;
}  // namespace engine

namespace menus {

inline constexpr engine::Color kWhite{255, 255, 255, 255};
inline constexpr engine::Color kCream{250, 244, 220, 255};
inline constexpr engine::Color kGold{255, 214, 90, 255};
inline constexpr engine::Color kDark{30, 30, 30, 255};

// An empty object at (x, y) of size w x h under parent.
engine::Object* Node(engine::Object* parent, const char* name, float x, float y, float w, float h);
// A label; centred unless told otherwise.
engine::Text* Label(engine::Object* parent, const char* name, float x, float y, float w, float h,
                    float fontSize, engine::Color color, bool bold, engine::Align align);
engine::Text* Label(engine::Object* parent, const char* name, float x, float y, float w, float h,
                    float fontSize, engine::Color color = kWhite, bool bold = false);
// A screen's panel: the painted panel over the canvas (less a margin), with a title.
engine::Object* ScreenPanel(engine::Object* parent, const char* name, const char* title,
                            float y = 0, float w = 760, float h = 1180);
// A button with a painted face and a caption; press runs when it is pressed. The
// caption dims while the button cannot be pressed.
engine::Button* MakeButton(engine::Object* parent, const char* name, const char* caption, float x,
                           float y, float w, float h, float fontSize, std::function<void()> press);

}  // namespace menus
