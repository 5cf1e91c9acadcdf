// SweepTube: rings round the curve points, joined by triangles, with a frame carried over the
// points where the curve gives none.

#include "procedural/tube_sweep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnel::procedural {
namespace {

// The frame is worked in double: the steps between curve points can be small beside their
// coordinates (pixels, or a coil of 4020 points in the unit cube).
struct Dir {
  double x = 0, y = 0, z = 0;
};

Dir Minus(const math::Vec3& a, const math::Vec3& b) { return {double{a.x} - b.x, double{a.y} - b.y, double{a.z} - b.z}; }
Dir Minus(const Dir& a, const Dir& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Dir Cross(const Dir& a, const Dir& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Dir& a, const Dir& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Dir& a) { return std::sqrt(Dot(a, a)); }
Dir Scaled(const Dir& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// Below this the cross product of two unit steps is rounding, not a turn (about 0.006 degrees).
constexpr double kCollinear = 1e-4;

// a scaled to unit length, or false when it has none (zero, or too small to scale).
bool Unit(const Dir& a, Dir& out) {
  const double length = Length(a);
  if (!(length > 0) || !std::isfinite(1.0 / length)) return false;
  out = Scaled(a, 1.0 / length);
  return true;
}

// A unit vector perpendicular to the unit vector t: t crossed with the axis least along it.
Dir AnyPerpendicular(const Dir& t) {
  const double ax = std::abs(t.x), ay = std::abs(t.y), az = std::abs(t.z);
  const Dir axis = ax <= ay && ax <= az ? Dir{1, 0, 0} : ay <= az ? Dir{0, 1, 0} : Dir{0, 0, 1};
  Dir p;
  Unit(Cross(t, axis), p);
  return p;
}

// The direction of the first non-zero step of the curve, z when every point is the same.
Dir FirstDirection(std::span<const math::Vec3> points) {
  Dir d;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    if (Unit(Minus(points[k + 1], points[k]), d)) return d;
  return {0, 0, 1};
}

}  // namespace

SweepCounts SweepTube(std::span<const math::Vec3> points, std::uint32_t rings, std::uint32_t ring_size, float radius,
                      std::span<math::Vec3> vertices_out, std::span<mesh::Face> faces_out) {
  const std::size_t n = ring_size;
  if (n == 0 || points.size() < 2) return {};
  // The rings the points carry and the outputs hold (a ring's faces come with the ring after it).
  std::size_t r = std::min<std::size_t>({rings, points.size() - 2, vertices_out.size() / n});
  if (r >= 3 && 2 * n * (r - 2) > faces_out.size()) r = faces_out.size() / (2 * n) + 2;

  Dir t2 = FirstDirection(points), t1 = t2;
  Dir b = AnyPerpendicular(t2);
  for (std::size_t k = 0; k < r; ++k) {
    Dir step;
    if (Unit(Minus(points[k + 1], points[k]), step)) t1 = step;
    if (Unit(Minus(points[k + 2], points[k + 1]), step)) t2 = step;
    Dir turn;
    if (Length(Cross(t1, t2)) > kCollinear && Unit(Cross(t1, t2), turn)) {
      b = turn;
    } else if (!Unit(Minus(b, Scaled(t2, Dot(b, t2))), b)) {
      b = AnyPerpendicular(t2);
    }
    const Dir n2 = Cross(t2, b);
    const math::Vec3& centre = points[k];
    for (std::size_t j = 0; j < n; ++j) {
      const double a = 2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
      const double s = std::sin(a) * radius, c = std::cos(a) * radius;
      vertices_out[k * n + j] = {static_cast<float>(centre.x + s * b.x + c * n2.x),
                                 static_cast<float>(centre.y + s * b.y + c * n2.y),
                                 static_cast<float>(centre.z + s * b.z + c * n2.z)};
    }
  }

  std::size_t f = 0;
  for (std::size_t k = 0; k + 2 < r; ++k) {
    const auto base = static_cast<std::uint32_t>(k * n), m = static_cast<std::uint32_t>(n);
    for (std::uint32_t j = 0; j + 1 < m; ++j) {
      const std::uint32_t a = base + j;
      faces_out[f++] = {{a, a + 1, a + m}};
      faces_out[f++] = {{a + m + 1, a + m, a + 1}};
    }
    faces_out[f++] = {{base + m - 1, base + m, base + 2 * m - 1}};
    faces_out[f++] = {{base, base + m, base + m - 1}};
  }
  return {static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(r * n)};
}

}  // namespace varnel::procedural
