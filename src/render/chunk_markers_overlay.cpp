// The chunk markers: their colours from the generator, placed at the face centroids.

#include "render/chunk_markers_overlay.h"

#include <algorithm>

namespace varnel::render {

namespace {

// The shift works on a promoted int, so bits pushed past bit 15 have to be cut off by the cast: 5
// rotated by 2 is 1 | 0x14000, which the cast turns into 0x4001.
inline std::uint16_t RotateRight16(std::uint16_t v, int n) {
  return static_cast<std::uint16_t>((v >> n) | (v << (16 - n)));
}

}  // namespace

// The incoming state of rng is overwritten before the first draw, so the result depends on the
// chunk id alone. For chunk 4 the state becomes 1, and the upper bound is 65535, since 65536 - 1
// has all its bits set and rotating leaves it unchanged.
std::uint32_t ChunkMarkerColour(math::Rng16& rng, std::uint16_t chunk) {
  const std::uint16_t s = RotateRight16(chunk, 2);
  rng.state = s;
  const std::int32_t a = rng(s, RotateRight16(static_cast<std::uint16_t>(0u - s), 3));
  // This reads the state the first draw has just left, so the two draws cannot change places. A
  // state of 0x1234 gives a lower bound of 0x3412.
  const auto swapped = static_cast<std::uint16_t>((rng.state >> 8) | (rng.state << 8));
  const std::int32_t b = rng(swapped, 255);
  // The low 16 bits of a become the upper two bytes and the low byte of b the last: a = 0x1234 and
  // b = 0x56 give 0x123456. Casting to unsigned first keeps a negative draw well defined under the
  // masks.
  return ((static_cast<std::uint32_t>(a) & 0xFFFFu) << 8 | (static_cast<std::uint32_t>(b) & 0xFFu)) & 0xFFFFFFu;
}

void PlaceChunkMarkers(int width, int height, std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                       std::span<const std::uint16_t> chunk_ids, std::span<PlacedMarker> out, std::size_t begin,
                       std::size_t end) {
  // A colour depends on the chunk id alone. Faces of one chunk mostly follow each other: the
  // colour is made again only when the chunk changes.
  math::Rng16 rng;
  // Chunk 0 is a valid id and equals the initial colour_chunk, so without this flag a range
  // starting in chunk 0 would keep the colour 0.
  bool have_colour = false;
  std::uint16_t colour_chunk = 0;
  std::uint32_t colour = 0;
  for (std::size_t f = begin; f < end; ++f) {
    // Every entry of the range is written, so a face skipped below leaves an empty item instead of
    // whatever the array held.
    out[f] = {};
    // Both tests come before the reads they guard: the id at f, then the three screen positions.
    if (f >= chunk_ids.size() || !raster::FaceHeld(faces[f], screen.size())) continue;
    const mesh::Face& face = faces[f];
    const std::uint16_t c = chunk_ids[f];
    if (!have_colour || c != colour_chunk) {
      colour = ChunkMarkerColour(rng, c);
      colour_chunk = c;
      have_colour = true;
    }
    const math::Vec3 &p0 = screen[face.v[0]], &p1 = screen[face.v[1]], &p2 = screen[face.v[2]];
    // The factor is slightly below one third: x values 10, 20 and 60 sum to 90 and give about
    // 29.99997 before rounding.
    const ScreenPixel p = RoundPixel((p0.x + p1.x + p2.x) * 0.333333f, (p0.y + p1.y + p2.y) * 0.333333f);
    // The Marker's box: 5 < x <= W - 4, 5 < y <= H - 4.
    if (p.x > 5 && p.x <= width - 4 && p.y > 5 && p.y <= height - 4)
      out[f] = {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), colour, c};
  }
}

std::optional<std::uint16_t> ChunkMarkerEndState(std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                                                 std::span<const std::uint16_t> chunk_ids) {
  // Walking back finds the last held face without replaying the earlier ones, since each colour
  // sets the state afresh. With 5 faces and 3 ids it starts at face 2; with either span empty the
  // loop does not run. A face whose marker falls outside the box still counts.
  for (std::size_t f = std::min(faces.size(), chunk_ids.size()); f-- > 0;)
    if (raster::FaceHeld(faces[f], screen.size())) {
      math::Rng16 rng;
      ChunkMarkerColour(rng, chunk_ids[f]);
      return rng.state;
    }
  return std::nullopt;
}

std::optional<std::uint16_t> DrawChunkMarkers(const OverlayPlanes& planes, std::span<const math::Vec3> screen,
                                              std::span<const mesh::Face> faces, std::span<const std::uint16_t> chunk_ids) {
  const auto items = PlaceAll<PlacedMarker>(faces.size(), [&](std::span<PlacedMarker> out, std::size_t b, std::size_t e) {
    PlaceChunkMarkers(planes.width, planes.height, screen, faces, chunk_ids, out, b, e);
  });
  // The clear has to come before the drawing, which writes the chunk ids as identifiers.
  ClearPicks(planes);
  DrawPlacedMarkers(planes, items);
  return ChunkMarkerEndState(screen, faces, chunk_ids);
}

bool PlanChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan) {
  const mesh::MeshStore& m = frame.mesh;
  if (m.chunk_count == 0 || !m.chunk_ids.holds(m.face_count)) return false;
  ChunkMarkerSource& source = plan.source;
  // The source keeps spans, not copies, so these arrays must stay in place until the plan is
  // drawn.
  source.screen = frame.geometry.ScreenVertices();
  source.faces = HeldSpan(m.faces, m.face_count);
  source.ids = HeldSpan(m.chunk_ids, m.face_count);
  source.width = frame.planes.width;
  source.height = frame.planes.height;
  FrameScratch& scratch = frame.scratch;
  PlanMarkers(frame, {scratch.overlay_items, scratch.overlay_lists, scratch.overlay_starts}, plan);
  return true;
}

void DrawChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan) {
  // The markers replace every identifier drawn before them. The frame starts from a clear
  // PickBuffer, and of the overlays before these only the control-point markers draw into it.
  if (frame.options.bezier_overlay)
    DrawMarkerTiles(frame, plan, kClearPicks);
  else
    DrawMarkerTiles(frame, plan, kNoTileStart);
  const ChunkMarkerSource& s = plan.source;
  // Placing uses local generators, so the frame's own is set just once, here, and keeps its state
  // when no face is held.
  if (const std::optional<std::uint16_t> state = ChunkMarkerEndState(s.screen, s.faces, s.ids)) frame.rng.state = *state;
}

}  // namespace varnel::render
