// The texts of the table state: step names and card statuses, for the automation
// answers, the trace and the tests' probe.
#include <cstdio>

#include "table/PassPlay.h"
#include "table/TableState.h"

namespace table {
namespace {

// Indexed by the numeric value of Step, so the order must match the enum exactly. The number
// inside a name is not the index: Step::MoveDrawToActive has value 10 but reads
// "Step09MoveDrawToActive".
constexpr std::string_view kStepNames[] = {
    "",
    "Step01ReadyToStartGame",
    "Step02StartGame",
    "Step03PrepareToDeal",
    "Step03PrepareToDealChecking",
    "Step04ShuffleTheCards",
    "Step06Dealing",
    "Step07GetReadyToPlay",
    "Step08DrawACard",
    "Step08ComputerDrawACard",
    "Step09MoveDrawToActive",
    "Step09MoveDrawToActiveChecking",
    "Step10RaiseActiveCard",
    "Step11MoveDiscardToActive",
    "Step12PlayOrDiscardACard",
    "Step12ComputerPlayOrDiscardACard",
    "Step13MoveActiveToDiscard",
    "Step14PlaceActiveInSlot",
    "Step15ReorderCards",
    "Step16CheckForHandWinner",
    "Step17CheckForGameWinner",
    "Step17PerformFireworksChecking",
    "Step20ReadyToSwitchPlayersMidHand",
    "Step21ReadyToSwitchPlayersMidGame",
    "Step98LeaveTheRoom",
    "Step99LeaveTheGame",
};
// Catches a missing or extra name, but not two swapped ones, and relies on LeaveTheGame staying
// the last step.
static_assert(std::size(kStepNames) == static_cast<std::size_t>(Step::LeaveTheGame) + 1);

}  // namespace

// The index is unchecked, so step must be a declared enumerator. The view refers to static text
// and never expires.
std::string_view StepName(Step step) { return kStepNames[static_cast<std::size_t>(step)]; }

// The entry for None is matched like the others, so its text yields Step::None rather than
// nullopt.
std::optional<Step> StepNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kStepNames); ++i)
    if (kStepNames[i] == name) return static_cast<Step>(i);
  return std::nullopt;
}

std::string StatusText(CardPlace place) {
  using Where = CardPlace::Where;
  switch (place.where) {
    case Where::None:
      return "";
    case Where::DrawPile:
      return "undealt";
    case Where::Slot: {
      // The longest slot text, "ClientSlot10", needs 13 bytes with its terminator. Slots are
      // padded to two digits, so player 1's slot 7 becomes "HostSlot07".
      char text[24];
      std::snprintf(text, sizeof text, "%s%02d", place.player == 1 ? "HostSlot" : "ClientSlot",
                    place.slot);
      return text;
    }
    case Where::Active:
      return "ActiveSlot";
    case Where::DiscardTop:
      return "DiscardSlot";
    case Where::Discarded:
      return "Discarded";
  }
  // Reached only when where holds a value outside the enumerators.
  return "";
}

// Inverts StatusText by trying every place it can name, so the two cannot drift apart. The match
// is exact: "HostSlot7" without the zero names nothing.
std::optional<CardPlace> PlaceOfStatus(std::string_view status) {
  using Where = CardPlace::Where;
  for (Where w : {Where::None, Where::DrawPile, Where::Active, Where::DiscardTop, Where::Discarded})
    if (status == StatusText(CardPlace{w})) return CardPlace{w};
  for (int player : {1, 2})
    for (int slot = 1; slot <= 10; ++slot)
      if (status == StatusText(CardPlace::InSlot(player, slot)))
        return CardPlace::InSlot(player, slot);
  return std::nullopt;
}

// Only the position k is range-checked; the card stored there must itself be a valid index into
// CardFaceValue.
int TableState::FaceValue(int k) const {
  return k >= 0 && k < kDeckSize ? PassPlay::CardFaceValue[deck[static_cast<std::size_t>(k)].card]
                                 : 0;
}

}  // namespace table
