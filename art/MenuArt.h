// The pictures of the splash and the launcher: the logo (three cards fanned above the
// name "Ten Slots") and the marker of the chosen opponent.
#pragma once

#include "engine/Sprite.h"

namespace art {

engine::SpriteId logo();  // painted when first shown, not with the table's sprites
void paintLogo(engine::Painter& p);
engine::SpriteId choiceMarker();  // a gold disc in a ring
void paintChoiceMarker(engine::Painter& p);

}  // namespace art
