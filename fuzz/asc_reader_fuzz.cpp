// Fuzz target: the ASC reader on arbitrary images. libFuzzer hands over exactly `size` bytes, so
// AddressSanitizer sees any read past the image. Besides memory errors, the target traps when
// one of the reader's promises breaks; the test suite replays the seed corpus through the same
// check (built with VARNEL_FUZZ_REPLAY, which leaves out the libFuzzer entry).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "mesh/asc_reader.h"
#include "mesh/asc_writer.h"
#include "object_checks.h"
#include "platform/memory.h"

namespace varnel::fuzz {

// True when, for this image: a refused image counts nothing; every entry counted has its own
// keyword in the bytes (so a header's claim costs nothing); the data pass writes exactly the
// counts and, for an object, ends the faces with an all-ones word; every coordinate is finite; every face
// indexes a written vertex; and the object written by the ASC writer reads back with the same
// counts and faces and with coordinates within the writer's six decimals.
inline bool AscReaderHolds(std::span<const std::uint8_t> image) {
  const mesh::ObjectScan scan = mesh::CountAsc(image);
  if (!scan.is_object && scan.counts != mesh::ObjectCounts{}) return false;
  if (scan.counts.vertex_count > image.size() / 4 || scan.counts.face_count > image.size() / 4) return false;
  std::vector<math::Vec3> vertices(scan.counts.vertex_count + 1);
  std::vector<mesh::Face> faces(scan.counts.face_count + 1);
  if (mesh::ReadAsc(image, vertices, faces) != scan.counts) return false;
  if (scan.is_object && faces.back()[0] != 0xFFFFFFFFu) return false;
  vertices.pop_back();
  faces.pop_back();
  for (const math::Vec3& p : vertices)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  if (!FacesIndexVertices(faces, vertices.size())) return false;
  if (!scan.is_object) return true;

  platform::Memory memory;
  const platform::FileImage text = mesh::AscObjectText(vertices, faces, memory);
  const mesh::ObjectScan again = mesh::CountAsc(text.view());
  if (!again.is_object || again.counts != scan.counts) return false;
  std::vector<math::Vec3> vertices_again(vertices.size() + 1);
  std::vector<mesh::Face> faces_again(faces.size() + 1);
  if (mesh::ReadAsc(text.view(), vertices_again, faces_again) != scan.counts) return false;
  faces_again.pop_back();
  if (faces_again != faces) return false;
  const auto near = [](float a, float b) { return std::fabs(a - b) <= 2e-6f + std::fabs(a) * 1e-6f; };
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const math::Vec3 &a = vertices[i], &b = vertices_again[i];
    if (!near(a.x, b.x) || !near(a.y, b.y) || !near(a.z, b.z)) return false;
  }
  return true;
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::AscReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
