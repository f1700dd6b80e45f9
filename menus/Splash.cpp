#include "menus/Splash.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/LauncherScene.h"
#include "scores/ScoreStore.h"
#include "table/TableScene.h"

void Splash::start() {
  engine::Engine::instance().setTimeScale(1);
  LogoImageGC =
      LogoImage != nullptr ? LogoImage->getComponentInChildren<engine::FadeGroup>() : nullptr;
  SetOpacity(0);
  startSequence(ShowSplashScreen());
}

void Splash::SetOpacity(float alpha) {
  if (LogoImageGC != nullptr) LogoImageGC->setAlpha(alpha);
}

engine::Sequence Splash::ShowSplashScreen() {
  co_await engine::wait(1);
  // A single-precision counter, as the fade is specified: twenty steps each way.
  for (float i = 0; i <= 1; i += 0.05f) {
    SetOpacity(i);
    co_await engine::wait(0.05);
  }
  SetOpacity(1);
  co_await engine::wait(3);
  for (float i = 1; i >= 0; i -= 0.05f) {
    SetOpacity(i);
    co_await engine::wait(0.05);
  }
  SetOpacity(0);
  co_await engine::wait(2);
  OpenNextScene();
}

void Splash::update() {
  if (done_) return;
  // Any key skips the splash (Shift and the like come with a key of their own).
  bool key = !engine::Input::textInput().empty();
  for (int k = 0; k < static_cast<int>(engine::Key::Count) && !key; ++k)
    key = engine::Input::keyDown(static_cast<engine::Key>(k));
  if (key) OpenNextScene();
}

void Splash::OpenNextScene() {
  if (done_) return;
  done_ = true;
  // A save that cannot be resumed goes aside here, so the launcher opens and the
  // names come from the player rather than from a table that starts without them.
  Utilities::SetAsideUnusableMidGame();
  engine::Engine::instance().loadScene(
      Utilities::GetMidGameFlag() == "Y" ? table::kTableSceneNumber : menus::kLauncherSceneNumber);
}

void Splash::writeState(engine::Json& out) const {
  out["opacity"] = LogoImageGC != nullptr ? LogoImageGC->alpha() : 0.0f;
  out["done"] = done_;
}
