// The pictures that tell the slots apart on a dealt table: the tag that carries a
// slot's number beside its card, and the glow behind a slot where the active card fits.
#pragma once

#include "engine/Sprite.h"

namespace art {

engine::SpriteId slotTag();  // a rounded white tag, tinted by its image
engine::SpriteId fitGlow();  // a soft white glow around a card place, seen beside the card

}  // namespace art
