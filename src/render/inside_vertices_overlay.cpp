// The inside-vertex marks, drawn in the picture or marked in a mask.

#include "render/inside_vertices_overlay.h"

#include <algorithm>
#include <atomic>

namespace varnel::render {

namespace {

// The inside-vertex marks' box: 4 <= c < W - 4 (x) or H - 4 (y).
inline bool InsideMarkBox(int width, int height, ScreenPixel p) {
  // The margin keeps the whole 3 x 3 square inside the picture, so neither caller has to clip it
  // against the view: at width 640, x runs 4 .. 635 and the square touches 3 .. 636 at most.
  return p.x >= 4 && p.x < width - 4 && p.y >= 4 && p.y < height - 4;
}

}  // namespace

void DrawInsideVertexMarks(const OverlayPlanes& planes, std::span<const math::Vec3> screen,
                           std::span<const std::uint8_t> inside_vertex_marks) {
  // One mark byte covers eight vertices.
  const std::size_t count = std::min(screen.size(), inside_vertex_marks.size() * 8);
  const BandRowRange band = BandRows(planes);
  for (std::size_t v = 0; v < count; ++v) {
    if (MarkSet(inside_vertex_marks, v)) continue;
    const ScreenPixel p = Pixel(screen[v]);
    if (!InsideMarkBox(planes.width, planes.height, p)) continue;
    // Rows p.y - 1 .. p.y + 1, held to the band.
    const int first = std::max(p.y - 1, band.begin), end = std::min(p.y + 2, band.end);
    // Only rows are held to the band, as the box test has already settled the columns. A square
    // wholly outside the band leaves first >= end and draws nothing.
    for (int y = first; y < end; ++y) std::fill_n(planes.color + PixelIndex(planes, p.x - 1, y), 3, kInsideVertexColour);
  }
}

void MarkInsideVertices(int width, int height, std::span<const math::Vec3> screen,
                        std::span<const std::uint8_t> inside_vertex_marks, std::uint8_t* mask, std::size_t begin,
                        std::size_t end) {
  const auto row_bytes = static_cast<std::size_t>(width);
  for (std::size_t v = begin; v < end; ++v) {
    if (MarkSet(inside_vertex_marks, v)) continue;
    const ScreenPixel p = RoundPixel(screen[v].x, screen[v].y);
    if (!InsideMarkBox(width, height, p)) continue;
    // Top left byte of the square: for x 10, y 5 and width 640 it is 4 * 640 + 9 = 2569.
    std::uint8_t* row = mask + static_cast<std::size_t>(p.y - 1) * row_bytes + static_cast<std::size_t>(p.x - 1);
    // Every store writes the same 1, so overlapping squares give the same mask in any order.
    for (int y = 0; y < 3; ++y, row += row_bytes)
      for (int x = 0; x < 3; ++x) std::atomic_ref<std::uint8_t>(row[x]).store(1, std::memory_order_relaxed);
  }
}

}  // namespace varnel::render
