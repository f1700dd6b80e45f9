// The Painter of the window back-end: paints sprites with Cairo into an image surface
// in main memory (antialiased shapes and gradients) and SDL2_ttf text, ready to be
// uploaded as a texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Sprite.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Fonts;

class CairoPainter : public Painter {
 public:
  // fonts may be null: text is then left out.
  CairoPainter(int width, int height, Fonts* fonts);
  ~CairoPainter() override;
  CairoPainter(const CairoPainter&) = delete;
  CairoPainter& operator=(const CairoPainter&) = delete;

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
  bool svgElement(const std::string& file, const std::string& element, float x, float y, float w,
                  float h) override;

  // The painted pixels as straight-alpha 0xAARRGGBB words (SDL's ARGB8888), rows top
  // first. opaque: every pixel has alpha 255; uniform: every pixel is the same.
  void exportArgb(std::vector<std::uint32_t>& out, bool& opaque, bool& uniform) const;
  // The painted pixels as straight-alpha R, G, B, A bytes.
  void exportRgba(std::vector<std::uint8_t>& out) const;

 private:
  void setColor(Color c);
  void roundedRectPath(float x, float y, float w, float h, float r);

  int width_, height_;
  Fonts* fonts_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace engine
