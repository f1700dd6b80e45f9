#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

void TextureGraveyard::endFrame() {
  for (SDL_Texture* t : older_) SDL_DestroyTexture(t);
  older_.swap(recent_);
  recent_.clear();
}

void TextureGraveyard::destroyAll() {
  for (SDL_Texture* t : older_) SDL_DestroyTexture(t);
  for (SDL_Texture* t : recent_) SDL_DestroyTexture(t);
  older_.clear();
  recent_.clear();
}

namespace {

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool meet(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b); }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// FNV-1a over the bytes of the values.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameFRect(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// What of `r` lies outside `cut`: up to four rectangles, added to `out`.
void subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  SDL_Rect m;
  if (!meet(r, cut, m)) {
    out.push_back(r);
    return;
  }
  const int right = r.x + r.w, bottom = r.y + r.h, mRight = m.x + m.w, mBottom = m.y + m.h;
  if (m.y > r.y) out.push_back({r.x, r.y, r.w, m.y - r.y});
  if (mBottom < bottom) out.push_back({r.x, mBottom, r.w, bottom - mBottom});
  if (m.x > r.x) out.push_back({r.x, m.y, m.x - r.x, m.h});
  if (mRight < right) out.push_back({mRight, m.y, right - mRight, m.h});
}

// Whether painting the bounding box `box` of two rectangles costs little more than
// painting each (a region has a cost of its own: the list is gone through once more
// and presented once more).
bool cheapUnion(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& box) {
  constexpr long long kRegionCost = 8192;  // in pixels painted
  SDL_Rect both;
  const long long overlap = meet(a, b, both) ? area(both) : 0;
  box = unite(a, b);
  return area(box) <= area(a) + area(b) - overlap + kRegionCost;
}

// Merges each rectangle into the one before it where that is cheap: the parts of one
// picture come one after another.
void mergeRuns(std::vector<SDL_Rect>& rects) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    SDL_Rect box;
    if (kept > 0 && cheapUnion(rects[kept - 1], rects[i], box))
      rects[kept - 1] = box;
    else
      rects[kept++] = rects[i];
  }
  rects.resize(kept);
}

// Merges rectangles until no two are cheaper painted as their bounding box. Two
// cards flying apart stay two regions; a card's old and new place become one.
void mergeClose(std::vector<SDL_Rect>& rects) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        SDL_Rect box;
        if (!cheapUnion(rects[i], rects[j], box)) continue;
        rects[i] = box;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
}

// Cuts overlapping rectangles apart, so that no pixel is painted twice, except where
// a cut would go through a picture that must be painted whole (`whole`): there the
// two keep their overlap.
void cutApart(std::vector<SDL_Rect>& rects, const std::vector<SDL_Rect>& whole) {
  std::vector<SDL_Rect> pieces;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      if (!overlaps(rects[i], rects[j])) continue;
      pieces.clear();
      subtract(rects[j], rects[i], pieces);
      const bool cuts = std::any_of(whole.begin(), whole.end(), [&](const SDL_Rect& w) {
        return std::any_of(pieces.begin(), pieces.end(),
                           [&](const SDL_Rect& p) { return overlaps(w, p) && !contains(p, w); });
      });
      if (cuts) continue;
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
      rects.insert(rects.end(), pieces.begin(), pieces.end());
      --j;
    }
  }
}

}  // namespace

void DrawList::begin(int width, int height, const SDL_Rect* clip) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  setClip(clip);
}

void DrawList::setClip(const SDL_Rect* clip) {
  if (clip)
    clip_ = *clip;
  else
    clip_.reset();
}

