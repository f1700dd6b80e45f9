/*
 * Turns shapes, gradients and text into pixels of one premultiplied buffer, px_. Curved and
 * polygonal shapes become contours that fillContours cuts into spans; addSpan gathers their
 * coverage in the scratch rows area_ and run_, which are summed and emptied at the end of each
 * pixel row. Upright rectangles and gradients skip that path and work out edge coverage directly.
 * Later painting goes over earlier painting, so call order is layer order. The export methods undo
 * the premultiplication and leave the buffer unchanged.
 */
#include "engine/sdl/SoftPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sdl/Fonts.h"

namespace engine {
namespace {

// fillContours weighs each sub-scanline by 1/8, which a float holds exactly, so eight full spans
// add up to exactly 1.
constexpr int kSubRows = 8;
constexpr float kPi = 3.14159265358979f;

// The arc length is r * angle: a quarter turn at r = 30 is 47.1 px, and 47.1 / 1.5 rounds up to 32
// segments. The clamp keeps tiny arcs from collapsing to a single chord and caps the work for huge
// ones.
int arcSegments(float r, float angle) {
  // About one segment per 1.5 px of arc keeps curves smooth without waste.
  return std::clamp(static_cast<int>(std::ceil(r * angle / 1.5f)), 2, 256);
}

// Both end points are included, so n segments give n + 1 points. Arcs added one after another are
// joined by the straight line between their ends, which is how roundedRectContour gets its sides.
void addArc(std::vector<Vec2>& out, float cx, float cy, float r, float a0, float a1) {
  int n = arcSegments(r, std::fabs(a1 - a0));
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

// Overlap of the pixel [i, i + 1) with [a, b).
float overlap(int i, float a, float b) {
  // For the range [3.25, 5) pixel 3 gets 4 - 3.25 = 0.75 and pixel 4 gets 1. The outer max turns a
  // negative result, a pixel outside the range, into 0.
  return std::max(0.0f, std::min(b, i + 1.0f) - std::max(a, static_cast<float>(i)));
}

// Truncates rather than rounds; gradient relies on this when it adds its dither offset first.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Premultiplied "over": dst = src + dst * (1 - srcAlpha), src = c at alpha a.
inline void blendPixel(std::uint8_t* p, Color c, unsigned a) {
  // a must be at most 255, or inv wraps around. Adding 127 before the division rounds to nearest:
  // colour 200 at alpha 128 over a stored 100 gives (25600 + 12700 + 127) / 255 = 150.
  unsigned inv = 255 - a;
  p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * inv + 127) / 255);
  p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * inv + 127) / 255);
  p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * inv + 127) / 255);
  p[3] = static_cast<std::uint8_t>((255 * a + p[3] * inv + 127) / 255);
}

inline void coverPixel(std::uint8_t* p, Color c, float coverage) {
  // The threshold lies just under 1 because coverage summed from float pieces can miss 1 slightly.
  // An opaque colour then replaces the pixel without blending.
  if (coverage >= 0.999f && c.a == 255) {
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    return;
  }
  // Coverage scales the colour's own alpha, rounded: alpha 255 at coverage 0.5 becomes 128. The
  // min guards against sums slightly above 1, which could push the alpha past 255.
  unsigned a = static_cast<unsigned>(c.a * std::min(coverage, 1.0f) + 0.5f);
  if (a) blendPixel(p, c, a);
}

}  // namespace

