// The normals placed as segments, and their one-call drawing.

#include "render/normals_overlay.h"

namespace varnel::render {

namespace {

// A normal's segment: 30 pixels along its screen x and y from (x, y), rounded at both ends, kept
// when both ends lie in the normals' box (and so in the bounded LineRun's).
PlacedSegment PlaceNormal(int width, int height, float x, float y, const math::Vec3& n) {
  // The view's width and height are tested, never a band, so a segment is kept or skipped the same
  // way whichever band is later drawn.
  const ScreenPixel a = RoundPixel(x, y);
  // Only n.x and n.y count, so a normal leaning towards or away from the viewer draws shorter: n =
  // (0.6, 0, 0.8) from x = 100 ends at x = 118.
  const ScreenPixel b = RoundPixel(x + kNormalLength * n.x, y + kNormalLength * n.y);
  if (!InsideNormalBox(width, height, a) || !InsideNormalBox(width, height, b) ||
      !raster::InsideLineBox(a.x, a.y, b.x, b.y, width, height))
    return {};
  // Both ends passed a box whose coordinates exceed 4, so x0 cannot equal kSkipped here.
  return Placed(a, b);
}

}  // namespace

// Writes just out[begin .. end - 1], so disjoint ranges can be placed side by side; end may exceed
// neither faces.size() nor out.size(), which are not tested.
void PlaceFaceNormals(int width, int height, std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                      std::span<const math::Vec3> rotated_face_normals, std::span<PlacedSegment> out, std::size_t begin,
                      std::size_t end) {
  for (std::size_t f = begin; f < end; ++f) {
    // Reset before the tests, so a skipped face leaves no earlier segment in a reused slot.
    out[f] = {};
    // The indices must be checked before screen is read through them; a face past the end of the
    // normals is skipped too.
    if (f >= rotated_face_normals.size() || !raster::FaceHeld(faces[f], screen.size())) continue;
    const mesh::Face& face = faces[f];
    const math::Vec3 &p0 = screen[face.v[0]], &p1 = screen[face.v[1]], &p2 = screen[face.v[2]];
    out[f] = PlaceNormal(width, height, (p0.x + p1.x + p2.x) * 0.33333334f, (p0.y + p1.y + p2.y) * 0.33333334f,
                         rotated_face_normals[f]);
  }
}

void PlaceVertexNormals(int width, int height, std::span<const math::Vec3> screen,
                        std::span<const math::Vec3> rotated_vertex_normals, std::span<PlacedSegment> out, std::size_t begin,
                        std::size_t end) {
  // Only the normals' length is tested: the caller keeps end within screen and out.
  for (std::size_t v = begin; v < end; ++v)
    out[v] = v < rotated_vertex_normals.size() ? PlaceNormal(width, height, screen[v].x, screen[v].y, rotated_vertex_normals[v])
                                               : PlacedSegment{};
}

void DrawFaceNormals(const OverlayPlanes& planes, std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                     std::span<const math::Vec3> rotated_face_normals) {
  // Every face gets an item, skipped or not, so out[f] stays matched to face f.
  const auto items = PlaceAll<PlacedSegment>(faces.size(), [&](std::span<PlacedSegment> out, std::size_t b, std::size_t e) {
    PlaceFaceNormals(planes.width, planes.height, screen, faces, rotated_face_normals, out, b, e);
  });
  DrawPlacedSegments(planes, items, kNormalColour);
}

void DrawVertexNormals(const OverlayPlanes& planes, std::span<const math::Vec3> screen,
                       std::span<const math::Vec3> rotated_vertex_normals) {
  // Counting by screen.size() keeps the placing step's unchecked screen[v] in range.
  const auto items = PlaceAll<PlacedSegment>(screen.size(), [&](std::span<PlacedSegment> out, std::size_t b, std::size_t e) {
    PlaceVertexNormals(planes.width, planes.height, screen, rotated_vertex_normals, out, b, e);
  });
  DrawPlacedSegments(planes, items, kNormalColour);
}

}  // namespace varnel::render
