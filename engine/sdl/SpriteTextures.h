// Painted sprites as textures, one per sprite and pixel size, least recently used
// first out once their bytes pass a budget. Sprites painted in one flat colour keep
// only the colour and are drawn as filled shapes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <tuple>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class Fonts;

class SpriteTextures {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null for a uniform sprite
    int width = 0, height = 0;
    bool opaque = false;
    Color uniform{};
    std::size_t bytes = 0;
  };

  SpriteTextures(SDL_Renderer* renderer, Fonts* fonts, std::uint32_t opaqueFormat);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The sprite painted at width x height pixels, painting it when missing.
  // Null for an unknown sprite or when the texture cannot be made.
  const Entry* get(SpriteId id, int width, int height);
  void clear();
  void setBudget(std::size_t bytes) { budget_ = bytes; }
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
  std::uint32_t opaqueFormat_;
  std::list<Slot> lru_;  // most recently used first
  std::map<Key, std::list<Slot>::iterator> index_;
  std::size_t bytes_ = 0, budget_ = 16u << 20, paints_ = 0;
  bool failureLogged_ = false;
};

}  // namespace engine
