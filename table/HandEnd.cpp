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
  const auto& faceValues = player == 1 ? HostCardFaceValue : ClientCardFaceValue;
  const int slots = 10 - (player == 1 ? player1Score : player2Score);
  for (int s = 1; s <= slots && s <= 10; ++s) {
    const int v = faceValues[s];
    // A dealt card still face down has no record, so it never counts.
    if (v == 0) return false;
    if (!freePlay && v != s && v != selectedWildCard) return false;
  }
  return true;
}

void PassPlay::Step16CheckForHandWinner() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step16CheckForHandWinner");

  // Player 2 first; during a turn only the controlling player's slots change.
  const bool player1Done = HandCompleted(1);
  const bool player2Done = HandCompleted(2);
  std::string announcement;
  if (player2Done) {
    ++player2Score;
    announcement =
        isComputer ? "The Computer\nHas Won This Hand" : player2Name + "\nHas Won This Hand";
  } else if (player1Done) {
    ++player1Score;
    announcement = player1Name + "\nHas Won This Hand";
  } else {
    SetText(StatusText, "Either Play The Active Card Or Discard It");
    actionMethod = true;
    currentStep = "Step12PlayOrDiscardACard";
    return;
  }

  if (player1Score < 10 && player2Score < 10) {
    Utilities::SetMidGame("Y", player1Name, player2Name, player1Score, player2Score);
    startSequence(Step16PerformFireworks(announcement));
  } else {
    // The deciding hand: no announcement of its own, not counted, not saved.
    actionMethod = true;
    currentStep = "Step17CheckForGameWinner";
  }
}

void PassPlay::Step17CheckForGameWinner() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step17CheckForGameWinner");

  if (player1Score < 10 && player2Score < 10) {
    actionMethod = true;
    currentStep = "Step21ReadyToSwitchPlayersMidGame";
    return;
  }
  currentStep = "Step17PerformFireworksChecking";

  std::string winnerName, winningText;
  if (player1Score >= 10) {
    winnerName = player1Name;
    winningText = player1Name + "\nHas Won The Game!";
  } else if (isComputer) {
    // The computer that sat at the table, also in a resumed game whose difficulty
    // has since been changed or deleted.
    winnerName = player2Name;
    winningText = "The Computer\nHas Won The Game!";
  } else {
    winnerName = player2Name;
    winningText = player2Name + "\nHas Won The Game!";
  }

  {
    // One commit: a kill can neither lose the result nor leave the won game saved.
    Utilities::HoldFlushes oneCommit;
    Utilities::SetMidGame("N", "", "", 0, 0);
    Utilities::OfflineGameResults(player1Name, player2Name, winnerName);
  }

  startSequence(Step17PerformFireworks(winningText));
}

void PassPlay::Step20ReadyToSwitchPlayersMidHand() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step20ReadyToSwitchPlayersMidHand");
  controllingPlayer = controllingPlayer == 1 ? 2 : 1;
  SetText(StatusText, "Now Playing: " + (controllingPlayer == 1 ? player1Name : player2Name));
  actionMethod = true;
  currentStep = "Step07GetReadyToPlay";
}

void PassPlay::Step21ReadyToSwitchPlayersMidGame() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step21ReadyToSwitchPlayersMidGame");
  startingPlayer = startingPlayer == 1 ? 2 : 1;
  controllingPlayer = startingPlayer;
  SetText(StatusText, "Now Playing: " + (startingPlayer == 1 ? player1Name : player2Name));
  actionMethod = true;
  currentStep = "Step01ReadyToStartGame";
}

void PassPlay::Step98LeaveTheRoom() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step98LeaveTheRoom");
  ObjectVisible(ExitingTheGameScreen, true);
  if (ExitingTheGameScreen != nullptr) ExitingTheGameScreen->bringToFront();
  startSequence(Step98LeaveTheRoomWait());
}

void PassPlay::Step99LeaveTheGame() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step99LeaveTheGame");
  startSequence(Step99LeaveTheGameWait());
}

void PassPlay::LeaveTheGame() {
  Debug("PassPlay-LeaveTheGame");
  // The game goes on underneath; the next hand's start hides the dialog again.
  ObjectVisible(LeaveGameScreen, true);
  if (LeaveGameScreen != nullptr) LeaveGameScreen->bringToFront();
}

void PassPlay::CancelLeaveTheGame() {
  Debug("PassPlay-CancelLeaveTheGame");
  ObjectVisible(LeaveGameScreen, false);
}

void PassPlay::AcceptLeaveTheGame() {
  Debug("PassPlay-AcceptLeaveTheGame");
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
