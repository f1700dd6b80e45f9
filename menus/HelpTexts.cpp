/*
 * Holds the help and privacy texts as fixed sections and lays out any such list as headings and
 * paragraphs in a scrolling area. Two functions hand out the texts; the layout function takes a
 * list, has each body broken afresh for the width it is given, and stacks gap, heading and body
 * labels in reading order. The height of a body label comes from the number of lines after that
 * breaking, so the text must be wrapped before its label is made.
 */
#include "menus/HelpTexts.h"

#include <algorithm>
#include <string>

#include "engine/Layout.h"
#include "engine/Object.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"
#include "menus/SceneParts.h"

namespace menus {

using engine::Object;

// The line breaks in the bodies do not decide what is shown, because Rewrap joins the lines again
// before it breaks them. The table is built on the first call and lives until the program ends, so
// callers may keep the reference.
const std::vector<TextSection>& HowToPlaySections() {
  static const std::vector<TextSection> kSections = {
      {"The Slots",
       "Two players, one deck. Each player has a row of\n"
       "slots numbered 1 (Ace) to 10, dealt face down.\n"
       "Fill every slot with a card that fits it."},
      {"The Wild Card",
       "The rank chosen in Settings (Jack, Queen or King)\n"
       "is wild: it fits any slot. The other picture cards\n"
       "fit no slot and can only be discarded."},
      {"A Turn",
       "Take the top card of the draw pile or of the\n"
       "discard pile: it is your active card. Touch the\n"
       "card in the slot of its number to put it there.\n"
       "The card that lay there comes out and is your\n"
       "new active card: play it the same way. A placed\n"
       "card stays face up. When the active card fits no\n"
       "slot, press Discard: that ends your turn."},
      {"Winning A Hand",
       "The first player whose slots all hold fitting\n"
       "cards wins the hand, and plays the next hands\n"
       "with one slot fewer."},
      {"Winning The Game",
       "The first player to win ten hands wins the game.\n"
       "The game is saved after every hand: a game cut\n"
       "short goes on from its last finished hand.\n"
       "Leave ends a game without counting it."},
      {"Opponents",
       "Play against the computer (Easy, Medium or Hard),\n"
       "or pass and play: two people share this computer\n"
       "and take turns. Each side's record shows on the\n"
       "main screen; Scores lists every player."},
      {"Keyboard",
       "Space draws a card or discards the active card.\n"
       "Tab, Shift+Tab and the arrow keys move the gold\n"
       "ring over the cards you may choose; Return takes\n"
       "the ringed card or presses the button. Escape\n"
       "asks whether to leave the game. In the menus Tab\n"
       "moves between buttons, Return presses one and\n"
       "Escape goes back."},
  };
  return kSections;
}

// A line that starts with "- " opens a new paragraph when the body is rewrapped. A plain line
// placed after a list would run on into its last item.
const std::vector<TextSection>& PrivacySections() {
  static const std::vector<TextSection> kSections = {
      {"What The Game Keeps",
       "Everything the game keeps stays on this computer,\n"
       "in its data directory (~/.local/share/tenslots\n"
       "unless you chose another):\n"
       "- your settings and the players' names,\n"
       "- the score history: games won and lost and the\n"
       "  time of the last win, per player and per pair\n"
       "  of players,\n"
       "- the game in progress, so that it can resume,\n"
       "- a log of what the game did (log.txt), emptied\n"
       "  whenever the menu opens."},
      {"Nothing Leaves This Computer",
       "This desktop version sends nothing anywhere: no\n"
       "account, no tracking, no statistics. It shows\n"
       "no advertisements."},
      {"Cloud Backup",
       "A later version lets you sign in and back up the\n"
       "score history to the cloud. Only then, and only\n"
       "when you ask for a backup, are the names, wins,\n"
       "losses and last-win times stored there."},
      {"Removing Your Data",
       "Deleting the data directory removes everything\n"
       "the game keeps."},
  };
  return kSections;
}

namespace {

// `body` with its lines joined into paragraphs (a line that starts with "- " or
// with spaces begins or continues a list item) and broken again, at spaces, into
// lines of at most `width` characters.
std::string Rewrap(const std::string& body, std::size_t width) {
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  // The test is <= so that an empty body still passes once and gives one empty paragraph. The last
  // line sets start to size + 1, which ends the loop.
  while (start <= body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    const bool item = line.rfind("- ", 0) == 0;
    const bool more = line.rfind("  ", 0) == 0;
    // The indent goes because the join below puts in a space of its own; kept, it would leave
    // three spaces between the words.
    if (more) line = line.substr(2);
    if (paragraphs.empty() || item)
      paragraphs.push_back(line);
    else
      paragraphs.back() += " " + line;
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : paragraphs) {
    const bool item = p.rfind("- ", 0) == 0;
    std::string line;
    std::size_t at = 0;
    while (at < p.size()) {
      std::size_t space = p.find(' ', at);
      if (space == std::string::npos) space = p.size();
      const std::string word = p.substr(at, space - at);
      // The 1 is the space before the word. With width 10, "- red green blue" gives "- red", since
      // adding "green" would make 11, then "  green" and "  blue". A word longer than the width is
      // not split.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        out += line + "\n";
        line = item ? "  " : "";
      }
      line += (line.empty() || line == "  " ? "" : " ") + word;
      at = space + 1;
    }
    out += line + "\n";
  }
  // The last newline goes so that the caller can count lines as newlines plus one.
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace

engine::Object* TextSections(engine::Object* panel, const char* name,
                             const std::vector<TextSection>& sections, float y, float w, float h) {
  // The launcher's least type for the paragraphs; a line holds about as many
  // characters as the width allows at that size (the type's letters average a little
  // over half its size).
  constexpr float kHeadingSize = 30, kBodySize = kLeastFontSize, kLineHeight = 1.22f,
                  kGapAbove = 16, kLetterWidth = 0.56f;
  // The 40 must match the w - 40 of the labels below, and w must be above 40, since a negative
  // value has no defined conversion to size_t. If the body size were 20, a w of 640 would give 600
  // / 11.2, cut to 53 characters.
  const auto charsPerLine = static_cast<std::size_t>((w - 40) / (kBodySize * kLetterWidth));
  engine::Object* area = addNode(panel, name, 0, y, w, h);
  engine::Object* content = addNode(area, (std::string(name) + "Content").c_str(), 0, 0, w, 0);
  content->addComponent<engine::VerticalLayout>().setPadding(0, 12);
  auto& scroll = area->addComponent<engine::ScrollView>();
  scroll.setContent(content);
  // One scroll step moves by three lines of body text.
  scroll.setStep(kBodySize * kLineHeight * 3);
  scroll.addScrollBar();
  int n = 0;
  for (const TextSection& s : sections) {
    const std::string tag = std::to_string(++n);
    // The first section has no gap above it, so the gap names start at Gap2, which stands before
    // Heading2.
    if (n > 1) addNode(content, ("Gap" + tag).c_str(), 0, 0, w, kGapAbove);
    addLabel(content, ("Heading" + tag).c_str(), 0, 0, w - 40, kHeadingSize * kLineHeight,
             kHeadingSize, kGold, true, engine::Align::Left)
        ->setText(s.heading);
    const std::string body = Rewrap(s.body, charsPerLine);
    // A body of three lines holds two newlines, so its label is three line heights tall.
    const float lines = 1 + static_cast<float>(std::count(body.begin(), body.end(), '\n'));
    addLabel(content, ("Body" + tag).c_str(), 0, 0, w - 40, lines * kBodySize * kLineHeight,
             kBodySize, kCream, false, engine::Align::Left)
        ->setText(body);
  }
  return area;
}

}  // namespace menus
