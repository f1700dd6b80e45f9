/*
 * Turns one table state into one driver command and remembers nothing between calls; only the
 * caller's random generator changes. personMove gives up unless player 1 is in control, then goes
 * by the current step. For the drawing and playing steps it copies the state into a View, whose
 * slotFor decides whether a card has a place to go. An unknown step or an incomplete state gives
 * no command.
 */
#include "e2e/PersonPlayer.h"

#include <cstdio>
#include <vector>

namespace e2e {

namespace {

// A missing key reads as 0, which the callers take as no card or as not player 1's turn.
int Int(const engine::JsonValue& state, const char* key) {
  const engine::JsonValue* v = state.get(key);
  return v != nullptr ? static_cast<int>(v->asNumber()) : 0;
}

std::vector<int> Ints(const engine::JsonValue& state, const char* key) {
  std::vector<int> out;
  if (const engine::JsonValue* v = state.get(key); v != nullptr && v->isArray())
    for (const auto& item : v->items()) out.push_back(static_cast<int>(item.asNumber()));
  return out;
}

std::vector<bool> Bools(const engine::JsonValue& state, const char* key) {
  std::vector<bool> out;
  if (const engine::JsonValue* v = state.get(key); v != nullptr && v->isArray())
    for (const auto& item : v->items()) out.push_back(item.asBool());
  return out;
}

std::string TapCard(int position) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "tap Card%02d", position);
  return buf;
}

// Without a generator this is false, so the moves are repeatable and use Space.
bool Coin(std::mt19937* rng) { return rng != nullptr && (*rng)() % 2 == 0; }

// What player 1 sees of the table.
struct View {
  std::vector<int> deck, slots;
  std::vector<bool> faceUp;
  int slotCount = 0, wild = 0;

  // Positions and slots count from 1 and entry 0 is unused, hence 53 and 11. This must hold before
  // open or wildIn index the lists.
  bool valid() const { return deck.size() == 53 && slots.size() == 11 && faceUp.size() == 53; }
  int value(int position) const {
    // Card ids run in thirteens: id 14 gives (14 - 1) % 13 + 1 = 1 and id 26 gives 13. Anything
    // out of range gives 0, which fits no slot.
    const int id = position >= 1 && position <= 52 ? deck[position] : 0;
    return id >= 1 && id <= 52 ? (id - 1) % 13 + 1 : 0;
  }
  bool open(int s) const { return slots[s] != 0 && !faceUp[slots[s]]; }
  bool wildIn(int s) const { return slots[s] != 0 && faceUp[slots[s]] && value(slots[s]) == wild; }
  // The slot a card of this value goes to: its own while it still holds a dealt
  // card or a wild card (which comes out again), a wild card to the lowest open slot.
  int slotFor(int v) const {
    if (v == wild) {
      for (int s = 1; s <= slotCount && s <= 10; ++s)
        if (open(s)) return s;
      return 0;
    }
    if (v < 1 || v > slotCount || v > 10) return 0;
    return open(v) || wildIn(v) ? v : 0;
  }
};

}  // namespace

std::string personMove(const engine::JsonValue& state, std::mt19937* rng) {
  const std::string step = state.get("currentStep") ? state.get("currentStep")->asString() : "";
  if (Int(state, "controllingPlayer") != 1) return {};
  if (step == "Step02StartGame") return "tap ActionButtonObject";

  // Each point takes one slot away: a score of 3 leaves slots 1 to 7.
  View view{Ints(state, "myDeck"), Ints(state, "HostCard"), Bools(state, "CardFaceUp"),
            10 - Int(state, "player1Score"), Int(state, "selectedWildCard")};
  if (!view.valid()) return {};
  if (step == "Step08DrawACard") {
    const int discard = Int(state, "currentCardInDiscardStack");
    // A wild card on the discard pile is passed over even when a slot is open for it.
    if (discard != 0 && view.value(discard) != view.wild && view.slotFor(view.value(discard)) != 0)
      return TapCard(discard);
    return Coin(rng) ? TapCard(Int(state, "lastCardDrawnFromStack") + 1) : "key Space";
  }
  if (step == "Step12PlayOrDiscardACard") {
    const int active = Int(state, "currentCardInActiveSlot");
    // The tap goes to the card lying in the slot, so the slot number is turned into a card
    // position first.
    if (const int s = active != 0 ? view.slotFor(view.value(active)) : 0; s != 0)
      return TapCard(view.slots[s]);
    return Coin(rng) ? "tap ActionButtonObject" : "key Space";
  }
  return {};
}

}  // namespace e2e
