// The table cloths, pile and slot markers, panels and buttons. These are stretched
// over rectangles of any size, so they are drawn from the buffer's own width and height.
#include <algorithm>
#include <cmath>

#include "art/ArtPaint.h"

namespace art {
namespace {

using engine::Color;
using engine::Painter;

float cornerRadius(const Painter& p, float fraction, float maxPixels) {
  float m = static_cast<float>(std::min(p.width(), p.height()));
  return std::clamp(m * fraction, std::min(3.0f, m / 2), maxPixels);
}

}  // namespace

void roundedGradient(Painter& p, float x, float y, float w, float h, float r, Color top,
                     Color bottom) {
  // Row by row: each row spans the rounded shape's width at its middle.
  r = std::clamp(r, 0.0f, std::min(w, h) / 2);
  int y0 = static_cast<int>(std::floor(y)), y1 = static_cast<int>(std::ceil(y + h));
  for (int row = y0; row < y1; ++row) {
    float top0 = std::max(static_cast<float>(row), y), bot0 = std::min(row + 1.0f, y + h);
    if (bot0 <= top0) continue;
    float mid = (top0 + bot0) / 2;
    float inset = 0;
    float dy = mid < y + r ? y + r - mid : (mid > y + h - r ? mid - (y + h - r) : 0);
    if (dy > 0) inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
    float t = (mid - y) / h;
    auto m = [t](int a, int b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
    Color c{m(top.r, bottom.r), m(top.g, bottom.g), m(top.b, bottom.b), m(top.a, bottom.a)};
    p.fillRect(x + inset, top0, w - 2 * inset, bot0 - top0, c);
  }
}

void paintTableCloth(Painter& p, int color) {
  // Felt lit from above the middle of the table, darker towards the edges.
  struct Felt {
    Color centre, edge;
  };
  static const Felt kFelts[5] = {
      {{46, 106, 174, 255}, {12, 34, 72, 255}},   // Blue
      {{40, 136, 74, 255}, {10, 52, 26, 255}},    // Green
      {{108, 66, 150, 255}, {34, 18, 58, 255}},   // Purple
      {{166, 48, 54, 255}, {60, 12, 18, 255}},    // Red
      {{118, 124, 130, 255}, {38, 41, 46, 255}},  // Gray
  };
  const Felt& felt = kFelts[std::clamp(color, 1, 5) - 1];
  float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  p.radialGradient(0, 0, w, h, w / 2, h * 0.45f, w * 0.95f, h * 0.72f, felt.centre, felt.edge);
}

// An outlined card place: the empty pile marker and the fainter slot marker.
void paintCardPlace(Painter& p, float strokeDivisor, Color fill, Color stroke) {
  float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  float t = std::max(1.0f, w / strokeDivisor);
  float r = cornerRadius(p, 0.07f, 1e6f);
  p.fillRoundedRect(t / 2, t / 2, w - t, h - t, r, fill);
  p.strokeRoundedRect(t, t, w - 2 * t, h - 2 * t, r, t, stroke);
}

void paintBlankCard(Painter& p) {
  paintCardPlace(p, 50, {255, 255, 255, 34}, {255, 255, 255, 150});
}

void paintSlotMarker(Painter& p) { paintCardPlace(p, 70, {0, 0, 0, 40}, {255, 255, 255, 70}); }

void paintFocusRing(Painter& p) {
  // A gold outline with a soft glow, in the colour of the table's captions.
  float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  float t = std::max(1.5f, w / 34);
  float r = cornerRadius(p, 0.11f, 1e6f);
  p.strokeRoundedRect(t, t, w - 2 * t, h - 2 * t, r, 2 * t, {255, 214, 90, 70});
  p.strokeRoundedRect(1.5f * t, 1.5f * t, w - 3 * t, h - 3 * t, std::max(0.0f, r - t / 2), t,
                      {255, 214, 90, 255});
}

void paintPanel(Painter& p) {
  float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  float r = cornerRadius(p, 0.08f, 22);
  p.fillRoundedRect(0, 0, w, h, r, {16, 20, 28, 255});
  float t = std::max(1.0f, std::min(w, h) / 160);
  p.strokeRoundedRect(t, t, w - 2 * t, h - 2 * t, std::max(0.0f, r - t), t, {255, 255, 255, 46});
}

void paintButton(Painter& p) {
  float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  float r = cornerRadius(p, 0.22f, 18);
  float t = std::max(1.0f, h / 40);
  p.fillRoundedRect(0, 0, w, h, r, {92, 98, 110, 255});
  roundedGradient(p, t, t, w - 2 * t, h - 2 * t, std::max(0.0f, r - t), {252, 252, 253, 255},
                  {200, 206, 216, 255});
  // A faint highlight along the top edge.
  p.fillRect(r, t + 1, w - 2 * r, std::max(1.0f, h / 30), {255, 255, 255, 120});
}

}  // namespace art
