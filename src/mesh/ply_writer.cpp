// The PLY writer: a text header that declares both elements, then the records in the order
// declared, every number little endian.

#include "mesh/ply_writer.h"

#include <cassert>
#include <cstring>
#include <string>

namespace varnel::mesh {

namespace {

constexpr std::size_t kPointBytes = 12;
constexpr std::size_t kFaceBytes = 1 + 3 * 4;

std::uint8_t* Put32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
  return out;
}

std::uint8_t* PutFloat(std::uint8_t* out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Put32(out, bits);
}

}  // namespace

platform::FileImage PlyBinaryImage(std::span<const Vec3> points, std::span<const Face> faces, Memory& memory) {
  assert(points.size() <= 0x7FFFFFFFu);
  const std::string header = "ply\nformat binary_little_endian 1.0\ncomment Varnel\nelement vertex " +
                             std::to_string(points.size()) +
                             "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                             std::to_string(faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
  platform::FileImage image;
  image.size = header.size() + points.size() * kPointBytes + faces.size() * kFaceBytes;
  image.bytes = memory.ObtainElements<std::uint8_t>(image.size);
  std::uint8_t* out = image.bytes.data();
  std::memcpy(out, header.data(), header.size());
  out += header.size();
  for (const Vec3& p : points) out = PutFloat(PutFloat(PutFloat(out, p.x), p.y), p.z);
  for (const Face& f : faces) {
    *out++ = 3;
    for (int k = 0; k < 3; ++k) {
      assert(f[k] < points.size());
      out = Put32(out, f[k]);
    }
  }
  assert(out == image.bytes.data() + image.size);
  return image;
}

}  // namespace varnel::mesh
