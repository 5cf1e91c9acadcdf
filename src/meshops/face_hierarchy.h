// FaceHierarchy: a bounding-volume hierarchy over the faces of a mesh, so that a segment query
// looks only at the faces whose boxes it meets instead of at every face. Built once per command
// (or per ray-cast frame) over the same float positions the exact test reads; the caller's test
// decides each candidate, so a search through the hierarchy reports exactly what the plain loop
// over all faces reports.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "platform/workers.h"

namespace varnel::meshops {

struct FaceHierarchyBuilder;

// The box a face gets in the hierarchy, for other candidate searches that must find the same
// faces: the box of its corners widened on every side by a thousandth of its largest extent
// (more than the bounds of SegmentHitsTriangle move an accepted point off the face) plus
// `absolute` (AbsoluteWidening of the positions: the rounding of the float box tests).
struct FaceBox {
  float lo[3], hi[3];
};
// 0.00001 x the largest finite coordinate magnitude of the positions (at least 1).
float AbsoluteWidening(const math::Vec3* positions, std::uint32_t vertex_count);
// False, leaving out untouched, when a corner index is outside the vertices (the face can hit
// nothing) or a corner is not finite (the face must be tested with every query).
bool WidenedFaceBox(const math::Vec3* positions, std::uint32_t vertex_count, const mesh::Face& face, float absolute, FaceBox& out);

class FaceHierarchy {
 public:
  static constexpr std::uint32_t kNoFace = 0xFFFFFFFFu;

  // Builds over faces 0 .. face_count - 1 on positions 0 .. vertex_count - 1 (both arrays are
  // only read here; the hierarchy keeps no pointer to them). A face holding an index outside
  // the vertices is left out: it can hit nothing. Each face's box is its WidenedFaceBox, so
  // every point the test can accept lies inside it. A face with a non-finite corner is kept
  // aside and offered to every query. Obtains its arrays from memory
  // (MemoryFailure when it cannot); call on the command or frame thread, not on a worker. With
  // workers, a large hierarchy builds its four lower subtrees on the fan-out workers (the same
  // hierarchy either way).
  void Build(const math::Vec3* positions, std::uint32_t vertex_count, const mesh::Face* faces, std::uint32_t face_count,
             platform::Memory& memory, platform::Workers* workers = nullptr);
  void Release();
  bool built() const { return built_; }

  // Offers test(f) every face whose box the segment origin + t direction, 0 <= t <= length,
  // meets (and every face kept aside), nearer boxes first, until a test returns true. Returns
  // whether one did. Safe on several threads at once.
  template <class Test>
  bool AnyHit(const math::Vec3& origin, const math::Vec3& direction, float length, Test&& test) const;

  // The lowest face index f for which test(f) is true among the faces whose boxes the segment
  // meets (and the faces kept aside), or kNoFace. Faces at or above the best found so far are
  // not offered. Safe on several threads at once.
  template <class Test>
  std::uint32_t LowestHit(const math::Vec3& origin, const math::Vec3& direction, float length, Test&& test) const;

  // The nodes in use.
  std::uint32_t node_count() const { return node_count_; }

  // No path from the root is longer than this (the build switches to halving the faces before
  // a path gets near it), so the traversal stack never overflows.
  static constexpr int kStackDepth = 128;

 private:
  friend struct FaceHierarchyBuilder;
  // An inner node (count 0) has its children at first and first + 1; a leaf holds the faces
  // order[first .. first + count - 1], ascending.
  struct Node {
    float lo[3];
    std::uint32_t first;
    float hi[3];
    std::uint32_t count;
  };
  static_assert(sizeof(Node) == 32);

  struct Segment {
    float origin[3];
    float inverse[3];
    float t_max;
  };
  static Segment SegmentOf(const math::Vec3& origin, const math::Vec3& direction, float length);
  // The entry distance of the segment into the node's box, or +infinity when it misses.
  static float Entry(const Segment& s, const Node& n);

