#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

Quat axisAngle(double ax, double ay, double az, double degrees) {
  double h = degrees * kDegToRad * 0.5;
  double s = std::sin(h);
  return {static_cast<float>(std::cos(h)), static_cast<float>(ax * s), static_cast<float>(ay * s),
          static_cast<float>(az * s)};
}

// Degrees folded into [0, 360); values a hair below 360 read as 0 so that a
// round trip of 0 does not come back as 359.99997.
float wrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0 - 1e-4) d = 0;
  return static_cast<float>(d);
}

}  // namespace

Quat Quat::fromEuler(Vec3 degrees) {
  // z first, then x, then y: q = qy * qx * qz.
  return axisAngle(0, 1, 0, degrees.y) * axisAngle(1, 0, 0, degrees.x) *
         axisAngle(0, 0, 1, degrees.z);
}

Vec3 Quat::toEuler() const {
  // Rotation matrix of R = Ry * Rx * Rz; m12 = -sin(x), m02/m22 give y, m10/m11 give z.
  double qw = w, qx = x, qy = y, qz = z;
  double n = qw * qw + qx * qx + qy * qy + qz * qz;
  if (n <= 0) return {};
  double s = 2.0 / n;
  double m00 = 1 - s * (qy * qy + qz * qz);
  double m02 = s * (qx * qz + qw * qy);
  double m10 = s * (qx * qy + qw * qz);
  double m11 = 1 - s * (qx * qx + qz * qz);
  double m12 = s * (qy * qz - qw * qx);
  double m20 = s * (qx * qz - qw * qy);
  double m22 = 1 - s * (qx * qx + qy * qy);
  double sx = std::clamp(-m12, -1.0, 1.0);
  double ex, ey, ez;
  if (std::abs(sx) < 0.9999999) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
    ex = sx > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(Vec3 v) const {
  // v + w*t + q x t, with t = 2 * (q x v).
  float tx = 2 * (y * v.z - z * v.y);
  float ty = 2 * (z * v.x - x * v.z);
  float tz = 2 * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
          v.z + w * tz + (x * ty - y * tx)};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  double d = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  if (d < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    d = -d;
  }
  double ka, kb;
  if (d > 0.9995) {
    ka = 1 - t;
    kb = t;
  } else {
    double theta = std::acos(std::min(d, 1.0));
    double st = std::sin(theta);
    ka = std::sin((1 - t) * theta) / st;
    kb = std::sin(t * theta) / st;
  }
  double rw = ka * a.w + kb * b.w, rx = ka * a.x + kb * b.x, ry = ka * a.y + kb * b.y,
         rz = ka * a.z + kb * b.z;
  double n = std::sqrt(rw * rw + rx * rx + ry * ry + rz * rz);
  if (n <= 0) return identity();
  return {float(rw / n), float(rx / n), float(ry / n), float(rz / n)};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine::invert(Affine& out) const {
  double det = double(a) * d - double(b) * c;
  if (std::abs(det) < 1e-12 || !std::isfinite(det)) return false;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  out = {float(ia),
         float(ib),
         float(ic),
         float(id),
         float(-(ia * tx + ic * ty)),
         float(-(ib * tx + id * ty))};
  return true;
}

}  // namespace engine
