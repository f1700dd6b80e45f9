// A scene drawn in software at a window's size, and the rectangles its labels take
// there, as the window back-end draws them: for pixel checks, for the least text
// size, and for checking that no label runs into another. Header only, so any test
// program that links the window back-end can use it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextFit.h"
#include "engine/Widgets.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/TextTextures.h"
#include "sdl/TextPixels.h"

namespace e2e {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  int sum() const { return r + g + b; }
};

// A software window of w x h pixels that draws whole frames of a scene.
class SoftWindow {
 public:
  SoftWindow(int w, int h)
      : target_(w, h),
        surface_(target_.surface),
        renderer_(target_.renderer),
        texts_(renderer_, &fonts_),
        view_(engine::CanvasView::fit(w, h)) {}
  SoftWindow(const SoftWindow&) = delete;
  SoftWindow& operator=(const SoftWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const engine::CanvasView& view() const { return view_; }
  engine::TextTextures& texts() { return texts_; }

  void draw(const engine::Scene& scene) {
    engine::SceneDrawer drawer(renderer_, &fonts_, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawer.draw(scene, view_);
    SDL_RenderPresent(renderer_);
  }
  Rgb pixel(int x, int y) const {
    x = std::clamp(x, 0, surface_->w - 1);
    y = std::clamp(y, 0, surface_->h - 1);
    auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
            static_cast<int>(v & 255)};
  }
  // The colour at a canvas point.
  Rgb at(engine::Vec2 canvas) const {
    engine::Vec2 p = view_.toPixel(canvas);
    return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

 private:
  sdltest::SoftTarget target_;  // owns the surface and its renderer
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  engine::Fonts fonts_;
  engine::TextTextures texts_;
  engine::CanvasView view_;
};

// Where a label's text shows, in window pixels (y down), and the pixel size it is
// drawn at.
struct PixelRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  // Whether `inner` lies within this rectangle, give or take a pixel.
  bool holds(const PixelRect& inner) const {
    return inner.left >= left - 1 && inner.right <= right + 1 && inner.top >= top - 1 &&
           inner.bottom <= bottom + 1;
  }
};

// An object's rectangle in window pixels.
inline PixelRect pixelRect(const engine::Object& o, const engine::CanvasView& view) {
  const engine::Affine p = view.pixelMatrix(o.worldMatrix());
  engine::Vec2 a = p.apply({-o.size().x / 2, o.size().y / 2}),
               b = p.apply({o.size().x / 2, -o.size().y / 2});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct LabelBox {
  std::string path, text;
  float left = 0, top = 0, right = 0, bottom = 0;
  int pixelSize = 0;
  PixelRect cell;  // the label's own rectangle
  PixelRect box() const { return {left, top, right, bottom}; }
  std::string describe() const {
    std::ostringstream s;
    s << path << " \"" << text << "\" at " << std::lround(left) << "," << std::lround(top) << " to "
      << std::lround(right) << "," << std::lround(bottom) << " (" << pixelSize << " px)";
    return s.str();
  }
};

namespace detail {

struct Clip {
  float left, top, right, bottom;
};

// An opaque panel hides the labels drawn before it where it lies.
inline void hideUnder(const engine::Object& o, const engine::Affine& p,
                      std::vector<LabelBox>& out) {
  const engine::Image* image = o.getComponent<engine::Image>();
  if (image == nullptr || !image->enabled() || image->sprite() == 0 ||
      image->sprite() != engine::Sprites::find("panel"))
    return;
  engine::Vec2 a = p.apply({-o.size().x / 2, o.size().y / 2}),
               b = p.apply({o.size().x / 2, -o.size().y / 2});
  const float l = std::min(a.x, b.x), t = std::min(a.y, b.y), r = std::max(a.x, b.x),
              btm = std::max(a.y, b.y);
  // What of each box the panel leaves showing: a box across its whole width keeps its
  // larger part above or below it, and likewise beside it.
  for (LabelBox& box : out) {
    if (box.right <= l || box.left >= r || box.bottom <= t || box.top >= btm) continue;
    if (box.left >= l && box.right <= r) {
      if (t - box.top >= box.bottom - btm)
        box.bottom = std::min(box.bottom, t);
      else
        box.top = std::max(box.top, btm);
    } else if (box.top >= t && box.bottom <= btm) {
      if (l - box.left >= box.right - r)
        box.right = std::min(box.right, l);
      else
        box.left = std::max(box.left, r);
    }
  }
  std::erase_if(out, [&](const LabelBox& box) {
    const float cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    return box.right <= box.left || box.bottom <= box.top ||
           (cx > l && cx < r && cy > t && cy < btm);
  });
}

inline void collectLabels(const engine::Object& o, float opacity, Clip clip,
                          const engine::CanvasView& view, engine::TextTextures& texts,
                          std::vector<LabelBox>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  const engine::Text* text = nullptr;
  const engine::ScrollView* scroll = nullptr;
  for (const auto& c : o.components()) {
    if (auto* g = dynamic_cast<const engine::FadeGroup*>(c.get()); g && g->enabled())
      opacity *= std::clamp(g->alpha(), 0.0f, 1.0f);
    if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && t->enabled() && !text) text = t;
    if (auto* s = dynamic_cast<const engine::ScrollView*>(c.get()); s && s->enabled()) scroll = s;
  }
  if (opacity < 0.02f) return;
  const engine::Affine p = view.pixelMatrix(o.worldMatrix());
  if (opacity > 0.98f) hideUnder(o, p, out);
  const float k = std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  // A blank (a card label holding a space) shows nothing.
  if (text != nullptr && text->text().find_first_not_of(" \n") != std::string::npos && k > 1e-4f) {
    // As the drawer does: the size the label is fitted to, at whole pixels.
    auto pixels = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * k))); };
    auto measure = [&](std::string_view line, float size) {
      return texts.measure(line, pixels(size), text->bold()) / k;
    };
    auto lineHeight = [&](float size) { return texts.lineSkip(pixels(size), text->bold()) / k; };
    std::string shown = text->text();
    float size = text->fontSize();
    if (text->fit() != engine::TextFit::Overflow && o.size().x > 0) {
      engine::FittedText f = engine::fitText(shown, size, text->minFontSize(), text->fit(),
                                             o.size().x, measure, o.size().y, lineHeight);
      shown = f.text;
      size = f.fontSize;
    }
    float width = 0;
    int lines = 0;
    std::istringstream in(shown);
    for (std::string line; std::getline(in, line); ++lines)
      width = std::max(width, measure(line, size));
    const float height = lines * lineHeight(size);
    const float half = o.size().x / 2;
    const float x0 = text->align() == engine::Align::Left    ? -half
                     : text->align() == engine::Align::Right ? half - width
                                                             : -width / 2;
    // The line spacing above and below the letters is no part of what shows.
    const float inset = height * 0.12f / std::max(1, lines);
    engine::Vec2 a = p.apply({x0, height / 2 - inset}),
                 b = p.apply({x0 + width, -height / 2 + inset});
    LabelBox box{o.path(),           shown,
                 std::min(a.x, b.x), std::min(a.y, b.y),
                 std::max(a.x, b.x), std::max(a.y, b.y),
                 pixels(size),       pixelRect(o, view)};
    box.left = std::max(box.left, clip.left);
    box.top = std::max(box.top, clip.top);
    box.right = std::min(box.right, clip.right);
    box.bottom = std::min(box.bottom, clip.bottom);
    if (box.right > box.left && box.bottom > box.top) out.push_back(box);
  }
  if (scroll != nullptr) {
    // Only the viewport shows of the content.
    engine::Vec2 a = p.apply({-o.size().x / 2, o.size().y / 2}),
                 b = p.apply({o.size().x / 2, -o.size().y / 2});
    clip = {std::max(clip.left, std::min(a.x, b.x)), std::max(clip.top, std::min(a.y, b.y)),
            std::min(clip.right, std::max(a.x, b.x)), std::min(clip.bottom, std::max(a.y, b.y))};
  }
  for (std::size_t i = 0; i < o.childCount(); ++i)
    collectLabels(*o.child(i), opacity, clip, view, texts, out);
}

}  // namespace detail

// Every label that shows, where its text is drawn; those under an opaque panel (the
// sprite "panel") drawn after them are left out.
inline std::vector<LabelBox> visibleLabels(const engine::Scene& scene, SoftWindow& window) {
  std::vector<LabelBox> out;
  const auto& v = window.view();
  detail::collectLabels(scene.root(), 1,
                        {0, 0, static_cast<float>(v.pixelWidth), static_cast<float>(v.pixelHeight)},
                        v, window.texts(), out);
  return out;
}

// The pairs of labels whose texts overlap by more than a pixel each way, described.
inline std::vector<std::string> crossingLabels(const std::vector<LabelBox>& boxes) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const LabelBox &a = boxes[i], &b = boxes[j];
      const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
      const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      if (w > 1 && h > 1) out.push_back(a.describe() + " crosses " + b.describe());
    }
  return out;
}

}  // namespace e2e
