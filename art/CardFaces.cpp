// Card faces and backs. Designed on a 116 x 162 card and scaled to the buffer; small
// cards (the half-size row) get a layout of their own with a large index.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtPaint.h"
#include "art/CardArt.h"
#include "art/Decks.h"
#include "art/Suits.h"

namespace art {
namespace {

using engine::Color;
using engine::Painter;
using engine::TextAlign;
using engine::Vec2;

constexpr Color kRed{196, 22, 36, 255};
constexpr Color kBlack{24, 26, 32, 255};
constexpr Color kPaper{252, 252, 248, 255};
constexpr Color kEdge{112, 114, 120, 255};
// Below this width in pixels a card uses the large-index layout.
constexpr int kSmallCard = 62;
// DejaVu Sans: capitals start about 0.2 em below the top of the line box.
constexpr float kCapOffset = 0.2f;
constexpr float kCapHeight = 0.73f;

// Design units to pixels: the 116 x 162 card fitted and centred in the buffer.
struct Frame {
  float s, ox, oy;
  explicit Frame(const Painter& p)
      : s(std::min(p.width() / kCardWidth, p.height() / kCardHeight)),
        ox((p.width() - kCardWidth * s) / 2),
        oy((p.height() - kCardHeight * s) / 2) {}
  float x(float u) const { return ox + u * s; }
  float y(float v) const { return oy + v * s; }
};

Color mix(Color a, Color b, float t) {
  auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

const char* rankText(int rank) {
  static const char* kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return kRanks[std::clamp(rank, 1, 13) - 1];
}

void paintBase(Painter& p, const Frame& f) {
  float r = std::max(2.0f, 8 * f.s);
  float w = kCardWidth * f.s, h = kCardHeight * f.s;
  float t = std::max(1.0f, 1.1f * f.s);
  p.fillRoundedRect(f.ox + t / 2, f.oy + t / 2, w - t, h - t, r, kPaper);
  p.strokeRoundedRect(f.ox + t / 2, f.oy + t / 2, w - t, h - t, r, t, kEdge);
}

// A rank centred on cx with its capitals starting at capTop (or, upside down, ending
// there). "10" is set as two glyphs drawn close, to fit the narrow index column, yet
// apart.
void paintRank(Painter& p, int rank, float cx, float capTop, float size, Color ink,
               bool upsideDown) {
  float y = upsideDown ? capTop + kCapOffset * size : capTop - kCapOffset * size;
  if (rank != 10) {
    p.text(rankText(rank), cx, y, size, ink, TextAlign::Center, true, upsideDown);
    return;
  }
  float d = upsideDown ? -1 : 1;
  p.text("1", cx - d * 0.36f * size, y, size, ink, TextAlign::Center, true, upsideDown);
  p.text("0", cx + d * 0.36f * size, y, size, ink, TextAlign::Center, true, upsideDown);
}

// The corner index: the rank over a small suit, in a column left of the pips.
void paintIndex(Painter& p, const Frame& f, int rank, Suit suit, Color ink, bool upsideDown) {
  // The two digits of the 10 stand apart a little smaller, a little further in.
  float rankSize = (rank == 10 ? 17 : 20) * f.s;
  float cx = rank == 10 ? 15 : 12.5f, capTop = 6.5f, pipY = 36.5f;
  if (!upsideDown) {
    paintRank(p, rank, f.x(cx), f.y(capTop), rankSize, ink, false);
    paintSuit(p, suit, f.x(cx), f.y(pipY), 13 * f.s, false, ink);
  } else {
    paintRank(p, rank, f.x(kCardWidth - cx), f.y(kCardHeight - capTop), rankSize, ink, true);
    paintSuit(p, suit, f.x(kCardWidth - cx), f.y(kCardHeight - pipY), 13 * f.s, true, ink);
  }
}

// The pips of the number cards: kPipSize tall on one grid for every rank, three
// columns and the rows evenly spaced between top and bottom (three rows for the 6 to 8,
// four for the 9 and 10), in design units. The columns stand apart by more than a pip,
// so a pip between two rows never touches the pips beside it, and the outer ones keep
// clear of the index column.
constexpr float kPipSize = 19;
void pipPlaces(int rank, std::vector<Vec2>& out) {
  const float l = 38, m = 58, r = 78;
  const float top = 31, bottom = 131, mid = (top + bottom) / 2;
  const float q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
  auto add = [&](float x, float y) { out.push_back({x, y}); };
  switch (rank) {
    case 2:
      add(m, top);
      add(m, bottom);
      break;
    case 3:
      add(m, top);
      add(m, mid);
      add(m, bottom);
      break;
    case 4:
      add(l, top);
      add(r, top);
      add(l, bottom);
      add(r, bottom);
      break;
    case 5:
      pipPlaces(4, out);
      add(m, mid);
      break;
    case 6:
      pipPlaces(4, out);
      add(l, mid);
      add(r, mid);
      break;
    case 7:
      pipPlaces(6, out);
      add(m, (top + mid) / 2);
      break;
    case 8:
      pipPlaces(7, out);
      add(m, (mid + bottom) / 2);
      break;
    case 9:
      for (float y : {top, q1, q2, bottom}) {
        add(l, y);
        add(r, y);
      }
      add(m, mid);
      break;
    case 10:
      for (float y : {top, q1, q2, bottom}) {
        add(l, y);
        add(r, y);
      }
      add(m, (top + q1) / 2);
      add(m, (q2 + bottom) / 2);
      break;
    default:
      break;
  }
}

void paintCourt(Painter& p, const Frame& f, int rank, Suit suit, Color ink, bool red, float x0,
                float y0, float x1, float y1, float letterSize, float pipSize) {
  Color pale = red ? Color{253, 238, 232, 255} : Color{234, 239, 248, 255};
  float t = std::max(1.0f, 1.6f * f.s);
  p.fillRoundedRect(f.x(x0), f.y(y0), (x1 - x0) * f.s, (y1 - y0) * f.s, 4 * f.s, pale);
  p.strokeRoundedRect(f.x(x0), f.y(y0), (x1 - x0) * f.s, (y1 - y0) * f.s, 4 * f.s, t, ink);
  if (letterSize * f.s > 30)
    p.strokeRoundedRect(f.x(x0 + 3.5f), f.y(y0 + 3.5f), (x1 - x0 - 7) * f.s, (y1 - y0 - 7) * f.s,
                        2.5f * f.s, std::max(1.0f, 0.8f * f.s), mix(ink, pale, 0.55f));
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float size = letterSize * f.s;
  float capTop = f.y(cy) - kCapHeight * size / 2;
  if (size > 0)
    p.text(rankText(rank), f.x(cx), capTop - kCapOffset * size, size, ink, TextAlign::Center, true);
  if (pipSize > 0) {
    float dy = (y1 - y0) / 2 - pipSize * 0.5f - 6;
    paintSuit(p, suit, f.x(cx), f.y(cy - dy), pipSize * f.s, false, ink);
    paintSuit(p, suit, f.x(cx), f.y(cy + dy), pipSize * f.s, true, ink);
  }
}

void paintLargeFace(Painter& p, const Frame& f, int rank, Suit suit, Color ink, bool red) {
  paintIndex(p, f, rank, suit, ink, false);
  paintIndex(p, f, rank, suit, ink, true);
  if (rank == 1) {
    paintSuit(p, suit, f.x(58), f.y(81), 56 * f.s, false, ink);
  } else if (rank >= 11) {
    paintCourt(p, f, rank, suit, ink, red, 27, 20, 89, 142, 50, 17);
  } else {
    std::vector<Vec2> places;
    pipPlaces(rank, places);
    for (Vec2 v : places)
      paintSuit(p, suit, f.x(v.x), f.y(v.y), kPipSize * f.s, v.y > kCardHeight / 2 + 0.5f, ink);
  }
}

void paintSmallFace(Painter& p, const Frame& f, int rank, Suit suit, Color ink, bool red) {
  float size = (rank == 10 ? 40 : 46) * f.s;
  paintRank(p, rank, f.x(31), f.y(8), size, ink, false);
  paintSuit(p, suit, f.x(88), f.y(27), 34 * f.s, false, ink);
  if (rank >= 11) {
    // A framed symbol tells the court cards apart at a glance.
    paintCourt(p, f, rank, suit, ink, red, 18, 60, 98, 152, 0, 0);
    paintSuit(p, suit, f.x(58), f.y(106), 56 * f.s, false, ink);
  } else {
    paintSuit(p, suit, f.x(58), f.y(106), 68 * f.s, false, ink);
  }
}

}  // namespace

void paintCardFace(Painter& p, int cardId) {
  cardId = std::clamp(cardId, 1, 52);
  if (const Deck* deck = cardDeck()) {
    // The deck's own card, its border and corners included, in the card's place.
    Frame f(p);
    if (p.svgElement(deck->file, cardElement(*deck, cardId), f.ox, f.oy, kCardWidth * f.s,
                     kCardHeight * f.s))
      return;
  }
  Suit suit = static_cast<Suit>((cardId - 1) / 13);
  int rank = (cardId - 1) % 13 + 1;
  bool red = suit == Suit::Diamonds || suit == Suit::Hearts;
  Color ink = red ? kRed : kBlack;
  Frame f(p);
  paintBase(p, f);
  if (p.width() < kSmallCard)
    paintSmallFace(p, f, rank, suit, ink, red);
  else
    paintLargeFace(p, f, rank, suit, ink, red);
}

void paintCardBack(Painter& p, int color) {
  static const Color kBacks[5] = {
      {28, 72, 164, 255},    // Blue
      {104, 110, 122, 255},  // Gray
      {24, 118, 62, 255},    // Green
      {98, 48, 142, 255},    // Purple
      {172, 30, 42, 255},    // Red
  };
  Color base = kBacks[std::clamp(color, 1, 5) - 1];
  Color light = mix(base, {255, 255, 255, 255}, 0.26f);
  Color dark = mix(base, {0, 0, 0, 255}, 0.3f);
  Frame f(p);
  paintBase(p, f);

  float x0 = f.x(6), y0 = f.y(6), w = 104 * f.s, h = 150 * f.s;
  p.fillRoundedRect(x0, y0, w, h, std::max(1.5f, 5 * f.s), dark);

  // A lattice of diamonds in rows of half a cell, each row shifted by half a cell.
  float ax0 = f.x(10), ay0 = f.y(10), ax1 = f.x(106), ay1 = f.y(152);
  float cell = std::max(5.0f, 11 * f.s);
  float half = cell / 2 * 0.8f;
  float cx0 = (ax0 + ax1) / 2, cy0 = (ay0 + ay1) / 2;
  int nx = static_cast<int>((ax1 - ax0) / cell) + 2,
      ny = static_cast<int>((ay1 - ay0) / cell * 2) + 2;
  for (int j = -ny / 2 - 1; j <= ny / 2 + 1; ++j) {
    float cy = cy0 + j * cell / 2;
    float shift = (j & 1) ? cell / 2 : 0;
    for (int i = -nx / 2 - 1; i <= nx / 2 + 1; ++i) {
      float cx = cx0 + i * cell + shift;
      std::vector<Vec2> d{{cx, cy - half}, {cx + half, cy}, {cx, cy + half}, {cx - half, cy}};
      auto clipped = clipToRect(d, ax0, ay0, ax1, ay1);
      if (clipped.size() >= 3) p.fillPolygon(clipped, base);
    }
  }
  float t = std::max(1.0f, 1.4f * f.s);
  p.strokeRoundedRect(ax0, ay0, ax1 - ax0, ay1 - ay0, 3 * f.s, t, light);

  // A medallion in the middle.
  float mx = f.x(58), my = f.y(81);
  p.fillEllipse(mx, my, 23 * f.s, 31 * f.s, light);
  p.fillEllipse(mx, my, 23 * f.s - 2 * t, 31 * f.s - 2 * t, dark);
  std::vector<Vec2> gem{
      {mx, my - 18 * f.s}, {mx + 12 * f.s, my}, {mx, my + 18 * f.s}, {mx - 12 * f.s, my}};
  p.fillPolygon(gem, light);
}

}  // namespace art
