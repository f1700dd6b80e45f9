/*
 * Keeps painted sprites as SDL textures, one cache entry for each sprite id and pixel size. A miss
 * in get paints the sprite and picks the cheapest form: a plain colour without a texture, a
 * texture with a long run of equal columns shortened, or a full texture, with a second opaque core
 * when enough of it is solid. lru_ owns the entries, newest first, and index_ holds iterators into
 * it, so both must change together. After each insertion evict drops the oldest entries until
 * bytes_ fits the budget.
 */
#include "engine/sdl/SpriteTextures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sdl/CairoPainter.h"
#include "engine/sdl/DrawList.h"
#include "platform/Log.h"

namespace engine {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, Fonts* fonts, std::uint32_t opaqueFormat)
    : renderer_(renderer), fonts_(fonts), opaqueFormat_(opaqueFormat) {}

SpriteTextures::~SpriteTextures() { clear(); }

// Textures are destroyed at once here, without going through graveyard_, and must be released
// before the list that holds their only pointers is emptied.
void SpriteTextures::clear() {
  for (auto& s : lru_) {
    if (s.entry.texture) SDL_DestroyTexture(s.entry.texture);
    if (s.entry.core) SDL_DestroyTexture(s.entry.core);
  }
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

void SpriteTextures::evict() {
  // The newest entry stays even when it alone passes the budget.
  while (bytes_ > budget_ && lru_.size() > 1) {
    Slot& s = lru_.back();
    // With a graveyard set, textures are handed over instead of being destroyed on the spot.
    for (SDL_Texture* t : {s.entry.texture, s.entry.core}) {
      if (graveyard_)
        graveyard_->retire(t);
      else if (t)
        SDL_DestroyTexture(t);
    }
    bytes_ -= s.entry.bytes;
    // The key lives inside the slot, so the index entry has to go before pop_back destroys it.
    index_.erase(s.key);
    lru_.pop_back();
  }
}

// Returns the first column and length of the longest run of identical columns, or {0, 0}. If
// columns 10 to 89 of a 100 wide sprite are equal, the result is {10, 80}. On a tie the leftmost
// run wins.
std::pair<int, int> SpriteTextures::repeatedColumns(const std::uint32_t* argb, int width,
                                                    int height) {
  // same[x]: column x equals column x - 1 in every row.
  std::vector<char> same(static_cast<std::size_t>(std::max(width, 1)), 1);
  // Column 0 has no left neighbour, so it starts a run.
  same[0] = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = argb + static_cast<std::size_t>(y) * width;
    for (int x = 1; x < width; ++x) same[x] &= row[x] == row[x - 1];
  }
  int bestAt = 0, bestCount = 0;
  for (int x = 0; x < width;) {
    int end = x + 1;
    while (end < width && same[end]) ++end;
    if (end - x > bestCount) bestAt = x, bestCount = end - x;
    x = end;
  }
  // Worth it only when it saves a good part of the texture.
  constexpr int kShortestRun = 16;
  if (bestCount < kShortestRun || bestCount <= kSliceKept || bestCount < width / 4) return {0, 0};
  return {bestAt, bestCount};
}

int SpriteTextures::opaqueInset(const std::uint32_t* argb, int width, int height) {
  // Ring r holds the pixels at distance r from the nearest edge; the core begins past
  // the innermost ring with a see-through pixel.
  int inner = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((argb[static_cast<std::size_t>(y) * width + x] >> 24) != 0xff)
        inner = std::max(inner, std::min({x, y, width - 1 - x, height - 1 - y}));
  const int d = inner + 1;
  if (d == 0) return 0;
  // With 100 x 100 pixels and the innermost see-through pixel at distance 5, d is 6 and the core
  // is 88 x 88 = 7744, over half of 10000, so 6 is returned. An empty core fails the test, so a
  // non-zero result means positive core sizes.
  const long long core = static_cast<long long>(std::max(0, width - 2 * d)) * (height - 2 * d);
  return core * 2 >= static_cast<long long>(width) * height ? d : 0;
}