void roundedRectContour(std::vector<Vec2>& out, float x, float y, float w, float h, float r) {
  // A radius above half the shorter side would make the corners overlap: a 100 x 20 box with
  // radius 30 gets 10. w and h must not be negative, since std::clamp needs its upper bound to be
  // no lower than 0.
  r = std::clamp(r, 0.0f, std::min(w, h) / 2);
  if (r < 0.05f) {
    out.insert(out.end(), {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    return;
  }
  // Angles grow clockwise on screen because y points down.
  addArc(out, x + w - r, y + r, r, -kPi / 2, 0);
  addArc(out, x + w - r, y + h - r, r, 0, kPi / 2);
  addArc(out, x + r, y + h - r, r, kPi / 2, kPi);
  addArc(out, x + r, y + r, r, kPi, 1.5f * kPi);
}

SoftPainter::SoftPainter(int width, int height, Fonts* fonts)
    : width_(std::max(1, width)), height_(std::max(1, height)), fonts_(fonts) {
  // Sizes below 1 were raised to 1, so px_ holds at least one pixel and the exports can read the
  // first one. The product is taken in size_t to avoid int overflow.
  px_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  // The scratch rows are longer than the canvas because a span that ends at the right edge writes
  // to index width_.
  area_.assign(width_ + 2, 0);
  run_.assign(width_ + 2, 0);
}

void SoftPainter::clear(Color c) {
  // The buffer is replaced, not blended over, so the colour has to be premultiplied here: red 200
  // at alpha 128 is stored as 200 * 128 / 255 = 100.
  std::uint8_t p[4] = {static_cast<std::uint8_t>(c.r * c.a / 255),
                       static_cast<std::uint8_t>(c.g * c.a / 255),
                       static_cast<std::uint8_t>(c.b * c.a / 255), c.a};
  for (std::size_t i = 0; i < px_.size(); i += 4) std::copy(p, p + 4, &px_[i]);
}

void SoftPainter::blendAlpha(std::uint8_t* p, Color c, unsigned a) { blendPixel(p, c, a); }

void SoftPainter::blend(int x, int y, Color c, float coverage) {
  coverPixel(&px_[(static_cast<std::size_t>(y) * width_ + x) * 4], c, coverage);
}

void SoftPainter::fillRect(float x, float y, float w, float h, Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  // Bounds round outward to take in partly covered pixels, then clip to the canvas. With x = 10.25
  // and w = 2, columns 10 to 12 get coverage 0.75, 1 and 0.25.
  int x0 = std::max(0, static_cast<int>(std::floor(x)));
  int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
  int y0 = std::max(0, static_cast<int>(std::floor(y)));
  int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
  for (int py = y0; py < y1; ++py) {
    float cy = overlap(py, y, y + h);
    std::uint8_t* line = &px_[static_cast<std::size_t>(py) * width_ * 4];
    for (int px = x0; px < x1; ++px) {
      // Columns strictly between the first and last lie wholly inside, so only the two ends need
      // measuring. If clipping moved an end inward, overlap gives 1 there as well.
      float cx = (px > x0 && px < x1 - 1) ? 1.0f : overlap(px, x, x + w);
      coverPixel(line + px * 4, c, cy * cx);
    }
  }
}

// Adds one sub-scanline's span to the scratch row in constant time, whatever its length. Partial
// end pixels go to area_; whole pixels are only marked in run_ where they start and stop.
void SoftPainter::addSpan(float x0, float x1, float weight) {
  x0 = std::clamp(x0, 0.0f, static_cast<float>(width_));
  x1 = std::clamp(x1, 0.0f, static_cast<float>(width_));
  if (x1 <= x0) return;
  int i0 = static_cast<int>(x0), i1 = static_cast<int>(x1);
  if (i0 == i1) {
    area_[i0] += (x1 - x0) * weight;
    return;
  }
  // With x0 = 2.25, x1 = 5.5 and weight 0.125, area_[2] gains 0.09375, run_[3] gains 0.125,
  // run_[5] loses 0.125 and area_[5] gains 0.0625. The running sum then gives pixels 3 and 4 their
  // full 0.125. For neighbouring end pixels the two run_ marks cancel.
  area_[i0] += (i0 + 1 - x0) * weight;
  run_[i0 + 1] += weight;  // whole pixels i0+1 .. i1-1 by a running sum
  run_[i1] -= weight;
  area_[i1] += (x1 - i1) * weight;
}

// Coverage is collected for all contours before any pixel is blended, so a translucent colour is
// laid down once even where contours overlap. Contours close themselves: the last point joins the
// first.
void SoftPainter::fillContours(const std::vector<Contour>& contours, Color c) {
  if (c.a == 0) return;
  struct Edge {
    float x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  float minY = 1e30f, maxY = -1e30f, minX = 1e30f, maxX = -1e30f;
  for (const auto& pts : contours) {
    std::size_t n = pts.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      Vec2 a = pts[i], b = pts[(i + 1) % n];
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
      // A horizontal edge never crosses a sub-scanline, and its zero height would divide by zero
      // when t is computed below.
      if (a.y == b.y) continue;
      // Edges are stored top to bottom, with dir keeping the original direction for the winding
      // count.
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, 1});
      else
        edges.push_back({b.x, b.y, a.x, a.y, -1});
      minY = std::min({minY, a.y, b.y});
      maxY = std::max({maxY, a.y, b.y});
    }
  }
  // This also has to come before the bounds are converted to int, as they still hold the 1e30
  // start values when no contour had three points.
  if (edges.empty()) return;
  int row0 = std::max(0, static_cast<int>(std::floor(minY)));
  int row1 = std::min(height_, static_cast<int>(std::ceil(maxY)));
  int col0 = std::max(0, static_cast<int>(std::floor(minX)));
  int col1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
  if (col1 < col0) return;
  // Sorting by top end lets nextEdge move forward only, so each edge is activated once. active
  // points into edges, which must not grow from here on.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  struct Crossing {
    float x;
    int dir;
  };
  std::vector<Crossing> xs;
  const float weight = 1.0f / kSubRows;
  // Edges enter the active list as the sub-scanlines reach them and leave past their end.
  std::vector<const Edge*> active;
  std::size_t nextEdge = 0;
  for (int row = row0; row < row1; ++row) {
    bool any = false;
    for (int s = 0; s < kSubRows; ++s) {
      // Samples lie at the middle of each eighth: row 4 is sampled at 4.0625, 4.1875 and so on to
      // 4.9375.
      float sy = row + (s + 0.5f) / kSubRows;
      while (nextEdge < edges.size() && edges[nextEdge].y0 <= sy)
        active.push_back(&edges[nextEdge++]);
      // An edge counts from y0 inclusive to y1 exclusive, so a vertex shared by two edges going
      // the same way is crossed once, not twice. Edges wholly above the canvas are also dropped
      // here, on the first sub-scanline.
      std::erase_if(active, [sy](const Edge* e) { return e->y1 <= sy; });
      xs.clear();
      for (const Edge* e : active) {
        float t = (sy - e->y0) / (e->y1 - e->y0);
        xs.push_back({e->x0 + t * (e->x1 - e->x0), e->dir});
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(),
                [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int winding = 0;
      float start = 0;
      for (const Crossing& x : xs) {
        int before = winding;
        winding += x.dir;
        // A span runs from where the winding leaves 0 to where it returns. Crossings at 2, 5, 8
        // and 11 with directions 1, -1, -1, 1 would give the spans 2 to 5 and 8 to 11.
        if (before == 0 && winding != 0) start = x.x;
        if (before != 0 && winding == 0) {
          addSpan(start, x.x, weight);
          any = true;
        }
      }
    }
    // No span was added, so the scratch rows are still zero and need no clearing.
    if (!any) continue;
    float run = 0;
    std::uint8_t* line = &px_[static_cast<std::size_t>(row) * width_ * 4];
    int end = std::min(col1 + 1, width_ - 1);
    for (int px = col0; px <= end; ++px) {
      run += run_[px];
      float cov = run + area_[px];
      // Both rows are emptied while being read, because addSpan only adds and the next pixel row
      // must start from zero.
      run_[px] = 0;
      area_[px] = 0;
      if (cov > 0.002f) coverPixel(line + px * 4, c, cov);
    }
    // Spans are clamped to the bounding box, so nothing is left beyond col1 + 1;
    // the last slot of the scratch rows is cleared for safety.
    run_[width_] = area_[width_] = 0;
  }
}

void SoftPainter::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
  if (w <= 0 || h <= 0) return;
  if (radius <= 0.05f) return fillRect(x, y, w, h, c);
  std::vector<Contour> cs(1);
  roundedRectContour(cs[0], x, y, w, h, radius);
  fillContours(cs, c);
}

