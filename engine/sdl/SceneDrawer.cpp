/*
 * Walks a scene's object tree and records its pictures, labels, particles and controls into a
 * DrawList, which is then replayed on the SDL renderer. draw() replays the whole list, while
 * drawChanges() compares it with the previous frame's list and replays only the regions that
 * differ. Both go through record(), which sets the state of the frame (view, backdrop, focused
 * object, sprite budget) and starts drawObject() at the root; opacity is handed down from parent
 * to child. Textures come from two caches and the lists refer to them, so whatever empties the
 * sprite cache also resets havePrevious_.
 */
#include "engine/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/TextEntry.h"
#include "engine/Utf8.h"
#include "engine/Widgets.h"
#include "engine/sdl/Fonts.h"

namespace engine {
namespace {

// The largest pixel size text is rasterised at. A label that wants 600 is drawn at 512 and
// stretched by 600 / 512 = 1.17; the text of an entry field stays at 512.
constexpr float kMaxTextPixels = 512;

// The tolerance grows with the scale: at a = 2, d = -2 the off-diagonal terms may reach 0.0004.
// The callers take their rectangle paths on true and fall back to triangles, or draw nothing, on
// false.
bool axisAligned(const Affine& p) {
  // Not rotated and not mirrored: local y up maps to pixel y down.
  float eps = 1e-4f * (std::fabs(p.a) + std::fabs(p.d));
  return std::fabs(p.b) <= eps && std::fabs(p.c) <= eps && p.a > 0 && p.d < 0;
}

// Multiplies two 0..255 shares with rounding, so 255 leaves the other value unchanged: 200 at 205
// gives 41127 / 255 = 161.
std::uint8_t mul8(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

std::uint8_t alpha8(float a) {
  return static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
}

// The pressed look: the image's colours at this share.
constexpr unsigned kPressedShade = 205;
// The hover look: this share of the image added over itself.
constexpr unsigned kHoverGlow = 70;

constexpr Color kFocusRing{255, 214, 90, 255};

// Scales the colour's own alpha by the opacity and leaves r, g and b alone: alpha 128 at opacity
// 0.5 becomes 64.
Color withAlpha(Color c, float opacity) { return {c.r, c.g, c.b, alpha8(c.a / 255.0f * opacity)}; }

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// Restores the list's clip rectangle when it goes out of scope.
struct ClipScope {
  DrawList& list;
  bool had;
  SDL_Rect old{};
  explicit ClipScope(DrawList& l) : list(l), had(l.clipEnabled()) {
    if (had) old = l.clip();
  }
  // Narrows the clip to `rect`; false when nothing is left to draw.
  bool narrow(const SDL_Rect& rect) {
    // Intersects with the clip found at construction, so a nested scope can only shrink what its
    // parent left visible.
    SDL_Rect now = rect;
    if (had && !intersect(old, rect, now)) return false;
    list.setClip(&now);
    return true;
  }
  // Runs on early returns too, so a caller may leave at any point without leaking its clip to the
  // objects drawn next.
  ~ClipScope() { list.setClip(had ? &old : nullptr); }
};

Color shade(Color c, unsigned k) { return {mul8(c.r, k), mul8(c.g, k), mul8(c.b, k), c.a}; }

// Adds the share k of each channel to itself and stops at 255: with k = 70, 100 becomes 127 and
// 220 becomes 255.
Color lighten(Color c, unsigned k) {
  auto up = [k](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::min(255u, v + unsigned{mul8(v, k)}));
  };
  return {up(c.r), up(c.g), up(c.b), c.a};
}

}  // namespace

// Both caches share one graveyard. Its endFrame() is called only after a frame's list has been
// replayed, since the list holds raw texture pointers.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Fonts* fonts, std::uint32_t opaqueFormat)
    : renderer_(renderer), sprites_(renderer, fonts, opaqueFormat), texts_(renderer, fonts) {
  sprites_.setGraveyard(&graveyard_);
  texts_.setGraveyard(&graveyard_);
}

// Rounds an object's own scale to a few steps, so that an animated scale asks the caches for few
// different sizes. Up to 1 the steps are halvings: 0.6 gives 1, and 0.52 already gives 0.5 because
// log2(1 / 0.52) + 0.06 is just over 1. Above 1 they are quarters, rounded up: 1.3 gives 1.5,
// while 1.02 stays at 1. Zero, negative and NaN scales give 1.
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
  havePrevious_ = false;  // its textures are gone
}

void SceneDrawer::setSpriteSlicing(bool on) {
  // Emptied before the switch, so no picture made under the other setting stays in the cache.
  sprites_.clear();
  sprites_.setSlicing(on);
  havePrevious_ = false;
}

