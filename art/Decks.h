// The card decks the faces can be painted from: the built-in faces, or an SVG deck
// installed on the machine (the desktop's card-game decks). A chosen deck whose card
// cannot be drawn (no SVG renderer, a broken file) shows the built-in face instead.
#pragma once

#include <string>
#include <vector>

namespace art {

struct Deck {
  std::string id;    // stored in the preferences: "kde:svg-standard", "gnome:anglo"
  std::string name;  // shown: "Standard", "Anglo"
  std::string file;  // the SVG or gzipped SVG holding every card
  // How the deck names its cards: "1_club", "king_heart" or "club_1", "heart_king".
  bool suitFirst = false;
};

// The stored value of the built-in faces, and the preference key of the choice.
inline constexpr const char* kBuiltInDeck = "builtin";
inline constexpr const char* kDeckKey = "CardDeck";

// The decks under the data folders given (each holding carddecks/svg-*/index.desktop or
// aisleriot/cards/*.svg[z]), by name, each name once.
std::vector<Deck> findDecks(const std::vector<std::string>& dataDirs);
// The decks installed here ($XDG_DATA_DIRS, else /usr/local/share and /usr/share),
// looked for once.
const std::vector<Deck>& installedDecks();
// The id of the deck shown when none was chosen: Standard, else Anglo, else the first
// found, else the built-in faces.
std::string defaultDeckId(const std::vector<Deck>& decks);
// The element id of a card (1 to 52: Spades, Clubs, Diamonds, Hearts; Ace to King).
std::string cardElement(const Deck& deck, int cardId);

// The deck the faces are painted from (null: the built-in faces). Read from the
// preference store on first use; an id that is not installed gives the default.
const Deck* cardDeck();
// Paints the faces from the deck of that id from now on (kBuiltInDeck or an unknown id:
// the built-in faces); renderers repaint them. Returns the id in use.
std::string useCardDeck(const std::string& id);
// The id in use, as cardDeck() gives it.
std::string cardDeckId();
// How the Settings screen tells whether a deck's cards can be drawn here (the window's
// back-end can when librsvg loads; the probe may load it). Without a probe, or when it
// says no, only the built-in faces are offered.
void setCardDeckProbe(bool (*probe)());
// The decks Settings offers beside the built-in faces: the installed ones where they
// can be drawn, else none. Asks the probe once.
const std::vector<Deck>& offeredDecks();

// Looks for the installed decks again and reads the choice from the preference store
// again when next asked (after a change of either).
void reloadCardDecks();

}  // namespace art
