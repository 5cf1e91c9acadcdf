// The STL writer: STL keeps no shared vertices, so each face carries its own three corners.

#include "mesh/stl_writer.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <string_view>

namespace varnel::mesh {

namespace {

constexpr std::string_view kHeaderText = "Varnel binary STL";

std::uint8_t* Put32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
  return out;
}

std::uint8_t* PutFloat(std::uint8_t* out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Put32(out, bits);
}

std::uint8_t* PutPoint(std::uint8_t* out, const Vec3& p) { return PutFloat(PutFloat(PutFloat(out, p.x), p.y), p.z); }

// The unit normal of the corners a, b, c, computed in double so that small faces keep a normal.
Vec3 UnitNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
  const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
  return {static_cast<float>(nx / length), static_cast<float>(ny / length), static_cast<float>(nz / length)};
}

}  // namespace

platform::FileImage StlBinaryImage(std::span<const Vec3> points, std::span<const Face> faces, Memory& memory) {
  assert(faces.size() <= 0xFFFFFFFFu);
  platform::FileImage image;
  image.size = kStlHeaderBytes + 4 + faces.size() * kStlTriangleBytes;
  image.bytes = memory.ObtainElements<std::uint8_t>(image.size);
  std::uint8_t* out = image.bytes.data();
  std::memcpy(out, kHeaderText.data(), kHeaderText.size());  // the rest of the header stays zero
  out = Put32(out + kStlHeaderBytes, static_cast<std::uint32_t>(faces.size()));
  for (const Face& f : faces) {
    assert(f[0] < points.size() && f[1] < points.size() && f[2] < points.size());
    const Vec3 &a = points[f[0]], &b = points[f[1]], &c = points[f[2]];
    out = PutPoint(PutPoint(PutPoint(PutPoint(out, UnitNormal(a, b, c)), a), b), c);
    *out++ = 0;
    *out++ = 0;
  }
  assert(out == image.bytes.data() + image.size);
  return image;
}

}  // namespace varnel::mesh
