// RemoveCracks: a pass over the edges looking, at each, for a vertex of a neighbouring edge that
// sits near its middle, and splitting the face across it there.

#include "meshops/remove_cracks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mesh/mesh_arrays.h"
#include "meshops/cleanup.h"
#include "meshops/grouped_items.h"
#include "meshops/grown_count.h"
#include "meshops/vertex_edge_incidence.h"

namespace varnel::meshops {
namespace {

constexpr float kNearMiddle = 0.13f;  // the half-width of the box around the midpoint, per length
constexpr std::uint32_t kNoCandidate = 0xFFFFFFFFu;

inline bool Degenerate(const mesh::Face& f) { return f[0] == f[1] || f[0] == f[2] || f[1] == f[2]; }

inline bool HasCorner(const mesh::Face& f, std::uint32_t v) { return f[0] == v || f[1] == v || f[2] == v; }

// The faces at every edge, in face order. A face that names a vertex twice has no third corner to
// split from and is left out; so is a face with a corner not below V.
GroupedItems FacesAtEdges(const mesh::MeshStore& mesh, platform::Services& services) {
  const EdgeFinder edge_finder(mesh, services.memory);
  return GroupByKey(services.memory, mesh.edge_count, mesh.face_count, [&](std::uint32_t f, std::uint32_t* keys) {
    const mesh::Face& face = mesh.faces[f];
    if (face[0] >= mesh.vertex_count || face[1] >= mesh.vertex_count || face[2] >= mesh.vertex_count ||
        Degenerate(face))
      return 0;
    int n = 0;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t e = edge_finder.Find(face[k], face[(k + 1) % 3]);
      if (e != kNoEdge) keys[n++] = e;
    }
    return n;
  });
}

struct Box {
  math::Vec3 low, high;
  bool Holds(const math::Vec3& p) const {
    return low.x <= p.x && p.x < high.x && low.y <= p.y && p.y < high.y && low.z <= p.z && p.z < high.z;
  }
};

Box MiddleBox(const math::Vec3& a, const math::Vec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const float r = kNearMiddle * std::sqrt(dx * dx + dy * dy + dz * dz);
  const math::Vec3 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
  return {{m.x - r, m.y - r, m.z - r}, {m.x + r, m.y + r, m.z + r}};
}

}  // namespace

std::uint32_t RemoveCracks(mesh::MeshStore& mesh, platform::Services& services) {
  services.progress.Message("Remove cracks ..");
  const std::uint32_t f_count = mesh.face_count, u_count = mesh.edge_count;
  if (u_count == 0 || f_count == 0 || !EdgeListUsable(mesh) || !mesh.faces.holds(f_count)) {
    services.progress.Clear();
    return 0;
  }

  const VertexEdgeIncidence incidence = BuildVertexEdgeIncidence(mesh, services);
  const GroupedItems edge_faces = FacesAtEdges(mesh, services);
  platform::Block<mesh::Face> faces =
      services.memory.ObtainElements<mesh::Face>(GrownCount(f_count + 2 * std::uint64_t{u_count}), mesh::kFaceArraySpareBytes);
  std::copy(mesh.faces.data(), mesh.faces.data() + f_count, faces.data());

  const math::Vec3* v = mesh.vertices.data();
  const mesh::Edge* edges = mesh.edge_list.data();
  std::uint32_t added = 0;
  for (std::uint32_t e = 0; e < u_count; ++e) {
    const std::uint32_t a = edges[e].lower, b = edges[e].higher;
    if (a == b) continue;  // a degenerate edge has no middle: its box is empty
    // The first face still whole that has both a and b; split faces are marked all ones.
    const mesh::Face* target = nullptr;
    std::uint32_t target_index = 0;
    for (const std::uint32_t f : edge_faces.Of(e))
      if (faces[f][0] != mesh::kDeletedFace) {
        target = &faces[f];
        target_index = f;
        break;
      }
    if (target == nullptr) continue;

    const Box box = MiddleBox(v[a], v[b]);
    std::uint32_t c = kNoCandidate;
    for (const std::uint32_t side : {a, b}) {
      for (std::size_t k = incidence.first[side]; k < incidence.record_count && incidence.records[k].key == side; ++k) {
        const std::uint32_t e2 = incidence.records[k].value;
        if (e2 == e) continue;
        const std::uint32_t other = edges[e2].lower == side ? edges[e2].higher : edges[e2].lower;
        // Splitting at one of the face's own corners would leave two faces of no area.
        if (box.Holds(v[other]) && !HasCorner(*target, other)) {
          c = other;
          break;
        }
      }
      if (c != kNoCandidate) break;
    }
    if (c == kNoCandidate) continue;

    // The face reads (d, a, b) or (d, b, a) from its third corner on; the two halves keep that
    // winding, so the split never turns a face round.
    const mesh::Face face = *target;
    int i = 0;
    while (face[i] == a || face[i] == b) ++i;
    const std::uint32_t d = face[i];
    const bool forward = face[(i + 1) % 3] == a;
    faces[target_index] = mesh::Face{{mesh::kDeletedFace, mesh::kDeletedFace, mesh::kDeletedFace}};
    faces[f_count + added++] = forward ? mesh::Face{{d, a, c}} : mesh::Face{{d, c, a}};
    faces[f_count + added++] = forward ? mesh::Face{{d, c, b}} : mesh::Face{{d, b, c}};
  }

  if (added > 0) {
    mesh.faces = std::move(faces);
    mesh.face_count = f_count + added;
    CompactFaces(mesh, services);
  }
  services.progress.Clear();
  return added;
}

}  // namespace varnel::meshops
