// The Painter of the window back-end: paints sprites into an RGBA8 buffer in main
// memory with antialiased shapes (exact horizontal coverage on 8 sub-scanlines per
// pixel row) and SDL2_ttf text, ready to be uploaded as a texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class Fonts;

class SoftPainter : public Painter {
 public:
  // fonts may be null: text is then left out.
  SoftPainter(int width, int height, Fonts* fonts);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void clear(Color c) override;
  void fillRect(float x, float y, float w, float h, Color c) override;
  void fillRoundedRect(float x, float y, float w, float h, float radius, Color c) override;
  void strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                         Color c) override;
  void fillEllipse(float cx, float cy, float rx, float ry, Color c) override;
  void fillPolygon(const std::vector<Vec2>& points, Color c) override;
  void verticalGradient(float x, float y, float w, float h, Color top, Color bottom) override;
  void radialGradient(float x, float y, float w, float h, float cx, float cy, float rx, float ry,
                      Color inner, Color outer) override;
  void text(std::string_view utf8, float x, float y, float pixelSize, Color c, TextAlign align,
            bool bold, bool upsideDown = false) override;

  // The painted pixels as straight-alpha 0xAARRGGBB words (SDL's ARGB8888), rows top
  // first. opaque: every pixel has alpha 255; uniform: every pixel is the same.
  void exportArgb(std::vector<std::uint32_t>& out, bool& opaque, bool& uniform) const;
  // The painted pixels as straight-alpha R, G, B, A bytes.
  void exportRgba(std::vector<std::uint8_t>& out) const;

 private:
  using Contour = std::vector<Vec2>;
  // Fills the area inside the contours by the non-zero winding rule.
  void fillContours(const std::vector<Contour>& contours, Color c);
  void addSpan(float x0, float x1, float weight);
  void blend(int x, int y, Color c, float coverage);
  void blendAlpha(std::uint8_t* p, Color c, unsigned alpha8);
  // Fills the rectangle with colour(t) where t comes from `param` per pixel centre.
  template <class Param>
  void gradient(float x, float y, float w, float h, Color a, Color b, Param param);

  int width_, height_;
  Fonts* fonts_;
  std::vector<std::uint8_t> px_;   // premultiplied R, G, B, A
  std::vector<float> area_, run_;  // scratch of one pixel row
};

// Appends the corner arcs of a rounded rectangle, clockwise on screen (y down).
void roundedRectContour(std::vector<Vec2>& out, float x, float y, float w, float h, float r);

}  // namespace engine
