// The texts of the typed table state: each step and card place has the name the
// automation answers show, and each name reads back as its step or place.
#include <gtest/gtest.h>

#include <set>

#include "table/TableState.h"

namespace {

using table::CardPlace;
using table::Step;

// Checks the text conversions both ways from one table of pairs, then walks the whole enum for
// distinct names, since the table lists only some of the steps.
TEST(TableStateTexts, StepsHaveTheirNamesAndTheNamesTheirSteps) {
  const std::pair<Step, const char*> cases[] = {
      {Step::None, ""},
      {Step::ReadyToStartGame, "Step01ReadyToStartGame"},
      {Step::StartGame, "Step02StartGame"},
      {Step::PrepareToDealChecking, "Step03PrepareToDealChecking"},
      {Step::ShuffleTheCards, "Step04ShuffleTheCards"},
      {Step::Dealing, "Step06Dealing"},
      {Step::DrawACard, "Step08DrawACard"},
      {Step::ComputerDrawACard, "Step08ComputerDrawACard"},
      {Step::MoveDrawToActiveChecking, "Step09MoveDrawToActiveChecking"},
      {Step::PlayOrDiscardACard, "Step12PlayOrDiscardACard"},
      {Step::ComputerPlayOrDiscardACard, "Step12ComputerPlayOrDiscardACard"},
      {Step::MoveActiveToDiscard, "Step13MoveActiveToDiscard"},
      {Step::PerformFireworksChecking, "Step17PerformFireworksChecking"},
      {Step::ReadyToSwitchPlayersMidHand, "Step20ReadyToSwitchPlayersMidHand"},
      {Step::ReadyToSwitchPlayersMidGame, "Step21ReadyToSwitchPlayersMidGame"},
      {Step::LeaveTheRoom, "Step98LeaveTheRoom"},
      {Step::LeaveTheGame, "Step99LeaveTheGame"},
  };
  for (const auto& [step, name] : cases) {
    EXPECT_EQ(table::StepName(step), name);
    // An unknown name gives an empty result, which equals no step; the empty string is different,
    // as it must read back as Step::None.
    EXPECT_EQ(table::StepNamed(name), step) << name;
  }
  // Every step has a name of its own.
  std::set<std::string_view> names;
  // The cast relies on the steps being numbered from 0 without gaps and on LeaveTheGame staying
  // last; a step added after it would go unchecked.
  for (int i = 0; i <= static_cast<int>(Step::LeaveTheGame); ++i)
    names.insert(table::StepName(static_cast<Step>(i)));
  // Two steps sharing a name collapse into one set entry and leave the size short; the + 1 counts
  // Step::None at 0.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(Step::LeaveTheGame) + 1);
  // Names match whole and exactly: an unknown ending, lower case or a trailing space finds no
  // step.
  for (const char* other : {"Step08Lost", "step08drawacard", "Step08DrawACard "})
    EXPECT_FALSE(table::StepNamed(other)) << other;
}

TEST(TableStateTexts, CardPlacesHaveTheirStatusesAndTheStatusesTheirPlaces) {
  // Slots 1 and 10 are the ends of a row and show the two-digit padding; a default place has an
  // empty status, distinct from "undealt".
  const std::pair<CardPlace, const char*> cases[] = {
      {CardPlace{}, ""},
      {table::kDrawPile, "undealt"},
      {CardPlace::InSlot(1, 1), "HostSlot01"},
      {CardPlace::InSlot(1, 10), "HostSlot10"},
      {CardPlace::InSlot(2, 7), "ClientSlot07"},
      {table::kActive, "ActiveSlot"},
      {table::kDiscardTop, "DiscardSlot"},
      {table::kDiscarded, "Discarded"},
  };
  for (const auto& [place, status] : cases) {
    EXPECT_EQ(table::StatusText(place), status);
    EXPECT_EQ(table::PlaceOfStatus(status), place) << status;
  }
  // Slot 0 and slot 11 fall just outside 1 to 10, and "HostSlot7" lacks the leading zero.
  for (const char* other : {"HostSlot00", "HostSlot11", "HostSlot7", "GuestSlot01", "discarded"})
    EXPECT_FALSE(table::PlaceOfStatus(other)) << other;
}

}  // namespace
