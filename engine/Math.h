// Small value types shared by the engine and the game: vectors, rotations, colours.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Unit quaternion. Euler angles are in degrees, applied as z, then x, then y
// (the usual order of scene-tree engines), so a rotation about the axis facing
// the viewer is (0, 0, angle) and a card turned edge-on is (0, 90, 0).
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat identity() { return {}; }
  static Quat fromEuler(Vec3 degrees);
  Vec3 toEuler() const;  // each angle in [0, 360)
  Quat operator*(const Quat& o) const;
  Quat inverse() const { return {w, -x, -y, -z}; }
  Vec3 rotate(Vec3 v) const;
  // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
  static Quat slerp(Quat a, Quat b, float t);
  friend bool operator==(const Quat&, const Quat&) = default;
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// 2D affine map from an object's local units to canvas units (x right, y up):
// canvas = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;  // this after o
  bool invert(Affine& out) const;
};

}  // namespace engine
