// The built-in objects of "cur object": the heart with a cross inside its thorn coil, and the
// tetrahedron. Each replaces the MeshStore's vertices and faces; the caller clears the marks
// before and runs the full RefreshDerived after (which fits the whole object into the unit cube).
#pragma once

#include <array>
#include <cstdint>

#include "math/rng16.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "procedural/long_pipe.h"

namespace varnel::procedural {

// The HeartMesh: a closed heart with a cross standing on it. Vertices 0..25 are the front layer
// (0..11 the heart's outline, 8 its tip, 12 and 13 the front bulges, 14..25 the cross), vertex
// 26 + i repeats vertex i 20 further in z, except the back bulges 38 and 39 at z = 40. Faces
// number the vertices from 0: front, cross front, back, cross back, the heart's wall and the
// cross's wall (none between 22 and 23, which lie on the heart's upper outline).
struct HeartPoint {
  std::int16_t x, y, z;
};
extern const std::array<HeartPoint, 52> kHeartMeshPoints;
extern const std::array<std::array<std::uint16_t, 3>, 94> kHeartMeshFaces;

// The ThornCoil: points on a jittered ring, a B-spline through them and a thin tube along it.
inline constexpr std::uint32_t kCoilRingPoints = 200;   // pipe elements 1..200
inline constexpr std::uint32_t kCoilWindows = 201;      // B-spline windows from element 0
inline constexpr std::uint32_t kCoilSteps = 20;
inline constexpr std::uint32_t kCoilRings = 2688;       // of the 4020 curve points
inline constexpr std::uint32_t kCoilRingSize = 8;
inline constexpr float kCoilRadius = 0.019f;
inline constexpr std::uint32_t kCoilVertices = kCoilRings * kCoilRingSize;             // 21504
inline constexpr std::uint32_t kCoilFaces = 2 * kCoilRingSize * (kCoilRings - 2);      // 42976
inline constexpr std::uint32_t kHeartObjectVertices = kCoilVertices + 52;              // 21556
inline constexpr std::uint32_t kHeartObjectFaces = kCoilFaces + 94;                    // 43070

// BuildHeartObject: MakeRing of 200 jittered points (rng refills the JitterTable, so every
// heart gets its own coil) into pipe elements 1..200, FitUnitCube over elements 0..200, the
// B-spline of 201 windows of 20 steps from element 0 (4020 points, in a work area of its own),
// the MeshStore arrays released and obtained for the heart, the tube of 2688 rings of 8 and
// radius 0.019 along the curve, its y and z swapped (the coil lies in the xz plane) and fitted,
// then the HeartMesh appended: its 52 vertices fitted on their own, its faces renumbered after
// the tube's vertices. V = 21556, F = 43070. The pipe editor afterwards shows the coil's points.
// Raises MemoryFailure when memory cannot be had.
void BuildHeartObject(mesh::MeshStore& mesh, platform::Memory& memory, LongPipe& pipe, math::Rng16& rng);
// BuildTetrahedronObject: vertices (-1, -1, 1), (1, -1, 1), (0, 1, 0), (0, -1, -1) and faces
// (0, 1, 2), (2, 3, 0), (2, 1, 3), (1, 0, 3) written into the existing arrays (obtained for 4
// when they are missing or smaller); V = F = 4.
void BuildTetrahedronObject(mesh::MeshStore& mesh, platform::Memory& memory);

}  // namespace varnel::procedural
