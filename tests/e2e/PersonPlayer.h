// Player 1 of a game against the computer, played through the automation driver as
// a person would: "Start Game", the draw pile (Space) or a fitting top discard, a
// tap on the slot card the active card fits, "Discard" (Space or the button). Shared
// by the end-to-end tests and the kill-and-resume run under bench/.
#pragma once

#include <random>
#include <string>

#include "engine/AutomationJson.h"

namespace e2e {

// The command that makes player 1's next move on the table whose `state` (the
// "state" member of the driver's answer) is given; empty when the table is not
// waiting for player 1. `rng`, when given, varies the equivalent ways of moving
// (Space or a tap on the draw pile, Space or the "Discard" button).
std::string personMove(const engine::JsonValue& state, std::mt19937* rng = nullptr);

}  // namespace e2e
