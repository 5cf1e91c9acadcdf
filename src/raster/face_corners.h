// A face's corners as the walkers and fillers take them, read through its three vertex indices:
// the one preamble of the loops over the faces (a face naming a vertex outside the vertices, as
// a deleted face does, is skipped).
#pragma once

#include <xmmintrin.h>

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "raster/raster_types.h"

namespace varnel::raster {

struct FaceCorners {
  PackedPoint points[3];
  float z[3] = {0, 0, 0};
};

// Whether every index of the face lies below vertex_count (a deleted face's do not).
inline bool FaceHeld(const mesh::Face& face, std::size_t vertex_count) {
  return face.v[0] < vertex_count && face.v[1] < vertex_count && face.v[2] < vertex_count;
}

// A corner of each kind of per-vertex data: a screen position packs its x and y (rounded to
// nearest) and keeps its z; a vertex already mapped (with its own point and z) gives them; a
// bare PackedPoint has depth 0.
inline PackedPoint CornerPoint(const math::Vec3& p) { return PackPoint(p); }
inline float CornerDepth(const math::Vec3& p) { return p.z; }
inline PackedPoint CornerPoint(PackedPoint p) { return p; }
inline float CornerDepth(PackedPoint) { return 0.0f; }
template <class V>
concept MappedVertex = requires(const V& v) {
  { v.point } -> std::convertible_to<PackedPoint>;
  { v.z } -> std::convertible_to<float>;
};
template <MappedVertex V>
inline PackedPoint CornerPoint(const V& v) {
  return v.point;
}
template <MappedVertex V>
inline float CornerDepth(const V& v) {
  return v.z;
}

// The corners of the face from per_vertex (an entry for each of the vertex_count vertices), or
// false, with out untouched, for a face not held.
template <class PerVertex>
[[gnu::always_inline]] inline bool LoadCorners(const mesh::Face& face, const PerVertex* per_vertex,
                                               std::uint32_t vertex_count, FaceCorners& out) {
  if (!FaceHeld(face, vertex_count)) return false;
  for (int k = 0; k < 3; ++k) {
    const PerVertex& v = per_vertex[face.v[k]];
    out.points[k] = CornerPoint(v);
    out.z[k] = CornerDepth(v);
  }
  return true;
}

// The items a walk visits, in order, as every one of `count` (the other kind is a band's list, a
// std::span of their indices).
struct EveryItem {
  std::uint32_t count;
  std::uint32_t size() const { return count; }
  std::uint32_t operator[](std::uint32_t i) const { return i; }
};

// A walk over listed faces (a band's: anywhere in the face array, their vertices anywhere in the
// per-vertex arrays) would wait for each face and then for its corners in turn. Before face i of
// `items` is drawn, face i + kFaceAhead is asked for, and the corners of face i + kCornersAhead
// (its indices arrived by then) in each of the per-vertex arrays given.
inline constexpr std::uint32_t kFaceAhead = 16;
inline constexpr std::uint32_t kCornersAhead = 8;
template <class Items, class... PerVertex>
[[gnu::always_inline]] inline void PrefetchListedFaces(const mesh::Face* faces, const Items& items, std::uint32_t i,
                                                       std::uint32_t vertex_count, const PerVertex*... per_vertex) {
  const auto count = static_cast<std::uint32_t>(items.size());
  if (i + kFaceAhead < count) _mm_prefetch(reinterpret_cast<const char*>(&faces[items[i + kFaceAhead]]), _MM_HINT_T0);
  if (i + kCornersAhead >= count) return;
  const mesh::Face& face = faces[items[i + kCornersAhead]];
  if (!FaceHeld(face, vertex_count)) return;
  for (int k = 0; k < 3; ++k)
    (_mm_prefetch(reinterpret_cast<const char*>(&per_vertex[face.v[k]]), _MM_HINT_T0), ...);
}

}  // namespace varnel::raster
