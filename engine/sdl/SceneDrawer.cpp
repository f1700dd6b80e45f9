#include "engine/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace engine {
namespace {

constexpr float kMaxTextPixels = 512;

bool axisAligned(const Affine& p) {
  // Not rotated and not mirrored: local y up maps to pixel y down.
  float eps = 1e-4f * (std::fabs(p.a) + std::fabs(p.d));
  return std::fabs(p.b) <= eps && std::fabs(p.c) <= eps && p.a > 0 && p.d < 0;
}

std::uint8_t mul8(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

std::uint8_t alpha8(float a) {
  return static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
}

// The pressed look: the image's colours at this share.
constexpr unsigned kPressedShade = 205;
// The hover look: this share of the image added over itself.
constexpr unsigned kHoverGlow = 70;

Color shade(Color c, unsigned k) { return {mul8(c.r, k), mul8(c.g, k), mul8(c.b, k), c.a}; }

Color lighten(Color c, unsigned k) {
  auto up = [k](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::min(255u, v + unsigned{mul8(v, k)}));
  };
  return {up(c.r), up(c.g), up(c.b), c.a};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Fonts* fonts, std::uint32_t opaqueFormat)
    : renderer_(renderer), sprites_(renderer, fonts, opaqueFormat), texts_(renderer, fonts) {}

float SceneDrawer::bucketScale(float scale) {
  if (!(scale > 0)) return 1;
  if (scale <= 1) {
    // Within a few percent above a halving the smaller picture is close enough.
    int n = static_cast<int>(std::floor(std::log2(1 / scale) + 0.06f));
    return std::ldexp(1.0f, -std::clamp(n, 0, 12));
  }
  return std::ceil(scale * 4 - 0.1f) / 4;
}

void SceneDrawer::clearCaches() {
  sprites_.clear();
  texts_.clear();
}

void SceneDrawer::draw(const Scene& scene, const CanvasView& view) {
  if (Sprites::generation() != generation_) {
    sprites_.clear();
    generation_ = Sprites::generation();
  }
  view_ = view;
  backdrop_ = scene.backdrop();
  // Room for a full-window picture and a table of cards at two sizes, whatever the window.
  std::size_t window = static_cast<std::size_t>(view.pixelWidth) * view.pixelHeight * 4;
  sprites_.setBudget(std::max<std::size_t>(8u << 20, 4 * window));
  drawObject(scene.root(), 1);
}

void SceneDrawer::drawObject(const Object& o, float opacity) {
  if (!o.activeSelf() || o.destroyed()) return;
  const Image* image = nullptr;
  const Text* text = nullptr;
  const ParticleEffect* fx = nullptr;
  Button::Look look = Button::Look::Normal;
  for (const auto& c : o.components()) {
    const Component* comp = c.get();
    if (auto* g = dynamic_cast<const FadeGroup*>(comp)) {
      if (g->enabled()) opacity *= std::clamp(g->alpha(), 0.0f, 1.0f);
    } else if (auto* i = dynamic_cast<const Image*>(comp)) {
      if (!image && i->enabled()) image = i;
    } else if (auto* t = dynamic_cast<const Text*>(comp)) {
      if (!text && t->enabled()) text = t;
    } else if (auto* f = dynamic_cast<const ParticleEffect*>(comp)) {
      if (!fx && f->enabled() && f->isPlaying()) fx = f;
    } else if (auto* b = dynamic_cast<const Button*>(comp)) {
      if (look == Button::Look::Normal) look = b->look();
    }
  }
  if (opacity < 0.5f / 255) return;
  if (image && &o == backdrop_) {
    drawBackdrop(*image, opacity);
    image = nullptr;
  }
  if (image || text || fx) {
    Affine p = view_.pixelMatrix(o.worldMatrix());
    if (image) drawImage(o, *image, p, opacity, look);
    if (text) drawText(o, *text, p, opacity);
    if (fx) drawParticles(*fx, p, opacity);
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) drawObject(*o.child(i), opacity);
}

void SceneDrawer::drawBackdrop(const Image& img, float opacity) {
  Color tint = img.tint();
  Color mod{tint.r, tint.g, tint.b, alpha8(tint.a / 255.0f * opacity)};
  if (mod.a == 0) return;
  int w = view_.pixelWidth, h = view_.pixelHeight;
  // Painted at the window's size, so a gradient spans the window, not the canvas.
  Affine window{1, 0, 0, -1, 0, 0};  // local y up over pixel rows
  SDL_Rect clip;
  bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  SDL_RenderSetClipRect(renderer_, nullptr);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const SpriteTextures::Entry* e = img.sprite() != 0 ? sprites_.get(img.sprite(), w, h) : nullptr;
  if (img.sprite() == 0 || (e && !e->texture)) {
    Color u = e ? e->uniform : Color{255, 255, 255, 255};
    fillQuad(0, 0, fw, -fh, window,
             {mul8(u.r, mod.r), mul8(u.g, mod.g), mul8(u.b, mod.b), mul8(u.a, mod.a)});
  } else if (e) {
    drawTexture(e->texture, w, h, 0, 0, fw, -fh, window, mod,
                !e->opaque || mod.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, true);
  }
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

void SceneDrawer::drawImage(const Object& o, const Image& img, const Affine& p, float opacity,
                            Button::Look look) {
  Vec2 size = o.size();
  if (!(size.x > 0 && size.y > 0)) return;
  Color tint = img.tint();
  Color mod{tint.r, tint.g, tint.b, alpha8(tint.a / 255.0f * opacity)};
  if (mod.a == 0) return;
  if (look == Button::Look::Pressed) mod = shade(mod, kPressedShade);
  float kx = std::hypot(p.a, p.b), ky = std::hypot(p.c, p.d);
  if (kx * size.x < 0.25f || ky * size.y < 0.25f) return;  // edge-on or too small to see
  float hx = size.x / 2, hy = size.y / 2;
  bool hover = look == Button::Look::Hover;
  if (img.sprite() == 0)
    return fillQuad(-hx, hy, hx, -hy, p, hover ? lighten(mod, kHoverGlow) : mod);

  // Painted at the size the object has at its own scale 1 (and at halvings below),
  // so moving and scaling cards do not repaint; the larger axis decides, so a card
  // turning about y keeps its picture.
  float k = std::max(kx, ky);
  float own = std::fabs(o.localScale().x);
  if (own < 1e-6f) return;
  float paintK = k / own * bucketScale(own);
  int maxW = 2 * view_.pixelWidth, maxH = 2 * view_.pixelHeight;
  int tw = std::clamp(static_cast<int>(std::lround(size.x * paintK)), 1, std::max(maxW, 64));
  int th = std::clamp(static_cast<int>(std::lround(size.y * paintK)), 1, std::max(maxH, 64));
  const SpriteTextures::Entry* e = sprites_.get(img.sprite(), tw, th);
  if (!e) return;
  if (!e->texture) {
    Color u = e->uniform;
    Color c{mul8(u.r, mod.r), mul8(u.g, mod.g), mul8(u.b, mod.b), mul8(u.a, mod.a)};
    return fillQuad(-hx, hy, hx, -hy, p, hover ? lighten(c, kHoverGlow) : c);
  }
  drawTexture(e->texture, tw, th, -hx, hy, hx, -hy, p, mod,
              !e->opaque || mod.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, true);
  if (hover) {
    // The picture once more, added over itself: lighter, with the same shape.
    Color glow{mod.r, mod.g, mod.b, mul8(mod.a, kHoverGlow)};
    drawTexture(e->texture, tw, th, -hx, hy, hx, -hy, p, glow, SDL_BLENDMODE_ADD, true);
  }
}

void SceneDrawer::drawText(const Object& o, const Text& t, const Affine& p, float opacity) {
  const std::string& s = t.text();
  if (s.empty()) return;
  Color c = t.color();
  Color mod{c.r, c.g, c.b, alpha8(c.a / 255.0f * opacity)};
  if (mod.a == 0) return;
  float kx = std::hypot(p.a, p.b), ky = std::hypot(p.c, p.d);
  if (kx < 1e-4f || ky < 1e-4f) return;
  float k = std::max(kx, ky);
  float own = std::fabs(o.localScale().x);
  if (own < 1e-6f) return;
  float want = t.fontSize() * k;
  int px = static_cast<int>(std::lround(t.fontSize() * k / own * bucketScale(own)));
  if (px < 2 || want < 1) return;
  px = std::min(px, static_cast<int>(kMaxTextPixels));
  // A size a few percent off is invisible; a resampled label is blurred.
  float f = want / px;
  bool exact = std::fabs(f - 1) < 0.06f;
  if (exact) f = 1;
  auto align = t.align() == Align::Left    ? TextTextures::LineAlign::Left
               : t.align() == Align::Right ? TextTextures::LineAlign::Right
                                           : TextTextures::LineAlign::Center;
  const TextTextures::Entry* e = texts_.get(s, px, t.bold(), align);
  if (!e) return;
  float lw = e->width * f / k, lh = e->height * f / k;
  float halfW = o.size().x / 2;
  float x0 = align == TextTextures::LineAlign::Left    ? -halfW
             : align == TextTextures::LineAlign::Right ? halfW - lw
                                                       : -lw / 2;
  drawTexture(e->texture, e->width, e->height, x0, lh / 2, x0 + lw, -lh / 2, p, mod,
              SDL_BLENDMODE_BLEND, exact);
}

void SceneDrawer::drawParticles(const ParticleEffect& fx, const Affine& p, float opacity) {
  float k = std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const auto& spark : fx.particles()) {
    std::uint8_t a = alpha8(spark.color.a / 255.0f * opacity);
    if (a == 0) continue;
    Vec2 c = p.apply(spark.pos);
    float s = std::max(1.0f, spark.size * k);
    SDL_SetRenderDrawColor(renderer_, spark.color.r, spark.color.g, spark.color.b, a);
    SDL_FRect r{c.x - s / 2, c.y - s / 2, s, s};
    SDL_RenderFillRectF(renderer_, &r);
  }
}

void SceneDrawer::drawTexture(SDL_Texture* tex, int tw, int th, float x0, float yTop, float x1,
                              float yBottom, const Affine& p, Color mod, SDL_BlendMode mode,
                              bool pixelExact) {
  SDL_SetTextureBlendMode(tex, mode);
  if (axisAligned(p)) {
    float left = p.a * x0 + p.tx, right = p.a * x1 + p.tx;
    float top = p.d * yTop + p.ty, bottom = p.d * yBottom + p.ty;
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    if (pixelExact && std::fabs(right - left - tw) <= 0.51f &&
        std::fabs(bottom - top - th) <= 0.51f) {
      // Whole pixels: an unscaled copy, crisp and the fastest path in software.
      SDL_Rect r{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), tw, th};
      SDL_RenderCopy(renderer_, tex, nullptr, &r);
    } else {
      SDL_FRect r{left, top, right - left, bottom - top};
      SDL_RenderCopyF(renderer_, tex, nullptr, &r);
    }
    return;
  }
  // Rotated, turned about an axis in the picture plane, or mirrored: two triangles.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_Color col{mod.r, mod.g, mod.b, mod.a};
  Vec2 c[4] = {p.apply({x0, yTop}), p.apply({x1, yTop}), p.apply({x1, yBottom}),
               p.apply({x0, yBottom})};
  SDL_Vertex v[4] = {{{c[0].x, c[0].y}, col, {0, 0}},
                     {{c[1].x, c[1].y}, col, {1, 0}},
                     {{c[2].x, c[2].y}, col, {1, 1}},
                     {{c[3].x, c[3].y}, col, {0, 1}}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void SceneDrawer::fillQuad(float x0, float yTop, float x1, float yBottom, const Affine& p,
                           Color c) {
  if (c.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (axisAligned(p)) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{p.a * x0 + p.tx, p.d * yTop + p.ty, p.a * (x1 - x0), p.d * (yBottom - yTop)};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  SDL_Color col{c.r, c.g, c.b, c.a};
  Vec2 q[4] = {p.apply({x0, yTop}), p.apply({x1, yTop}), p.apply({x1, yBottom}),
               p.apply({x0, yBottom})};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, col, {0, 0}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

}  // namespace engine
