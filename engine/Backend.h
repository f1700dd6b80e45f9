// What the engine needs from the machine: a clock, input events, drawing, sleeping.
#pragma once

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

class Scene;

struct InputEvent {
  // Click: a press and a release at one point. PointerDown/Up/Move: a mouse button
  // or a finger; PointerLeave: the mouse left the window.
  enum class Kind {
    Click,
    PointerDown,
    PointerUp,
    PointerMove,
    PointerLeave,
    Key,
    Text,
    Quit,
    Redraw
  } kind = Kind::Redraw;
  Vec2 point{};  // pointer kinds: canvas units, origin at the centre, y up
  Key key = Key::Space;
  std::string text;
  bool shift = false;  // Key: Shift was held
  bool touch = false;  // pointer kinds: a finger, which hovers over nothing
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
  // Writes the last presented frame as PNG; false with a reason when it cannot.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
