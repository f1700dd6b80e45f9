// The end of a hand and of a game, passing control between the players, and leaving.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "platform/Ads.h"
#include "platform/PreferenceStore.h"
#include "scores/ScoreStore.h"
#include "table/PassPlay.h"
#include "table/TableScene.h"

namespace {

void SetText(engine::Text* t, const std::string& s) {
  if (t != nullptr) t->setText(s);
}

}  // namespace

bool PassPlay::HandCompleted(int player) const {
  const table::Side& side = state().side(player);
  for (int s = 1; s <= side.SlotCount() && s <= 10; ++s) {
    const int v = side.faceValue[s];
    // A dealt card still face down has no record, so it never counts.
    if (v == 0) return false;
    if (!freePlay && v != s && v != selectedWildCard) return false;
  }
  return true;
}

void PassPlay::Step16CheckForHandWinner() {
  table::TableState& t = state();
  table::Side& p1 = t.side(1);
  table::Side& p2 = t.side(2);
  // Player 2 first; during a turn only the controlling player's slots change.
  const bool player1Done = HandCompleted(1);
  const bool player2Done = HandCompleted(2);
  std::string announcement;
  if (player2Done) {
    ++p2.score;
    announcement =
        t.isComputer ? "The Computer\nHas Won This Hand" : p2.name + "\nHas Won This Hand";
  } else if (player1Done) {
    ++p1.score;
    announcement = p1.name + "\nHas Won This Hand";
  } else {
    SetText(StatusText, "Either Play The Active Card Or Discard It");
    t.Go(Step::PlayOrDiscardACard, true);
    return;
  }

  // Nothing is left to discard while the winner's panel shows; the next hand's start
  // makes the button pressable again.
  if (ActionButton != nullptr) ActionButton->setInteractable(false);

  if (p1.score < 10 && p2.score < 10) {
    Utilities::SetMidGame("Y", p1.name, p2.name, p1.score, p2.score);
    startSequence(Step16PerformFireworks(announcement));
  } else {
    // The deciding hand: no announcement of its own, not counted, not saved.
    t.Go(Step::CheckForGameWinner, true);
  }
}

void PassPlay::Step17CheckForGameWinner() {
  table::TableState& t = state();
  const table::Side& p1 = t.side(1);
  const table::Side& p2 = t.side(2);
  if (p1.score < 10 && p2.score < 10) {
    t.Go(Step::ReadyToSwitchPlayersMidGame, true);
    return;
  }
  t.currentStep = Step::PerformFireworksChecking;

  // Against the computer the winner is the computer that sat at the table, also in a
  // resumed game whose difficulty has since been changed or deleted.
  const table::Side& winner = p1.score >= 10 ? p1 : p2;
  const std::string winningText = &winner == &p2 && t.isComputer
                                      ? "The Computer\nHas Won The Game!"
                                      : winner.name + "\nHas Won The Game!";
  {
    // One commit: a kill can neither lose the result nor leave the won game saved.
    Utilities::HoldFlushes oneCommit;
    Utilities::SetMidGame("N", "", "", 0, 0);
    Utilities::OfflineGameResults(p1.name, p2.name, winner.name);
  }

  startSequence(Step17PerformFireworks(winningText));
}

void PassPlay::Step20ReadyToSwitchPlayersMidHand() {
  table::TableState& t = state();
  t.controllingPlayer = t.controllingPlayer == 1 ? 2 : 1;
  SetText(StatusText, "Now Playing: " + t.controlling().name);
  t.Go(Step::GetReadyToPlay, true);
}

void PassPlay::Step21ReadyToSwitchPlayersMidGame() {
  table::TableState& t = state();
  t.startingPlayer = t.startingPlayer == 1 ? 2 : 1;
  t.controllingPlayer = t.startingPlayer;
  SetText(StatusText, "Now Playing: " + t.side(t.startingPlayer).name);
  t.Go(Step::ReadyToStartGame, true);
}

void PassPlay::Step98LeaveTheRoom() {
  ObjectVisible(ExitingTheGameScreen, true);
  if (ExitingTheGameScreen != nullptr) ExitingTheGameScreen->bringToFront();
  startSequence(Step98LeaveTheRoomWait());
}

void PassPlay::Step99LeaveTheGame() { startSequence(Step99LeaveTheGameWait()); }

void PassPlay::LeaveTheGame() {
  Trace();
  // The game goes on underneath; the next hand's start hides the dialog again.
  ObjectVisible(LeaveGameScreen, true);
  if (LeaveGameScreen == nullptr) return;
  LeaveGameScreen->bringToFront();
  // The keys start on the answer that loses nothing.
  engine::Object* keep = LeaveGameScreen->find("CancelLeaveButton");
  engine::Engine* e = engine::Engine::instanceOrNull();
  if (keep != nullptr && e != nullptr) e->setFocus(keep->getComponent<engine::Button>());
}

void PassPlay::CancelLeaveTheGame() {
  Trace();
  ObjectVisible(LeaveGameScreen, false);
}

void PassPlay::AcceptLeaveTheGame() {
  Trace();
  // An abandoned game counts as neither a win nor a loss.
  engine::Time::setTimeScale(1);
  Utilities::SetMidGame("N", "", "", 0, 0);
  engine::Engine::instance().loadScene(table::kLauncherSceneNumber);
}

void PassPlay::AdFinished(platform::ShowResult result) {
  if (result != platform::ShowResult::Finished) return;
  Utilities::UpdateHBA(0);
  if (PassPlay* table = LiveTable()) table->currentHBA = 0;
}