// Draws the whole scene within the clip the renderer already has, and puts that clip back
// afterwards. It paints no background; the caller's pixels stay under the scene.
void SceneDrawer::draw(const Scene& scene, const CanvasView& view) {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  list_.begin(w, h, clipped ? &clip : nullptr);
  record(scene, view);
  list_.replay(renderer_);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  // This frame was not kept in previous_, so the next drawChanges() cannot compare against it and
  // repaints everything.
  havePrevious_ = false;
  graveyard_.endFrame();
}

// Records the frame from the background up, replays it where it differs from the last one, and
// returns the regions repainted. With no difference the result is empty and nothing is replayed.
// `whole` forces the full window.
std::vector<SDL_Rect> SceneDrawer::drawChanges(const Scene& scene, const CanvasView& view,
                                               const Background& background, bool whole) {
  const int w = view.pixelWidth, h = view.pixelHeight;
  const SDL_Rect output{0, 0, w, h};
  const SDL_Rect& canvas = background.canvas;
  list_.begin(w, h, nullptr);
  // True when the canvas leaves part of the window free: a canvas 1440 wide at x = 240 in a window
  // 1920 wide has a bar on each side. The canvas colour is then filled over the bar colour.
  const bool bars =
      canvas.x > 0 || canvas.y > 0 || canvas.x + canvas.w < w || canvas.y + canvas.h < h;
  list_.fill({0, 0, static_cast<float>(w), static_cast<float>(h)},
             bars ? background.bars : background.canvasColor, SDL_BLENDMODE_NONE);
  if (bars)
    list_.fill({static_cast<float>(canvas.x), static_cast<float>(canvas.y),
                static_cast<float>(canvas.w), static_cast<float>(canvas.h)},
               background.canvasColor, SDL_BLENDMODE_NONE);
  list_.setClip(&canvas);
  record(scene, view);  // may clear the caches, and with them the last frame's list

  std::vector<SDL_Rect> regions;
  // Must come after record(), which can reset havePrevious_.
  if (whole || !havePrevious_)
    regions.push_back(output);
  else
    regions = DrawList::changes(previous_, list_);
  for (const SDL_Rect& r : regions) list_.replay(renderer_, &r, skipCovered_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The frame just shown becomes the one to compare with, and the older list is reused by the next
  // begin().
  std::swap(previous_, list_);
  havePrevious_ = true;
  graveyard_.endFrame();
  return regions;
}

// Tells whether the object has been drawn at the same scale k in consecutive frames for at least
// kSteadyFrames. A change of k, or a frame in which the object was not drawn, starts the count
// again. k is compared exactly, so even a tiny change counts as movement.
bool SceneDrawer::steadyAt(const Object& o, float k) {
  Seen& s = seen_[&o];
  // A frame drawn twice (checked against a whole repaint) counts once.
  if ((s.last != frame_ && s.last + 1 != frame_) || s.k != k) {
    s.k = k;
    s.since = frame_;
  }
  s.last = frame_;
  return frame_ - s.since >= kSteadyFrames;
}

void SceneDrawer::record(const Scene& scene, const CanvasView& view) {
  const Engine* engine = Engine::instanceOrNull();
  // Without an engine the drawer counts its own frames, so that steadyAt() still sees time pass.
  const std::uint64_t frame = engine ? engine->frameCount() : frame_ + 1;
  frame_ = frame;
  // Every 256 frames, entries of objects not drawn lately are dropped. Otherwise the map would
  // keep growing with the addresses of objects long gone.
  if (frame_ >= nextSweep_) {
    std::erase_if(seen_, [this](const auto& entry) { return frame_ - entry.second.last > 2; });
    nextSweep_ = frame_ + 256;
  }
  // Pictures cached under an older generation are stale, and so is the previous list that refers
  // to them.
  if (Sprites::generation() != generation_) {
    sprites_.clear();
    generation_ = Sprites::generation();
    havePrevious_ = false;
  }
  view_ = view;
  backdrop_ = scene.backdrop();
  const Component* focus = engine ? engine->focused() : nullptr;
  focused_ = focus ? &focus->object() : nullptr;
  // Room for a full-window picture and a table of cards at two sizes, whatever the window.
  std::size_t window = static_cast<std::size_t>(view.pixelWidth) * view.pixelHeight * 4;
  // The budget is four window-sized RGBA pictures but at least 8 MiB: 1280x720 gives 14745600
  // bytes, while 640x480 would give 4915200 and is raised to 8388608.
  sprites_.setBudget(std::max<std::size_t>(8u << 20, 4 * window));
  drawObject(scene.root(), 1);
}

// Draws one object and then its children, so children lie over their parent. The components are
// gathered first, because a FadeGroup anywhere in the list must dim all the others. Of each other
// kind the first usable one counts. `from` and `to` limit which of the object's own children are
// drawn.
void SceneDrawer::drawObject(const Object& o, float opacity, std::size_t from, std::size_t to) {
  if (!o.activeSelf() || o.destroyed()) return;
  const Image* image = nullptr;
  const Text* text = nullptr;
  const ParticleEffect* fx = nullptr;
  const TextEntry* entry = nullptr;
  const Slider* slider = nullptr;
  const ScrollView* scroll = nullptr;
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
      // With several buttons on one object, the first that is not in its normal look decides.
      if (look == Button::Look::Normal) look = b->look();
    } else if (auto* e = dynamic_cast<const TextEntry*>(comp)) {
      if (!entry && e->enabled()) entry = e;
    } else if (auto* sl = dynamic_cast<const Slider*>(comp)) {
      if (!slider && sl->enabled()) slider = sl;
    } else if (auto* sv = dynamic_cast<const ScrollView*>(comp)) {
      if (!scroll && sv->enabled()) scroll = sv;
    }
  }
  // Below half a step of 8-bit alpha everything would round to 0, so the whole subtree is skipped.
  if (opacity < 0.5f / 255) return;
  if (image && &o == backdrop_) {
    drawBackdrop(*image, opacity);
    image = nullptr;
  }
  bool ring = &o == focused_;
  Affine p{};
  // The matrix is worked out only when something here needs it; plain grouping objects go straight
  // on to their children.
  if (image || text || fx || entry || slider || scroll || ring)
    p = view_.pixelMatrix(o.worldMatrix());
  if (image && image->overBars()) {
    // The scene is clipped to the canvas; this picture reaches over the bars too.
    const SDL_Rect clip = list_.clip();
    const bool clipped = list_.clipEnabled();
    list_.setClip(nullptr);
    drawImage(o, *image, p, opacity, look);
    list_.setClip(clipped ? &clip : nullptr);
  } else if (image) {
    drawImage(o, *image, p, opacity, look);
  }
  if (text) drawText(o, *text, p, opacity);
  if (fx) drawParticles(*fx, p, opacity);
  if (entry) drawEntry(o, *entry, p, opacity);
  if (slider) drawSlider(o, *slider, p, opacity);
  if (scroll) {
    // The content shows only inside the viewport.
    SDL_Rect r;
    // The scope ends before the focus ring is drawn, so the viewport does not cut the ring. A
    // rotated or mirrored viewport has no pixel rectangle, and its content is then drawn without
    // narrowing.
    ClipScope clip(list_);
    if (pixelRect(o, p, r) && !clip.narrow(r)) return;
    drawChildren(o, opacity, scroll, from, to);
  } else {
    drawChildren(o, opacity, nullptr, from, to);
  }
  if (ring) drawFocusRing(o, p);
}

