// What the object readers of the interchange formats (OBJ, STL, PLY, OFF, glTF) share: where they
// put an object once its size is known, how they report what went wrong, and the largest object
// the MeshStore holds.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"

namespace varnel::mesh {

// Face indices are 32-bit and the sorts of the mesh commands compare vertex and face numbers as
// signed 32-bit keys, so an object holds at most 2^31 - 1 vertices and as many faces.
inline constexpr std::uint32_t kMaxObjectCount = 0x7FFFFFFFu;

// Room for exactly the counts asked for.
struct MeshSpans {
  std::span<math::Vec3> vertices;
  std::span<Face> faces;
};

// Where a reader puts its object. A reader calls it once, with the object's exact counts, after
// it has checked the whole file and before it writes anything; the reader then fills the spans
// completely. Nothing means "only count": the reader stops there and reports success. May raise
// MemoryFailure.
using MeshPlacer = std::function<std::optional<MeshSpans>(ObjectCounts)>;

// What a read gave: success with the object's counts, or the reason the file cannot be used
// ("line 7: face index 12 is past the 8 vertices"); `notice` names what a successful read skipped.
struct MeshReadResult {
  bool ok = false;
  ObjectCounts counts;
  std::string reason;
  std::string notice;
};

inline MeshReadResult ReadFailure(std::string reason) {
  MeshReadResult r;
  r.reason = std::move(reason);
  return r;
}

// The checks every reader makes on its totals before it places the object: at least one
// triangle, and no more vertices or faces than the MeshStore holds. Empty when they pass.
inline std::string CountsProblem(std::uint64_t vertices, std::uint64_t triangles) {
  if (triangles == 0) return "it holds no triangles";
  if (vertices > kMaxObjectCount)
    return "its " + std::to_string(vertices) + " vertices are more than the " + std::to_string(kMaxObjectCount) +
           " an object can hold";
  if (triangles > kMaxObjectCount)
    return "its " + std::to_string(triangles) + " triangles are more than the " + std::to_string(kMaxObjectCount) +
           " an object can hold";
  return {};
}

// A polygon as a fan around its first corner: every corner after the second closes the triangle
// (first, previous, this).
struct Fan {
  std::uint32_t first = 0, previous = 0;
  std::uint64_t corners = 0;
  // Adds the next corner; true when it closes a triangle, which is then in `triangle`.
  bool Add(std::uint32_t vertex, Face& triangle) {
    if (corners == 0) first = vertex;
    const bool closes = corners >= 2;
    if (closes) triangle = Face{{first, previous, vertex}};
    previous = vertex;
    ++corners;
    return closes;
  }
};

// A broken file's NaN becomes 0 and an infinity the largest float of its sign: everything after
// the reader (the fit, the projection, the fillers' fixed point) works on finite numbers.
inline float FiniteCoordinate(float v) {
  if (std::isnan(v)) return 0.0f;
  if (std::isinf(v)) return v > 0 ? FLT_MAX : -FLT_MAX;
  return v;
}
inline float FiniteCoordinate(double v) {
  if (std::isnan(v)) return 0.0f;
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

}  // namespace varnel::mesh
