#include "art/SlotArt.h"

#include <algorithm>

namespace art {
namespace {

using engine::Color;
using engine::Painter;
using engine::SpriteId;
using engine::Sprites;

void paintSlotTag(Painter& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const float r = std::max(2.0f, std::min(w, h) * 0.3f);
  p.fillRoundedRect(0, 0, w, h, r, {255, 255, 255, 255});
}

void paintFitGlow(Painter& p) {
  // Rings fading outwards, drawn behind the card: only the part outside the card
  // shows, so nothing of the card's face is covered. The sprite stands a margin of
  // about a tenth of the card's width beyond the card on every side.
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const float margin = w * 0.065f;
  constexpr int kRings = 4;
  for (int i = 0; i < kRings; ++i) {
    const float inset = margin * static_cast<float>(i) / kRings;
    const float t = margin / kRings + 1;
    const auto alpha = static_cast<std::uint8_t>(70 + 185 * (i + 1) / kRings);
    const float r = std::max(2.0f, w * 0.09f - inset / 2);
    p.strokeRoundedRect(inset, inset, w - 2 * inset, h - 2 * inset, r, t,
                        Color{255, 255, 255, alpha});
  }
}

SpriteId ensure(const char* name, void (*paint)(Painter&)) {
  SpriteId id = Sprites::find(name);
  return id != 0 ? id : Sprites::define(name, paint);
}

}  // namespace

SpriteId slotTag() { return ensure("slot-tag", paintSlotTag); }
SpriteId fitGlow() { return ensure("fit-glow", paintFitGlow); }

}  // namespace art
