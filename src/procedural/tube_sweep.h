// The TubeSweep: a tube of triangles wrapped round a sequence of curve points, for the heart's
// thorn coil and the long pipe. Plain arrays in, plain arrays out; any thread.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"

namespace varnel::procedural {

struct SweepCounts {
  std::uint32_t face_count = 0;
  std::uint32_t vertex_count = 0;
};

// SweepTube: ring k (k = 0 .. rings - 1) of n = ring_size vertices lies round points[k] in the
// plane perpendicular to t2 = unit(P[k+2] - P[k+1]): with t1 = unit(P[k+1] - P[k]) and the
// binormal b = unit(t1 x t2), vertex k n + j = P[k] + radius (sin a b + cos a (t2 x b)),
// a = 2 pi j / n, so vertex 0 points along t2 x b and the index runs clockwise about t2. Faces
// join ring k to ring k + 1 for k = 0 .. rings - 3 (the last ring gets none): for a = k n + j,
// j = 0 .. n - 2, (a, a + 1, a + n) and (a + n + 1, a + n, a + 1), then the closing pair
// (k n + n - 1, k n + n, k n + 2n - 1) and (k n, k n + n, k n + n - 1). Returns 2 n (rings - 2)
// faces (0 below 3 rings) and rings x n vertices.
//
// Where the frame is undefined the sweep carries the last one on, so no NaN reaches the mesh:
// a repeated point (a zero step) takes the previous ring's direction (the first rings the
// curve's first non-zero step, or z for a curve of one point); collinear steps (t1 x t2 about 0)
// take the previous ring's binormal, made perpendicular to t2 again (the first ring any
// perpendicular of t2).
//
// Needs rings + 2 points; rings is reduced to what `points` holds and what the two outputs have
// room for, so nothing is read or written past them. n = 0 sweeps nothing.
SweepCounts SweepTube(std::span<const math::Vec3> points, std::uint32_t rings, std::uint32_t ring_size, float radius,
                      std::span<math::Vec3> vertices_out, std::span<mesh::Face> faces_out);

}  // namespace varnel::procedural
