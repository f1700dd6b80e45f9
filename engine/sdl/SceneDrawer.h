// Draws a scene tree with an SDL renderer: images from painted sprite textures,
// labels from rendered text textures and particle sparks, parent before children.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Widgets.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/TextTextures.h"

namespace engine {

class Fonts;
class Object;
class Scene;
class ScrollView;
class Slider;
class TextEntry;

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, Fonts* fonts, std::uint32_t opaqueFormat);

  // Draws the whole scene into the renderer's current target, within its clip; the
  // caller clears and presents.
  void draw(const Scene& scene, const CanvasView& view);

  // What lies under the scene: `bars` over the whole output, `canvasColor` over the
  // canvas, to which the scene is clipped.
  struct Background {
    Color bars{}, canvasColor{};
    SDL_Rect canvas{};
  };
  // Paints the frame, background included, only where it can differ from the last
  // frame painted by this call (everywhere when `whole`, or when there was none):
  // the target must still hold that frame. Returns the regions painted, which the
  // caller presents; empty when nothing changed.
  std::vector<SDL_Rect> drawChanges(const Scene& scene, const CanvasView& view,
                                    const Background& background, bool whole);

  // Whether drawChanges leaves out what later pictures paint over (on by default).
  // Off, every picture is painted in full: a reference for checking that leaving
  // them out changes no pixel.
  void setSkipCovered(bool on) { skipCovered_ = on; }

  void clearCaches();
  const SpriteTextures& sprites() const { return sprites_; }
  // Whether sprites with a repeated middle keep only a sliver of it (on by default).
  void setSpriteSlicing(bool on);

  // The size a picture of `restSize` pixels (shown at scale 1 of its object) is made
  // at when the object's own scale is `scale`: halvings below 1, quarter steps
  // above, so a scale animation reuses a few sizes instead of making one per frame.
  static float bucketScale(float scale);
  // How many frames a picture's size must hold before it is painted at that exact
  // size instead of a bucket's, which is resampled every frame it is drawn.
  static constexpr unsigned kSteadyFrames = 2;

 private:
  // Whether the object's pictures have been drawn at the pixel scale `k` for the
  // last kSteadyFrames frames; notes the scale for this frame.
  bool steadyAt(const Object& o, float k);

  // Records the scene's drawing into list_.
  void record(const Scene& scene, const CanvasView& view);
  // Children [from, to) only: a scroll view's content draws the rows that show.
  void drawObject(const Object& o, float opacity, std::size_t from = 0,
                  std::size_t to = static_cast<std::size_t>(-1));
  void drawChildren(const Object& o, float opacity, const ScrollView* scroll, std::size_t from,
                    std::size_t to);
  void drawEntry(const Object& o, const TextEntry& e, const Affine& p, float opacity);
  void drawSlider(const Object& o, const Slider& s, const Affine& p, float opacity);
  void drawFocusRing(const Object& o, const Affine& p);
  void fillCircle(Vec2 centre, float radius, Color c);
  // The object's rectangle in pixels (for clipping); false when it is turned.
  bool pixelRect(const Object& o, const Affine& p, SDL_Rect& out) const;
  // A button's image is darker while pressed and lighter under the mouse.
  void drawImage(const Object& o, const Image& img, const Affine& p, float opacity,
                 Button::Look look);
  // The backdrop's image over the whole window, unclipped.
  void drawBackdrop(const Image& img, float opacity);
  void drawText(const Object& o, const Text& t, const Affine& p, float opacity);
  void drawParticles(const ParticleEffect& fx, const Affine& p, float opacity);
  // The texture (of tw x th pixels; only its part `src` when given) over the local
  // rectangle [x0, x1] x [yBottom, yTop] (y up) mapped through p.
  void drawTexture(SDL_Texture* tex, int tw, int th, float x0, float yTop, float x1, float yBottom,
                   const Affine& p, Color mod, SDL_BlendMode mode, bool pixelExact,
                   const SDL_Rect* src = nullptr);
  // A painted sprite over the local rectangle; a sliced one in its three parts.
  void drawSprite(const SpriteTextures::Entry& e, float x0, float yTop, float x1, float yBottom,
                  const Affine& p, Color mod, SDL_BlendMode mode, bool pixelExact);
  void fillQuad(float x0, float yTop, float x1, float yBottom, const Affine& p, Color c);

  SDL_Renderer* renderer_;
  TextureGraveyard graveyard_;  // before the caches, which hand their textures to it
  SpriteTextures sprites_;
  TextTextures texts_;
  CanvasView view_;
  const Object* backdrop_ = nullptr;
  const Object* focused_ = nullptr;  // the object whose widget has the keyboard focus
  unsigned generation_ = ~0u;
  DrawList list_, previous_;  // this frame's drawing and the last one painted
  bool havePrevious_ = false;
  // The pixel scale each picture was last drawn at, and since which frame. The keys
  // are only compared, never followed: an object gone leaves an entry that ages out.
  struct Seen {
    float k = 0;
    std::uint64_t since = 0, last = 0;
  };
  std::unordered_map<const Object*, Seen> seen_;
  std::uint64_t frame_ = 0;      // the engine's frame, or a count of frames drawn without one
  std::uint64_t nextSweep_ = 0;  // when entries not drawn of late are dropped
  bool skipCovered_ = true;
};

}  // namespace engine
