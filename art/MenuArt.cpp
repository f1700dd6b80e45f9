/*
 * Draws two sprites from filled polygons, ellipses and text, with every measure a fraction of the
 * painter's width and height, so the pictures scale with the buffer. The accessors look a sprite
 * up by name and define it with its paint function only when the lookup gives 0. Both paint
 * functions work back to front, so the order of their calls decides what covers what.
 */
#include "art/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Suits.h"

namespace art {

namespace {

using engine::Color;
using engine::Vec2;

// A rectangle of w x h centred at (cx, cy), turned by `degrees` about its centre.
std::vector<Vec2> turnedRect(float cx, float cy, float w, float h, float degrees) {
  // With y running down, a positive angle turns clockwise: 14 leans a card to the right, -14 to
  // the left.
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  std::vector<Vec2> out;
  for (Vec2 corner :
       {Vec2{-w / 2, -h / 2}, Vec2{w / 2, -h / 2}, Vec2{w / 2, h / 2}, Vec2{-w / 2, h / 2}})
    out.push_back({cx + corner.x * c - corner.y * s, cy + corner.x * s + corner.y * c});
  return out;
}

}  // namespace

void paintLogo(engine::Painter& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const float cardH = h * 0.52f, cardW = cardH * 0.716f;
  const float cx = w / 2, cy = h * 0.36f;
  struct Card {
    float dx, turn;
    Suit suit;
    Color ink;
  };
  const Color red{196, 30, 42, 255}, black{24, 24, 28, 255};
  // The upright middle card comes last so that it overlaps both side cards.
  const Card cards[] = {{-0.55f, -14, Suit::Spades, black},
                        {0.55f, 14, Suit::Hearts, red},
                        {0, 0, Suit::Diamonds, red}};
  for (const Card& card : cards) {
    const float x = cx + card.dx * cardW, y = cy + std::fabs(card.dx) * cardH * 0.08f;
    p.fillPolygon(turnedRect(x + cardW * 0.03f, y + cardH * 0.03f, cardW, cardH, card.turn),
                  {0, 0, 0, 90});
    p.fillPolygon(turnedRect(x, y, cardW, cardH, card.turn), {120, 120, 126, 255});
    // The smaller face leaves the grey showing as an edge, 2% of the width and 1.5% of the height
    // on each side.
    p.fillPolygon(turnedRect(x, y, cardW * 0.96f, cardH * 0.97f, card.turn), {252, 250, 244, 255});
    paintSuit(p, card.suit, x, y, cardH * 0.34f, false, card.ink);
  }
  // The index is drawn unturned, which fits only because the middle card has a turn of 0.
  p.text("10", cx - cardW * 0.34f, cy - cardH * 0.46f, cardH * 0.16f, red,
         engine::TextAlign::Center, true);
  // The name under the fan, in the gold of the table's captions with a dark outline.
  const float size = h * 0.2f, top = h * 0.72f;
  // Four dark copies, each shifted by a twentieth of the text size (3 pixels at size 60), must
  // precede the gold one.
  for (Vec2 o : {Vec2{-3, 0}, Vec2{3, 0}, Vec2{0, -3}, Vec2{0, 3}})
    p.text("Ten Slots", cx + o.x * size / 60, top + o.y * size / 60, size, {40, 24, 0, 230},
           engine::TextAlign::Center, true);
  p.text("Ten Slots", cx, top, size, {255, 214, 90, 255}, engine::TextAlign::Center, true);
}

engine::SpriteId logo() {
  engine::SpriteId id = engine::Sprites::find("logo");
  return id != 0 ? id : engine::Sprites::define("logo", paintLogo);
}

void paintChoiceMarker(engine::Painter& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // Half the shorter side keeps the marker round in a sprite that isn't square.
  const float r = std::min(w, h) / 2;
  p.fillEllipse(w / 2, h / 2, r, r, {120, 84, 10, 255});
  p.fillEllipse(w / 2, h / 2, r * 0.86f, r * 0.86f, {16, 20, 28, 255});
  p.fillEllipse(w / 2, h / 2, r * 0.58f, r * 0.58f, {255, 214, 90, 255});
}

engine::SpriteId choiceMarker() {
  engine::SpriteId id = engine::Sprites::find("choice-marker");
  return id != 0 ? id : engine::Sprites::define("choice-marker", paintChoiceMarker);
}

}  // namespace art
