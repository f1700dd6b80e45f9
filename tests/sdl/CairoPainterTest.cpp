/*
 * Draws single shapes into a small off-screen picture, reads it back and compares chosen pixels
 * with hand-worked ARGB values. Each picture comes from a fresh painter, so nothing drawn for one
 * check can leak into the next, and a pixel no shape reached is expected to be 0. The first test
 * is a table of shapes, the second checks the two flags the export returns beside the pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/sdl/CairoPainter.h"

namespace {

using engine::CairoPainter;
using engine::Color;

struct Picture {
  std::vector<std::uint32_t> px;
  bool opaque = false, uniform = false;
  int w = 0;
  // Rows lie end to end without padding. There is no bounds check, so x and y must lie inside the
  // painted size.
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

Picture paint(int w, int h, const std::function<void(CairoPainter&)>& draw) {
  CairoPainter p(w, h, nullptr);
  draw(p);
  Picture out;
  out.w = w;
  p.exportArgb(out.px, out.opaque, out.uniform);
  return out;
}

// Each channel of a within `tolerance` of b's (antialiased and gradient pixels).
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  // The casts to int keep the subtraction signed: 0x7F against 0x80 gives 1, where unsigned values
  // would wrap round.
  for (int shift : {0, 8, 16, 24})
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) >
        tolerance)
      return false;
  return true;
}

TEST(CairoPainter, ShapesLandWhereAskedAndExportInStraightAlpha) {
  const Color red{255, 0, 0, 255}, halfBlue{0, 0, 255, 128};
  struct Case {
    const char* name;
    std::function<void(CairoPainter&)> draw;
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> expected;  // (x, y): ARGB
    // Largest difference allowed in each channel, alpha included; 0 demands an exact match.
    int tolerance;
  } cases[] = {
      {"a translucent fill keeps its colour, not a darkened one",
       [&](CairoPainter& p) { p.fillRect(2, 2, 6, 6, halfBlue); },
       {{{4, 4}, 0x800000FFu}, {{1, 4}, 0u}, {{8, 4}, 0u}},
       1},
      {"a rounded rectangle's corner stays clear",
       [&](CairoPainter& p) { p.fillRoundedRect(0, 0, 40, 40, 12, red); },
       {{{20, 20}, 0xFFFF0000u}, {{0, 0}, 0u}, {{39, 39}, 0u}, {{20, 0}, 0xFFFF0000u}},
       0},
      {"a stroke is a band with a hole",
       [&](CairoPainter& p) { p.strokeRoundedRect(4, 4, 32, 32, 6, 4, red); },
       {{{20, 20}, 0u}, {{20, 3}, 0xFFFF0000u}, {{4, 20}, 0xFFFF0000u}, {{20, 7}, 0u}},
       0},
      {"an ellipse fills its middle, not its box's corners",
       [&](CairoPainter& p) { p.fillEllipse(20, 20, 18, 10, red); },
       {{{20, 20}, 0xFFFF0000u},
        {{36, 20}, 0xFFFF0000u},
        {{20, 28}, 0xFFFF0000u},
        {{3, 11}, 0u},
        {{20, 32}, 0u}},
       0},
      {"a polygon by the non-zero rule: a loop turned twice is filled once",
       [&](CairoPainter& p) {
         // The path circles the square twice the same way, so the winding number at (20, 20) is 2.
         // Even-odd filling would leave it clear, and painting it twice would raise alpha from 128
         // to about 192.
         p.fillPolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}, {40, 0}, {40, 40}, {0, 40}},
                       halfBlue);
       },
       {{{20, 20}, 0x800000FFu}},
       1},
      {"a vertical gradient runs from top to bottom",
       [&](CairoPainter& p) {
         // Sampled at pixel centres: row 0 gives 0.5 / 40 * 200 = 2.5 and row 39 gives 197.5.
         p.verticalGradient(0, 0, 40, 40, {0, 0, 0, 255}, {200, 200, 200, 255});
       },
       {{{10, 0}, 0xFF020202u}, {{10, 20}, 0xFF646464u}, {{10, 39}, 0xFFC5C5C5u}},
       3},
      {"a radial gradient fades on the ellipse and stays outer beyond",
       [&](CairoPainter& p) {
         // Pixel (30, 20) has its centre 10.5 of 20 across and 0.5 of 10 down, a distance of about
         // 0.53, hence 255 * 0.47, near 0x79.
         p.radialGradient(0, 0, 40, 40, 20, 20, 20, 10, {255, 255, 255, 255}, {0, 0, 0, 255});
       },
       // At the pixels' centres: half way out along either radius is about half grey.
       {{{20, 20}, 0xFFF1F1F1u},
        {{30, 20}, 0xFF797979u},
        {{20, 25}, 0xFF737373u},
        {{20, 35}, 0xFF000000u},
        {{1, 1}, 0xFF000000u}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture pic = paint(40, 40, c.draw);
    for (const auto& [place, argb] : c.expected)
      EXPECT_TRUE(near(pic.at(place.first, place.second), argb, c.tolerance))
          << place.first << "," << place.second << ": " << std::hex
          << pic.at(place.first, place.second) << " not " << argb;
  }
}

TEST(CairoPainter, ClearSetsEveryPixelAndTheExportSaysSo) {
  Picture pic = paint(8, 4, [](CairoPainter& p) { p.clear({10, 20, 30, 255}); });
  EXPECT_TRUE(pic.opaque);
  EXPECT_TRUE(pic.uniform);
  EXPECT_EQ(pic.at(7, 3), 0xFF0A141Eu);
  // Clearing replaces what was there, translucent or not.
  pic = paint(8, 4, [](CairoPainter& p) {
    p.fillRect(0, 0, 8, 4, {255, 0, 0, 255});
    // Blending a colour of alpha 0 would leave the red as it was.
    p.clear({0, 0, 0, 0});
  });
  EXPECT_FALSE(pic.opaque);
  EXPECT_TRUE(pic.uniform);
  EXPECT_EQ(pic.at(3, 3), 0u);
  // Only the left half is red, so the picture is neither opaque nor of one colour.
  pic = paint(8, 4, [](CairoPainter& p) { p.fillRect(0, 0, 4, 4, {255, 0, 0, 255}); });
  EXPECT_FALSE(pic.opaque);
  EXPECT_FALSE(pic.uniform);
}

}  // namespace
