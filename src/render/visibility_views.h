// The commands that learn about the object by rendering it off screen from many directions:
// the inside faces ("Rm ins fac"), the front crop ("Crop front"), the inside vertices
// ("Mark in vr") and the orientation repair ("fix norm V"). Each is called on the command
// thread; the views of one command are spread over the workers, each with rasters of its own,
// and the results combined afterwards, so the result does not depend on how many workers ran.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::render {

// How a command's views are rendered. Fast: each view draws only what can change the command's
// result and tests only what is still undecided. Plain: every face drawn and tested in every
// view, the reference the fast form gives the same result as (and the benchmarks' baseline).
enum class ViewPass : std::uint8_t { Fast, Plain };

// One view's rotation: EulerMatrix(a, b, c).
struct ViewAngles {
  math::AngleIndex a = 0, b = 0, c = 0;
  friend bool operator==(const ViewAngles&, const ViewAngles&) = default;
};

// RemoveInsideFaces ("Remove inside faces .."): the visibility pass of the views a = 64w, 64w + 32,
// 64w + 64 (w = 0 .. 3), b = 0, 32, .., 256 and c = 0, 32, .., 256 (modulo 256), on Vertices.
// A face that was the nearest surface at some pixel of some view is visible; when at least one
// face is, only the visible faces stay, in their order, and F becomes their number; otherwise
// the faces stay as they were. The views (972, of which 512 differ) are spread over
// worker_count workers (held to 1 .. platform::kMaxSpreadWorkers). Returns whether faces were
// removed. Leaves the derived data stale.
bool RemoveInsideFaces(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, std::uint32_t worker_count,
                       ViewPass pass = ViewPass::Fast);

// CropFront ("Remove inside faces .."): the same on the positions given (the frame's
// ScreenVertices, which the command has fitted into the unit cube) from the 27 views with a, b
// and c each in -17, -1, 15: only what is seen from about the current view stays. With fewer than
// V positions nothing changes.
bool CropFront(mesh::MeshStore& mesh, platform::Services& services, std::span<const math::Vec3> positions, const math::SinCosTable& table,
               std::uint32_t worker_count, ViewPass pass = ViewPass::Fast);

// The views of each command, in the order of their loops (a outermost), repeats included.
void RemoveInsideFacesViews(ViewAngles (&views)[972]);
void CropFrontViews(ViewAngles (&views)[27]);

// MarkInsideVertices ("Mark inside vertices .."): with n = processor_count held to 1 .. 15, the
// probe renders of the views a = i floor(256 / n) .. (i + 1) floor(256 / n) inclusive in steps
// of 24 (i = 0 .. n - 1), b = 0, 24, .., 240 and c = 0, 24, .., 240, on worker_count workers
// (0: n; held to 1 .. platform::kMaxSpreadWorkers). After each view a vertex is seen when one
// of the nine depth entries around its pixel is within 0.0001 of its depth. Replaces
// InsideVertexMarks (bit v set: seen) and InsideVertexCount (V minus the seen vertices), the
// same for every worker count and either pass.
void MarkInsideVertices(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, std::uint32_t processor_count,
                        std::uint32_t worker_count = 0, ViewPass pass = ViewPass::Fast);
// The probe views for n processors, in loop order.
std::uint32_t MarkInsideVerticesViewCount(std::uint32_t processor_count);

// FixOrientation: renders the object from the view EulerMatrix(a, b, c) twice, once with every
// face and once with only the faces whose turned FaceNormal has a negative z, and turns round
// ((a, b, c) becoming (b, a, c)) every face whose centre is the visible surface in the first
// render and not in the second, unless in the first render one of the eight entries around its
// centre shows nothing or a surface more than 16 behind it (the centre is on an outline, where
// the view cannot tell which way the face turns). Needs FaceNormals for every face (without them nothing changes);
// returns the number of faces turned round and leaves the normals stale.
std::uint32_t FixOrientation(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, ViewAngles view);

}  // namespace varnel::render
