// Painted sprites as textures, one per sprite and pixel size, least recently used
// first out once their bytes pass a budget. Sprites painted in one flat colour keep
// only the colour and are drawn as filled shapes. A sprite whose middle is one column
// repeated (a panel or button: rounded ends, a vertical gradient between) keeps only
// a few of those columns, which the drawer lays side by side over the full width: a
// window-wide panel costs a sliver of its full size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <utility>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Fonts;
class TextureGraveyard;

class SpriteTextures {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null for a uniform sprite
    int width = 0, height = 0;
    bool opaque = false;
    Color uniform{};
    std::size_t bytes = 0;
    // Columns [sliceAt, sliceAt + sliceSpan) of the picture are one column repeated;
    // the texture keeps sliceKept of them (0: the texture is the whole picture).
    int sliceAt = 0, sliceSpan = 0, sliceKept = 0;
    int textureWidth() const { return width - sliceSpan + sliceKept; }
    // A picture with see-through edges only (a card's rounded corners): every pixel
    // this far or farther from each edge is opaque, so the drawer may copy that core
    // without blending. 0: no such core.
    int opaqueInset = 0;
    // That core alone in the window's own format, copied as it is (null: copy it from
    // texture).
    SDL_Texture* core = nullptr;
  };

  // The least inset d for which the pixels [d, width - d) x [d, height - d) of a
  // width x height ARGB picture are all opaque; 0 when the core would hold less than
  // half the picture (or the picture is opaque throughout).
  static int opaqueInset(const std::uint32_t* argb, int width, int height);

  // The repeated middle of a picture of width x height ARGB words: the longest run
  // of identical adjacent columns as {first column, count}, or {0, 0} when it is too
  // short to be worth slicing.
  static std::pair<int, int> repeatedColumns(const std::uint32_t* argb, int width, int height);
  // How many copies of the repeated column a sliced texture keeps: the drawer lays
  // them side by side over the repeated run (or stretches them when the picture is
  // scaled, where filtering inside the stretched part reads only that column).
  static constexpr int kSliceKept = 16;

  SpriteTextures(SDL_Renderer* renderer, Fonts* fonts, std::uint32_t opaqueFormat);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The sprite painted at width x height pixels, painting it when missing.
  // Null for an unknown sprite or when the texture cannot be made.
  const Entry* get(SpriteId id, int width, int height);
  void clear();
  // Textures that leave the cache to make room go to `g`, which destroys them when no
  // frame names them any more (null: destroyed at once).
  void setGraveyard(TextureGraveyard* g) { graveyard_ = g; }
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  void setSlicing(bool on) { slicing_ = on; }  // on by default
  std::size_t bytes() const { return bytes_; }
  std::size_t paints() const { return paints_; }  // how many times a sprite was painted

 private:
  using Key = std::tuple<SpriteId, int, int>;
  struct Slot {
    Key key;
    Entry entry;
  };
  void evict();

  SDL_Renderer* renderer_;
  Fonts* fonts_;
  TextureGraveyard* graveyard_ = nullptr;
  std::uint32_t opaqueFormat_;
  std::list<Slot> lru_;  // most recently used first
  std::map<Key, std::list<Slot>::iterator> index_;
  std::size_t bytes_ = 0, budget_ = 16u << 20, paints_ = 0;
  bool failureLogged_ = false;
  bool slicing_ = true;
};

}  // namespace engine
