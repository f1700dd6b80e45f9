// Paint functions behind the sprites of CardArt.h, one per kind of picture.
#pragma once

#include "engine/Sprite.h"

namespace art {

void paintCardFace(engine::Painter& p, int cardId);
void paintCardBack(engine::Painter& p, int color);
void paintTableCloth(engine::Painter& p, int color);
void paintBlankCard(engine::Painter& p);
void paintSlotMarker(engine::Painter& p);
void paintFocusRing(engine::Painter& p);
void paintPanel(engine::Painter& p);
void paintButton(engine::Painter& p);

// A vertical gradient inside a rounded rectangle.
void roundedGradient(engine::Painter& p, float x, float y, float w, float h, float r,
                     engine::Color top, engine::Color bottom);

}  // namespace art
