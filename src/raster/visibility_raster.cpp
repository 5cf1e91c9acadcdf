// One view of the visibility pass: rotate, map, fill the faces, read the identities back.

#include "raster/visibility_raster.h"

#include <algorithm>

#include "math/vector_ops.h"
#include "raster/float_depth_walker.h"

namespace varnel::raster {

namespace {

// Finds which faces are the nearest surface at some pixel of a view. The buffers are filled with
// their clear values once, when the raster is obtained. Each view then draws face indices with
// depth, turns the indices it finds into visible flags and clears those pixels again, so the next
// view needs no full fill. A view sets flags and does not reset them, so they add up over the
// views.
constexpr std::size_t kEntries = static_cast<std::size_t>(kVisibilitySize) * kVisibilitySize;

}  // namespace

VisibilityRaster ObtainVisibilityRaster(Memory& memory, std::uint32_t vertex_count, std::uint32_t face_count) {
  VisibilityRaster r;
  r.depth = memory.ObtainElements<float>(kEntries);
  r.ids = memory.ObtainElements<std::uint32_t>(kEntries);
  r.rotated = memory.ObtainElements<Vec3>(vertex_count);
  r.mapped = memory.ObtainElements<RasterVertex>(vertex_count);
  r.visible = memory.ObtainElements<std::uint8_t>(face_count);
  r.vertex_count = vertex_count;
  r.face_count = face_count;
  std::fill_n(r.depth.data(), kEntries, kVisibilityDepthClear);
  std::fill_n(r.ids.data(), kEntries, kNoFaceId);
  return r;
}

void RenderVisibilityView(VisibilityRaster& r, const Mat3& rotation, const Vec3* positions, const Face* faces) {
  const std::uint32_t v_count = r.vertex_count;
  math::TransformArray(rotation, positions, r.rotated.data(), v_count);
  // Only the pixels the faces can touch are read back and restored.
  TouchedBox touched;
  for (std::uint32_t i = 0; i < v_count; ++i) {
    const RasterVertex m = MapToVisibilityRaster(r.rotated[i]);
    r.mapped[i] = m;
    touched.Add(m.point);
  }
  const FloatCanvas canvas{r.ids.data(), r.depth.data(), kVisibilitySize, kVisibilitySize};
  for (std::uint32_t f = 0; f < r.face_count; ++f) {
    const Face& face = faces[f];
    // An index of v_count or more would read past the mapped vertices; such a face leaves its flag
    // as it was.
    if (face[0] >= v_count || face[1] >= v_count || face[2] >= v_count) continue;
    const RasterVertex& a = r.mapped[face[0]];
    const RasterVertex& b = r.mapped[face[1]];
    const RasterVertex& c = r.mapped[face[2]];
    const PackedPoint points[3] = {a.point, b.point, c.point};
    const float z[3] = {a.z, b.z, c.z};
    // f stays below face_count, so it cannot equal kNoFaceId, even with the largest 32-bit count.
    FloatFlatFiller(points, z, f, 0, kVisibilitySize, canvas);
  }
  // With corners from 10 to 990 both ways, stray is 1, so rows 10 to 989 and columns 9 to 991 are
  // read.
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
      ids[x] = kNoFaceId;
      // The depth must go back together with the index, or this view's surface would hide farther
      // faces in the next one.
      depth[x] = kVisibilityDepthClear;
    }
  }
}

}  // namespace varnel::raster
