// The build of the FaceHierarchy: widened face boxes, split by the surface-area heuristic over
// binned centroids, leaves of at most four faces.

#include "meshops/face_hierarchy.h"

#include <emmintrin.h>

#include <array>
#include <bit>

namespace varnel::meshops {
namespace {

constexpr std::uint32_t kLeafFaces = 4;
// From this many faces the build spreads its subtrees over the fan-out workers.
constexpr std::uint32_t kSpreadFromFaces = 4096;
constexpr int kBins = 12;
// Below this depth the heuristic chooses the splits; from it on the faces are halved, so that
// no path can reach the traversal's stack depth (2^32 faces halve in 32 steps).
constexpr int kHeuristicDepth = 64;
static_assert(kHeuristicDepth + 34 < FaceHierarchy::kStackDepth);

// How far the test's bounds let an accepted point lie outside its face: the barycentric slack
// of 0.0001 on u, v and u + v moves it by less than 0.0003 of the face's extent per axis.
constexpr float kRelativeWidening = 0.001f;
// The rounding of the test and of the float box test, against the object's coordinate size.
constexpr float kAbsoluteWidening = 0.00001f;

// A box in two SSE registers; lane 3 rides along unused.
struct Box {
  __m128 lo = _mm_set1_ps(std::numeric_limits<float>::infinity());
  __m128 hi = _mm_set1_ps(-std::numeric_limits<float>::infinity());
  void Grow(__m128 l, __m128 h) {
    lo = _mm_min_ps(lo, l);
    hi = _mm_max_ps(hi, h);
  }
  // Half the surface area, for comparing splits; 0 for an empty box.
  float HalfArea() const {
    alignas(16) float e[4];
    _mm_store_ps(e, _mm_sub_ps(hi, lo));
    if (!(e[0] >= 0.0f)) return 0.0f;
    return e[0] * e[1] + e[1] * e[2] + e[2] * e[0];
  }
};

// One face's widened box; the face index rides in lane 3 of lo.
struct Item {
  alignas(16) float lo[4];
  alignas(16) float hi[4];
  __m128 Lo() const { return _mm_load_ps(lo); }
  __m128 Hi() const { return _mm_load_ps(hi); }
  __m128 Centre() const { return _mm_mul_ps(_mm_add_ps(Lo(), Hi()), _mm_set1_ps(0.5f)); }
  std::uint32_t Face() const { return std::bit_cast<std::uint32_t>(lo[3]); }
};
static_assert(sizeof(Item) == 32);

bool Finite(const math::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool InRange(const mesh::Face& face, std::uint32_t vertex_count) {
  return face[0] < vertex_count && face[1] < vertex_count && face[2] < vertex_count;
}

}  // namespace

float AbsoluteWidening(const math::Vec3* positions, std::uint32_t vertex_count) {
  float size = 1.0f;
  for (std::uint32_t i = 0; i < vertex_count; ++i) {
    const math::Vec3& p = positions[i];
    if (Finite(p)) size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  }
  return kAbsoluteWidening * size;
}

bool WidenedFaceBox(const math::Vec3* positions, std::uint32_t vertex_count, const mesh::Face& face, float absolute, FaceBox& out) {
  if (!InRange(face, vertex_count)) return false;
  const math::Vec3 c[3] = {positions[face[0]], positions[face[1]], positions[face[2]]};
  if (!Finite(c[0]) || !Finite(c[1]) || !Finite(c[2])) return false;
  float lo[3] = {c[0].x, c[0].y, c[0].z}, hi[3] = {c[0].x, c[0].y, c[0].z};
  for (int k = 1; k < 3; ++k) {
    const float q[3] = {c[k].x, c[k].y, c[k].z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], q[a]);
      hi[a] = std::max(hi[a], q[a]);
    }
  }
  const float widening = kRelativeWidening * std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) + absolute;
  for (int a = 0; a < 3; ++a) {
    out.lo[a] = lo[a] - widening;
    out.hi[a] = hi[a] + widening;
  }
  return true;
}

