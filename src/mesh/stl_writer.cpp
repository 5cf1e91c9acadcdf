// The STL writer: STL keeps no shared vertices, so each face carries its own three corners.

#include "mesh/stl_writer.h"

#include <cassert>
#include <cmath>
#include <string_view>

#include "mesh/byte_sink.h"
#include "mesh/stl_reader.h"

namespace varnel::mesh {

namespace {

constexpr std::string_view kHeaderText = "Varnel binary STL";

void PutPoint(ByteSink& out, const math::Vec3& p) {
  out.F32(p.x);
  out.F32(p.y);
  out.F32(p.z);
}

// The unit normal of the corners a, b, c, computed in double so that small faces keep a normal.
math::Vec3 UnitNormal(const math::Vec3& a, const math::Vec3& b, const math::Vec3& c) {
  const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
  const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
  return {static_cast<float>(nx / length), static_cast<float>(ny / length), static_cast<float>(nz / length)};
}

}  // namespace

platform::FileImage StlBinaryImage(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory) {
  assert(faces.size() <= 0xFFFFFFFFu);
  platform::FileImage image;
  image.size = kStlHeaderBytes + 4 + faces.size() * kStlTriangleBytes;
  image.bytes = memory.ObtainElements<std::uint8_t>(image.size);
  ByteSink out{image.bytes.data()};
  out.Bytes(kHeaderText.data(), kHeaderText.size());
  out.size = kStlHeaderBytes;  // the rest of the header stays zero
  out.U32(faces.size());
  for (const Face& f : faces) {
    assert(f[0] < points.size() && f[1] < points.size() && f[2] < points.size());
    const math::Vec3 &a = points[f[0]], &b = points[f[1]], &c = points[f[2]];
    PutPoint(out, UnitNormal(a, b, c));
    PutPoint(out, a);
    PutPoint(out, b);
    PutPoint(out, c);
    out.U16(0);
  }
  assert(out.size == image.size);
  return image;
}

}  // namespace varnel::mesh