void SoftPainter::strokeRoundedRect(float x, float y, float w, float h, float radius,
                                    float thickness, Color c) {
  if (w <= 0 || h <= 0 || thickness <= 0) return;
  float t = thickness / 2;
  std::vector<Contour> cs(1);
  // The stroke is centred on the outline. A 100 x 40 box with radius 10 and thickness 4 has an
  // outer contour of 104 x 44 with radius 12 and an inner one of 96 x 36 with radius 8.
  roundedRectContour(cs[0], x - t, y - t, w + 2 * t, h + 2 * t, radius + t);
  // When the stroke is as thick as the box there is no hole left, and the outer contour is filled
  // solid.
  if (w > thickness && h > thickness) {
    Contour inner;
    roundedRectContour(inner, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
    std::reverse(inner.begin(), inner.end());  // opposite turn: a hole
    cs.push_back(std::move(inner));
  }
  fillContours(cs, c);
}

void SoftPainter::fillEllipse(float cx, float cy, float rx, float ry, Color c) {
  if (rx <= 0 || ry <= 0) return;
  std::vector<Contour> cs(1);
  // The larger radius sets the segment count, so the flatter axis gets more points than it needs.
  // The loop stops before the full turn because fillContours closes the contour.
  int n = std::max(12, arcSegments(std::max(rx, ry), 2 * kPi));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    cs[0].push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  fillContours(cs, c);
}

void SoftPainter::fillPolygon(const std::vector<Vec2>& points, Color c) {
  std::vector<Contour> cs{points};
  fillContours(cs, c);
}

// param maps a pixel centre to a position t, clamped to 0..1, where 0 gives a and 1 gives b.
// Dither offsets lie between 0 and 1 and are added before truncation: 100.4 becomes 101 on 6 of 16
// pixels, while an exact 100 stays 100 on all of them.
template <class Param>
void SoftPainter::gradient(float x, float y, float w, float h, Color a, Color b, Param param) {
  if (w <= 0 || h <= 0) return;
  // A 4x4 ordered dither hides the 8-bit steps of long, gentle gradients.
  static const float kBayer[4][4] = {{0.03125f, 0.53125f, 0.15625f, 0.65625f},
                                     {0.78125f, 0.28125f, 0.90625f, 0.40625f},
                                     {0.21875f, 0.71875f, 0.09375f, 0.59375f},
                                     {0.96875f, 0.46875f, 0.84375f, 0.34375f}};  // (n + 0.5) / 16
  int x0 = std::max(0, static_cast<int>(std::floor(x)));
  int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
  int y0 = std::max(0, static_cast<int>(std::floor(y)));
  int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
  const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
  const bool opaque = a.a == 255 && b.a == 255;
  for (int py = y0; py < y1; ++py) {
    float cy = overlap(py, y, y + h);
    std::uint8_t* line = &px_[static_cast<std::size_t>(py) * width_ * 4];
    const float* dither = kBayer[py & 3];
    if (opaque && cy >= 1) {
      // The common case, a full-size opaque backdrop: store without blending.
      for (int px = x0 + 1; px < x1 - 1; ++px) {
        float t = std::clamp(param(px + 0.5f, py + 0.5f), 0.0f, 1.0f);
        float d = dither[px & 3];
        std::uint8_t* p = line + px * 4;
        p[0] = toByte(a.r + dr * t + d);
        p[1] = toByte(a.g + dg * t + d);
        p[2] = toByte(a.b + db * t + d);
        p[3] = 255;
      }
    }
    for (int px = x0; px < x1; ++px) {
      // The inner columns were already stored above, so the loop jumps from the first column to
      // the last. Those two still need blending, as the rectangle may cover them only partly.
      if (opaque && cy >= 1 && px == x0 + 1 && x1 - 1 > px) px = x1 - 1;
      float t = std::clamp(param(px + 0.5f, py + 0.5f), 0.0f, 1.0f);
      float d = dither[px & 3];
      Color c{toByte(a.r + dr * t + d), toByte(a.g + dg * t + d), toByte(a.b + db * t + d),
              toByte(a.a + da * t + d)};
      float cx = (px > x0 && px < x1 - 1) ? 1.0f : overlap(px, x, x + w);
      coverPixel(line + px * 4, c, cy * cx);
    }
  }
}

void SoftPainter::verticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
  gradient(x, y, w, h, top, bottom, [y, h](float, float py) { return (py - y) / h; });
}

