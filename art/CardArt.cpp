/*
 * Registers a paint function under a text name for each picture and hands out sprite ids by
 * looking those names up. The getters share ensure(), which registers the whole set on the first
 * miss, so callers need no set-up call. Card faces can also be registered again alone, since their
 * look depends on the deck in use.
 */
#include "art/CardArt.h"

#include <cstdio>
#include <string>

#include "art/ArtPaint.h"

namespace art {
namespace {

using engine::SpriteId;
using engine::Sprites;

std::string cardName(int id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "card-%02d", id);
  return buf;
}

// Id 0 means an unknown name; one that defineSprites() doesn't register still comes back as 0.
SpriteId ensure(const std::string& name) {
  SpriteId id = Sprites::find(name);
  if (id == 0) {
    defineSprites();
    id = Sprites::find(name);
  }
  return id;
}

}  // namespace

// May run before defineSprites(): "solid" is still missing then, so the later call registers the
// rest.
void redefineCardFaces() {
  for (int id = 1; id <= 52; ++id)
    Sprites::define(cardName(id), [id](engine::Painter& p) { paintCardFace(p, id); });
}

void defineSprites() {
  // Defining again would only make every renderer repaint what it has.
  if (Sprites::find("solid") != 0) return;
  redefineCardFaces();
  for (int c = 1; c <= 5; ++c) {
    Sprites::define("back-" + std::to_string(c), [c](engine::Painter& p) { paintCardBack(p, c); });
    Sprites::define("cloth-" + std::to_string(c),
                    [c](engine::Painter& p) { paintTableCloth(p, c); });
  }
  Sprites::define("blank-card", paintBlankCard);
  Sprites::define("slot-marker", paintSlotMarker);
  Sprites::define("focus-ring", paintFocusRing);
  Sprites::define("panel", paintPanel);
  Sprites::define("button", paintButton);
  // Last, so its presence means all of the above exist.
  Sprites::define("solid", [](engine::Painter& p) { p.clear({255, 255, 255, 255}); });
}

SpriteId cardFace(int cardId) {
  // Not clamped like the colors below: 0 and 53 both give sprite 0.
  if (cardId < 1 || cardId > 52) return 0;
  return ensure(cardName(cardId));
}

SpriteId cardBack(int color) {
  if (color < 1 || color > 5) color = 1;
  return ensure("back-" + std::to_string(color));
}

SpriteId tableCloth(int color) {
  // The fallback differs from the backs: 0 or 6 gives "cloth-2", but "back-1".
  if (color < 1 || color > 5) color = 2;
  return ensure("cloth-" + std::to_string(color));
}

SpriteId blankCard() { return ensure("blank-card"); }
SpriteId slotMarker() { return ensure("slot-marker"); }
SpriteId focusRing() { return ensure("focus-ring"); }
SpriteId panel() { return ensure("panel"); }
SpriteId button() { return ensure("button"); }
SpriteId solid() { return ensure("solid"); }

}  // namespace art
