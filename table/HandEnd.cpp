// The end of a hand and of a game, passing control between the players, and leaving.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "platform/Ads.h"
#include "scores/Utilities.h"
#include "table/PassPlay.h"

bool PassPlay::HandCompleted(int) const { return false; }
void PassPlay::Step16CheckForHandWinner() {}
void PassPlay::Step17CheckForGameWinner() {}
void PassPlay::Step20ReadyToSwitchPlayersMidHand() {}
void PassPlay::Step21ReadyToSwitchPlayersMidGame() {}
void PassPlay::Step98LeaveTheRoom() {}
void PassPlay::Step99LeaveTheGame() {}
void PassPlay::LeaveTheGame() {}
void PassPlay::CancelLeaveTheGame() {}
void PassPlay::AcceptLeaveTheGame() {}
void PassPlay::AdFinished(platform::ShowResult) {}
