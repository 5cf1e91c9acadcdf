// The chunk click edits: delete, invert and mirror one chunk.

#include <algorithm>
#include <utility>

#include "math/vector_ops.h"
#include "mesh/mesh_store_arrays.h"
#include "meshops/chunks.h"
#include "meshops/pair_sort.h"

namespace varnel::meshops {
namespace {

// The faces that carry ChunkIds (ChunkIds may be missing or shorter after a change of F).
std::uint32_t LabelledFaces(const mesh::MeshStore& mesh) {
  // Without labels no face can match an id, so all three edits then do nothing.
  if (!mesh.chunk_ids.held()) return 0;
  // The smaller of the two lengths keeps a loop up to it inside both Faces and ChunkIds.
  return static_cast<std::uint32_t>(std::min<std::size_t>(mesh.face_count, mesh.chunk_ids.capacity()));
}

}  // namespace

// A face of three equal indices is one that CompactFaces drops. Until then F and the face order
// stay as they are, so ChunkIds still line up.
void DeleteChunk(mesh::MeshStore& mesh, std::int32_t chunk) {
  const std::uint32_t labelled = LabelledFaces(mesh);
  for (std::uint32_t f = 0; f < labelled; ++f)
    if (static_cast<std::int32_t>(mesh.chunk_ids[f]) == chunk) mesh.faces[f] = mesh::Face{{0, 0, 0}};
}

// Swapping two corners reverses the winding, which turns the face's orientation round while it
// keeps its vertices.
void InvertChunk(mesh::MeshStore& mesh, std::int32_t chunk) {
  const std::uint32_t labelled = LabelledFaces(mesh);
  for (std::uint32_t f = 0; f < labelled; ++f)
    if (static_cast<std::int32_t>(mesh.chunk_ids[f]) == chunk) std::swap(mesh.faces[f][0], mesh.faces[f][1]);
}

void MirrorChunk(mesh::MeshStore& mesh, platform::Services& services, std::int32_t chunk, std::span<const math::Vec3> screen,
                 const math::Mat3& view_rotation, std::int32_t view_centre_x, std::int32_t view_centre_y) {
  const std::uint32_t labelled = LabelledFaces(mesh);
  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count;
  if (screen.size() < v_count) return;
  std::uint32_t m = 0;
  // Counting first gives the exact block sizes and lets an unmatched id leave before any memory is
  // obtained.
  for (std::uint32_t f = 0; f < labelled; ++f) m += static_cast<std::int32_t>(mesh.chunk_ids[f]) == chunk;
  if (m == 0) return;
  math::Mat3 inverse;
  if (!math::InverseMat3(view_rotation, inverse)) return;

  // The chunk's faces are taken by id, in face order: when the faces are sorted by chunk (as
  // every refresh leaves them) these are the M faces from the chunk's first one on.
  platform::Block<std::uint32_t> chunk_faces = services.memory.ObtainElements<std::uint32_t>(m);
  for (std::uint32_t f = 0, k = 0; f < labelled; ++f)
    if (static_cast<std::int32_t>(mesh.chunk_ids[f]) == chunk) chunk_faces[k++] = f;

  // L: the chunk's distinct vertex indices, ascending.
  const std::size_t corner_count = 3 * static_cast<std::size_t>(m);
  platform::Block<std::uint32_t> corners = services.memory.ObtainElements<std::uint32_t>(corner_count);
  {
    platform::Block<std::uint32_t> scratch = services.memory.ObtainElements<std::uint32_t>(corner_count);
    for (std::uint32_t k = 0; k < m; ++k)
      for (int c = 0; c < 3; ++c) corners[3 * k + c] = mesh.faces[chunk_faces[k]][c];
    // Sorting puts equal indices side by side, as std::unique needs, and in ascending order, as
    // the binary search below needs.
    KeySort(corners.data(), scratch.data(), corner_count);
  }
  const std::uint32_t* list = corners.data();
  // Faces (7, 2, 5) and (5, 2, 9) sort to 2 2 5 5 7 9 and leave the list 2 5 7 9, so l_count is 4.
  const auto l_count = static_cast<std::size_t>(std::unique(corners.data(), corners.data() + corner_count) - list);

  const std::size_t new_v = static_cast<std::size_t>(v_count) + l_count;
  const std::size_t new_f = static_cast<std::size_t>(f_count) + m;
  platform::Block<math::Vec3> vertices = services.memory.ObtainElements<math::Vec3>(new_v, mesh::kVertexSpareBytes);
  platform::Block<mesh::Face> faces = services.memory.ObtainElements<mesh::Face>(new_f, mesh::kFaceArraySpareBytes);
  const float cx = static_cast<float>(view_centre_x), cy = static_cast<float>(view_centre_y);
  for (std::uint32_t v = 0; v < v_count; ++v) {
    const math::Vec3& s = screen[v];
    vertices[v] = {s.x - cx, s.y - cy, s.z};
  }
  // Copy j stands for old vertex list[j] and goes after the V old ones, whose indices therefore
  // stay valid. The positions are already centred, so negating x mirrors about the view centre:
  // with cx 400, a screen x of 430 becomes 30 and its copy -30.
  for (std::size_t j = 0; j < l_count; ++j) {
    const math::Vec3& p = vertices[list[j]];
    vertices[v_count + j] = {-p.x, p.y, p.z};
  }
  std::copy(mesh.faces.data(), mesh.faces.data() + f_count, faces.data());
  for (std::uint32_t k = 0; k < m; ++k) {
    const mesh::Face& source = mesh.faces[chunk_faces[k]];
    mesh::Face mirrored;
    // A corner's place in the list, plus V, is its copy's index: with V = 10 and the list 2 5 7 9,
    // face (7, 2, 5) becomes (12, 10, 11).
    for (int c = 0; c < 3; ++c)
      mirrored[c] = v_count + static_cast<std::uint32_t>(std::lower_bound(list, list + l_count, source[c]) - list);
    faces[f_count + k] = mirrored;
  }
  // Old and copied vertices are turned back together, so both end in the same space.
  math::TransformArray(inverse, vertices.data(), vertices.data(), new_v);

  // The old arrays are replaced only here, after the last read of mesh.faces and after every block
  // above was obtained.
  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  mesh.vertex_count = static_cast<std::uint32_t>(new_v);
  mesh.face_count = static_cast<std::uint32_t>(new_f);
}

}  // namespace varnel::meshops
