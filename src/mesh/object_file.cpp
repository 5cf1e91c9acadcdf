// Object file images read into a fresh MeshStore.

#include "mesh/object_file.h"

#include <algorithm>
#include <limits>

#include "mesh/asc_reader.h"
#include "mesh/mesh_arrays.h"
#include "mesh/reader_3ds.h"

namespace varnel::mesh {

// The size is tested first, so an empty or one-byte image is never indexed and goes to the ASC
// reader. Both bytes are equal, so byte order does not matter.
std::uint8_t ObjectKindOf(std::span<const std::uint8_t> image) {
  return (image.size() >= 2 && image[0] == 0x4D && image[1] == 0x4D) ? kObjectKind3ds : kObjectKindAsc;
}

ObjectScan ScanObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind) {
  // Any kind other than kObjectKind3ds selects ASC. ReadObjectImage must be given the same kind,
  // or its counts do not describe the same pass.
  return kind == kObjectKind3ds ? Count3ds(image) : CountAsc(image);
}

ObjectCounts ReadObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind, std::span<Vec3> vertices,
                             std::span<Face> faces) {
  return kind == kObjectKind3ds ? Read3ds(image, vertices, faces) : ReadAsc(image, vertices, faces);
}

std::optional<MeshStore> ReadObjectMesh(std::span<const std::uint8_t> image, std::uint8_t kind, Memory& memory,
                                        const MeshStore* kept) {
  const ObjectScan scan = ScanObjectImage(image, kind);
  if (!scan.usable()) return std::nullopt;
  const std::uint32_t n = scan.counts.vertex_count, m = scan.counts.face_count;
  const std::uint32_t kept_vertices = kept ? kept->vertex_count : 0;
  const std::uint32_t kept_faces = kept ? kept->face_count : 0;
  constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
  // The room left is compared instead of the sum, which could wrap: with 4294967290 kept vertices,
  // 5 more fit and 6 are refused.
  if (n > kMaxCount - kept_vertices || m > kMaxCount - kept_faces) return std::nullopt;

  MeshStore fresh;
  fresh.vertex_count = kept_vertices + n;
  fresh.face_count = kept_faces + m;
  AllocateMeshArrays(fresh, memory, MeshAllocation::Fresh);
  // A null `kept` gives counts of 0 above, so this guard also keeps it from being dereferenced.
  if (kept_vertices > 0) std::copy_n(kept->vertices.data(), kept_vertices, fresh.vertices.data());
  if (kept_faces > 0) std::copy_n(kept->faces.data(), kept_faces, fresh.faces.data());
  Vec3* new_vertices = fresh.vertices.data() + kept_vertices;
  Face* new_faces = fresh.faces.data() + kept_faces;
  // One element more than the counts: the ASC reader ends each array with an all-ones word, in
  // the spare room every Vertices and Faces block has.
  const ObjectCounts read = ReadObjectImage(image, kind, {new_vertices, n + std::size_t{1}}, {new_faces, m + std::size_t{1}});
  // On a mismatch only `fresh` is dropped; the mesh behind `kept` has just been read from.
  if (read != scan.counts) return std::nullopt;
  // The reader numbers vertices from 0, so with 100 kept vertices a face (0, 1, 2) becomes (100,
  // 101, 102). Kept faces already have the right indices.
  for (std::uint32_t j = 0; j < m; ++j)
    for (int k = 0; k < 3; ++k) new_faces[j][k] += kept_vertices;
  return fresh;
}

}  // namespace varnel::mesh