  platform::Block<Node> nodes_;
  platform::Block<std::uint32_t> order_;
  platform::Block<std::uint32_t> lowest_;  // per node: the lowest face index below it
  platform::Block<std::uint32_t> aside_;   // faces with a non-finite corner, ascending
  std::uint32_t node_count_ = 0;
  std::uint32_t aside_count_ = 0;
  bool built_ = false;
};

// ---- Queries ------------------------------------------------------------------------------

inline FaceHierarchy::Segment FaceHierarchy::SegmentOf(const math::Vec3& origin, const math::Vec3& direction, float length) {
  Segment s;
  const float d[3] = {direction.x, direction.y, direction.z};
  s.origin[0] = origin.x;
  s.origin[1] = origin.y;
  s.origin[2] = origin.z;
  for (int k = 0; k < 3; ++k) {
    // A zero component gets a huge finite inverse of its sign, so that the slab products are
    // never 0 x infinity.
    s.inverse[k] = d[k] == 0.0f ? std::copysign(1e30f, d[k]) : 1.0f / d[k];
  }
  // Widened by a few roundings of the slab arithmetic, so that the float box test never misses
  // a box the segment truly meets.
  s.t_max = length * 1.0000005f;
  return s;
}

inline float FaceHierarchy::Entry(const Segment& s, const Node& n) {
  float t_near = 0.0f, t_far = s.t_max;
  for (int k = 0; k < 3; ++k) {
    const float a = (n.lo[k] - s.origin[k]) * s.inverse[k];
    const float b = (n.hi[k] - s.origin[k]) * s.inverse[k];
    t_near = std::max(t_near, std::min(a, b));
    t_far = std::min(t_far, std::max(a, b));
  }
  return t_near <= t_far * 1.0000005f ? t_near : std::numeric_limits<float>::infinity();
}

template <class Test>
bool FaceHierarchy::AnyHit(const math::Vec3& origin, const math::Vec3& direction, float length, Test&& test) const {
  if (!built_) return false;
  for (std::uint32_t i = 0; i < aside_count_; ++i)
    if (test(aside_[i])) return true;
  if (node_count_ == 0 || !(length >= 0.0f)) return false;
  const Segment s = SegmentOf(origin, direction, length);
  const Node* nodes = nodes_.data();
  if (Entry(s, nodes[0]) == std::numeric_limits<float>::infinity()) return false;
  std::uint32_t stack[kStackDepth];
  int depth = 0;
  std::uint32_t at = 0;
  for (;;) {
    const Node& n = nodes[at];
    if (n.count != 0) {
      for (std::uint32_t i = n.first; i < n.first + n.count; ++i)
        if (test(order_[i])) return true;
    } else {
      const float a = Entry(s, nodes[n.first]), b = Entry(s, nodes[n.first + 1]);
      constexpr float kMiss = std::numeric_limits<float>::infinity();
      if (a != kMiss && b != kMiss) {
        const bool a_first = a <= b;
        stack[depth++] = a_first ? n.first + 1 : n.first;
        at = a_first ? n.first : n.first + 1;
        continue;
      }
      if (a != kMiss) {
        at = n.first;
        continue;
      }
      if (b != kMiss) {
        at = n.first + 1;
        continue;
      }
    }
    if (depth == 0) return false;
    at = stack[--depth];
  }
}

template <class Test>
std::uint32_t FaceHierarchy::LowestHit(const math::Vec3& origin, const math::Vec3& direction, float length, Test&& test) const {
  std::uint32_t best = kNoFace;
  if (!built_) return best;
  if (node_count_ != 0 && length >= 0.0f) {
    const Segment s = SegmentOf(origin, direction, length);
    const Node* nodes = nodes_.data();
    const std::uint32_t* lowest = lowest_.data();
    std::uint32_t stack[kStackDepth];
    int depth = 0;
    if (Entry(s, nodes[0]) != std::numeric_limits<float>::infinity()) stack[depth++] = 0;
    while (depth != 0) {
      const std::uint32_t at = stack[--depth];
      // Nothing below can beat the best found since this node was pushed.
      if (lowest[at] >= best) continue;
      const Node& n = nodes[at];
      if (n.count != 0) {
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
          const std::uint32_t f = order_[i];
          if (f >= best) break;
          if (test(f)) {
            best = f;
            break;
          }
        }
        continue;
      }
      constexpr float kMiss = std::numeric_limits<float>::infinity();
      const std::uint32_t left = n.first, right = n.first + 1;
      const bool hit_left = lowest[left] < best && Entry(s, nodes[left]) != kMiss;
      const bool hit_right = lowest[right] < best && Entry(s, nodes[right]) != kMiss;
      // The child with the lower faces is searched first (pushed last).
      const bool left_first = lowest[left] <= lowest[right];
      const std::uint32_t first = left_first ? left : right, second = left_first ? right : left;
      const bool hit_first = left_first ? hit_left : hit_right, hit_second = left_first ? hit_right : hit_left;
      if (hit_second) stack[depth++] = second;
      if (hit_first) stack[depth++] = first;
    }
  }
  for (std::uint32_t i = 0; i < aside_count_ && aside_[i] < best; ++i)
    if (test(aside_[i])) {
      best = aside_[i];
      break;
    }
  return best;
}

}  // namespace varnel::meshops
