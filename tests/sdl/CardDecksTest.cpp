#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "art/ArtPaint.h"
#include "art/CardArt.h"
#include "art/Decks.h"
#include "engine/sdl/CairoPainter.h"
#include "engine/sdl/SvgDecks.h"
#include "tests/platform/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::CairoPainter;

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Two cards of 60 x 90 in a 200 x 150 document: a red Ace of Spades whose element also
// holds a wide invisible stroke (its ink reaches far beyond the card's outline, as in
// some real decks), and a blue King of Hearts.
const char* kDeckSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150">
<g id="1_spade"><rect x="10" y="10" width="60" height="90" fill="#ff0000"/>
<path d="M 20 20 L 30 30" stroke="#000" stroke-width="300" stroke-opacity="0"/></g>
<g id="king_heart"><rect x="100" y="10" width="60" height="90" fill="#0000ff"/></g>
</svg>)";

std::uint32_t pixel(const std::vector<std::uint32_t>& px, int w, int x, int y) {
  return px[static_cast<std::size_t>(y) * w + x];
}

// Sets XDG_DATA_DIRS for the test and looks for the decks there; puts both back after.
class DataDirs {
 public:
  explicit DataDirs(const std::string& dirs) {
    if (const char* old = getenv("XDG_DATA_DIRS")) old_ = old, had_ = true;
    setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    art::reloadCardDecks();
  }
  ~DataDirs() {
    if (had_)
      setenv("XDG_DATA_DIRS", old_.c_str(), 1);
    else
      unsetenv("XDG_DATA_DIRS");
    art::reloadCardDecks();
  }

 private:
  std::string old_;
  bool had_ = false;
};

std::vector<std::uint32_t> paintFace(int card, int w = 116, int h = 162) {
  CairoPainter p(w, h, nullptr);
  art::paintCardFace(p, card);
  std::vector<std::uint32_t> px;
  bool opaque, uniform;
  p.exportArgb(px, opaque, uniform);
  return px;
}

TEST(CardDecks, FoundInBothLayoutsEachNameOnceAndSomeLeftOut) {
  TestDir dir;
  const fs::path a = fs::path(dir.path()) / "a", b = fs::path(dir.path()) / "b";
  auto kde = [](const fs::path& root, const std::string& folder, const std::string& name,
                const std::string& svg, bool withFile = true) {
    write(root / "carddecks" / folder / "index.desktop",
          "[KDE Backdeck]\nName=" + name + "\nName[de]=Anders\nSVG=" + svg + "\n");
    if (withFile) write(root / "carddecks" / folder / svg, kDeckSvg);
  };
  kde(a, "svg-standard", "Standard", "standard.svgz");
  kde(a, "svg-konqi-modern", "Konqi", "konqi.svgz");   // licence for KDE members only
  kde(a, "svg-escape", "Escape", "../../escape.svg");  // a file outside its folder
  write(a / "escape.svg", kDeckSvg);
  kde(a, "svg-missing", "Missing", "missing.svgz", false);
  kde(a, "not-svg", "Raster", "raster.svgz");  // not an SVG deck's folder
  write(a / "aisleriot" / "cards" / "anglo_modern.svgz", kDeckSvg);
  write(a / "aisleriot" / "cards" / "standard.svg", kDeckSvg);  // a name already offered
  write(a / "aisleriot" / "cards" / "anglo_bitmap.svgz", kDeckSvg);
  write(a / "aisleriot" / "cards" / "notes.txt", "not a deck");
  kde(b, "svg-standard", "Standard", "standard.svgz");  // a later folder: the earlier wins
  kde(b, "svg-bellot", "bellot", "bellot.svgz");

  const std::vector<art::Deck> decks =
      art::findDecks({a.string(), "", b.string(), (fs::path(dir.path()) / "none").string()});
  std::vector<std::string> seen;
  for (const art::Deck& d : decks) seen.push_back(d.id + " " + d.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"gnome:anglo_modern Anglo Modern",
                                            "kde:svg-bellot bellot", "kde:svg-standard Standard"}));
  ASSERT_EQ(decks.size(), 3u);
  EXPECT_TRUE(decks[0].suitFirst);
  EXPECT_FALSE(decks[2].suitFirst);
  EXPECT_EQ(decks[2].file, (a / "carddecks" / "svg-standard" / "standard.svgz").string());

  EXPECT_EQ(art::defaultDeckId(decks), "kde:svg-standard");
  EXPECT_EQ(art::defaultDeckId({decks[1]}), "kde:svg-bellot");
  EXPECT_EQ(art::defaultDeckId({}), art::kBuiltInDeck);
}

