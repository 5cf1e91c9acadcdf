// The Bezier patch objects: the published tea set, its tessellation, weld and refresh, and the
// control-point drag.

#include "procedural/bezier_patches.h"

#include <algorithm>
#include <cassert>

#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "meshops/cleanup.h"
#include "procedural/curve_evaluator.h"
#include "procedural/teaset_data.h"

namespace varnel::procedural {
namespace {

// Every published index names a control point of its own set: 1 .. the set's count.
template <std::size_t P, std::size_t N>
constexpr bool IndicesInRange(const std::array<std::array<std::uint16_t, 16>, P>& patches,
                              const std::array<math::Vec3, N>&) {
  // Evaluated at compile time by the assertions below. Zero must be rejected because LoadSet
  // subtracts one and narrows to 16 bits, which would turn 0 into 65535.
  for (const auto& patch : patches)
    for (std::uint16_t index : patch)
      if (index < 1 || index > N) return false;
  return true;
}
static_assert(IndicesInRange(teaset::kTeapotPatches, teaset::kTeapotPoints));
static_assert(IndicesInRange(teaset::kTeacupPatches, teaset::kTeacupPoints));
static_assert(IndicesInRange(teaset::kTeaspoonPatches, teaset::kTeaspoonPoints));

// The published tables match the layout of kPatchSets.
static_assert(teaset::kTeapotPatches.size() == kPatchSets[0].patch_count &&
              teaset::kTeacupPatches.size() == kPatchSets[1].patch_count &&
              teaset::kTeaspoonPatches.size() == kPatchSets[2].patch_count);
static_assert(teaset::kTeapotPoints.size() == kPatchSets[0].point_count &&
              teaset::kTeacupPoints.size() == kPatchSets[1].point_count &&
              teaset::kTeaspoonPoints.size() == kPatchSets[2].point_count);
static_assert(kPatchSets[2].first_patch + kPatchSets[2].patch_count == kPatchCount &&
              kPatchSets[2].first_point + kPatchSets[2].point_count == kPatchSetPointCount);
// Vertices and faces are held to the same capacity because PatchRebuild allocates both arrays at
// that one size and tessellates straight into them, before any weld has reduced the counts.
static_assert(kPatchCount * kPatchVertices <= kPatchObjectCapacity && kPatchCount * kPatchFaces <= kPatchObjectCapacity);

template <std::size_t P, std::size_t N>
void LoadSet(BezierPatches& patches, const PatchSet& set, const std::array<std::array<std::uint16_t, 16>, P>& table,
             const std::array<math::Vec3, N>& points) {
  // Published index 1 becomes 0. The result stays relative to its own set, without first_point
  // added, because SelectPatchSet copies the chosen set's points to the start of control_points.
  for (std::size_t p = 0; p < P; ++p)
    for (std::size_t s = 0; s < 16; ++s)
      patches.index_tables[set.first_patch + p][s] = static_cast<std::uint16_t>(table[p][s] - 1);
  std::copy(points.begin(), points.end(), patches.set_points.begin() + set.first_point);
}

}  // namespace

void ConvertPatchIndexTables(BezierPatches& patches) {
  // Cleared before the final SelectPatchSet call, which would otherwise write the old
  // control_points back over the points just loaded.
  patches.chosen = 0;
  LoadSet(patches, kPatchSets[0], teaset::kTeapotPatches, teaset::kTeapotPoints);
  LoadSet(patches, kPatchSets[1], teaset::kTeacupPatches, teaset::kTeacupPoints);
  LoadSet(patches, kPatchSets[2], teaset::kTeaspoonPatches, teaset::kTeaspoonPoints);
  SelectPatchSet(patches, 0);
}

// States 1 to the number of sets choose a set; 0 and anything larger choose none. control_points
// is the working copy of the chosen set, and set_points keeps every set while another is shown.
void SelectPatchSet(BezierPatches& patches, std::uint8_t state) {
  // The working copy is saved before anything is replaced, so dragged points survive a switch to
  // another set and back. Choosing the same set again saves and reloads the same values.
  if (patches.chosen != 0 && patches.chosen <= kPatchSets.size()) {
    const PatchSet& shown = kPatchSets[patches.chosen - 1];
    std::copy_n(patches.control_points.begin(), shown.point_count, patches.set_points.begin() + shown.first_point);
  }
  if (state == 0 || state > kPatchSets.size()) {
    patches.chosen = 0;
    patches.patch_table = {};
    patches.control_point_count = 0;
    return;
  }
  const PatchSet& set = kPatchSets[state - 1];
  patches.chosen = state;
  // This is a view into index_tables, not a copy, so it holds only while that storage stays where
  // it is.
  patches.patch_table = std::span<const PatchIndices>(patches.index_tables).subspan(set.first_patch, set.patch_count);
  std::copy_n(patches.set_points.begin() + set.first_point, set.point_count, patches.control_points.begin());
  patches.control_point_count = set.point_count;
}

TessellationCounts TessellatePatch(std::span<const math::Vec3, 16> net, std::uint32_t nu, std::uint32_t nv,
                                   std::span<math::Vec3> vertices_out, std::span<mesh::Face> faces_out) {
  // A grid of nu by nv cells has one more vertex than cells each way and two triangles per cell:
  // nu = nv = 2 gives 9 vertices and 8 faces.
  const TessellationCounts counts{(nu + 1) * (nv + 1), 2 * nu * nv};
  assert(nu >= 1 && nv >= 1 && vertices_out.size() >= counts.vertex_count);
  assert(faces_out.empty() || faces_out.size() >= counts.face_count);
  for (std::uint32_t i = 0; i <= nv; ++i) {
    // The sum over c of B_c(s) net[4r + c] for each row r, then over r with B_r(t).
    const float s = static_cast<float>(i) / static_cast<float>(nv);
    std::array<math::Vec3, 4> rows;
    // The four row curves depend on s alone, so they are reduced to four points once per i and
    // reused for all nu + 1 values of t.
    for (int r = 0; r < 4; ++r) rows[r] = CubicBezierPoint(net[4 * r], net[4 * r + 1], net[4 * r + 2], net[4 * r + 3], s);
    for (std::uint32_t j = 0; j <= nu; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(nu);
      vertices_out[i * (nu + 1) + j] = CubicBezierPoint(rows[0], rows[1], rows[2], rows[3], t);
    }
  }
  // An empty face span asks for the vertices alone.
  if (faces_out.empty()) return counts;
  std::size_t f = 0;
  for (std::uint32_t i = 0; i < nv; ++i)
    for (std::uint32_t j = 0; j < nu; ++j) {
      // The cell's corner in a grid with nu + 1 vertices to a row. With nu = 2, cell i = 1, j = 0
      // has a = 3 and gives faces 3, 6, 4 and 6, 7, 4: both share the edge 6-4 and wind the same
      // way.
      const std::uint32_t a = i * (nu + 1) + j;
      faces_out[f++] = {{a, a + nu + 1, a + 1}};
      faces_out[f++] = {{a + nu + 1, a + nu + 2, a + 1}};
    }
  return counts;
}

DraggedPoint DraggedControlPoint(const BezierPatches& patches, const ScreenControlPoints& screen,
                                 const BezierDrag& drag) {
  // The sign is tested before the cast, since a negative index would become a huge unsigned one.
  if (!drag.active || drag.grabbed_index < 0 ||
      static_cast<std::uint32_t>(drag.grabbed_index) >= patches.control_point_count)
    return {};
  const auto index = static_cast<std::size_t>(drag.grabbed_index);
  DraggedPoint dragged{drag.grabbed_index, patches.control_points[index]};
  math::Mat3 inverse;
  // A transform that cannot be inverted leaves the point at its stored position, so the drag has
  // no effect.
  if (!math::InverseMat3(screen.transform, inverse)) return dragged;
  // (P T + c + d - c) T^-1 = P + d T^-1, d = (dx, dy, 0).
  const math::Vec3 displacement{static_cast<float>(drag.current.x - drag.start.x),
                          static_cast<float>(drag.current.y - drag.start.y), 0.0f};
  // The offset is measured from the start of the drag and added to the stored position, which does
  // not change until EndControlPointDrag, so repeated calls during a drag do not accumulate.
  const math::Vec3 moved = math::Transform(inverse, displacement);
  const math::Vec3& p = dragged.position;
  dragged.position = {p.x + moved.x, p.y + moved.y, p.z + moved.z};
  return dragged;
}

TessellationCounts TessellatePatchSet(const BezierPatches& patches, const DraggedPoint& dragged,
                                      std::span<math::Vec3> vertices_out, std::span<mesh::Face> faces_out) {
  TessellationCounts total;
  for (std::size_t p = 0; p < patches.patch_table.size(); ++p) {
    std::array<math::Vec3, 16> net;
    for (std::size_t s = 0; s < 16; ++s) {
      const std::uint16_t n = patches.patch_table[p][s];
      // The dragged position replaces the stored one in each patch that uses the point, so
      // neighbouring patches move together and control_points stays untouched.
      net[s] = static_cast<std::int32_t>(n) == dragged.index ? dragged.position : patches.control_points[n];
    }
    const TessellationCounts c = TessellatePatch(net, kPatchSteps, kPatchSteps, vertices_out.subspan(total.vertex_count),
                                                 faces_out.subspan(total.face_count));
    // TessellatePatch numbers each patch from 0, so its faces are shifted by the vertices already
    // written: after a first patch of V vertices, index 0 of the second becomes V. This loop needs
    // a real faces_out, even though TessellatePatch accepts an empty one.
    for (std::uint32_t f = total.face_count; f < total.face_count + c.face_count; ++f)
      for (int k = 0; k < 3; ++k) faces_out[f][k] += total.vertex_count;
    total.vertex_count += c.vertex_count;
    total.face_count += c.face_count;
  }
  return total;
}

void PatchRebuild(BezierPatches& patches, const DraggedPoint& dragged, mesh::MeshStore& mesh, platform::Services& services,
                  const meshops::TextureMapping& mapping) {
  if (patches.chosen == 0) return;
  if (!mesh.vertices.holds(kPatchObjectCapacity) || !mesh.faces.holds(kPatchObjectCapacity)) {
    // AllocateMeshArrays is given no size of its own, so the counts carry the capacity here; the
    // real counts replace them after tessellation.
    mesh.vertex_count = mesh.face_count = kPatchObjectCapacity;
    mesh::AllocateMeshArrays(mesh, services.memory, mesh::MeshAllocation::Replace);
  }
  const TessellationCounts counts =
      TessellatePatchSet(patches, dragged, {mesh.vertices.data(), kPatchObjectCapacity},
                         {mesh.faces.data(), kPatchObjectCapacity});
  mesh.vertex_count = counts.vertex_count;
  mesh.face_count = counts.face_count;
  // The weld compares the positions themselves (the object source), so Vertices serves as its
  // own working copy.
  meshops::WeldObjectVertices(mesh, services, kPatchWeldTolerance, meshops::WeldAxes::XYZ, mesh.vertices.data());
  // Follows the weld, which can leave vertices that no face uses, and precedes the refresh, so
  // that derived data is built for the final vertices.
  meshops::RemoveUnusedVertices(mesh, services, mesh.vertices.data());
  meshops::RefreshDerived(mesh, services, mapping, meshops::RefreshMode::Full);
}

void ChoosePatchSet(BezierPatches& patches, std::uint8_t state, mesh::MeshStore& mesh, platform::Services& services,
                    const meshops::TextureMapping& mapping) {
  SelectPatchSet(patches, state);
  // Choosing no set leaves the mesh as it was.
  if (patches.chosen == 0) return;
  mesh.vertex_count = mesh.face_count = kPatchObjectCapacity;
  mesh::AllocateMeshArrays(mesh, services.memory, mesh::MeshAllocation::Replace);
  // The fit changes the working control points, not the finished mesh, so later drags and rebuilds
  // start from fitted points, and the next SelectPatchSet saves them in that form.
  meshops::FitUnitCube(patches.control_points.data(), patches.control_point_count);
  PatchRebuild(patches, {}, mesh, services, mapping);
}

bool StartControlPointDrag(const BezierPatches& patches, BezierDrag& drag, std::uint32_t picked, math::Point16 cursor) {
  // A second start during a drag is refused, which keeps the first grab's point and start
  // position.
  if (drag.active || patches.chosen == 0 || picked >= patches.control_point_count) return false;
  drag.grabbed_index = static_cast<std::int32_t>(picked);
  drag.start = drag.current = cursor;
  drag.active = true;
  return true;
}

void EndControlPointDrag(BezierPatches& patches, const ScreenControlPoints& screen, BezierDrag& drag) {
  // Computed while the drag is still active, because DraggedControlPoint yields no point once
  // active is cleared.
  const DraggedPoint dragged = DraggedControlPoint(patches, screen, drag);
  if (dragged.index >= 0) patches.control_points[static_cast<std::size_t>(dragged.index)] = dragged.position;
  drag.active = false;
  drag.start = drag.current = {};
}

}  // namespace varnel::procedural