// The build of one hierarchy over its items: Split makes one node, Subtree all nodes below one.
struct FaceHierarchyBuilder {
  using Node = FaceHierarchy::Node;
  Item* items;
  Node* nodes;
  std::uint32_t* lowest;
  std::uint32_t* order;

  // Fills the node over items begin .. end - 1: its box, and either its faces (a leaf; returns
  // begin) or the split point of its two children (returned; the items before it go left).
  std::uint32_t Split(Node& node, std::uint32_t begin, std::uint32_t end, int depth) {
    Box box, centres;
    for (std::uint32_t i = begin; i < end; ++i) {
      box.Grow(items[i].Lo(), items[i].Hi());
      const __m128 c = items[i].Centre();
      centres.Grow(c, c);
    }
    alignas(16) float box_lo[4], box_hi[4], c_lo[4], c_hi[4];
    _mm_store_ps(box_lo, box.lo);
    _mm_store_ps(box_hi, box.hi);
    _mm_store_ps(c_lo, centres.lo);
    _mm_store_ps(c_hi, centres.hi);
    for (int a = 0; a < 3; ++a) {
      node.lo[a] = box_lo[a];
      node.hi[a] = box_hi[a];
    }
    const std::uint32_t count = end - begin;
    if (count <= kLeafFaces) {
      node.first = begin;
      node.count = count;
      for (std::uint32_t i = begin; i < end; ++i) order[i] = items[i].Face();
      std::sort(order + begin, order + end);
      return begin;
    }

    // Choose the split: the cheapest binned heuristic split of any axis, or halves by position
    // along the widest centre axis when the heuristic has no split or the path is deep. The
    // bins of all three axes fill in one pass; an axis without extent gets scale 0 (one bin).
    alignas(16) float scale[4] = {0, 0, 0, 0};
    for (int a = 0; a < 3; ++a) {
      const float extent = c_hi[a] - c_lo[a];
      scale[a] = extent > 0.0f ? kBins / extent : 0.0f;
    }
    const __m128 scale4 = _mm_load_ps(scale), origin4 = centres.lo;
    const __m128i last_bin = _mm_set1_epi32(kBins - 1);
    auto bins_of = [&](const Item& it) {
      const __m128i b = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(it.Centre(), origin4), scale4));
      // Min with the last bin (SSE2 has no 32-bit min): the conversion is never negative here.
      const __m128i over = _mm_cmpgt_epi32(b, last_bin);
      return _mm_or_si128(_mm_and_si128(over, last_bin), _mm_andnot_si128(over, b));
    };
    int best_axis = -1;
    int best_bin = 0;
    if (depth < kHeuristicDepth) {
      std::array<std::array<Box, kBins>, 3> bins;
      std::array<std::array<std::uint32_t, kBins>, 3> counts{};
      for (std::uint32_t i = begin; i < end; ++i) {
        alignas(16) std::int32_t b[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(b), bins_of(items[i]));
        const __m128 l = items[i].Lo(), h = items[i].Hi();
        for (int a = 0; a < 3; ++a) {
          bins[static_cast<std::size_t>(a)][static_cast<std::size_t>(b[a])].Grow(l, h);
          ++counts[static_cast<std::size_t>(a)][static_cast<std::size_t>(b[a])];
        }
      }
      float best_cost = std::numeric_limits<float>::infinity();
      for (int a = 0; a < 3; ++a) {
        if (scale[a] == 0.0f) continue;
        const auto& bin = bins[static_cast<std::size_t>(a)];
        const auto& number = counts[static_cast<std::size_t>(a)];
        std::array<float, kBins> right_cost{};
        Box right;
        std::uint32_t right_count = 0;
        for (int b = kBins - 1; b > 0; --b) {
          right.Grow(bin[static_cast<std::size_t>(b)].lo, bin[static_cast<std::size_t>(b)].hi);
          right_count += number[static_cast<std::size_t>(b)];
          right_cost[static_cast<std::size_t>(b)] = right.HalfArea() * static_cast<float>(right_count);
        }
        Box left;
        std::uint32_t left_count = 0;
        for (int b = 0; b < kBins - 1; ++b) {
          left.Grow(bin[static_cast<std::size_t>(b)].lo, bin[static_cast<std::size_t>(b)].hi);
          left_count += number[static_cast<std::size_t>(b)];
          if (left_count == 0 || left_count == count) continue;
          const float cost =
              left.HalfArea() * static_cast<float>(left_count) + right_cost[static_cast<std::size_t>(b + 1)];
          if (cost < best_cost) {
            best_cost = cost;
            best_axis = a;
            best_bin = b;
          }
        }
      }
    }
    std::uint32_t middle = begin;
    if (best_axis >= 0) {
      std::uint32_t j = end;
      for (std::uint32_t i = begin; i < j;) {
        alignas(16) std::int32_t b[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(b), bins_of(items[i]));
        if (b[best_axis] <= best_bin)
          ++i;
        else
          std::swap(items[i], items[--j]);
      }
      middle = j;
    }
    if (middle == begin || middle == end) {
      // Halves: the lower half of the centres along the widest axis, by a partial sort.
      int axis = 0;
      for (int a = 1; a < 3; ++a)
        if (c_hi[a] - c_lo[a] > c_hi[axis] - c_lo[axis]) axis = a;
      middle = begin + count / 2;
      std::nth_element(items + begin, items + middle, items + end, [axis](const Item& x, const Item& y) {
        return x.lo[axis] + x.hi[axis] < y.lo[axis] + y.hi[axis];
      });
    }
    return middle;
  }

  // The nodes below `root` (already made by Split, split at middle) over begin .. end - 1, new
  // nodes taken from `next` on; then the lowest face of each, children before parents.
  void Subtree(std::uint32_t root, std::uint32_t begin, std::uint32_t middle, std::uint32_t end, int depth,
               std::uint32_t& next) {
    const std::uint32_t first_new = next;
    struct Task {
      std::uint32_t node, begin, end;
      int depth;
    };
    std::array<Task, 2 * FaceHierarchy::kStackDepth> tasks;
    int pending = 0;
    auto children = [&](Node& node, std::uint32_t b, std::uint32_t m, std::uint32_t e, int d) {
      const std::uint32_t left = next;
      next += 2;
      node.first = left;
      node.count = 0;
      // The left half is built first (pushed last).
      tasks[pending++] = {left + 1, m, e, d + 1};
      tasks[pending++] = {left, b, m, d + 1};
    };
    if (middle != begin) children(nodes[root], begin, middle, end, depth);
    while (pending != 0) {
      const Task task = tasks[--pending];
      Node& node = nodes[task.node];
      const std::uint32_t m = Split(node, task.begin, task.end, task.depth);
      if (m != task.begin) children(node, task.begin, m, task.end, task.depth);
    }
    // Children always come after their parent, and the root before all of them.
    for (std::uint32_t i = next; i-- > first_new;) Lowest(i);
    Lowest(root);
  }

  void Lowest(std::uint32_t i) {
    const Node& node = nodes[i];
    lowest[i] = node.count != 0 ? order[node.first]  // leaves are ascending
                                : std::min(lowest[node.first], lowest[node.first + 1]);
  }
};

