// What the engine needs from the machine: a clock, input events, drawing, sleeping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

class Scene;

// A size in whole pixels (or window points).
struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct InputEvent {
  // Click: a press and a release at one point. PointerDown/Up/Move: a mouse button
  // or a finger; PointerLeave: the mouse left the window. Wheel: the mouse wheel
  // turned over `point` by `wheel` notches.
  enum class Kind {
    Click,
    PointerDown,
    PointerUp,
    PointerMove,
    PointerLeave,
    Wheel,
    Key,
    Text,
    Quit,
    Redraw,
    TextEditing  // an input method's unfinished composition in `text` (empty: it ended)
  } kind = Kind::Redraw;
  Vec2 point{};  // pointer kinds: canvas units, origin at the centre, y up
  Key key = Key::Space;
  std::string text;
  bool shift = false;  // Key: Shift was held
  bool touch = false;  // pointer kinds: a finger, which hovers over nothing
  float wheel = 0;     // Wheel: notches, positive away from the user (scrolls up)
  bool ctrl = false;   // Key: Control (Command on a Mac) was held
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool headless() const = 0;
  // Real seconds, monotonic. The headless clock advances only in beginFrame.
  virtual double now() = 0;
  // Called at the start of each frame (the headless clock steps 1/60 s here).
  virtual void beginFrame() {}
  virtual void pollEvents(std::vector<InputEvent>& out) = 0;
  // Draws the scene and presents it.
  virtual void render(const Scene& scene) = 0;
  // Sleeps until an event arrives or `seconds` have passed (negative: no limit).
  virtual void waitForEvents(double seconds) = 0;
  // Thread-safe: ends a waitForEvents early (the automation reader calls it).
  virtual void wake() {}
  // Shortest time between two frames (the display's refresh interval).
  virtual double frameInterval() const { return 1.0 / 60.0; }
  // The drawable area the canvas is fitted into, in pixels; its shape picks the
  // canvas (engine/Canvas.h). Without a window, the size last asked for.
  virtual PixelSize viewSize() const { return view_; }
  // Asks for a window of width x height points (the headless back-end takes it as its
  // drawable area); false with a reason when it cannot.
  virtual bool resizeWindow(int width, int height, std::string& error);
  // Writes the last presented frame as PNG; false with a reason when it cannot.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
  // A text entry field has the keyboard focus (on) or none has (off); `area` is the
  // field in canvas units (centre, size), where an input method shows its window.
  virtual void setTextInput(bool /*on*/, Vec2 /*centre*/, Vec2 /*size*/) {}
  // The width of one line of text at a font size, both in canvas units, as it is
  // drawn; without a window, an estimate of half a size per character.
  virtual float measureText(std::string_view utf8, float fontSize);
  // Where a caret before byte `byte` of the line shows, in canvas units from the
  // line's left end as it is drawn (inside right-to-left text, counted from that
  // text's right end); without a window, the width of what comes before it.
  virtual float caretOffset(std::string_view utf8, std::size_t byte, float fontSize);
  // The system clipboard's text; without a window, a clipboard of the process.
  virtual std::string clipboardText() { return clipboard_; }
  virtual void setClipboardText(std::string text) { clipboard_ = std::move(text); }

 private:
  std::string clipboard_;
  PixelSize view_{800, 1280};
};

}  // namespace engine