void SoftPainter::radialGradient(float x, float y, float w, float h, float cx, float cy, float rx,
                                 float ry, Color inner, Color outer) {
  if (rx <= 0 || ry <= 0) return verticalGradient(x, y, w, h, inner, outer);
  float ix = 1 / rx, iy = 1 / ry;
  // t is the distance from the centre in units of the radii: 0 at the centre, 1 on the ellipse.
  // Beyond it the clamp in gradient holds the outer colour.
  gradient(x, y, w, h, inner, outer, [=](float px, float py) {
    float dx = (px - cx) * ix, dy = (py - cy) * iy;
    return std::sqrt(dx * dx + dy * dy);
  });
}

void SoftPainter::text(std::string_view utf8, float x, float y, float pixelSize, Color c,
                       TextAlign align, bool bold, bool upsideDown) {
  if (!fonts_ || c.a == 0 || utf8.empty() || pixelSize < 1) return;
  TTF_Font* font = fonts_->get(static_cast<int>(std::lround(pixelSize)), bold);
  if (!font) return;
  int lineSkip = TTF_FontLineSkip(font);
  std::size_t pos = 0;
  // An empty line draws nothing but still counts in line, so the text after it keeps its place.
  // After the last line pos is size() + 1, which ends the loop.
  for (int line = 0; pos <= utf8.size(); ++line) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string s(utf8.substr(pos, end - pos));
    pos = end + 1;
    if (s.empty()) continue;
    // Glyphs are rendered in white because only their alpha is used, as coverage for c.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) continue;
    SDL_Surface* argb = surf;
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888)
      argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      int w = argb->w, h = argb->h;
      float bx = x - (align == TextAlign::Center ? w / 2.0f : align == TextAlign::Right ? w : 0);
      float by = y + line * lineSkip;
      int ox, oy;
      if (upsideDown) {
        // Half a turn about (x, y): left-aligned text 40 wide at x = 100 then covers 60 to 100.
        // Pixels are mirrored on both axes below, and later lines move up instead of down.
        ox = static_cast<int>(std::lround(2 * x - bx - w));
        oy = static_cast<int>(std::lround(2 * y - by - h));
      } else {
        ox = static_cast<int>(std::lround(bx));
        oy = static_cast<int>(std::lround(by));
      }
      for (int j = 0; j < h; ++j) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them beyond w * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + j * argb->pitch);
        int dy = upsideDown ? oy + (h - 1 - j) : oy + j;
        if (dy < 0 || dy >= height_) continue;
        for (int i = 0; i < w; ++i) {
          unsigned cov = row[i] >> 24;
          if (!cov) continue;
          int dx = upsideDown ? ox + (w - 1 - i) : ox + i;
          if (dx < 0 || dx >= width_) continue;
          blendAlpha(&px_[(static_cast<std::size_t>(dy) * width_ + dx) * 4], c,
                     (c.a * cov + 127) / 255);
        }
      }
      // Without a conversion argb is surf itself, which is freed once below.
      if (argb != surf) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surf);
  }
}

