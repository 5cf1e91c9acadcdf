// The visibility raster of the inside-face analysis: one view of the object rendered into a
// 1000 x 1000 float depth buffer with a face identity buffer beside it (the float-depth flat
// filler, the face index as its colour), and a flag per face that was the nearest surface at
// some pixel of some view.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "raster/entry_mask.h"
#include "raster/raster_types.h"

namespace varnel::raster {

inline constexpr int kVisibilitySize = 1000;  // columns and rows
inline constexpr float kVisibilityScale = 490.0f;
inline constexpr float kVisibilityCentre = 500.0f;
inline constexpr float kVisibilityDepthClear = 60000.1f;
inline constexpr std::uint32_t kNoFaceId = 0xFFFFFFFFu;

// The point-to-raster mapping of a point already rotated: x = 490 p.x + 500, y = 490 p.y + 500,
// z = 490 p.z + 500, x and y rounded to the nearest integer (ties to even, saturated to 16
// bits). A unit-cube object seen head on fills the pixels 10 .. 990.
struct RasterVertex {
  PackedPoint point;
  float z = 0;
};
inline RasterVertex MapToVisibilityRaster(const math::Vec3& p) {
  return {PackPoint(kVisibilityScale * p.x + kVisibilityCentre, kVisibilityScale * p.y + kVisibilityCentre),
          kVisibilityScale * p.z + kVisibilityCentre};
}

// The pixels a set of faces can touch: the box of their corners' PackedPoints, widened by the
// columns a walked edge can stray past its ends (its 22.10 step is rounded, so after k rows it
// is off by less than k / 2048 pixels), limited to the raster. Rows are exact: a face draws only
// the rows from its top corner's to the one above its bottom corner's.
struct TouchedBox {
  int row_lo = 0x7FFFFFFF, row_hi = -0x7FFFFFFF, column_lo = 0x7FFFFFFF, column_hi = -0x7FFFFFFF;
  void Add(PackedPoint p) {
    row_lo = p.y < row_lo ? p.y : row_lo;
    row_hi = p.y > row_hi ? p.y : row_hi;
    column_lo = p.x < column_lo ? p.x : column_lo;
    column_hi = p.x > column_hi ? p.x : column_hi;
  }
  // Rows [row_begin, row_end) and columns [column_begin, column_end) of a size x size raster.
  struct Clipped {
    int row_begin = 0, row_end = 0, column_begin = 0, column_end = 0;
  };
  Clipped Clip(int size) const {
    if (row_lo > row_hi) return {};
    const int stray = 1 + (row_hi - row_lo) / 2048;
    auto clamp = [size](int v) { return v < 0 ? 0 : v > size ? size : v; };
    return {clamp(row_lo), clamp(row_hi), clamp(column_lo - stray), clamp(column_hi + stray + 1)};
  }
};

// One worker's raster. Between the views of RenderVisibilityView the depth buffer holds the
// clear value and the identity buffer kNoFaceId everywhere (each view restores the rows it drew
// while reading them); the views of RenderUndecidedView clear what they read themselves.
struct VisibilityRaster {
  platform::Block<float> depth;           // kVisibilitySize^2 entries, rows of kVisibilitySize
  platform::Block<std::uint32_t> ids;     // the same layout: the nearest face's index, or kNoFaceId
  platform::Block<math::Vec3> rotated;          // the transformed copy of the vertices
  platform::Block<RasterVertex> mapped;   // the same, mapped to the raster
  platform::Block<std::uint8_t> visible;  // per face: 1 once it was the nearest surface somewhere
  std::uint32_t vertex_count = 0;
  std::uint32_t face_count = 0;
};

// A raster for vertex_count vertices and face_count faces: buffers cleared (unless `cleared`
// is false: enough for RenderUndecidedView, which clears what it reads), no face visible.
// Raises MemoryFailure when a block cannot be obtained (about 8 MB and 21 bytes per vertex).
VisibilityRaster ObtainVisibilityRaster(platform::Memory& memory, std::uint32_t vertex_count, std::uint32_t face_count,
                                        bool cleared = true);

// The visibility pass of one view: the positions (raster.vertex_count of them) turned by
// rotation into the raster's copy and mapped; every face in face order drawn with the
// float-depth flat filler into the raster's own depth buffer, its index as the colour written
// into the identity buffer (where the stored depth is greater than the interpolated one: the
// nearest surface wins, and of two at equal depth the earlier face; rows and columns outside
// the raster are clipped); then every face whose index the identity buffer holds gets its
// visible flag. A face naming a vertex outside the positions is not drawn. Safe on several
// threads with rasters of their own.
void RenderVisibilityView(VisibilityRaster& raster, const math::Mat3& rotation, const math::Vec3* positions, const mesh::Face* faces);

// The visibility pass of one view for the faces that no view has found visible yet: the
// `undecided` faces (count of them; narrowed here to those still not visible). A face can
// only win the pixels it draws, so only those need the nearest face right: they are marked in
// `needed` and cleared, every face that can draw one of them is drawn in face order there,
// and the faces the identity buffer holds at them get their flag in the shared `visible`
// (relaxed byte stores: several workers may mark one face). The flags it sets are those of
// RenderVisibilityView, less faces visible already; the other entries are left as they come.
// `needed` comes and goes clear. Safe on several threads with rasters and masks of their own.
void RenderUndecidedView(VisibilityRaster& raster, EntryMask& needed, const math::Mat3& rotation, const math::Vec3* positions,
                         const mesh::Face* faces, std::uint8_t* visible, std::uint32_t* undecided, std::uint32_t& count);

}  // namespace varnel::raster