// Draws the children from `from` up to `to`, in order, with `to` cut to the number there are.
// Under a scroll view, the content object is drawn with only the range of its children that the
// view reports as visible; other children, such as decorations, are drawn in full.
void SceneDrawer::drawChildren(const Object& o, float opacity, const ScrollView* scroll,
                               std::size_t from, std::size_t to) {
  const Object* content = scroll ? scroll->content() : nullptr;
  to = std::min(to, o.childCount());
  for (std::size_t i = from; i < to; ++i) {
    const Object* c = o.child(i);
    if (scroll && c == content) {
      auto [a, b] = scroll->visibleContentChildren();
      drawObject(*c, opacity, a, b);
    } else {
      drawObject(*c, opacity);
    }
  }
}

// Rounds the edges and not the width, so two objects that share an edge also share it in pixels:
// 10.4 to 20.6 becomes x = 10 with width 21 - 10 = 11. Returns false, with `out` untouched, when
// the object is rotated or mirrored.
bool SceneDrawer::pixelRect(const Object& o, const Affine& p, SDL_Rect& out) const {
  if (!axisAligned(p)) return false;
  float hx = o.size().x / 2, hy = o.size().y / 2;
  float left = p.a * -hx + p.tx, right = p.a * hx + p.tx;
  float top = p.d * hy + p.ty, bottom = p.d * -hy + p.ty;
  int l = static_cast<int>(std::lround(left)), t = static_cast<int>(std::lround(top));
  out = {l, t, std::max(0, static_cast<int>(std::lround(right)) - l),
         std::max(0, static_cast<int>(std::lround(bottom)) - t)};
  return true;
}

