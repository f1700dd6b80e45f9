// A headless engine with one scene built by the test, for the engine's own tests.
#pragma once

#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace enginetest {

struct Harness {
  explicit Harness(std::function<void(engine::Scene&)> build = {}) {
    engine.registerScene(1, "Test", [build](engine::Scene& s) {
      if (build) build(s);
    });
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

}  // namespace enginetest