TEST(CardDecks, EveryCardHasItsElementName) {
  art::Deck kde{"kde:x", "X", "x.svg", false}, gnome{"gnome:x", "X", "x.svg", true};
  struct {
    int card;
    const char *kde, *gnome;
  } cases[] = {{1, "1_spade", "spade_1"},
               {13, "king_spade", "spade_king"},
               {14, "1_club", "club_1"},
               {23, "10_club", "club_10"},
               {37, "jack_diamond", "diamond_jack"},
               {51, "queen_heart", "heart_queen"},
               {0, "", ""},
               {53, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(art::cardElement(kde, c.card), c.kde) << c.card;
    EXPECT_EQ(art::cardElement(gnome, c.card), c.gnome) << c.card;
  }
}

TEST(CardDecks, AnElementIsFittedByItsOutlineAndCentred) {
  if (!engine::SvgDecks::available()) GTEST_SKIP() << "librsvg is not installed";
  TestDir dir;
  const std::string file = dir.path() + "/deck.svg";
  write(file, kDeckSvg);
  CairoPainter p(116, 162, nullptr);
  ASSERT_TRUE(p.svgElement(file, "1_spade", 0, 0, 116, 162));
  std::vector<std::uint32_t> px;
  bool opaque, uniform;
  p.exportArgb(px, opaque, uniform);
  // 60 x 90 fitted to 116 x 162: 108 x 162, 4 px left and right.
  EXPECT_EQ(pixel(px, 116, 58, 81), 0xFFFF0000u);
  EXPECT_EQ(pixel(px, 116, 5, 1), 0xFFFF0000u);
  EXPECT_EQ(pixel(px, 116, 110, 160), 0xFFFF0000u);
  EXPECT_EQ(pixel(px, 116, 2, 81), 0u);
  EXPECT_EQ(pixel(px, 116, 114, 81), 0u);

  // The other card alone, into a part of the picture.
  CairoPainter q(116, 162, nullptr);
  ASSERT_TRUE(q.svgElement(file, "king_heart", 20, 30, 40, 60));
  q.exportArgb(px, opaque, uniform);
  EXPECT_EQ(pixel(px, 116, 40, 60), 0xFF0000FFu);
  EXPECT_EQ(pixel(px, 116, 10, 60), 0u);
  EXPECT_EQ(pixel(px, 116, 40, 95), 0u);

  // No such element, no such file, an unreadable file: nothing drawn, and said so.
  write(dir.path() + "/broken.svg", "<svg><g id=");
  EXPECT_FALSE(q.svgElement(file, "queen_heart", 0, 0, 116, 162));
  EXPECT_FALSE(q.svgElement(dir.path() + "/none.svg", "1_spade", 0, 0, 116, 162));
  EXPECT_FALSE(q.svgElement(dir.path() + "/broken.svg", "1_spade", 0, 0, 116, 162));
  EXPECT_FALSE(q.svgElement(file, "1_spade", 0, 0, 0, 162));
}

// The colours covering a visible share of the picture, at 4 bits a channel.
int mainColours(const std::vector<std::uint32_t>& px) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t v : px) ++counts[v & 0xF0F0F0F0u];
  int n = 0;
  for (const auto& [colour, count] : counts) n += count * 500 >= static_cast<int>(px.size());
  return n;
}

// The share of pixels where two pictures differ by more than a trace.
double differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16, 24})
      worst = std::max(worst, std::abs(static_cast<int>(a[i] >> shift & 0xFF) -
                                       static_cast<int>(b[i] >> shift & 0xFF)));
    n += worst > 32;
  }
  return static_cast<double>(n) / static_cast<double>(a.size());
}

TEST(CardDecks, TheChosenDeckPaintsTheFacesAndABrokenOneFallsBack) {
  if (!engine::SvgDecks::available()) GTEST_SKIP() << "librsvg is not installed";
  TestDir dir;
  write(dir.path() + "/carddecks/svg-test/index.desktop", "Name=Test\nSVG=test.svg\n");
  write(dir.path() + "/carddecks/svg-test/test.svg", kDeckSvg);
  write(dir.path() + "/carddecks/svg-broken/index.desktop", "Name=Broken\nSVG=broken.svg\n");
  write(dir.path() + "/carddecks/svg-broken/broken.svg", "not an svg");
  DataDirs dirs(dir.path());
  EXPECT_EQ(art::useCardDeck(art::kBuiltInDeck), art::kBuiltInDeck);
  const std::vector<std::uint32_t> builtInAce = paintFace(1), builtInTen = paintFace(10);

  EXPECT_EQ(art::useCardDeck("kde:svg-test"), "kde:svg-test");
  EXPECT_EQ(pixel(paintFace(1), 116, 58, 81), 0xFFFF0000u);
  // A card the deck lacks is the built-in one.
  EXPECT_EQ(paintFace(10), builtInTen);

  EXPECT_EQ(art::useCardDeck("kde:svg-broken"), "kde:svg-broken");
  EXPECT_EQ(paintFace(1), builtInAce);
  // An id not installed is the built-in faces.
  EXPECT_EQ(art::useCardDeck("kde:svg-gone"), art::kBuiltInDeck);
  EXPECT_EQ(art::cardDeck(), nullptr);
}

// Each court card of a deck is a picture, unlike the built-in letter in a frame: it
// differs from the built-in face over much of the card, in more than a few colours,
// and from the other courts of its suit.
TEST(CardDecks, EveryInstalledDeckDrawsItsCourtCards) {
  if (!engine::SvgDecks::available()) GTEST_SKIP() << "librsvg is not installed";
  art::reloadCardDecks();
  const std::vector<art::Deck> decks = art::installedDecks();
  if (decks.empty()) GTEST_SKIP() << "no card deck is installed";
  art::useCardDeck(art::kBuiltInDeck);
  std::map<int, std::vector<std::uint32_t>> builtIn;
  for (int card : {11, 12, 13, 50, 51, 52}) builtIn[card] = paintFace(card);
  for (const art::Deck& d : decks) {
    SCOPED_TRACE(d.id);
    art::useCardDeck(d.id);
    std::map<int, std::vector<std::uint32_t>> face;
    for (const auto& [card, picture] : builtIn) {
      face[card] = paintFace(card);
      EXPECT_GT(differing(face[card], picture), 0.15) << card;
      EXPECT_GE(mainColours(face[card]), 8) << card;
      EXPECT_EQ(pixel(face[card], 116, 58, 81) >> 24, 255u) << card;  // the middle is covered
    }
    EXPECT_GT(differing(face[11], face[12]), 0.02);
    EXPECT_GT(differing(face[12], face[13]), 0.02);
    EXPECT_GT(differing(face[51], face[52]), 0.02);
  }
  art::reloadCardDecks();
}

}  // namespace
