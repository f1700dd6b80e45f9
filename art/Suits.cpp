#include "art/Suits.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using engine::Vec2;
using Outline = std::vector<Vec2>;

constexpr float kPi = 3.14159265358979f;

// Shapes are designed in a unit box, x and y in [-0.5, 0.5], y down; `pixels` is the
// symbol's height on screen, which sets how finely curves are cut.
int segments(float radius, float angle, float pixels) {
  return std::clamp(static_cast<int>(std::ceil(radius * pixels * angle / 1.2f)), 3, 96);
}

void arc(Outline& out, Vec2 c, float r, float a0, float a1, float pixels) {
  int n = segments(r, std::fabs(a1 - a0), pixels);
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

Outline circle(Vec2 c, float r, float pixels) {
  Outline out;
  arc(out, c, r, 0, 2 * kPi * (1 - 1e-4f), pixels);
  return out;
}

// A heart with its tip at the bottom: two round lobes joined by their tangents to the tip.
Outline heart(float pixels) {
  const Vec2 left{-0.24f, -0.22f}, tip{0, 0.48f};
  const float r = 0.26f;
  float dx = tip.x - left.x, dy = tip.y - left.y;
  float d = std::hypot(dx, dy);
  float tangent = std::atan2(dy, dx) + std::acos(r / d);  // outer tangent, lower left
  float cusp = std::atan2(-std::sqrt(r * r - left.x * left.x), -left.x);  // top centre
  if (cusp < tangent) cusp += 2 * kPi;
  Outline out{tip};
  arc(out, left, r, tangent, cusp, pixels);
  // The right lobe is the mirror image, walked the other way.
  Outline right;
  arc(right, left, r, tangent, cusp, pixels);
  for (auto it = right.rbegin(); it != right.rend(); ++it) out.push_back({-it->x, it->y});
  return out;
}

Outline stem() {
  return {{-0.035f, 0.12f}, {0.035f, 0.12f}, {0.07f, 0.33f},  {0.13f, 0.44f},
          {0.21f, 0.5f},    {-0.21f, 0.5f},  {-0.13f, 0.44f}, {-0.07f, 0.33f}};
}

// Sides bowed slightly inward, as on printed cards.
Outline diamond(float pixels) {
  const Vec2 corners[4] = {{0, -0.5f}, {0.38f, 0}, {0, 0.5f}, {-0.38f, 0}};
  int n = std::clamp(static_cast<int>(pixels / 6), 2, 12);
  Outline out;
  for (int s = 0; s < 4; ++s) {
    Vec2 a = corners[s], b = corners[(s + 1) % 4];
    Vec2 mid{(a.x + b.x) / 2 * 0.86f, (a.y + b.y) / 2 * 0.86f};  // control point pulled in
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / n, u = 1 - t;
      out.push_back({u * u * a.x + 2 * u * t * mid.x + t * t * b.x,
                     u * u * a.y + 2 * u * t * mid.y + t * t * b.y});
    }
  }
  return out;
}

std::vector<Outline> unitShapes(Suit suit, float pixels) {
  switch (suit) {
    case Suit::Hearts:
      return {heart(pixels)};
    case Suit::Diamonds:
      return {diamond(pixels)};
    case Suit::Spades: {
      // A heart upside down over a flared stem.
      Outline body = heart(pixels);
      for (Vec2& p : body) p = {p.x * 0.92f, -p.y * 0.82f - 0.1f};
      return {body, stem()};
    }
    case Suit::Clubs:
      return {circle({0, -0.25f}, 0.215f, pixels), circle({-0.255f, 0.07f}, 0.215f, pixels),
              circle({0.255f, 0.07f}, 0.215f, pixels), circle({0, 0.02f}, 0.13f, pixels), stem()};
  }
  return {};
}

}  // namespace

std::vector<std::vector<Vec2>> suitOutlines(Suit suit, float cx, float cy, float size,
                                            bool upsideDown) {
  auto shapes = unitShapes(suit, size);
  float sy = upsideDown ? -size : size;  // the symbols are symmetric left to right
  for (auto& outline : shapes)
    for (Vec2& p : outline) p = {cx + p.x * size, cy + p.y * sy};
  return shapes;
}

void paintSuit(engine::Painter& p, Suit suit, float cx, float cy, float size, bool upsideDown,
               engine::Color color) {
  for (const auto& outline : suitOutlines(suit, cx, cy, size, upsideDown))
    p.fillPolygon(outline, color);
}

std::vector<Vec2> clipToRect(const std::vector<Vec2>& poly, float x0, float y0, float x1,
                             float y1) {
  // Sutherland-Hodgman against the four sides in turn.
  std::vector<Vec2> cur = poly, next;
  for (int side = 0; side < 4 && !cur.empty(); ++side) {
    auto inside = [&](Vec2 v) {
      switch (side) {
        case 0:
          return v.x >= x0;
        case 1:
          return v.x <= x1;
        case 2:
          return v.y >= y0;
        default:
          return v.y <= y1;
      }
    };
    auto cross = [&](Vec2 a, Vec2 b) {
      float t;
      switch (side) {
        case 0:
          t = (x0 - a.x) / (b.x - a.x);
          break;
        case 1:
          t = (x1 - a.x) / (b.x - a.x);
          break;
        case 2:
          t = (y0 - a.y) / (b.y - a.y);
          break;
        default:
          t = (y1 - a.y) / (b.y - a.y);
          break;
      }
      return Vec2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    next.clear();
    for (std::size_t i = 0; i < cur.size(); ++i) {
      Vec2 a = cur[i], b = cur[(i + 1) % cur.size()];
      bool ia = inside(a), ib = inside(b);
      if (ia) next.push_back(a);
      if (ia != ib) next.push_back(cross(a, b));
    }
    cur.swap(next);
  }
  return cur;
}

}  // namespace art
