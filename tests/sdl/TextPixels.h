// Reading a label back from its texture: a software target to draw on, and the
// label's pixels drawn there at its own size.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/sdl/TextTextures.h"

namespace sdltest {

// A software renderer over an ARGB surface, freed with it.
struct SoftTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SoftTarget(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~SoftTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SoftTarget(const SoftTarget&) = delete;
  SoftTarget& operator=(const SoftTarget&) = delete;
};

// A label's ARGB pixels, row by row: its texture (made with the target's renderer)
// drawn unblended at the target's top left, which must be at least as large.
inline std::vector<Uint32> pixels(const engine::TextTextures::Entry& e, const SoftTarget& t) {
  SDL_FillRect(t.surface, nullptr, 0);
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
  SDL_Rect dst{0, 0, e.width, e.height};
  SDL_RenderCopy(t.renderer, e.texture, nullptr, &dst);
  SDL_RenderPresent(t.renderer);
  std::vector<Uint32> out;
  for (int y = 0; y < e.height; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t.surface->pixels) +
                                                y * t.surface->pitch);
    out.insert(out.end(), row, row + e.width);
  }
  return out;
}

}  // namespace sdltest