void FaceHierarchy::Release() {
  nodes_.reset();
  order_.reset();
  lowest_.reset();
  aside_.reset();
  node_count_ = aside_count_ = 0;
  built_ = false;
}

void FaceHierarchy::Build(const math::Vec3* positions, std::uint32_t vertex_count, const mesh::Face* faces,
                          std::uint32_t face_count, platform::Memory& memory, platform::Workers* workers) {
  Release();
  const float absolute = AbsoluteWidening(positions, vertex_count);
  std::uint32_t kept = 0, aside = 0;
  FaceBox box;
  for (std::uint32_t f = 0; f < face_count; ++f) {
    if (WidenedFaceBox(positions, vertex_count, faces[f], absolute, box))
      ++kept;
    else if (InRange(faces[f], vertex_count))
      ++aside;
  }
  platform::Block<Item> items = memory.ObtainElements<Item>(kept);
  order_ = memory.ObtainElements<std::uint32_t>(kept);
  aside_ = memory.ObtainElements<std::uint32_t>(aside);
  // 2k - 1 nodes for k faces, and the spare of the spread build's fixed top (see below).
  const std::uint32_t node_capacity = 2 * kept + 8;
  nodes_ = memory.ObtainElements<Node>(node_capacity);
  lowest_ = memory.ObtainElements<std::uint32_t>(node_capacity);

  std::uint32_t n = 0;
  for (std::uint32_t f = 0; f < face_count; ++f) {
    if (!WidenedFaceBox(positions, vertex_count, faces[f], absolute, box)) {
      if (InRange(faces[f], vertex_count)) aside_[aside_count_++] = f;
      continue;
    }
    Item& it = items[n++];
    for (int a = 0; a < 3; ++a) {
      it.lo[a] = box.lo[a];
      it.hi[a] = box.hi[a];
    }
    it.lo[3] = std::bit_cast<float>(f);
    it.hi[3] = 0.0f;
  }
  built_ = true;
  if (n == 0) return;

  FaceHierarchyBuilder builder{items.data(), nodes_.data(), lowest_.data(), order_.data()};
  const std::uint32_t middle = builder.Split(nodes_[0], 0, n, 0);
  if (middle == 0 || workers == nullptr || n < kSpreadFromFaces) {
    std::uint32_t next = 1;
    builder.Subtree(0, 0, middle, n, 0, next);
    node_count_ = next;
    return;
  }
  // Two levels here, then the subtrees of nodes 3 .. 6 (the grandchildren of the root) on the
  // fan-out workers, each taking its nodes from a range of its own after node 6: a subtree of k
  // faces has at most 2k - 2 nodes below its root.
  nodes_[0].first = 1;
  nodes_[0].count = 0;
  std::uint32_t bounds[5] = {0, 0, middle, middle, n};  // subtree w over bounds[w] .. bounds[w + 1] - 1
  bool exists[4] = {false, false, false, false};
  std::uint32_t top = 3;  // the nodes made here
  for (int half = 0; half < 2; ++half) {
    const std::uint32_t node = 1 + static_cast<std::uint32_t>(half);
    const std::uint32_t begin = half == 0 ? 0 : middle, end = half == 0 ? middle : n;
    const std::uint32_t split = builder.Split(nodes_[node], begin, end, 1);
    if (split == begin) continue;  // a leaf: nothing below it
    nodes_[node].first = 3 + 2 * static_cast<std::uint32_t>(half);
    nodes_[node].count = 0;
    bounds[2 * half + 1] = split;
    exists[2 * half] = exists[2 * half + 1] = true;
    top += 2;
  }
  std::uint32_t first[4], splits[4], used[4] = {0, 0, 0, 0}, base = 7;
  for (int w = 0; w < 4; ++w) {
    first[w] = base;
    if (!exists[w]) continue;
    base += 2 * (bounds[w + 1] - bounds[w]) - 2;
    splits[w] = builder.Split(nodes_[3 + w], bounds[w], bounds[w + 1], 2);
  }
  workers->FanOut(
      [&](std::uint32_t w) {
        if (!exists[w]) return;
        std::uint32_t next = first[w];
        builder.Subtree(3 + w, bounds[w], splits[w], bounds[w + 1], 2, next);
        used[w] = next - first[w];
      },
      0);
  builder.Lowest(2);
  builder.Lowest(1);
  builder.Lowest(0);
  node_count_ = top + used[0] + used[1] + used[2] + used[3];
}

}  // namespace varnel::meshops