void SceneDrawer::drawFocusRing(const Object& o, const Affine& p) {
  float k = std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  // Also guards the divisions by k, which turn pixel distances into local units: at k = 2 the gap
  // of 4 pixels is 2 units.
  if (k <= 0) return;
  // A band around the rectangle, a few pixels outside it.
  float gap = 4 / k, w = std::max(2.0f, 3 * view_.scale) / k;
  float hx = o.size().x / 2 + gap, hy = o.size().y / 2 + gap;
  // The top and bottom strips include the corners, and the two side strips fill only the height
  // between them.
  fillQuad(-hx - w, hy + w, hx + w, hy, p, kFocusRing);
  fillQuad(-hx - w, -hy, hx + w, -hy - w, p, kFocusRing);
  fillQuad(-hx - w, hy, -hx, -hy, p, kFocusRing);
  fillQuad(hx, hy, hx + w, -hy, p, kFocusRing);
}

// Draws the field's text, or its placeholder, on one line, with the input method's composition and
// the caret. The text is clipped to the field less its side padding and centred vertically. All
// caret positions are measured in the string as shown, composition included.
void SceneDrawer::drawEntry(const Object& o, const TextEntry& e, const Affine& p, float opacity) {
  float k = std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  int px = static_cast<int>(std::lround(e.fontSize() * k));
  if (px < 2 || !axisAligned(p)) return;
  px = std::min(px, static_cast<int>(kMaxTextPixels));
  bool focused = &o == focused_;
  // The composition of an input method shows at the caret, underlined.
  const std::string text = e.shownText();  // a password field shows dots
  // The caret is a byte offset, limited here so that substr() cannot throw. With text "abc", caret
  // 1 and composition "xy" the field shows "axybc": the composition starts at byte 1 and the caret
  // bar stands at byte 3.
  std::size_t caret = std::min(e.shownCaretByte(), text.size());
  std::string shown = text.substr(0, caret) + e.composition() + text.substr(caret);
  bool placeholder = shown.empty() && !focused;
  if (placeholder) shown = e.placeholder();
  // Padding is held to half the width, so the inner rectangle never turns inside out.
  float hx = o.size().x / 2, hy = o.size().y / 2, pad = std::min(e.padding(), hx);
  SDL_Rect inner;
  {
    float left = p.a * (-hx + pad) + p.tx, right = p.a * (hx - pad) + p.tx;
    float top = p.d * hy + p.ty, bottom = p.d * -hy + p.ty;
    inner = {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
             std::max(0, static_cast<int>(std::ceil(right - left))),
             std::max(0, static_cast<int>(std::ceil(bottom - top)))};
  }
  ClipScope clip(list_);
  if (!clip.narrow(inner)) return;
  // Caret positions as drawn: inside right-to-left text they count from its right.
  int before = placeholder ? 0 : texts_.caretX(shown, caret, px, false);
  int composed = e.composition().empty()
                     ? before
                     : texts_.caretX(shown, caret + e.composition().size(), px, false);
  // Text longer than the field scrolls so the caret stays in sight.
  float scroll = placeholder ? 0 : std::max(0.0f, composed - static_cast<float>(inner.w) + 2);
  // With a field 100 pixels wide and the caret at 130, scroll is 32 and the caret lands at 98, two
  // pixels inside the right edge.
  float x0 = inner.x - scroll;
  float yc = p.ty;
  if (!shown.empty()) {
    if (const TextTextures::Entry* t =
            texts_.get(shown, px, false, TextTextures::LineAlign::Left)) {
      Color c = withAlpha(placeholder ? e.placeholderColor() : e.textColor(), opacity);
      SDL_Rect r{static_cast<int>(std::lround(x0)),
                 static_cast<int>(std::lround(yc - t->height / 2.0f)), t->width, t->height};
      list_.copy(t->texture, t->width, t->height, nullptr, r, c, SDL_BLENDMODE_BLEND);
    }
  }
  Color c = withAlpha(e.textColor(), opacity);
  if (!e.composition().empty()) {
    // In right-to-left text the composition's end lies left of its start, hence the smaller
    // position as origin and the absolute width.
    SDL_FRect u{x0 + std::min(before, composed), yc + px * 0.55f,
                static_cast<float>(std::abs(composed - before)), std::max(1.0f, px / 16.0f)};
    list_.fill(u, c, SDL_BLENDMODE_BLEND);
  }
  if (focused) {
    SDL_FRect bar{x0 + composed, yc - px * 0.6f, std::max(2.0f, px / 14.0f), px * 1.2f};
    list_.fill(bar, c, SDL_BLENDMODE_BLEND);
  }
}

