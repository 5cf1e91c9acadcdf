// The PLY writer: a text header that declares both elements, then the records in the order
// declared, every number little endian.

#include "mesh/ply_writer.h"

#include <cassert>
#include <string>

#include "mesh/byte_sink.h"

namespace varnel::mesh {

namespace {

constexpr std::size_t kPointBytes = 12;
// One byte for the corner count and three 4-byte indices, 13 in all; it must match what the face
// loop writes.
constexpr std::size_t kFaceBytes = 1 + 3 * 4;

}  // namespace

platform::FileImage PlyBinaryImage(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory) {
  assert(points.size() <= 0x7FFFFFFFu);
  const std::string header = "ply\nformat binary_little_endian 1.0\ncomment Varnel\nelement vertex " +
                             std::to_string(points.size()) +
                             "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                             std::to_string(faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
  platform::FileImage image;
  // The sink is given only the block's start, so the size has to be exact beforehand: 8 points and
  // 12 faces take 8 * 12 + 12 * 13 = 252 bytes after the header.
  image.size = header.size() + points.size() * kPointBytes + faces.size() * kFaceBytes;
  image.bytes = memory.ObtainElements<std::uint8_t>(image.size);
  ByteSink out{image.bytes.data()};
  out.Bytes(header.data(), header.size());
  for (const math::Vec3& p : points) {
    out.F32(p.x);
    out.F32(p.y);
    out.F32(p.z);
  }
  for (const Face& f : faces) {
    // The header declares the indices as int; written as U32 they read the same, because the limit
    // on the points keeps each below 2^31 - 1.
    out.U8(3);
    for (int k = 0; k < 3; ++k) {
      assert(f[k] < points.size());
      out.U32(f[k]);
    }
  }
  assert(out.size == image.size);
  return image;
}

}  // namespace varnel::mesh