void DrawList::add(Command c, float left, float top, float right, float bottom, bool exact) {
  SDL_Rect box;
  if (exact) {
    box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
           static_cast<int>(bottom - top)};
  } else {
    // Whatever rounding the renderer does, it stays within a pixel of the shape.
    int l = static_cast<int>(std::floor(left)) - 1, t = static_cast<int>(std::floor(top)) - 1;
    int r = static_cast<int>(std::ceil(right)) + 1, b = static_cast<int>(std::ceil(bottom)) + 1;
    box = {l, t, r - l, b - t};
  }
  if (empty(box)) return;
  c.clipped = clip_.has_value();
  if (c.clipped) c.clip = *clip_;
  SDL_Rect limit = clip();
  SDL_Rect output{0, 0, width_, height_};
  if (!meet(limit, output, limit) || !meet(box, limit, c.bounds)) return;

  Hasher h;
  h.add(c.kind);
  h.add(c.blend);
  h.add(c.clipped);
  if (c.clipped) h.add(c.clip);
  h.add(c.color);
  h.add(c.texture);
  h.add(c.hasSrc);
  if (c.hasSrc) h.add(c.src);
  if (c.kind == Command::Kind::Copy) h.add(c.dst);
  if (c.kind == Command::Kind::Fill || c.kind == Command::Kind::CopyF) h.add(c.dstF);
  if (c.kind == Command::Kind::Geometry) {
    h.bytes(vertices_.data() + c.firstVertex, c.vertexCount * sizeof(SDL_Vertex));
    h.bytes(indices_.data() + c.firstIndex, c.indexCount * sizeof(int));
  }
  c.hash = h.h;
  commands_.push_back(c);
}

void DrawList::fill(const SDL_FRect& r, Color c, SDL_BlendMode mode) {
  if (!(r.w > 0 && r.h > 0)) return;
  Command cmd;
  cmd.kind = Command::Kind::Fill;
  cmd.blend = mode;
  cmd.color = c;
  cmd.dstF = r;
  add(cmd, r.x, r.y, r.x + r.w, r.y + r.h, false);
}

namespace {

// The fields every copy of a texture has.
DrawList::Command copyOf(DrawList::Command::Kind kind, SDL_Texture* t, const SDL_Rect* src,
                         Color mod, SDL_BlendMode mode) {
  DrawList::Command cmd;
  cmd.kind = kind;
  cmd.blend = mode;
  cmd.color = mod;
  cmd.texture = t;
  cmd.hasSrc = src != nullptr;
  if (src) cmd.src = *src;
  return cmd;
}

}  // namespace

void DrawList::copy(SDL_Texture* t, int textureW, int textureH, const SDL_Rect* src,
                    const SDL_Rect& dst, Color mod, SDL_BlendMode mode) {
  if (!t || dst.w <= 0 || dst.h <= 0) return;
  Command cmd = copyOf(Command::Kind::Copy, t, src, mod, mode);
  cmd.dst = dst;
  const int sw = src ? src->w : textureW, sh = src ? src->h : textureH;
  // A part reaching past the texture is cut to it, and the rest stretched over dst.
  const bool inside = !src || (src->x >= 0 && src->y >= 0 && src->x + src->w <= textureW &&
                               src->y + src->h <= textureH);
  cmd.clippable = inside && dst.w == sw && dst.h == sh;
  cmd.paintsOver = cmd.clippable && mode == SDL_BLENDMODE_NONE;
  add(cmd, static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.x + dst.w),
      static_cast<float>(dst.y + dst.h), true);
}

void DrawList::copyF(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, Color mod,
                     SDL_BlendMode mode) {
  if (!t || !(dst.w > 0 && dst.h > 0)) return;
  Command cmd = copyOf(Command::Kind::CopyF, t, src, mod, mode);
  cmd.dstF = dst;
  cmd.clippable = false;
  add(cmd, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, false);
}

void DrawList::geometry(SDL_Texture* t, const SDL_Vertex* v, int vertexCount, const int* indices,
                        int indexCount, SDL_BlendMode mode) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  Command cmd;
  cmd.kind = Command::Kind::Geometry;
  cmd.blend = mode;
  cmd.texture = t;
  cmd.clippable = false;
  cmd.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  cmd.vertexCount = static_cast<std::uint32_t>(vertexCount);
  cmd.firstIndex = static_cast<std::uint32_t>(indices_.size());
  cmd.indexCount = static_cast<std::uint32_t>(indexCount);
  float l = v[0].position.x, r = l, top = v[0].position.y, b = top;
  for (int i = 0; i < vertexCount; ++i) {
    vertices_.push_back(v[i]);
    l = std::min(l, v[i].position.x);
    r = std::max(r, v[i].position.x);
    top = std::min(top, v[i].position.y);
    b = std::max(b, v[i].position.y);
  }
  indices_.insert(indices_.end(), indices, indices + indexCount);
  const std::size_t before = commands_.size();
  add(cmd, l, top, r, b, false);
  if (commands_.size() == before) {  // it touches nothing: its vertices go again
    vertices_.resize(cmd.firstVertex);
    indices_.resize(cmd.firstIndex);
  }
}

