// The collided edges placed as segments, and their one-call drawing.

#include "render/collided_edges_overlay.h"

namespace varnel::render {

void PlaceCollidedEdges(int width, int height, std::span<const math::Vec3> screen, std::span<const mesh::Edge> edge_list,
                        std::span<const std::uint8_t> collided_edge_marks, std::span<PlacedSegment> out,
                        std::size_t begin, std::size_t end) {
  // The index i selects the edge, its mark bit and its output entry alike, so the three must stay
  // in the same order.
  for (std::size_t i = begin; i < end; ++i) {
    // Reset first, so that an unmarked or rejected edge leaves an empty item.
    out[i] = {};
    if (!MarkSet(collided_edge_marks, i)) continue;
    const mesh::Edge& e = edge_list[i];
    if (e.lower >= screen.size() || e.higher >= screen.size()) continue;
    const ScreenPixel a = Pixel(screen[e.lower]), b = Pixel(screen[e.higher]);
    // Nothing is clipped here: an edge with one end outside the box is dropped whole.
    if (InsideNormalBox(width, height, a) && InsideNormalBox(width, height, b)) out[i] = Placed(a, b);
  }
}

void DrawCollidedEdges(const OverlayPlanes& planes, std::span<const math::Vec3> screen, std::span<const mesh::Edge> edge_list,
                       std::span<const std::uint8_t> collided_edge_marks) {
  // There is one item per edge, marked or not, which lets a range write its entries without
  // knowing how many edges earlier ranges kept.
  const auto items = PlaceAll<PlacedSegment>(edge_list.size(), [&](std::span<PlacedSegment> out, std::size_t b, std::size_t e) {
    PlaceCollidedEdges(planes.width, planes.height, screen, edge_list, collided_edge_marks, out, b, e);
  });
  DrawPlacedSegments(planes, items, kNetColour);
}

}  // namespace varnel::render
