// The splash scene's controller: the logo fades in and out, then the launcher
// opens, or the table at once when a game was interrupted. A click or a key skips
// the rest of the fade.
#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {
class Object;
class FadeGroup;
}  // namespace engine

class Splash : public engine::Component {
 public:
  engine::Object* LogoImage = nullptr;
  engine::FadeGroup* LogoImageGC = nullptr;

  void start() override;
  void update() override;
  void writeState(nlohmann::ordered_json& out) const override;
  engine::Sequence ShowSplashScreen();
  // Opens the next scene now (the end of the fade, or a skip); once only.
  void OpenNextScene();

 private:
  void SetOpacity(float alpha);
  bool done_ = false;
};

// Two components without behaviour: Scale has no operations, TestCompression
// empty start and per-frame routines.
class Scale : public engine::Component {};

class TestCompression : public engine::Component {
 public:
  void start() override {}
  void update() override {}
};
