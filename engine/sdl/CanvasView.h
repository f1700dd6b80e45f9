// Where the portrait canvas lies in the window's drawable pixels: uniformly scaled
// to fit, centred, with bars on the two other sides.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

struct CanvasView {
  int pixelWidth = 1, pixelHeight = 1;
  float scale = 1;  // pixels per canvas unit
  float left = 0, top = 0;

  static CanvasView fit(int pw, int ph) {
    CanvasView v;
    v.pixelWidth = std::max(1, pw);
    v.pixelHeight = std::max(1, ph);
    v.scale = std::min(v.pixelWidth / Engine::kCanvasWidth, v.pixelHeight / Engine::kCanvasHeight);
    v.left = (v.pixelWidth - Engine::kCanvasWidth * v.scale) / 2;
    v.top = (v.pixelHeight - Engine::kCanvasHeight * v.scale) / 2;
    return v;
  }
  Vec2 toPixel(Vec2 c) const {
    return {left + (c.x + Engine::kCanvasWidth / 2) * scale,
            top + (Engine::kCanvasHeight / 2 - c.y) * scale};
  }
  Vec2 toCanvas(Vec2 p) const {
    return {(p.x - left) / scale - Engine::kCanvasWidth / 2,
            Engine::kCanvasHeight / 2 - (p.y - top) / scale};
  }
  bool insideCanvas(Vec2 c) const {
    return std::fabs(c.x) <= Engine::kCanvasWidth / 2 &&
           std::fabs(c.y) <= Engine::kCanvasHeight / 2;
  }
  // Local units of an object (world matrix m) to pixels, y down.
  Affine pixelMatrix(const Affine& m) const {
    Affine p;
    p.a = scale * m.a;
    p.b = -scale * m.b;
    p.c = scale * m.c;
    p.d = -scale * m.d;
    p.tx = left + (m.tx + Engine::kCanvasWidth / 2) * scale;
    p.ty = top + (Engine::kCanvasHeight / 2 - m.ty) * scale;
    return p;
  }
};

}  // namespace engine
