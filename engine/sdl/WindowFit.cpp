#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenRect fitWindow(int width, int height, const ScreenRect& usable,
                     const WindowBorders& borders) {
  width = std::max(1, width);
  height = std::max(1, height);
  const int top = std::max(0, borders.top), left = std::max(0, borders.left);
  const int bottom = std::max(0, borders.bottom), right = std::max(0, borders.right);
  // The room left for the client area once the frame is placed.
  const int roomW = std::max(1, usable.w - left - right);
  const int roomH = std::max(1, usable.h - top - bottom);
  ScreenRect r{0, 0, width, height};
  // Shrink to the tighter axis; the other follows the shape, rounded to a pixel.
  if (width > roomW || height > roomH) {
    if (static_cast<double>(roomW) * height <= static_cast<double>(roomH) * width) {
      r.w = roomW;
      r.h = static_cast<int>(std::lround(static_cast<double>(height) * roomW / width));
    } else {
      r.h = roomH;
      r.w = static_cast<int>(std::lround(static_cast<double>(width) * roomH / height));
    }
    r.w = std::clamp(r.w, 1, roomW);
    r.h = std::clamp(r.h, 1, roomH);
  }
  r.x = usable.x + left + (roomW - r.w) / 2;
  r.y = usable.y + top + (roomH - r.h) / 2;
  return r;
}

}  // namespace engine
