// A headless engine with one scene built by the test, for the engine's own tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace enginetest {

struct Harness {
  // `landscape`: the scene takes the landscape canvas on a window wider than tall.
  explicit Harness(std::function<void(engine::Scene&)> build = {}, bool landscape = false) {
    engine.registerScene(
        1, "Test",
        [build](engine::Scene& s) {
          if (build) build(s);
        },
        landscape);
    engine.loadScene(1);
  }
  engine::Scene& scene() { return *engine.activeScene(); }
  engine::Object& root() { return scene().root(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }

  engine::Engine engine{engine::createHeadlessBackend()};
};

// An object with a rectangle, for hit tests and drawing order.
inline engine::Object* box(engine::Object& parent, const char* name, engine::Vec2 size,
                           engine::Vec3 pos = {}) {
  engine::Object* o = parent.addChild(name);
  o->setSize(size);
  o->setLocalPosition(pos);
  return o;
}

// A key by name ("Tab", "Shift+Tab", "Return"), as the keyboard gives it, then the
// frame that handles it. Returns false for a name that is no key.
inline bool pressKey(engine::Engine& engine, std::string_view name) {
  auto k = engine::keyPressFromName(name);
  if (!k) return false;
  engine::InputEvent e{engine::InputEvent::Kind::Key, {}, k->key, {}};
  e.shift = k->shift;
  engine.pushEvent(e);
  engine.runFrame();
  return true;
}

// The name of the object whose widget holds the keyboard focus; "-" when none does.
inline std::string focusName(const engine::Engine& engine) {
  const engine::Component* f = engine.focused();
  return f != nullptr ? f->object().name() : "-";
}

}  // namespace enginetest
