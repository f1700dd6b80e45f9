// The painted art of the table: card faces and backs, table cloths, pile markers,
// panels and buttons. Everything is drawn by code at the size it is shown.
#pragma once

#include "engine/Sprite.h"

namespace art {

// Card size in canvas units at scale 1.
inline constexpr float kCardWidth = 116;
inline constexpr float kCardHeight = 162;

// Registers every sprite below with the engine; safe to call more than once.
void defineSprites();
// Defines the 52 faces again, so every renderer repaints them (after a change of deck).
void redefineCardFaces();

engine::SpriteId cardFace(int cardId);   // 1 to 52: Spades, Clubs, Diamonds, Hearts; Ace..King
engine::SpriteId cardBack(int color);    // 1 Blue, 2 Gray, 3 Green, 4 Purple, 5 Red (0 = Blue)
engine::SpriteId tableCloth(int color);  // 1 Blue, 2 Green, 3 Purple, 4 Red, 5 Gray (0 = Green)
engine::SpriteId blankCard();            // empty pile marker: an outlined card place
engine::SpriteId slotMarker();           // a faint card place under a slot
engine::SpriteId focusRing();            // the keyboard's gold outline around a card
engine::SpriteId panel();                // rounded, dark, opaque panel
engine::SpriteId button();               // rounded button face
engine::SpriteId solid();                // plain white, tinted by the image

}  // namespace art
