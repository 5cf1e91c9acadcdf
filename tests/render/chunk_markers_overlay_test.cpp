// The chunk markers: their colours from the chunk id alone, and the markers at the face
// centroids with the chunk ids in the PickBuffer.

#include "render/chunk_markers_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

// Chunk 1 worked through: s = 0x4000; a = rng(0x4000, 0x1800) = 0x562D with the state 0x1A49;
// b = rng(0x491A, 255) = 0x6F95 with the state 0x3592; colour 0x562D95.
TEST(ChunkMarkerColour, FromTheChunkIdAlone) {
  math::Rng16 rng;
  rng.state = 0xBEEF;
  EXPECT_EQ(ChunkMarkerColour(rng, 1), 0x562D95u);
  EXPECT_EQ(rng.state, 0x3592u);
  // The same id gets the same colour whatever the generator held before.
  for (std::uint16_t before : {0, 1, 0x1234, 0xFFFF}) {
    rng.state = before;
    EXPECT_EQ(ChunkMarkerColour(rng, 1), 0x562D95u) << before;
  }
  // Ids differing only in their high bits get different colours.
  std::set<std::uint32_t> colours;
  for (std::uint16_t id : {0x0001, 0x4001, 0x8001, 0xC001, 0x2001, 0x1001}) colours.insert(ChunkMarkerColour(rng, id));
  EXPECT_EQ(colours.size(), 6u);
}

TEST(DrawChunkMarkers, MarkersAtCentroidsWithChunkIds) {
  test::OverlayCanvas canvas(40, 40);
  // Face 0 (chunk 1) has its centroid at (10, 10); face 1 (chunk 2) at (12, 11), overlapping it;
  // face 2 (chunk 1) at x = 5, within 5 pixels of the left edge: no marker, no identifier;
  // face 3 (chunk 3) at x = 6; face 4 is deleted.
  const std::vector<math::Vec3> screen = {{9, 9, 0},  {12, 9, 0},  {9, 12, 0},  {11, 10, 0}, {14, 10, 0},
                                    {11, 13, 0}, {4, 29, 0}, {7, 29, 0}, {4, 32, 0},  {5, 29, 0},
                                    {8, 29, 0},  {5, 32, 0}};
  const std::vector<mesh::Face> faces = {{{0, 1, 2}}, {{3, 4, 5}}, {{6, 7, 8}}, {{9, 10, 11}}, {{mesh::kDeletedFace, 0, 0}}};
  const std::vector<std::uint16_t> ids = {1, 2, 1, 3, 4};
  std::fill(canvas.pick.begin() + test::kGuardWords, canvas.pick.end() - test::kGuardWords, 9u);
  const std::optional<std::uint16_t> end_state = DrawChunkMarkers(canvas.Planes(), screen, faces, ids);
  math::Rng16 reference;
  const std::uint32_t c1 = ChunkMarkerColour(reference, 1), c2 = ChunkMarkerColour(reference, 2);
  const std::uint32_t c3 = ChunkMarkerColour(reference, 3);
  EXPECT_EQ(end_state, reference.state);  // as the last face's colour leaves the generator
  EXPECT_EQ(canvas.C(7, 7), c1);
  EXPECT_EQ(canvas.Pick(7, 7), 1u);
  EXPECT_EQ(canvas.C(11, 10), c2);  // the later marker wins the overlap
  EXPECT_EQ(canvas.Pick(11, 10), 2u);
  EXPECT_EQ(canvas.PickCount(1), 36u - 4u * 5u);  // face 1's marker covers columns 9..14, rows 8..13
  EXPECT_EQ(canvas.PickCount(3), 36u);
  EXPECT_EQ(canvas.C(3, 27), c3);
  EXPECT_EQ(canvas.PickCount(4), 0u);
  EXPECT_EQ(canvas.PickCount(9), 0u);  // cleared before the markers
  EXPECT_EQ(canvas.PickCount(test::kNothingPicked), canvas.Pixels() - (36u - 20u) - 36u - 36u);
  EXPECT_TRUE(canvas.GuardsIntact());
  // Without a face to colour the generator is left alone.
  test::OverlayCanvas none(40, 40);
  EXPECT_EQ(DrawChunkMarkers(none.Planes(), screen, std::span(faces).last(1), std::span(ids).last(1)), std::nullopt);
}

}  // namespace
}  // namespace varnel::render
