// The game's logo for the splash: three cards fanned above the name "Ten Slots".
#pragma once

#include "engine/Sprite.h"

namespace art {

engine::SpriteId logo();  // painted when first shown, not with the table's sprites
void paintLogo(engine::Painter& p);

}  // namespace art