void SoftPainter::exportArgb(std::vector<std::uint32_t>& out, bool& opaque, bool& uniform) const {
  out.resize(static_cast<std::size_t>(width_) * height_);
  opaque = true;
  uniform = true;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = &px_[i * 4];
    unsigned a = p[3];
    std::uint32_t v = 0;
    if (a == 255) {
      v = 0xff000000u | (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
    } else if (a) {
      // Divides the alpha back out, rounded: a stored 100 at alpha 128 gives (25500 + 64) / 128 =
      // 199. The limit of 255 keeps a channel from spilling into its neighbour's bits. Fully
      // transparent pixels stay 0, so they compare equal for uniform.
      unsigned r = std::min(255u, (p[0] * 255u + a / 2) / a);
      unsigned g = std::min(255u, (p[1] * 255u + a / 2) / a);
      unsigned b = std::min(255u, (p[2] * 255u + a / 2) / a);
      v = (a << 24) | (r << 16) | (g << 8) | b;
    }
    out[i] = v;
    if (a != 255) opaque = false;
    if (v != out[0]) uniform = false;
  }
}

void SoftPainter::exportRgba(std::vector<std::uint8_t>& out) const {
  std::vector<std::uint32_t> argb;
  bool opaque, uniform;
  exportArgb(argb, opaque, uniform);
  out.resize(argb.size() * 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    // Shifts instead of a memory copy give the R, G, B, A order on any byte order.
    out[i * 4] = static_cast<std::uint8_t>(argb[i] >> 16);
    out[i * 4 + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    out[i * 4 + 2] = static_cast<std::uint8_t>(argb[i]);
    out[i * 4 + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
  }
}

}  // namespace engine