bool DrawList::same(const Command& a, const DrawList& aList, const Command& b) const {
  if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || a.clipped != b.clipped ||
      a.texture != b.texture || a.hasSrc != b.hasSrc || !sameColor(a.color, b.color))
    return false;
  if (a.clipped && !sameRect(a.clip, b.clip)) return false;
  if (a.hasSrc && !sameRect(a.src, b.src)) return false;
  switch (a.kind) {
    case Command::Kind::Copy:
      return sameRect(a.dst, b.dst);
    case Command::Kind::Fill:
    case Command::Kind::CopyF:
      return sameFRect(a.dstF, b.dstF);
    case Command::Kind::Geometry:
      if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
      for (std::uint32_t i = 0; i < a.vertexCount; ++i)
        if (!sameVertex(aList.vertices_[a.firstVertex + i], vertices_[b.firstVertex + i]))
          return false;
      return std::equal(aList.indices_.begin() + a.firstIndex,
                        aList.indices_.begin() + a.firstIndex + a.indexCount,
                        indices_.begin() + b.firstIndex);
  }
  return false;
}

std::vector<SDL_Rect> DrawList::changes(const DrawList& before, const DrawList& now) {
  const SDL_Rect output{0, 0, now.width_, now.height_};
  if (before.width_ != now.width_ || before.height_ != now.height_) return {output};
  const auto& a = before.commands_;
  const auto& b = now.commands_;
  const std::size_t n = a.size(), m = b.size();
  auto equal = [&](std::size_t i, std::size_t k) { return now.same(a[i], before, b[k]); };

  // What stays the same at the start and at the end, then the middle matched in
  // order: a command of the new list takes the first equal one of the old list
  // after the last match. Any matching that keeps the order would do: a pixel that
  // no unmatched command touches is drawn by the same commands in the same order.
  std::size_t head = 0;
  while (head < n && head < m && equal(head, head)) ++head;
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && equal(n - 1 - tail, m - 1 - tail)) ++tail;

  std::vector<SDL_Rect> rects;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
  for (std::size_t i = head; i < n - tail; ++i) byHash[a[i].hash].push_back(i);
  std::vector<bool> matched(n, false);
  std::size_t next = head;  // old commands before this are matched or passed over
  for (std::size_t k = head; k < m - tail; ++k) {
    bool found = false;
    auto it = byHash.find(b[k].hash);
    if (it != byHash.end()) {
      for (std::size_t i : it->second) {
        if (i < next || !equal(i, k)) continue;
        matched[i] = true;
        next = i + 1;
        found = true;
        break;
      }
    }
    if (!found) rects.push_back(b[k].bounds);
  }
  for (std::size_t i = head; i < n - tail; ++i)
    if (!matched[i]) rects.push_back(a[i].bounds);
  if (rects.empty()) return rects;
  mergeRuns(rects);

  constexpr std::size_t kManyRects = 64;
  auto tooMuch = [&] {
    long long sum = 0;
    for (const auto& r : rects) sum += area(r);
    return rects.size() > kManyRects || sum * 10 > area(output) * 7;
  };
  if (tooMuch()) return {output};
  mergeClose(rects);
  // A resampled picture is painted whole or not at all: cut by a region's edge, its
  // samples would fall elsewhere than in a whole frame's painting.
  for (int round = 0;; ++round) {
    bool grown = false;
    for (const auto& c : b) {
      if (c.clippable) continue;
      for (auto& r : rects) {
        if (!overlaps(c.bounds, r) || contains(r, c.bounds)) continue;
        r = unite(r, c.bounds);
        grown = true;
      }
    }
    if (!grown) break;
    if (round == 8 || tooMuch()) return {output};
    mergeClose(rects);
  }
  if (tooMuch()) return {output};
  std::vector<SDL_Rect> whole;
  for (const auto& c : b)
    if (!c.clippable) whole.push_back(c.bounds);
  cutApart(rects, whole);
  if (rects.size() > kManyRects) return {output};
  return rects;
}

