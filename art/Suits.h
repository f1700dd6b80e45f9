// The four suit symbols as filled outlines, for corner indices, pips and centres.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace art {

enum class Suit { Spades, Clubs, Diamonds, Hearts };

// Outlines of a suit symbol `size` pixels tall centred at (cx, cy); upsideDown turns
// it 180 degrees. Each outline is filled on its own; together they make the symbol.
std::vector<std::vector<engine::Vec2>> suitOutlines(Suit suit, float cx, float cy, float size,
                                                    bool upsideDown);

void paintSuit(engine::Painter& p, Suit suit, float cx, float cy, float size, bool upsideDown,
               engine::Color color);

// Clips a convex or concave outline to the rectangle [x0, x1] x [y0, y1].
std::vector<engine::Vec2> clipToRect(const std::vector<engine::Vec2>& poly, float x0, float y0,
                                     float x1, float y1);

}  // namespace art
