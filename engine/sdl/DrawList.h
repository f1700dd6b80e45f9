// A frame's drawing as a list of renderer commands, recorded before anything is
// drawn. Comparing a frame's list with the last one tells which pixels can have
// changed, so only those regions are painted again and presented; everywhere else
// the window still holds the same picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Textures dropped by a cache while frames still name them. A texture leaves the
// caches at any point of a frame, and the last frame's list may name it too; if it
// were destroyed at once, a new texture could take its address and pass for it.
// So it is destroyed only at the end of the frame after the one that dropped it.
class TextureGraveyard {
 public:
  ~TextureGraveyard() { destroyAll(); }
  void retire(SDL_Texture* t) {
    if (t) recent_.push_back(t);
  }
  // The end of a frame: the textures dropped before this frame go.
  void endFrame();
  void destroyAll();

 private:
  std::vector<SDL_Texture*> recent_, older_;
};

class DrawList {
 public:
  struct Command {
    enum class Kind : std::uint8_t { Fill, Copy, CopyF, Geometry };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    bool clipped = false;
    bool hasSrc = false;
    // Whether painting part of it (clipped) gives the same pixels there as painting
    // all of it: true for fills and unscaled copies, false for anything resampled.
    bool clippable = true;
    // Whether it paints every pixel of its rectangle whatever lay beneath: an unblended
    // unscaled copy (fills are judged by their rectangle).
    bool paintsOver = false;
    Color color{};  // a fill's colour, a copy's colour and alpha modulation
    SDL_Texture* texture = nullptr;
    SDL_Rect clip{}, src{}, dst{};
    SDL_FRect dstF{};
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect bounds{};  // every pixel it may touch, inside its clip and the output
    std::uint64_t hash = 0;
  };

  // Starts a frame's list over an output of width x height pixels, clipped to
  // `clip` (nullptr: not clipped).
  void begin(int width, int height, const SDL_Rect* clip);

  // The clip that the commands recorded next are drawn with.
  void setClip(const SDL_Rect* clip);
  bool clipEnabled() const { return clip_.has_value(); }
  SDL_Rect clip() const { return clip_.value_or(SDL_Rect{0, 0, width_, height_}); }

  void fill(const SDL_FRect& r, Color c, SDL_BlendMode mode);
  // `textureW` x `textureH`: the texture's size, for telling a plain copy from a
  // stretched one.
  void copy(SDL_Texture* t, int textureW, int textureH, const SDL_Rect* src, const SDL_Rect& dst,
            Color mod, SDL_BlendMode mode);
  void copyF(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, Color mod,
             SDL_BlendMode mode);
  // Untextured triangles blend with `mode`; textured ones with the texture's `mode`.
  void geometry(SDL_Texture* t, const SDL_Vertex* v, int vertexCount, const int* indices,
                int indexCount, SDL_BlendMode mode);

  const std::vector<Command>& commands() const { return commands_; }

  // Draws the commands, each also clipped to `area` (nullptr: the whole output),
  // leaving out those that touch nothing inside it. With `skipCovered`, what a later
  // command paints over without blending is not drawn first: a command wholly under
  // such commands is left out, and one that may be cut is drawn only where it shows.
  // The pixels are the same either way.
  void replay(SDL_Renderer* renderer, const SDL_Rect* area = nullptr,
              bool skipCovered = true) const;

  // The regions where `now` may paint other pixels than `before`: a few rectangles
  // inside the output, none cutting through a command that is not clippable, and
  // apart from one another but where a cut would. Empty when nothing changed.
  static std::vector<SDL_Rect> changes(const DrawList& before, const DrawList& now);

 private:
  bool same(const Command& a, const DrawList& aList, const Command& b) const;
  void draw(SDL_Renderer* renderer, const Command& c) const;
  void add(Command c, float left, float top, float right, float bottom, bool exact);

  int width_ = 1, height_ = 1;
  std::optional<SDL_Rect> clip_;
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