namespace {

// The pixels a command paints whatever lay beneath them: all of an unblended fill or
// unscaled copy (a copy without blending writes its own pixels, whatever their
// alpha) within its clip. False when it has none.
bool paintsOver(const DrawList::Command& c, SDL_Rect& out) {
  using Kind = DrawList::Command::Kind;
  if (c.blend != SDL_BLENDMODE_NONE) return false;
  SDL_Rect r;
  if (c.kind == Kind::Copy && c.paintsOver) {
    r = c.dst;
  } else if (c.kind == Kind::Fill) {
    const SDL_FRect& f = c.dstF;
    auto whole = [](float v) { return v == std::floor(v); };
    if (whole(f.x) && whole(f.y) && whole(f.w) && whole(f.h)) {
      r = {static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w),
           static_cast<int>(f.h)};
    } else {
      // However the renderer rounds the edges, these pixels are inside.
      const int l = static_cast<int>(std::ceil(f.x)), t = static_cast<int>(std::ceil(f.y));
      r = {l, t, static_cast<int>(std::floor(f.x + f.w)) - 1 - l,
           static_cast<int>(std::floor(f.y + f.h)) - 1 - t};
    }
  } else {
    return false;
  }
  return meet(r, c.bounds, out);  // the bounds lie inside the clip and the output
}

}  // namespace

void DrawList::replay(SDL_Renderer* renderer, const SDL_Rect* area, bool skipCovered) const {
  const SDL_Rect output{0, 0, width_, height_};
  const SDL_Rect inside = area ? *area : output;
  // From the last command back: the parts of each that later commands do not paint
  // over. A command that resamples is drawn whole or not at all, and one cut into too
  // many parts is drawn over their bounding box: painting more than needed is only
  // wasted, never wrong, since what covers it comes later.
  constexpr std::size_t kMostParts = 6;
  struct Shown {
    std::uint32_t first = 0, count = 0;
  };
  std::vector<Shown> shown(commands_.size());
  std::vector<SDL_Rect> parts, covers, now, next;
  for (std::size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    SDL_Rect v;
    if (!meet(c.bounds, inside, v)) continue;
    now.assign(1, v);
    if (skipCovered) {
      for (const SDL_Rect& cover : covers) {
        next.clear();
        for (const SDL_Rect& r : now) subtract(r, cover, next);
        now.swap(next);
        if (now.empty()) break;
        if (now.size() > kMostParts) {
          SDL_Rect box = now[0];
          for (const SDL_Rect& r : now) box = unite(box, r);
          now.assign(1, box);
        }
      }
      if (now.empty()) continue;
      if (!c.clippable) now.assign(1, v);
      SDL_Rect over;
      if (paintsOver(c, over) && meet(over, inside, over)) covers.push_back(over);
    }
    shown[i] = {static_cast<std::uint32_t>(parts.size()), static_cast<std::uint32_t>(now.size())};
    parts.insert(parts.end(), now.begin(), now.end());
  }

  std::optional<SDL_Rect> current;
  bool first = true;
  auto setClip = [&](const std::optional<SDL_Rect>& want) {
    if (!first && want.has_value() == current.has_value() && (!want || sameRect(*want, *current)))
      return;
    first = false;
    current = want;
    SDL_RenderSetClipRect(renderer, want ? &*want : nullptr);
  };
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (shown[i].count == 0) continue;
    if (!c.clippable || !skipCovered) {
      // Clipped as recorded (and to the area): a resampled picture's samples depend
      // on where its clip cuts it.
      std::optional<SDL_Rect> clip;
      if (c.clipped) clip = c.clip;
      if (area) {
        SDL_Rect r;
        if (!meet(c.clipped ? c.clip : output, *area, r)) continue;
        clip = r;
      }
      setClip(clip);
      draw(renderer, c);
      continue;
    }
    for (std::uint32_t k = 0; k < shown[i].count; ++k) {
      setClip(parts[shown[i].first + k]);
      draw(renderer, c);
    }
  }
}

void DrawList::draw(SDL_Renderer* renderer, const Command& c) const {
  const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
  switch (c.kind) {
    case Command::Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer, c.blend);
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer, &c.dstF);
      break;
    case Command::Kind::Copy:
    case Command::Kind::CopyF:
      SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      if (c.kind == Command::Kind::Copy)
        SDL_RenderCopy(renderer, c.texture, src, &c.dst);
      else
        SDL_RenderCopyF(renderer, c.texture, src, &c.dstF);
      break;
    case Command::Kind::Geometry:
      if (c.texture) {
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
      } else {
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
      }
      SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.firstVertex,
                         static_cast<int>(c.vertexCount), indices_.data() + c.firstIndex,
                         static_cast<int>(c.indexCount));
      break;
  }
}

}  // namespace engine
