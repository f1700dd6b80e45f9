#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "art/ArtPaint.h"
#include "art/CardArt.h"
#include "art/Decks.h"
#include "engine/sdl/CairoPainter.h"
#include "engine/sdl/Fonts.h"

namespace {

// The separate marks of a built-in face: groups of ink (anything clearly darker or
// more coloured than the paper) that come no closer to each other than `gap` pixels.
int marks(const std::vector<std::uint8_t>& rgba, int w, int h, int gap) {
  std::vector<char> ink(static_cast<std::size_t>(w) * h, 0);
  for (int i = 0; i < w * h; ++i) {
    const std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
    ink[i] = p[3] > 128 && (252 - p[0] > 90 || 252 - p[1] > 90 || 248 - p[2] > 90);
  }
  // Marks closer than the gap join: each ink pixel is grown by half of it.
  const int r = gap / 2;
  std::vector<char> grown(ink.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!ink[y * w + x]) continue;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int gx = x + dx, gy = y + dy;
          if (gx >= 0 && gy >= 0 && gx < w && gy < h) grown[gy * w + gx] = 1;
        }
    }
  int count = 0;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (grown[start] != 1) continue;
    ++count;
    grown[start] = 2;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || grown[ny * w + nx] != 1) continue;
          grown[ny * w + nx] = 2;
          stack.push_back(ny * w + nx);
        }
    }
  }
  return count;
}

// Every number card of the built-in faces shows its pips, its two indices (the rank's
// glyphs and a small suit each) and its outline as separate marks: no pip touches
// another or an index, at the sizes the table shows a card large and larger.
TEST(BuiltInFaces, PipsAndIndicesStayApart) {
  art::useCardDeck(art::kBuiltInDeck);
  engine::Fonts fonts;
  struct {
    int width, gap;
  } sizes[] = {{348, 4}, {232, 3}, {116, 1}};
  for (const auto& size : sizes) {
    const int h = size.width * 162 / 116;
    for (int card = 1; card <= 52; ++card) {
      const int rank = (card - 1) % 13 + 1;
      if (rank < 2 || rank > 10) continue;
      SCOPED_TRACE("card " + std::to_string(card) + " at " + std::to_string(size.width));
      engine::CairoPainter p(size.width, h, &fonts);
      art::paintCardFace(p, card);
      std::vector<std::uint8_t> px;
      p.exportRgba(px);
      const int glyphs = rank == 10 ? 2 : 1;
      EXPECT_EQ(marks(px, size.width, h, size.gap), 1 + 2 * (glyphs + 1) + rank);
    }
  }
}

}  // namespace
