// The built-in objects: the heart with its thorn coil, and the tetrahedron.

#include "procedural/builtin_objects.h"

#include <algorithm>
#include <span>
#include <utility>

#include "mesh/mesh_arrays.h"
#include "meshops/refresh.h"
#include "procedural/curve_evaluator.h"
#include "procedural/ring_generator.h"
#include "procedural/tube_sweep.h"

namespace varnel::procedural {

// Builds two ready-made meshes directly in the MeshStore. The heart object has two parts sharing
// one pair of arrays: a tube swept along a spline through random ring points comes first, and the
// fixed tables below fill the rest. The ring is written into the caller's LongPipe, so that state
// changes as well. The tetrahedron is copied from small constant tables and reuses arrays that are
// already large enough.
const std::array<HeartPoint, 52> kHeartMeshPoints = {{
    {125, 175, 0}, {175, 175, 0}, {212, 212, 0}, {250, 175, 0}, {300, 175, 0}, {325, 200, 0},  // 0..5
    {325, 250, 0}, {300, 300, 0}, {212, 350, 0}, {125, 300, 0}, {100, 250, 0}, {100, 200, 0},  // 6..11
    {175, 250, -20}, {250, 250, -20}, {175, 125, 0}, {200, 125, 0}, {200, 100, 0}, {225, 100, 0},  // 12..17
    {225, 125, 0}, {250, 125, 0}, {250, 150, 0}, {225, 150, 0}, {225, 200, 0}, {200, 200, 0},  // 18..23
    {200, 150, 0}, {175, 150, 0}, {125, 175, 20}, {175, 175, 20}, {212, 212, 20}, {250, 175, 20},  // 24..29
    {300, 175, 20}, {325, 200, 20}, {325, 250, 20}, {300, 300, 20}, {212, 350, 20}, {125, 300, 20},  // 30..35
    {100, 250, 20}, {100, 200, 20}, {175, 250, 40}, {250, 250, 40}, {175, 125, 20}, {200, 125, 20},  // 36..41
    {200, 100, 20}, {225, 100, 20}, {225, 125, 20}, {250, 125, 20}, {250, 150, 20}, {225, 150, 20},  // 42..47
    {225, 200, 20}, {200, 200, 20}, {200, 150, 20}, {175, 150, 20},  // 48..51
}};

// An outline edge a to b makes two wall triangles, (a, b, a + 26) and (b + 26, a + 26, b): edge 1
// to 2 gives {1, 2, 27} and {28, 27, 2}. Neighbouring faces run along their shared edge in
// opposite directions, as {1, 0, 12} goes 1 to 0 and {0, 1, 26} goes 0 to 1; keep this when
// editing, or the winding becomes mixed.
const std::array<std::array<std::uint16_t, 3>, 94> kHeartMeshFaces = {{
    // heart front
    {{1, 0, 12}}, {{2, 1, 12}}, {{9, 8, 12}}, {{10, 9, 12}}, {{11, 10, 12}}, {{0, 11, 12}}, {{12, 13, 2}},
    {{13, 12, 8}}, {{3, 2, 13}}, {{4, 3, 13}}, {{5, 4, 13}}, {{6, 5, 13}}, {{7, 6, 13}}, {{8, 7, 13}},
    // cross front
    {{22, 21, 23}}, {{24, 23, 21}}, {{25, 24, 14}}, {{14, 24, 15}}, {{24, 18, 15}}, {{18, 24, 21}},
    {{21, 20, 18}}, {{19, 18, 20}}, {{16, 15, 18}}, {{17, 16, 18}},
    // heart back
    {{26, 27, 38}}, {{27, 28, 38}}, {{34, 35, 38}}, {{35, 36, 38}}, {{36, 37, 38}}, {{37, 26, 38}},
    {{38, 39, 34}}, {{28, 29, 39}}, {{29, 30, 39}}, {{30, 31, 39}}, {{31, 32, 39}}, {{32, 33, 39}},
    {{33, 34, 39}}, {{39, 38, 28}},
    // cross back
    {{47, 48, 49}}, {{49, 50, 47}}, {{50, 51, 40}}, {{50, 40, 41}}, {{50, 41, 44}}, {{41, 42, 44}},
    {{42, 43, 44}}, {{44, 47, 50}}, {{46, 47, 44}}, {{44, 45, 46}},
    // heart wall
    {{0, 1, 26}}, {{1, 27, 26}}, {{1, 2, 27}}, {{28, 27, 2}}, {{2, 3, 28}}, {{29, 28, 3}}, {{3, 4, 29}},
    {{30, 29, 4}}, {{4, 5, 30}}, {{31, 30, 5}}, {{5, 6, 31}}, {{32, 31, 6}}, {{6, 7, 32}}, {{33, 32, 7}},
    {{7, 8, 33}}, {{34, 33, 8}}, {{8, 9, 34}}, {{35, 34, 9}}, {{9, 10, 35}}, {{36, 35, 10}}, {{10, 11, 36}},
    {{37, 36, 11}}, {{11, 0, 37}}, {{26, 37, 0}},
    // cross wall
    {{14, 15, 40}}, {{41, 40, 15}}, {{15, 16, 41}}, {{42, 41, 16}}, {{16, 17, 42}}, {{43, 42, 17}},
    {{17, 18, 43}}, {{44, 43, 18}}, {{18, 19, 44}}, {{45, 44, 19}}, {{19, 20, 45}}, {{46, 45, 20}},
    {{20, 21, 46}}, {{47, 46, 21}}, {{21, 22, 47}}, {{48, 47, 22}}, {{23, 24, 49}}, {{50, 49, 24}},
    {{24, 25, 50}}, {{51, 50, 25}}, {{25, 14, 51}}, {{14, 40, 51}},
}};

namespace {

constexpr std::uint32_t kCoilCurvePoints = kCoilWindows * kCoilSteps;  // 4020
// The coil's windows reach elements 0 .. 203 of the pipe; the sweep reads rings + 2 curve points.
static_assert(kCoilWindows + 3 <= kPipeControlPoints && kCoilRings + 2 <= kCoilCurvePoints);

constexpr std::array<math::Vec3, 4> kTetrahedronPoints = {{{-1, -1, 1}, {1, -1, 1}, {0, 1, 0}, {0, -1, -1}}};
// The corner order makes (b - a) x (c - a) point out of the solid: face (0, 1, 2) gives (0, 2, 4),
// toward positive z. Swapping two corners would turn that face inward.
constexpr std::array<mesh::Face, 4> kTetrahedronFaces = {{{{0, 1, 2}}, {{2, 3, 0}}, {{2, 1, 3}}, {{1, 0, 3}}}};

}  // namespace

void BuildHeartObject(mesh::MeshStore& mesh, platform::Memory& memory, LongPipe& pipe, math::Rng16& rng) {
  std::span<math::Vec3> controls(pipe.control_points);
  MakeRing(controls.subspan(1, kCoilRingPoints), &rng);
  // The count is one more than the ring because element 0, outside the range handed to MakeRing,
  // is the first control point of window 0 and must be scaled together with the others.
  meshops::FitUnitCube(controls.data(), kCoilRingPoints + 1);
  platform::Block<math::Vec3> curve = memory.ObtainElements<math::Vec3>(kCoilCurvePoints);
  const std::span<math::Vec3> curve_points(curve.data(), kCoilCurvePoints);
  // The tube uses only the first 2690 of these points. The last, index 2689, falls in window 134
  // (134 x 20 + 9), which reads elements 134..137, so the elements after the ring, 201..203, shape
  // only the unused end of the curve.
  EvaluateCurve(controls, CurveBasis::BSpline, kCoilWindows, kCoilSteps, curve_points);

  // The old arrays go only after the curve's work area has been obtained, so a MemoryFailure there
  // leaves the previous mesh in place, though the pipe already holds the new ring.
  mesh::ReleaseMeshArrays(mesh, false);
  // AllocateMeshArrays is passed no sizes, so both counts must be set before the call.
  mesh.vertex_count = kHeartObjectVertices;
  mesh.face_count = kHeartObjectFaces;
  mesh::AllocateMeshArrays(mesh, memory, mesh::MeshAllocation::Fresh);
  math::Vec3* vertices = mesh.vertices.data();
  mesh::Face* faces = mesh.faces.data();
  SweepTube(curve_points, kCoilRings, kCoilRingSize, kCoilRadius, {vertices, kCoilVertices}, {faces, kCoilFaces});
  // Exchanging two axes is a reflection, so it also reverses the winding of the tube's faces
  // relative to their outer side.
  for (std::uint32_t v = 0; v < kCoilVertices; ++v) std::swap(vertices[v].y, vertices[v].z);
  meshops::FitUnitCube(vertices, kCoilVertices);

  math::Vec3* heart = vertices + kCoilVertices;
  for (std::size_t i = 0; i < kHeartMeshPoints.size(); ++i) {
    const HeartPoint& p = kHeartMeshPoints[i];
    heart[i] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
  }
  meshops::FitUnitCube(heart, static_cast<std::uint32_t>(kHeartMeshPoints.size()));
  // Table indices start at 0 but the heart's vertices start at 21504, so {1, 0, 12} is stored as
  // {21505, 21504, 21516} in face entry 42976.
  for (std::size_t f = 0; f < kHeartMeshFaces.size(); ++f)
    for (int k = 0; k < 3; ++k) faces[kCoilFaces + f][k] = kHeartMeshFaces[f][k] + kCoilVertices;
  mesh.vertex_count = kHeartObjectVertices;
  mesh.face_count = kHeartObjectFaces;
}

void BuildTetrahedronObject(mesh::MeshStore& mesh, platform::Memory& memory) {
  if (!mesh.vertices.holds(kTetrahedronPoints.size()) || !mesh.faces.holds(kTetrahedronFaces.size())) {
    mesh.vertex_count = static_cast<std::uint32_t>(kTetrahedronPoints.size());
    mesh.face_count = static_cast<std::uint32_t>(kTetrahedronFaces.size());
    mesh::AllocateMeshArrays(mesh, memory, mesh::MeshAllocation::Replace);
  }
  std::copy(kTetrahedronPoints.begin(), kTetrahedronPoints.end(), mesh.vertices.data());
  std::copy(kTetrahedronFaces.begin(), kTetrahedronFaces.end(), mesh.faces.data());
  // Set again for the case where the arrays were reused, when the counts still describe the
  // previous object.
  mesh.vertex_count = static_cast<std::uint32_t>(kTetrahedronPoints.size());
  mesh.face_count = static_cast<std::uint32_t>(kTetrahedronFaces.size());
}

}  // namespace varnel::procedural