// A fan of 24 triangles around the centre, in window pixels. Callers scale the radius themselves.
void SceneDrawer::fillCircle(Vec2 centre, float radius, Color c) {
  constexpr int kSegments = 24;
  SDL_Vertex v[kSegments + 1];
  int idx[kSegments * 3];
  SDL_Color col{c.r, c.g, c.b, c.a};
  v[0] = {{centre.x, centre.y}, col, {0, 0}};
  for (int i = 0; i < kSegments; ++i) {
    float a = 6.2831853f * i / kSegments;
    v[i + 1] = {{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, col, {0, 0}};
    idx[i * 3] = 0;
    idx[i * 3 + 1] = i + 1;
    // The modulo closes the circle: the last triangle joins rim vertex 24 to rim vertex 1.
    idx[i * 3 + 2] = (i + 1) % kSegments + 1;
  }
  list_.geometry(nullptr, v, kSegments + 1, idx, kSegments * 3, SDL_BLENDMODE_BLEND);
}

// Paints from back to front: track, filled part, a dark disc, and the handle at 86% of that disc,
// which leaves a dark rim.
void SceneDrawer::drawSlider(const Object& o, const Slider& s, const Affine& p, float opacity) {
  float hx = o.size().x / 2, handle = s.handleSize() / 2;
  // The handle's centre stops short of the ends, so the handle stays inside the object. With a
  // half width of 100 and a half handle of 10 it travels from -90 to 90, and a fraction of 0.25
  // puts it at -45.
  float travel = std::max(1.0f, hx - handle);
  float x = -travel + 2 * travel * s.fraction();
  float th = std::max(3.0f, o.size().y * 0.12f);
  Color track = withAlpha(s.trackColor(), opacity), fill = withAlpha(s.fillColor(), opacity);
  if (!s.interactable()) fill = shade(fill, 150);
  fillQuad(-travel, th, travel, -th, p, track);
  fillQuad(-travel, th, x, -th, p, fill);
  float k = std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  Vec2 c = p.apply({x, 0});
  fillCircle(c, handle * k, withAlpha({0, 0, 0, 90}, opacity));
  fillCircle(c, handle * k * 0.86f, withAlpha(s.handleColor(), opacity));
}

// Draws the backdrop image over the whole window, whatever the object's own size and place. The
// clip is lifted for this and restored at the end.
void SceneDrawer::drawBackdrop(const Image& img, float opacity) {
  Color tint = img.tint();
  Color mod{tint.r, tint.g, tint.b, alpha8(tint.a / 255.0f * opacity)};
  if (mod.a == 0) return;
  int w = view_.pixelWidth, h = view_.pixelHeight;
  // Painted over the window, so a gradient spans the window, not the canvas; at the
  // window's own size, so that it is copied and not resampled every frame, and a
  // part of it paints the same pixels as the whole (a gradient keeps only a sliver).
  Affine window{1, 0, 0, -1, 0, 0};  // local y up over pixel rows
  SDL_Rect clip = list_.clip();
  bool clipped = list_.clipEnabled();
  list_.setClip(nullptr);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const SpriteTextures::Entry* e = img.sprite() != 0 ? sprites_.get(img.sprite(), w, h) : nullptr;
  // No sprite means plain white under the tint. A cache entry without a texture is a picture of a
  // single colour, which needs only a fill.
  if (img.sprite() == 0 || (e && !e->texture)) {
    Color u = e ? e->uniform : Color{255, 255, 255, 255};
    fillQuad(0, 0, fw, -fh, window,
             {mul8(u.r, mod.r), mul8(u.g, mod.g), mul8(u.b, mod.b), mul8(u.a, mod.a)});
  } else if (e) {
    drawSprite(*e, 0, 0, fw, -fh, window, mod,
               !e->opaque || mod.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, true);
  }
  list_.setClip(clipped ? &clip : nullptr);
}

// Draws a sprite, or a plain rectangle for sprite 0, tinted and shaded for the button's look. The
// main decision is the size to ask the cache for: every new size means a new picture to paint.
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

  // While its size changes, painted at the size the object has at its own scale 1
  // (and at halvings below), so scaling cards do not repaint every frame; once the
  // size holds, painted at that size, so it is copied and not resampled. The larger
  // axis decides, so a card turning about y keeps its picture.
  float k = std::max(kx, ky);
  float own = std::fabs(o.localScale().x);
  if (own < 1e-6f) return;
  // k / own is the pixels per unit at the object's own scale 1. With k = 1.5 and own = 0.75 that
  // is 2, and the bucket is 1, so a sprite 100 units wide is painted 200 pixels wide while it
  // moves and 150 once steady.
  float paintK = steadyAt(o, k) ? k : k / own * bucketScale(own);
  int maxW = 2 * view_.pixelWidth, maxH = 2 * view_.pixelHeight;
  // Limits a greatly enlarged sprite to twice the window. The floor of 64 keeps the upper bound
  // above the lower one, which std::clamp requires.
  int tw = std::clamp(static_cast<int>(std::lround(size.x * paintK)), 1, std::max(maxW, 64));
  int th = std::clamp(static_cast<int>(std::lround(size.y * paintK)), 1, std::max(maxH, 64));
  const SpriteTextures::Entry* e = sprites_.get(img.sprite(), tw, th);
  if (!e) return;
  if (!e->texture) {
    Color u = e->uniform;
    Color c{mul8(u.r, mod.r), mul8(u.g, mod.g), mul8(u.b, mod.b), mul8(u.a, mod.a)};
    return fillQuad(-hx, hy, hx, -hy, p, hover ? lighten(c, kHoverGlow) : c);
  }
  drawSprite(*e, -hx, hy, hx, -hy, p, mod,
             !e->opaque || mod.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, true);
  if (hover) {
    // The picture once more, added over itself: lighter, with the same shape.
    Color glow{mod.r, mod.g, mod.b, mul8(mod.a, kHoverGlow)};
    drawSprite(*e, -hx, hy, hx, -hy, p, glow, SDL_BLENDMODE_ADD, true);
  }
}

