#include "art/Decks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "art/CardArt.h"
#include "platform/PreferenceStore.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// Decks left out: Konqi's licence grants its use to members of the KDE project only;
// XSkat German shows German suits (acorns, leaves, hearts, bells), not those the game
// names; Future Simple letters its Jack, Queen and King "A", "B" and "C", an "A" that
// reads as an Ace; the bitmap decks are raster copies of decks offered as vectors.
bool leftOut(const std::string& id) {
  return id == "kde:svg-konqi-modern" || id == "kde:svg-xskat-german" || id == "kde:svg-future" ||
         id.ends_with("_bitmap");
}

// The untranslated Name= and the SVG= of a deck's index.desktop.
void readIndex(const fs::path& index, std::string& name, std::string& svg) {
  std::ifstream in(index);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("Name=")) name = line.substr(5);
    if (line.starts_with("SVG=")) svg = line.substr(4);
  }
}

// "anglo_modern_4_color" as "Anglo Modern 4 Color".
std::string title(std::string stem) {
  bool start = true;
  for (char& c : stem) {
    if (c == '_' || c == '-') {
      c = ' ';
      start = true;
    } else if (start) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      start = false;
    }
  }
  return stem;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::vector<fs::path> sortedEntries(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> chosen;  // the id in use once read
bool (*deckProbe)() = nullptr;
std::optional<bool> drawable;  // the probe's answer once asked
std::optional<Deck> chosenDeck;

}  // namespace

std::vector<Deck> findDecks(const std::vector<std::string>& dataDirs) {
  std::vector<Deck> found;
  std::set<std::string> ids, names;
  auto add = [&](Deck d) {
    if (leftOut(d.id) || d.name.empty() || !isRegularFile(d.file)) return;
    // The first of a name wins: an earlier data folder, and the KDE decks before the
    // GNOME ones of the same picture.
    if (!ids.insert(d.id).second || !names.insert(lower(d.name)).second) return;
    found.push_back(std::move(d));
  };
  for (const std::string& dir : dataDirs) {
    if (dir.empty()) continue;
    for (const fs::path& deckDir : sortedEntries(fs::path(dir) / "carddecks")) {
      const std::string dirName = deckDir.filename().string();
      if (!dirName.starts_with("svg-")) continue;
      std::string name, svg;
      readIndex(deckDir / "index.desktop", name, svg);
      // The SVG= names a file in the deck's own folder, never one elsewhere.
      if (svg.empty() || svg.find('/') != std::string::npos || svg == "." || svg == "..") continue;
      add({"kde:" + dirName, name, (deckDir / svg).string(), false});
    }
  }
  for (const std::string& dir : dataDirs) {
    if (dir.empty()) continue;
    for (const fs::path& file : sortedEntries(fs::path(dir) / "aisleriot" / "cards")) {
      const std::string ext = file.extension().string();
      if (ext != ".svg" && ext != ".svgz") continue;
      const std::string stem = file.stem().string();
      add({"gnome:" + stem, title(stem), file.string(), true});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Deck& a, const Deck& b) { return lower(a.name) < lower(b.name); });
  return found;
}

namespace {
std::optional<std::vector<Deck>> installed;
}  // namespace

const std::vector<Deck>& installedDecks() {
  if (!installed)
    installed = [] {
      std::vector<std::string> dirs;
      const char* env = std::getenv("XDG_DATA_DIRS");
      std::string list = env != nullptr && *env != '\0' ? env : "/usr/local/share:/usr/share";
      std::size_t pos = 0;
      while (pos <= list.size()) {
        std::size_t end = list.find(':', pos);
        if (end == std::string::npos) end = list.size();
        // Only absolute folders: a relative one would depend on where the game was started.
        std::string d = list.substr(pos, end - pos);
        if (!d.empty() && d.front() == '/') dirs.push_back(d);
        pos = end + 1;
      }
      return findDecks(dirs);
    }();
  return *installed;
}

void setCardDeckProbe(bool (*probe)()) {
  deckProbe = probe;
  drawable.reset();
}

const std::vector<Deck>& offeredDecks() {
  static const std::vector<Deck> none;
  if (!drawable) drawable = deckProbe != nullptr && deckProbe();
  return *drawable ? installedDecks() : none;
}

void reloadCardDecks() {
  installed.reset();
  chosen.reset();
  chosenDeck.reset();
  redefineCardFaces();
}

std::string defaultDeckId(const std::vector<Deck>& decks) {
  for (const char* preferred : {"kde:svg-standard", "gnome:anglo"})
    for (const Deck& d : decks)
      if (d.id == preferred) return d.id;
  return decks.empty() ? kBuiltInDeck : decks.front().id;
}

std::string cardElement(const Deck& deck, int cardId) {
  if (cardId < 1 || cardId > 52) return {};
  static const char* kSuits[] = {"spade", "club", "diamond", "heart"};
  static const char* kCourts[] = {"jack", "queen", "king"};
  const int rank = (cardId - 1) % 13 + 1;
  const std::string suit = kSuits[(cardId - 1) / 13];
  const std::string r = rank > 10 ? kCourts[rank - 11] : std::to_string(rank);
  return deck.suitFirst ? suit + "_" + r : r + "_" + suit;
}

std::string useCardDeck(const std::string& id) {
  const auto& decks = installedDecks();
  chosenDeck.reset();
  chosen = kBuiltInDeck;
  for (const Deck& d : decks)
    if (d.id == id) {
      chosenDeck = d;
      chosen = d.id;
    }
  redefineCardFaces();
  return *chosen;
}

const Deck* cardDeck() {
  if (!chosen) {
    const auto& decks = installedDecks();
    std::string id = platform::prefs().getString(kDeckKey, defaultDeckId(decks));
    bool known = id == kBuiltInDeck;
    for (const Deck& d : decks) known = known || d.id == id;
    // A deck since removed from the machine gives way to the default one.
    const std::string use = known ? id : defaultDeckId(decks);
    chosen = kBuiltInDeck;
    for (const Deck& d : decks)
      if (d.id == use) {
        chosenDeck = d;
        chosen = d.id;
      }
  }
  return chosenDeck ? &*chosenDeck : nullptr;
}

std::string cardDeckId() {
  cardDeck();
  return *chosen;
}

}  // namespace art
