// Rendered labels as textures, keyed by text, pixel size, weight and alignment.
// Glyphs are white; the label's colour and opacity are applied when drawing.
#pragma once

#include <SDL.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Fonts;
class TextureGraveyard;

class TextTextures {
 public:
  enum class LineAlign { Left, Center, Right };
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::size_t bytes = 0;
  };

  TextTextures(SDL_Renderer* renderer, Fonts* fonts);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // Lines split at "\n", each aligned within the widest. Null for blank text or
  // when the font is missing.
  // Characters the main font lacks are drawn with fallback fonts, run by run.
  const Entry* get(const std::string& text, int pixelSize, bool bold, LineAlign align);
  // A line's width in pixels as get draws it.
  int measure(std::string_view line, int pixelSize, bool bold);
  // Where a caret before byte `byte` shows in the line as get draws it, in pixels
  // from its left end (right-to-left text counts from its right end).
  int caretX(std::string_view line, std::size_t byte, int pixelSize, bool bold);
  // The distance of two lines in pixels.
  int lineSkip(int pixelSize, bool bold);
  void clear();
  // Textures that leave the cache to make room go to `g`, which destroys them when no
  // frame names them any more (null: destroyed at once).
  void setGraveyard(TextureGraveyard* g) { graveyard_ = g; }

  static constexpr std::size_t kMaxEntries = 160;
  static constexpr std::size_t kMaxBytes = 4u << 20;

 private:
  struct Slot {
    std::string key;
    Entry entry;
  };
  SDL_Surface* renderLine(const std::string& line, int pixelSize, bool bold);

  SDL_Renderer* renderer_;
  Fonts* fonts_;
  TextureGraveyard* graveyard_ = nullptr;
  std::list<Slot> lru_;
  std::unordered_map<std::string, std::list<Slot>::iterator> index_;
  std::size_t bytes_ = 0;
  unsigned fontsGeneration_ = 0;  // Fonts::generation() when the cache was last valid
};

}  // namespace engine
