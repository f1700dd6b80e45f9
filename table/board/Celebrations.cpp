// The won hand's panel with the video advertisement, the won game's fireworks, and
// the waits before the table returns to the launcher.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "platform/Ads.h"
#include "scores/ScoreStore.h"
#include "table/PassPlay.h"
#include "table/TableScene.h"

namespace {
const char* const kVideoPlacement = "rewardedVideo";
}  // namespace

engine::Sequence PassPlay::Step16PerformFireworks(std::string handWinnerText) {
  Trace();
  ObjectVisible(WinHandScreen, true);
  if (WinHandScreen != nullptr) WinHandScreen->bringToFront();
  if (WinHandText != nullptr) WinHandText->setText(handWinnerText);
  co_await engine::wait(20);

  ++currentHBA;
  Utilities::UpdateHBA(currentHBA);
  if (currentHBA < thresholdHBA) {
    state().Go(Step::CheckForGameWinner, true);
    co_return;
  }

  // The service is looked up afresh after every wait: it may be replaced meanwhile.
  int counter = 0;
  while (!platform::videoAds().isReady(kVideoPlacement) && counter <= 20) {
    co_await engine::wait(0.25);
    ++counter;
  }
  platform::PlacementContent* content = platform::videoAds().placementContent(kVideoPlacement);
  if (content != nullptr && content->showable()) content->show(&PassPlay::AdFinished);
  // The game goes on at once; the video's outcome arrives later.
  state().Go(Step::CheckForGameWinner, true);
}

engine::Sequence PassPlay::Step17PerformFireworks(std::string winningText) {
  Trace();
  co_await engine::wait(0.5);
  ObjectVisible(WinGameScreen, true);
  if (WinGameScreen != nullptr) WinGameScreen->bringToFront();
  if (WinGameText != nullptr) WinGameText->setText(winningText);
  // Real-time pace, whatever the speed setting.
  oldSpeed = engine::Time::timeScale();
  engine::Time::setTimeScale(1);
  for (auto* fw : {Fireworks1, Fireworks2, Fireworks3, Fireworks4})
    if (fw != nullptr) fw->play();
  co_await engine::wait(8);
  for (auto* fw : {Fireworks1, Fireworks2, Fireworks3, Fireworks4})
    if (fw != nullptr) fw->stop();
  engine::Time::setTimeScale(oldSpeed);
  state().Go(Step::LeaveTheGame, true);
}

engine::Sequence PassPlay::Step99LeaveTheGameWait() {
  Trace();
  co_await engine::wait(7);
  engine::Time::setTimeScale(1);
  engine::Engine::instance().loadScene(table::kLauncherSceneNumber);
}

// Leaving the room waits just as leaving a won game does.
engine::Sequence PassPlay::Step98LeaveTheRoomWait() { return Step99LeaveTheGameWait(); }