// Draws a label centred vertically on the object. The text is rasterised at a bucketed pixel size,
// shrunk or wrapped first if its fit mode asks for it, and the texture is then placed at the size
// wanted.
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
  // For font size 20 at k = 1.2 and own scale 1.2 the bucket is 1.25, so px is 25 where 24 is
  // wanted. The ratio 0.96 is close enough to copy the texture unscaled.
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
  const std::string* shown = &s;
  FittedText fitted;
  // An object without a width has nothing to fit into, so its text keeps its size and line breaks.
  if (t.fit() != TextFit::Overflow && o.size().x > 0) {
    // Measured at the pixel size each font size is drawn at, in local units.
    auto measure = [&](std::string_view line, float size) {
      int at = std::max(1, static_cast<int>(std::lround(size * k)));
      return texts_.measure(line, at, t.bold()) / k;
    };
    auto lineHeight = [&](float size) {
      int at = std::max(1, static_cast<int>(std::lround(size * k)));
      return texts_.lineSkip(at, t.bold()) / k;
    };
    fitted = fitText(s, t.fontSize(), t.minFontSize(), t.fit(), o.size().x, measure, o.size().y,
                     lineHeight);
    // A smaller font needs its own raster size and ratio, by the same steps as above.
    if (fitted.fontSize != t.fontSize()) {
      want = fitted.fontSize * k;
      px = std::min(static_cast<int>(kMaxTextPixels),
                    static_cast<int>(std::lround(fitted.fontSize * k / own * bucketScale(own))));
      if (px < 2) return;
      f = want / px;
      exact = std::fabs(f - 1) < 0.06f;
      if (exact) f = 1;
    }
    // Points into `fitted`, which therefore has to outlive the texture lookup below.
    shown = &fitted.text;
  }
  const TextTextures::Entry* e = texts_.get(*shown, px, t.bold(), align);
  if (!e) return;
  // Back to local units. With f = 1 the label covers exactly its texture's pixels when p is
  // applied, which lets drawTexture() take the unscaled copy.
  float lw = e->width * f / k, lh = e->height * f / k;
  float halfW = o.size().x / 2;
  float x0 = align == TextTextures::LineAlign::Left    ? -halfW
             : align == TextTextures::LineAlign::Right ? halfW - lw
                                                       : -lw / 2;
  drawTexture(e->texture, e->width, e->height, x0, lh / 2, x0 + lw, -lh / 2, p, mod,
              SDL_BLENDMODE_BLEND, exact);
}

// Draws each particle as an upright square around its position, at least one pixel wide; the
// object's rotation moves the squares but does not turn them.
void SceneDrawer::drawParticles(const ParticleEffect& fx, const Affine& p, float opacity) {
  float k = std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  for (const auto& spark : fx.particles()) {
    std::uint8_t a = alpha8(spark.color.a / 255.0f * opacity);
    if (a == 0) continue;
    Vec2 c = p.apply(spark.pos);
    float s = std::max(1.0f, spark.size * k);
    SDL_FRect r{c.x - s / 2, c.y - s / 2, s, s};
    list_.fill(r, {spark.color.r, spark.color.g, spark.color.b, a}, SDL_BLENDMODE_BLEND);
  }
}

