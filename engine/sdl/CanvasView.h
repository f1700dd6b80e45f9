// Where the canvas lies in the window's drawable pixels: uniformly scaled to fit,
// centred, with bars on the two other sides. The canvas is the one in force
// (Engine::canvas) unless another is given.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

struct CanvasView {
  int pixelWidth = 1, pixelHeight = 1;
  float canvasWidth = Engine::kCanvasWidth, canvasHeight = Engine::kCanvasHeight;
  float scale = 1;  // pixels per canvas unit
  float left = 0, top = 0;

  static CanvasView fit(int pw, int ph, Vec2 canvas = Engine::canvasSize()) {
    CanvasView v;
    v.pixelWidth = std::max(1, pw);
    v.pixelHeight = std::max(1, ph);
    v.canvasWidth = std::max(1.0f, canvas.x);
    v.canvasHeight = std::max(1.0f, canvas.y);
    v.scale = std::min(v.pixelWidth / v.canvasWidth, v.pixelHeight / v.canvasHeight);
    v.left = (v.pixelWidth - v.canvasWidth * v.scale) / 2;
    v.top = (v.pixelHeight - v.canvasHeight * v.scale) / 2;
    return v;
  }
  Vec2 toPixel(Vec2 c) const {
    return {left + (c.x + canvasWidth / 2) * scale, top + (canvasHeight / 2 - c.y) * scale};
  }
  Vec2 toCanvas(Vec2 p) const {
    return {(p.x - left) / scale - canvasWidth / 2, canvasHeight / 2 - (p.y - top) / scale};
  }
  bool insideCanvas(Vec2 c) const {
    return std::fabs(c.x) <= canvasWidth / 2 && std::fabs(c.y) <= canvasHeight / 2;
  }
  // Local units of an object (world matrix m) to pixels, y down.
  Affine pixelMatrix(const Affine& m) const {
    Affine p;
    p.a = scale * m.a;
    p.b = -scale * m.b;
    p.c = scale * m.c;
    p.d = -scale * m.d;
    p.tx = left + (m.tx + canvasWidth / 2) * scale;
    p.ty = top + (canvasHeight / 2 - m.ty) * scale;
    return p;
  }
};

}  // namespace engine
