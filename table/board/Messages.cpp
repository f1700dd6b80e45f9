// The hint line that fades in and out under the table, and the deck dump for debugging.
#include <cstdio>
#include <string>

#include "engine/Object.h"
#include "engine/Widgets.h"
#include "platform/Log.h"
#include "scores/DataFiles.h"
#include "table/PassPlay.h"

namespace {
// Read by DisplayMessages() as kHints[hintNumber - 1]. Its hintCount of 6 is a separate constant,
// so adding or removing a line here means changing that too.
const char* const kHints[] = {
    "You Can Adjust Game Speed In Settings",
    "Computer Difficulty Controls How Aggressive It Plays",
    "Progress Is Saved Only At The End Of Each Hand",
    "The 'Easy' Computer Won't Play More Than 2 Cards/Turn",
    "You Can Choose The Wild Card In Settings",
    "Only The 'Hard' Computer Will Use Wild Cards",
};
}  // namespace

// Runs without end: the outer loop has no exit, and one hint takes about 10.2 seconds of waits (3
// + 0.1 + 0.5 + 3 + 0.1 + 0.5 + 3). The widgets are checked for null at each use, not once at the
// start.
engine::Sequence PassPlay::DisplayMessages() {
  Trace();
  auto setAlpha = [this](float a) {
    if (MessageTextCG != nullptr) MessageTextCG->setAlpha(a);
  };
  auto setText = [this](const std::string& t) {
    if (MessageText != nullptr) MessageText->setText(t);
  };
  int hintNumber = 0;
  const int hintCount = 6;
  setAlpha(0);
  co_await engine::waitRealtime(5);
  for (;;) {
    // Counts from 1, so the first pass shows kHints[0]; after 6 the number becomes 7 and wraps to
    // 1.
    if (++hintNumber > hintCount) hintNumber = 1;
    setAlpha(0);
    // The text changes while alpha is 0, so the swap itself is not seen.
    setText(kHints[hintNumber - 1]);
    co_await engine::waitRealtime(3);
    setAlpha(0);
    co_await engine::waitRealtime(0.1);
    float fade = 0;
    for (;;) {
      fade += 0.2f;
      // Tested after the addition: 0.2, 0.4, 0.6, 0.8 and 1.0 are applied, and 1.2 ends the fade.
      if (!(fade <= 1.0f)) break;
      setAlpha(fade);
      co_await engine::waitRealtime(0.1);
    }
    co_await engine::waitRealtime(3);
    setAlpha(1);
    co_await engine::waitRealtime(0.1);
    fade = 0;
    for (;;) {
      fade += 0.2f;
      if (!(fade <= 1.0f)) break;
      setAlpha(1.0f - fade);
      co_await engine::waitRealtime(0.1);
    }
    setText("");
    co_await engine::waitRealtime(3);
  }
}

void PassPlay::DisplayDeck() {
  const table::TableState& t = state();
  std::string deck;
  // Deck positions count from 1, so element 0 is left out of the dump.
  for (int k = 1; k <= totalCardsInDeck && k < kDeckSize; ++k) {
    if (!t.deck[k].faceUp) deck += "FD ";
    deck += table::StatusText(t.deck[k].place) + "|";
  }
  Utilities::WriteLog(deck);

  std::string slots;
  char buf[48];
  for (int s = 1; s <= 10; ++s) {
    std::snprintf(buf, sizeof buf, "HostCard%02d %d|", s, t.side(1).card[s]);
    slots += buf;
  }
  for (int s = 1; s <= 10; ++s) {
    std::snprintf(buf, sizeof buf, "ClientCard%02d %d|", s, t.side(2).card[s]);
    slots += buf;
  }
  Utilities::WriteLog(slots);
  platform::logLine(std::to_string(t.lastCardDrawnFromStack));
}