// Draws a cached picture into a local rectangle by one of three ways: split into opaque core and
// blended edges, as a single texture, or in three columns when the cache stored a repeated run of
// columns shortened.
void SceneDrawer::drawSprite(const SpriteTextures::Entry& e, float x0, float yTop, float x1,
                             float yBottom, const Affine& p, Color mod, SDL_BlendMode mode,
                             bool pixelExact) {
  // The split holds only for ordinary blending at full alpha. Under a fade the core needs blending
  // as well, and the additive hover glow must not replace what lies below.
  if (e.sliceSpan == 0 && e.opaqueInset > 0 && mode == SDL_BLENDMODE_BLEND && mod.a == 255 &&
      pixelExact && axisAligned(p)) {
    const float left = p.a * x0 + p.tx, right = p.a * x1 + p.tx;
    const float top = p.d * yTop + p.ty, bottom = p.d * yBottom + p.ty;
    // A texture size is rounded from the real size, so the two may differ by half a pixel; the
    // last hundredth absorbs float error.
    if (std::fabs(right - left - e.width) <= 0.51f && std::fabs(bottom - top - e.height) <= 0.51f) {
      // Copied whole-pixel: the opaque core without blending (the software renderer's
      // blend costs most of a frame of large cards), the see-through edges blended.
      const int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
      const int w = e.width, h = e.height, d = e.opaqueInset;
      // The parts tile the picture without overlap, as an overlap would blend twice. For 200x120
      // with an inset of 10 the core is 180x100 at (10, 10), the top and bottom strips are 200x10
      // and the side strips 10x100.
      const SDL_Rect parts[5] = {{d, d, w - 2 * d, h - 2 * d},
                                 {0, 0, w, d},
                                 {0, h - d, w, d},
                                 {0, d, d, h - 2 * d},
                                 {w - d, d, d, h - 2 * d}};
      for (int i = 0; i < 5; ++i) {
        const SDL_Rect& s = parts[i];
        const SDL_Rect to{x + s.x, y + s.y, s.w, s.h};
        if (i > 0)
          list_.copy(e.texture, w, h, &s, to, mod, SDL_BLENDMODE_BLEND);
        else if (e.core != nullptr)
          list_.copy(e.core, s.w, s.h, nullptr, to, mod, SDL_BLENDMODE_NONE);
        else
          list_.copy(e.texture, w, h, &s, to, mod, SDL_BLENDMODE_NONE);
      }
      return;
    }
  }
  if (e.sliceSpan == 0)
    return drawTexture(e.texture, e.width, e.height, x0, yTop, x1, yBottom, p, mod, mode,
                       pixelExact);
  // The left end, the kept columns stretched over the repeated run, the right end.
  const int tw = e.textureWidth();
  // Column bounds in the texture and in the full picture. With sliceAt 20, sliceKept 8, sliceSpan
  // 160, a picture 200 wide and a texture 48 wide these are 0, 20, 28, 48 and 0, 20, 180, 200, so
  // 8 kept columns stand for 160.
  const int srcX[4] = {0, e.sliceAt, e.sliceAt + e.sliceKept, tw};
  const int dstX[4] = {0, e.sliceAt, e.sliceAt + e.sliceSpan, e.width};
  if (axisAligned(p)) {
    // Whole pixels for every part, so their seams neither gap nor overlap.
    float left = p.a * x0 + p.tx, right = p.a * x1 + p.tx;
    float top = p.d * yTop + p.ty, bottom = p.d * yBottom + p.ty;
    bool whole = pixelExact && std::fabs(right - left - e.width) <= 0.51f &&
                 std::fabs(bottom - top - e.height) <= 0.51f;
    int l = static_cast<int>(std::lround(left)), t = static_cast<int>(std::lround(top));
    int b = whole ? t + e.height : static_cast<int>(std::lround(bottom));
    float sx = (right - left) / static_cast<float>(e.width);
    auto column = [&](int x) {
      return whole ? l + x : static_cast<int>(std::lround(left + static_cast<float>(x) * sx));
    };
    for (int i = 0; i < 3; ++i) {
      int a = column(dstX[i]), z = column(dstX[i + 1]);
      // Skips parts that rounding has reduced to nothing. It also ensures src.w is above 0,
      // without which the tiling loop below would not advance.
      if (z <= a || srcX[i + 1] <= srcX[i] || b <= t) continue;
      SDL_Rect src{srcX[i], 0, srcX[i + 1] - srcX[i], e.height};
      if (i == 1 && whole) {
        // The kept copies of the repeated column, laid side by side: plain copies,
        // which paint the same pixels wherever a frame's region cuts them.
        for (int x = a; x < z; x += src.w) {
          // The last tile is cut to the space left, so it does not run into the right end.
          SDL_Rect part{src.x, 0, std::min(src.w, z - x), e.height};
          list_.copy(e.texture, tw, e.height, &part, {x, t, part.w, b - t}, mod, mode);
        }
        continue;
      }
      list_.copy(e.texture, tw, e.height, &src, {a, t, z - a, b - t}, mod, mode);
    }
    return;
  }
  // Rotated or mirrored: each part gets its share of the local width and goes through
  // drawTexture() as its own quad.
  for (int i = 0; i < 3; ++i) {
    if (srcX[i + 1] <= srcX[i]) continue;
    SDL_Rect src{srcX[i], 0, srcX[i + 1] - srcX[i], e.height};
    float a = x0 + (x1 - x0) * static_cast<float>(dstX[i]) / static_cast<float>(e.width);
    float z = x0 + (x1 - x0) * static_cast<float>(dstX[i + 1]) / static_cast<float>(e.width);
    drawTexture(e.texture, tw, e.height, a, yTop, z, yBottom, p, mod, mode, false, &src);
  }
}

