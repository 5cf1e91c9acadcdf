// One view of the visibility pass: rotate, map, fill the faces, read the identities back.

#include "raster/visibility_raster.h"

#include <algorithm>
#include <atomic>

#include "math/vector_ops.h"
#include "raster/face_corners.h"
#include "raster/float_depth_walker.h"
#include "raster/float_depth_walk.h"

namespace varnel::raster {

namespace {

constexpr std::size_t kEntries = static_cast<std::size_t>(kVisibilitySize) * kVisibilitySize;
// Mask rows and columns are used directly as raster rows and columns, both when marking spans and
// when reading ids back, so the two sides must be equal.
static_assert(kVisibilitySize == kMaskSide);

// Flags only go from 0 to 1 here, so a relaxed load that misses another worker's store costs
// repeated work, not a wrong result.
bool Decided(std::uint8_t& flag) { return std::atomic_ref<std::uint8_t>(flag).load(std::memory_order_relaxed) != 0; }

// The box takes in every vertex, even one that no face names, so it can be too large but not too
// small.
void MapVertices(VisibilityRaster& r, const math::Mat3& rotation, const math::Vec3* positions, TouchedBox& touched) {
  math::TransformArray(rotation, positions, r.rotated.data(), r.vertex_count);
  for (std::uint32_t i = 0; i < r.vertex_count; ++i) {
    const RasterVertex m = MapToVisibilityRaster(r.rotated[i]);
    r.mapped[i] = m;
    touched.Add(m.point);
  }
}

}  // namespace

VisibilityRaster ObtainVisibilityRaster(platform::Memory& memory, std::uint32_t vertex_count, std::uint32_t face_count,
                                        bool cleared) {
  VisibilityRaster r;
  r.depth = memory.ObtainElements<float>(kEntries);
  r.ids = memory.ObtainElements<std::uint32_t>(kEntries);
  r.rotated = memory.ObtainElements<math::Vec3>(vertex_count);
  r.mapped = memory.ObtainElements<RasterVertex>(vertex_count);
  r.visible = memory.ObtainElements<std::uint8_t>(face_count);
  r.vertex_count = vertex_count;
  r.face_count = face_count;
  // An uncleared raster does not suit RenderVisibilityView, which takes any id in its box other
  // than kNoFaceId as an index into the visible flags.
  if (!cleared) return r;
  std::fill_n(r.depth.data(), kEntries, kVisibilityDepthClear);
  std::fill_n(r.ids.data(), kEntries, kNoFaceId);
  return r;
}

void RenderVisibilityView(VisibilityRaster& r, const math::Mat3& rotation, const math::Vec3* positions, const mesh::Face* faces) {
  // Only the pixels the faces can touch are read back and restored.
  TouchedBox touched;
  MapVertices(r, rotation, positions, touched);
  const FloatCanvas canvas{r.ids.data(), r.depth.data(), kVisibilitySize, kVisibilitySize};
  for (std::uint32_t f = 0; f < r.face_count; ++f) {
    FaceCorners c;
    if (LoadCorners(faces[f], r.mapped.data(), r.vertex_count, c))
      FloatFlatFiller(c.points, c.z, f, 0, kVisibilitySize, canvas);
  }
  // For corners from 10 to 990 both ways, the stray is 1 + 980 / 2048 = 1, giving rows 10 .. 989
  // and columns 9 .. 991.
  const TouchedBox::Clipped box = touched.Clip(kVisibilitySize);
  std::uint8_t* visible = r.visible.data();
  for (int y = box.row_begin; y < box.row_end; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kVisibilitySize;
    std::uint32_t* ids = r.ids.data() + row;
    float* depth = r.depth.data() + row;
    for (int x = box.column_begin; x < box.column_end; ++x) {
      const std::uint32_t id = ids[x];
      if (id == kNoFaceId) continue;
      visible[id] = 1;
      // Both entries are reset while read, so the next view starts clear without refilling the
      // whole raster; an id left behind would count as visible there too.
      ids[x] = kNoFaceId;
      depth[x] = kVisibilityDepthClear;
    }
  }
}

void RenderUndecidedView(VisibilityRaster& r, EntryMask& needed, const math::Mat3& rotation, const math::Vec3* positions,
                         const mesh::Face* faces, std::uint8_t* visible, std::uint32_t* undecided, std::uint32_t& count) {
  // Compacts in place, keeping the order: kept never passes i, so no unread entry is overwritten.
  // With 7 decided, {3, 7, 9} becomes {3, 9} and count 2.
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!Decided(visible[undecided[i]])) undecided[kept++] = undecided[i];
  count = kept;
  if (count == 0) return;
  TouchedBox touched;
  MapVertices(r, rotation, positions, touched);
  // The pixels the undecided faces draw: the columns of the filler's spans, by the same walk.
  for (std::uint32_t i = 0; i < count; ++i) {
    FaceCorners c;
    if (!LoadCorners(faces[undecided[i]], r.mapped.data(), r.vertex_count, c)) continue;
    const walk::FloatEdgeXPolicy::Vertex no_depth[3] = {};
    WalkTriangle<walk::FloatEdgeXPolicy>(c.points, no_depth, {0, kVisibilitySize}, [&](int y, int x_a, int x_b) {
      if (x_a == x_b) return;
      if (x_a > x_b) std::swap(x_a, x_b);
      // Sides -5 and 1010 become columns 0 .. 999; a span wholly off one side comes out empty.
      const int begin = std::max(x_a, 0), end = std::min(x_b, kVisibilitySize);
      if (begin >= end) return;
      needed.MarkColumns(y, begin, end);
      const std::size_t row = static_cast<std::size_t>(y) * kVisibilitySize;
      // Spans of different faces may overlap, so all clearing ends before the first face is drawn;
      // otherwise a later clear would wipe drawn pixels.
      std::fill(r.depth.data() + row + begin, r.depth.data() + row + end, kVisibilityDepthClear);
      std::fill(r.ids.data() + row + begin, r.ids.data() + row + end, kNoFaceId);
    });
  }
  const FloatCanvas canvas{r.ids.data(), r.depth.data(), kVisibilitySize, kVisibilitySize};
  // Decided faces are drawn as well, since they can hide an undecided one. Pixels drawn outside
  // the marks are harmless, as only marked ones are read.
  for (std::uint32_t f = 0; f < r.face_count; ++f) {
    FaceCorners c;
    FaceReach reach;
    // Both ends are inclusive, hence last + 1 below: marked rows 120 to 340 are passed as 120 and
    // 341.
    int first = 0, last = 0;
    if (LoadCorners(faces[f], r.mapped.data(), r.vertex_count, c) &&
        ReachOf(c.points[0], c.points[1], c.points[2], reach) && needed.MarkedRows(reach, first, last))
      FloatFlatFiller(c.points, c.z, f, first, last + 1, canvas);
  }
  needed.Take([&](int y, int x) {
    const std::uint32_t id = r.ids[static_cast<std::size_t>(y) * kVisibilitySize + static_cast<std::size_t>(x)];
    // Testing first spares the shared flags a store for each further pixel of the same face.
    if (id != kNoFaceId && !Decided(visible[id])) std::atomic_ref<std::uint8_t>(visible[id]).store(1, std::memory_order_relaxed);
  });
}

}  // namespace varnel::raster