// The returned pointer belongs to the cache and holds until its entry is evicted by a later get or
// removed by clear. A null result is not cached, so the next call tries again.
const SpriteTextures::Entry* SpriteTextures::get(SpriteId id, int width, int height) {
  Key key{id, width, height};
  if (auto it = index_.find(key); it != index_.end()) {
    // splice moves the list node itself, which keeps the iterator in index_ and pointers to the
    // entry valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->entry;
  }
  const PaintFn* paint = Sprites::paint(id);
  if (!paint || !*paint || width <= 0 || height <= 0) return nullptr;

  Entry e;
  e.width = width;
  e.height = height;
  {
    CairoPainter painter(width, height, fonts_);
    (*paint)(painter);
    ++paints_;
    std::vector<std::uint32_t> argb;
    bool uniform = false;
    painter.exportArgb(argb, e.opaque, uniform);
    // One colour describes the whole sprite, so no texture is made.
    if (uniform) {
      std::uint32_t v = argb[0];
      e.uniform = Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                        static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
    } else {
      const std::uint32_t* pixels = argb.data();
      int textureWidth = width;
      std::vector<std::uint32_t> sliced;
      if (auto [at, span] =
              slicing_ ? repeatedColumns(pixels, width, height) : std::pair<int, int>{0, 0};
          span > 0) {
        // Everything left of the run, kSliceKept copies of its column, everything right.
        e.sliceAt = at;
        e.sliceSpan = span;
        e.sliceKept = kSliceKept;
        // The copies below write at + kSliceKept pixels and then width - at - span, so
        // textureWidth() must equal width - span + kSliceKept. repeatedColumns only returns runs
        // longer than kSliceKept.
        textureWidth = e.textureWidth();
        sliced.resize(static_cast<std::size_t>(textureWidth) * height);
        for (int y = 0; y < height; ++y) {
          const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
          std::uint32_t* dst = sliced.data() + static_cast<std::size_t>(y) * textureWidth;
          std::copy(src, src + at + kSliceKept, dst);
          std::copy(src + at + span, src + width, dst + at + kSliceKept);
        }
        pixels = sliced.data();
      } else if (!e.opaque) {
        e.opaqueInset = opaqueInset(pixels, width, height);
      }
      // Opaque sprites take the window's own format so the software renderer can
      // copy them without converting.
      std::uint32_t format =
          e.opaque ? opaqueFormat_ : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
      e.texture =
          SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, textureWidth, height);
      if (!e.texture && format != static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888))
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      textureWidth, height);
      // The pixels are passed as 32-bit ARGB words whatever the format, so opaqueFormat_ must be
      // four bytes wide with red, green and blue in the same bits.
      if (!e.texture || SDL_UpdateTexture(e.texture, nullptr, pixels, textureWidth * 4) != 0) {
        // Only the first failure is logged, since get may fail again on each call.
        if (!failureLogged_) {
          failureLogged_ = true;
          platform::logLine("renderer: cannot make a " + std::to_string(width) + "x" +
                            std::to_string(height) + " texture: " + SDL_GetError());
        }
        if (e.texture) SDL_DestroyTexture(e.texture);
        return nullptr;
      }
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      e.bytes = static_cast<std::size_t>(textureWidth) * height * 4;
      // The core repeats the solid middle of the full texture, which stays complete. If the core
      // cannot be made, the entry is still usable without it.
      if (const int d = e.opaqueInset; d > 0) {
        const int cw = width - 2 * d, ch = height - 2 * d;
        std::vector<std::uint32_t> core(static_cast<std::size_t>(cw) * ch);
        for (int y = 0; y < ch; ++y) {
          const std::uint32_t* row = pixels + static_cast<std::size_t>(y + d) * width + d;
          std::copy(row, row + cw, core.data() + static_cast<std::size_t>(y) * cw);
        }
        e.core = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, cw, ch);
        if (e.core != nullptr && SDL_UpdateTexture(e.core, nullptr, core.data(), cw * 4) != 0) {
          SDL_DestroyTexture(e.core);
          e.core = nullptr;
        }
        if (e.core != nullptr) {
          // Its pixels all have alpha 255, so blending would change nothing and can be turned off.
          SDL_SetTextureBlendMode(e.core, SDL_BLENDMODE_NONE);
          e.bytes += core.size() * 4;
        }
      }
    }
  }
  lru_.push_front({key, e});
  index_[key] = lru_.begin();
  bytes_ += e.bytes;
  // Eviction works from the back and stops at one entry, so the new front entry survives for the
  // return below.
  evict();
  return &lru_.front().entry;
}

}  // namespace engine