// Draws a texture, or its part `src`, into a local rectangle. tw and th are the size of the whole
// texture even when `src` is given, since the texture coordinates are fractions of it.
void SceneDrawer::drawTexture(SDL_Texture* tex, int tw, int th, float x0, float yTop, float x1,
                              float yBottom, const Affine& p, Color mod, SDL_BlendMode mode,
                              bool pixelExact, const SDL_Rect* src) {
  const int sw = src ? src->w : tw, sh = src ? src->h : th;
  if (axisAligned(p)) {
    float left = p.a * x0 + p.tx, right = p.a * x1 + p.tx;
    float top = p.d * yTop + p.ty, bottom = p.d * yBottom + p.ty;
    if (pixelExact && std::fabs(right - left - sw) <= 0.51f &&
        std::fabs(bottom - top - sh) <= 0.51f) {
      // Whole pixels: an unscaled copy, crisp and the fastest path in software.
      SDL_Rect r{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), sw, sh};
      list_.copy(tex, tw, th, src, r, mod, mode);
    } else {
      SDL_FRect r{left, top, right - left, bottom - top};
      list_.copyF(tex, src, r, mod, mode);
    }
    return;
  }
  // Rotated, turned about an axis in the picture plane, or mirrored: two triangles.
  SDL_Color col{mod.r, mod.g, mod.b, mod.a};
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  // A part 8 wide at x = 20 in a texture 48 wide spans u from 20 / 48 to 28 / 48.
  if (src) {
    u0 = static_cast<float>(src->x) / tw, u1 = static_cast<float>(src->x + src->w) / tw;
    v0 = static_cast<float>(src->y) / th, v1 = static_cast<float>(src->y + src->h) / th;
  }
  // Corners run from top left through top right and bottom right to bottom left, and v0 belongs to
  // yTop, so the picture stands upright in a space where local y points up.
  Vec2 c[4] = {p.apply({x0, yTop}), p.apply({x1, yTop}), p.apply({x1, yBottom}),
               p.apply({x0, yBottom})};
  SDL_Vertex v[4] = {{{c[0].x, c[0].y}, col, {u0, v0}},
                     {{c[1].x, c[1].y}, col, {u1, v0}},
                     {{c[2].x, c[2].y}, col, {u1, v1}},
                     {{c[3].x, c[3].y}, col, {u0, v1}}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  list_.geometry(tex, v, 4, kIndices, 6, mode);
}

// Fills a local rectangle with one colour; yTop must be the larger y. Opaque colours are written
// without blending.
void SceneDrawer::fillQuad(float x0, float yTop, float x1, float yBottom, const Affine& p,
                           Color c) {
  if (c.a == 0) return;
  const SDL_BlendMode mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (axisAligned(p)) {
    // p.d and yBottom - yTop are both negative here, so the height comes out positive: -2 * (-10 -
    // 10) = 40.
    SDL_FRect r{p.a * x0 + p.tx, p.d * yTop + p.ty, p.a * (x1 - x0), p.d * (yBottom - yTop)};
    list_.fill(r, c, mode);
    return;
  }
  SDL_Color col{c.r, c.g, c.b, c.a};
  Vec2 q[4] = {p.apply({x0, yTop}), p.apply({x1, yTop}), p.apply({x1, yBottom}),
               p.apply({x0, yBottom})};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, col, {0, 0}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  list_.geometry(nullptr, v, 4, kIndices, 6, mode);
}

}  // namespace engine
