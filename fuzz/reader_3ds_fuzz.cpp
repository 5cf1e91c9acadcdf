// Fuzz target: the 3DS reader on arbitrary images. libFuzzer hands over exactly `size` bytes, so
// AddressSanitizer sees any read past the image. Besides memory errors, the target traps when
// one of the reader's promises breaks; the test suite replays the seed corpus through the same
// check (built with VARNEL_FUZZ_REPLAY, which leaves out the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "mesh/reader_3ds.h"
#include "mesh/writer_3ds.h"
#include "object_checks.h"
#include "platform/memory.h"

namespace varnel::fuzz {

// True when, for this image: a refused image counts nothing; the counts are bounded by what the
// bytes can describe; the data pass writes exactly the counts; every face indexes a written
// vertex; and an object written back by the 3DS writer reads back into the same arrays.
inline bool Reader3dsHolds(std::span<const std::uint8_t> image) {
  const mesh::ObjectScan scan = mesh::Count3ds(image);
  if (!scan.is_object && scan.counts != mesh::ObjectCounts{}) return false;
  if (scan.counts.vertex_count > image.size() / 12 || scan.counts.face_count > image.size() / 8) return false;
  std::vector<math::Vec3> vertices(scan.counts.vertex_count);
  std::vector<mesh::Face> faces(scan.counts.face_count);
  if (mesh::Read3ds(image, vertices, faces) != scan.counts) return false;
  if (!FacesIndexVertices(faces, vertices.size())) return false;
  if (!scan.is_object) return true;

  platform::Memory memory;
  const platform::FileImage file = mesh::Object3dsImage(vertices, faces, memory);
  const mesh::ObjectScan again = mesh::Count3ds(file.view());
  if (!again.is_object || again.counts != scan.counts) return false;
  std::vector<math::Vec3> vertices_again(vertices.size());
  std::vector<mesh::Face> faces_again(faces.size());
  if (mesh::Read3ds(file.view(), vertices_again, faces_again) != scan.counts) return false;
  // Bytes, not floats: a NaN in the file must come back as the same NaN.
  return std::memcmp(vertices.data(), vertices_again.data(), vertices.size() * sizeof(math::Vec3)) == 0 &&
         faces == faces_again;
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::Reader3dsHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
