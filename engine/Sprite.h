// Sprites are painted, not loaded: each has a name and a paint function that draws
// it into a pixel buffer of whatever size the renderer needs, so it stays crisp.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

using SpriteId = int;  // 0 = no sprite

enum class TextAlign { Left, Center, Right };

// Drawing surface handed to paint functions. Units are pixels, origin top-left, y down.
class Painter {
 public:
  virtual ~Painter() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void clear(Color c) = 0;
  virtual void fillRect(float x, float y, float w, float h, Color c) = 0;
  virtual void fillRoundedRect(float x, float y, float w, float h, float radius, Color c) = 0;
  virtual void strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                                 Color c) = 0;
  virtual void fillEllipse(float cx, float cy, float rx, float ry, Color c) = 0;
  virtual void fillPolygon(const std::vector<Vec2>& points, Color c) = 0;
  virtual void verticalGradient(float x, float y, float w, float h, Color top, Color bottom) = 0;
  // Fills the rectangle with `inner` at (cx, cy) fading to `outer` on the ellipse of
  // radii (rx, ry) and beyond. Painters without it fall back to a vertical gradient.
  virtual void radialGradient(float x, float y, float w, float h, float cx, float cy, float rx,
                              float ry, Color inner, Color outer) {
    (void)cx, (void)cy, (void)rx, (void)ry;
    verticalGradient(x, y, w, h, inner, outer);
  }
  // Text with its baseline-free box anchored at (x, y) = top of the line, aligned
  // left/centre/right on x. upsideDown turns the text 180 degrees about (x, y).
  virtual void text(std::string_view utf8, float x, float y, float pixelSize, Color c,
                    TextAlign align, bool bold, bool upsideDown = false) = 0;
  // Draws the element of that id from an SVG (or gzipped SVG) file, scaled to fit the
  // rectangle and centred in it. False when it was not drawn (no SVG renderer, a file
  // that cannot be read, no such element): the caller paints something of its own.
  virtual bool svgElement(const std::string& file, const std::string& element, float x, float y,
                          float w, float h) {
    (void)file, (void)element, (void)x, (void)y, (void)w, (void)h;
    return false;
  }
};

using PaintFn = std::function<void(Painter&)>;

class Sprites {
 public:
  // Defines (or redefines) a sprite; the same name always gives the same id.
  static SpriteId define(const std::string& name, PaintFn paint);
  static SpriteId find(std::string_view name);  // 0 when unknown
  static const std::string& name(SpriteId id);  // empty for 0 or unknown
  static const PaintFn* paint(SpriteId id);     // nullptr for 0 or unknown
  // Bumped on every define, so renderers can drop cached textures.
  static unsigned generation();
};

}  // namespace engine
