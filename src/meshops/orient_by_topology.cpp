// OrientByTopology: a breadth-first walk over the faces through the edges of two faces, each
// face's winding chosen from the face it was reached from; then each closed component turned
// to a positive volume.

#include <algorithm>
#include <utility>

#include "meshops/repairs.h"
#include "meshops/surface_topology.h"

namespace varnel::meshops {

OrientResult OrientByTopology(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count) {
  services.progress.Message("Orient faces ..");
  OrientResult result;
  const std::uint32_t f_count = mesh.face_count;
  const PositionClasses classes = ClassifyPositions(mesh, services.memory);
  platform::Block<std::uint32_t> link;
  {
    const EdgeGroups groups = GroupEdges(mesh, classes, services, worker_count);
    link = LinkCorners(mesh, groups, services, worker_count);
  }
  const std::uint32_t* canonical = classes.canonical.data();
  mesh::Face* faces = mesh.faces.data();
  const math::Vec3* p = mesh.vertices.data();
  auto class_at = [&](std::uint32_t corner) { return canonical[faces[corner / 3][corner % 3]]; };
  // 0 not reached, 1 kept, 2 reversed.
  platform::Block<std::uint8_t> state = services.memory.ObtainElements<std::uint8_t>(f_count);
  platform::Block<std::uint32_t> queue = services.memory.ObtainElements<std::uint32_t>(f_count);
  std::uint32_t queued = 0;
  for (std::uint32_t seed = 0; seed < f_count; ++seed) {
    if (state[seed] != 0) continue;
    ++result.components;
    const std::uint32_t first = queued;
    state[seed] = 1;
    queue[queued++] = seed;
    bool closed = true, consistent = true;
    double volume = 0;
    for (std::uint32_t q = first; q < queued; ++q) {
      const std::uint32_t f = queue[q];
      const bool reversed = state[f] == 2;
      const math::Vec3 &a = p[faces[f][0]], &b = p[faces[f][1]], &c = p[faces[f][2]];
      const double det = a.x * (double{b.y} * c.z - double{b.z} * c.y) + a.y * (double{b.z} * c.x - double{b.x} * c.z) +
                         a.z * (double{b.x} * c.y - double{b.y} * c.x);
      volume += reversed ? -det : det;
      for (std::uint32_t k = 0; k < 3; ++k) {
        const std::uint32_t corner = 3 * f + k, partner = link[corner];
        if (!IsLinked(partner)) {
          closed = closed && partner == kCollapsedCorner;
          continue;
        }
        const std::uint32_t g = CornerFace(partner);
        // The neighbour must run the shared edge the other way: when both corners start at the
        // same position, exactly one of the two faces is reversed.
        const bool same_way = class_at(corner) == class_at(partner);
        const std::uint8_t wanted = (reversed != same_way) ? 2 : 1;
        if (state[g] == 0) {
          state[g] = wanted;
          queue[queued++] = g;
        } else if (state[g] != wanted) {
          consistent = false;
        }
      }
    }
    if (!consistent) ++result.unorientable;
    // A closed component with an inward winding is turned outwards whole.
    if (closed && consistent && volume < 0)
      for (std::uint32_t q = first; q < queued; ++q) state[queue[q]] = state[queue[q]] == 2 ? 1 : 2;
  }
  const bool normals = mesh.face_normals.holds(f_count);
  ForRanges(services, worker_count, f_count, [&](std::uint32_t first, std::uint32_t last, std::uint32_t) {
    for (std::uint32_t f = first; f < last; ++f) {
      if (state[f] != 2) continue;
      std::swap(faces[f][1], faces[f][2]);
      if (normals) mesh.face_normals[f] = {-mesh.face_normals[f].x, -mesh.face_normals[f].y, -mesh.face_normals[f].z};
    }
  });
  for (std::uint32_t f = 0; f < f_count; ++f) result.flipped += state[f] == 2;
  services.progress.Clear();
  return result;
}

}  // namespace varnel::meshops
