// The view overlays on tiny views: the Marker's box and identifiers, normals, the Bezier net and
// control-point markers with the drag, collided edges, chunk-marker colours and picks,
// inside-vertex marks, the texture area and the HandleMap bits; every overlay drawn band by band,
// inline and on the workers, as it is drawn whole.

#include "render/overlays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "platform/workers.h"
#include "render/edit_overlay.h"
#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The Marker is drawn only when 5 < x <= W - 4 and 5 < y <= H - 4, over columns x - 3 .. x + 2
// and rows y - 3 .. y + 2, its identifier under every pixel.
TEST(Marker, BoxAndIdentifier) {
  struct Case {
    int x, y;
    bool drawn;
  };
  const Case cases[] = {{6, 6, true},   {5, 10, false}, {10, 5, false}, {16, 16, true},
                        {17, 10, false}, {10, 17, false}, {16, 6, true}};
  for (const Case& c : cases) {
    test::OverlayCanvas canvas(20, 20);
    DrawMarker(canvas.Planes(), c.x, c.y, 0x00123456u, 77);
    EXPECT_EQ(canvas.Count(0x00123456u), c.drawn ? 36u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(canvas.PickCount(77), c.drawn ? 36u : 0u) << c.x << "," << c.y;
    if (c.drawn) {
      EXPECT_EQ(canvas.Pick(c.x - 3, c.y - 3), 77u);
      EXPECT_EQ(canvas.Pick(c.x + 2, c.y + 2), 77u);
      EXPECT_EQ(canvas.Pick(c.x + 3, c.y), kNone);
      EXPECT_EQ(canvas.Pick(c.x, c.y - 4), kNone);
    }
    EXPECT_TRUE(canvas.GuardsIntact());
  }
}

TEST(DrawNormals, SegmentsOfThirtyPixelsInsideTheirBox) {
  test::OverlayCanvas canvas(48, 48);
  // Vertex 0 along +x: row 10, columns 10 .. 39 (LineRun excludes the far column on a row).
  // Vertex 1 straight at the viewer: the one pixel (20, 30). Vertex 2 pointing out of the view
  // on the left, vertex 3 starting at x = 4: neither is drawn at all.
  const std::vector<Vec3> screen = {{10, 10, 0}, {20.4f, 29.6f, 0}, {10, 20, 0}, {4, 40, 0}};
  const std::vector<Vec3> normals = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
  DrawVertexNormals(canvas.Planes(), screen, normals);
  EXPECT_EQ(canvas.Count(kNormalColour), 31u);
  for (int x = 10; x < 40; ++x) EXPECT_EQ(canvas.C(x, 10), kNormalColour) << x;
  EXPECT_EQ(canvas.C(20, 30), kNormalColour);
  EXPECT_EQ(canvas.C(9, 20), 0u);
  EXPECT_EQ(canvas.C(5, 40), 0u);
  EXPECT_EQ(canvas.PickCount(kNone), canvas.Pixels());  // normals are not pickable
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawNormals, FaceNormalsFromTheCentroid) {
  test::OverlayCanvas canvas(48, 48);
  // Face 0's centroid is (10, 10); its normal points down: column 10, rows 10 .. 40 (a steep
  // LineRun covers both end rows). Face 1 is deleted; face 2's end, (10, 10) + 30 (0, -1), lies
  // above the box.
  const std::vector<Vec3> screen = {{9, 9, 0}, {12, 9, 0}, {9, 12, 0}};
  const std::vector<Face> faces = {{{0, 1, 2}}, {{kDeletedFace, 1, 2}}, {{0, 1, 2}}};
  const std::vector<Vec3> normals = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
  DrawFaceNormals(canvas.Planes(), screen, faces, normals);
  EXPECT_EQ(canvas.Count(kNormalColour), 31u);
  for (int y = 10; y <= 40; ++y) EXPECT_EQ(canvas.C(10, y), kNormalColour) << y;
  EXPECT_TRUE(canvas.GuardsIntact());
}

// One patch of 16 control points on a 4 x 4 grid 10 pixels apart, from (8, 8).
struct BezierFixture {
  BezierFixture() {
    for (std::uint16_t i = 0; i < 16; ++i) {
      patch[0][i] = i;
      points[i] = {8.0f + 10.0f * static_cast<float>(i % 4), 8.0f + 10.0f * static_cast<float>(i / 4), 0};
    }
  }
  std::array<procedural::PatchIndices, 1> patch{};
  std::array<Vec3, 16> points{};
};

TEST(BezierOverlay, NetMarkersAndPicks) {
  BezierFixture b;
  b.points[15].x = 47.6f;  // rounds to 48 = W: outside the net box, and no marker
  test::OverlayCanvas canvas(48, 48);
  std::fill(canvas.pick.begin() + test::kGuardWords, canvas.pick.end() - test::kGuardWords, 99u);
  DrawControlNet(canvas.Planes(), b.patch, b.points);
  // Between markers the net shows: row segment 0 - 1 on row 8, column segment 0 - 4 on column 8.
  EXPECT_EQ(canvas.C(12, 8), kNetColour);
  EXPECT_EQ(canvas.C(8, 12), kNetColour);
  EXPECT_EQ(canvas.C(12, 9), 0u);
  // Segments 13 - 14 and 7 - 11 are drawn, 14 - 15 and 11 - 15 are not (an end outside the box;
  // 11 - 15 would pass through (43, 33)).
  EXPECT_EQ(canvas.C(23, 38), kNetColour);
  EXPECT_EQ(canvas.C(38, 23), kNetColour);
  EXPECT_EQ(canvas.C(33, 38), 0u);
  EXPECT_EQ(canvas.C(43, 33), 0u);
  // Every marker carries its control point's index; the earlier picks are cleared first.
  for (std::uint32_t i = 0; i < 15; ++i) {
    const int x = 8 + 10 * static_cast<int>(i % 4), y = 8 + 10 * static_cast<int>(i / 4);
    EXPECT_EQ(canvas.Pick(x, y), i);
    EXPECT_EQ(canvas.C(x, y), kHandleColour);
  }
  EXPECT_EQ(canvas.PickCount(99), 0u);
  EXPECT_EQ(canvas.PickCount(15), 0u);
  EXPECT_EQ(canvas.Count(kHandleColour), 15u * 36u);
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(BezierOverlay, TheDragMovesTheGrabbedPointForThisFrame) {
  BezierFixture b;
  test::OverlayCanvas canvas(48, 48);
  BezierDrag drag;
  drag.active = true;
  drag.grabbed_index = 5;  // at (18, 18)
  drag.start = {100, 100};
  drag.current = {103, 98};
  ApplyControlPointDrag(b.points, drag);
  DrawControlNet(canvas.Planes(), b.patch, b.points);
  EXPECT_EQ(b.points[5], (Vec3{21, 16, 0}));
  EXPECT_EQ(canvas.Pick(23, 13), 5u);     // the moved marker's corner
  EXPECT_EQ(canvas.Pick(15, 20), kNone);  // the old marker's corner
  // An inactive drag, or one holding an index past the points, moves nothing.
  drag.active = false;
  ApplyControlPointDrag(b.points, drag);
  drag.active = true;
  drag.grabbed_index = 16;
  ApplyControlPointDrag(b.points, drag);
  drag.grabbed_index = -1;
  ApplyControlPointDrag(b.points, drag);
  EXPECT_EQ(b.points[5], (Vec3{21, 16, 0}));
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawCollidedEdges, OnlyMarkedEdgesInsideTheBox) {
  test::OverlayCanvas canvas(32, 32);
  const std::vector<Vec3> screen = {{8, 8, 0}, {20, 8, 0}, {8, 20, 0}, {4, 20, 0}};
  // Edges 0 (0-1) and 2 (0-2) and 3 (2-3) marked, edge 1 (1-2) not; edge 3 reaches x = 4.
  const std::vector<Edge> edges = {{0, 1}, {1, 2}, {0, 2}, {2, 3}};
  const std::vector<std::uint8_t> marks = {0b1101};
  DrawCollidedEdges(canvas.Planes(), screen, edges, marks);
  for (int x = 8; x < 20; ++x) EXPECT_EQ(canvas.C(x, 8), kNetColour) << x;
  for (int y = 8; y <= 20; ++y) EXPECT_EQ(canvas.C(8, y), kNetColour) << y;
  EXPECT_EQ(canvas.Count(kNetColour), 12u + 12u);  // the two share (8, 8)
  EXPECT_EQ(canvas.C(14, 14), 0u);
  EXPECT_EQ(canvas.C(6, 20), 0u);
  // No marks, nothing drawn.
  test::OverlayCanvas empty(32, 32);
  DrawCollidedEdges(empty.Planes(), screen, edges, {});
  EXPECT_EQ(empty.Count(kNetColour), 0u);
  EXPECT_TRUE(canvas.GuardsIntact());
}

// Chunk 1 worked through: s = 0x4000; a = rng(0x4000, 0x1800) = 0x562D with the state 0x1A49;
// b = rng(0x491A, 255) = 0x6F95 with the state 0x3592; colour 0x562D95.
TEST(ChunkMarkerColour, FromTheChunkIdAlone) {
  Rng16 rng;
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
  const std::vector<Vec3> screen = {{9, 9, 0},  {12, 9, 0},  {9, 12, 0},  {11, 10, 0}, {14, 10, 0},
                                    {11, 13, 0}, {4, 29, 0}, {7, 29, 0}, {4, 32, 0},  {5, 29, 0},
                                    {8, 29, 0},  {5, 32, 0}};
  const std::vector<Face> faces = {{{0, 1, 2}}, {{3, 4, 5}}, {{6, 7, 8}}, {{9, 10, 11}}, {{kDeletedFace, 0, 0}}};
  const std::vector<std::uint16_t> ids = {1, 2, 1, 3, 4};
  std::fill(canvas.pick.begin() + test::kGuardWords, canvas.pick.end() - test::kGuardWords, 9u);
  const std::optional<std::uint16_t> end_state = DrawChunkMarkers(canvas.Planes(), screen, faces, ids);
  Rng16 reference;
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
  EXPECT_EQ(canvas.PickCount(kNone), canvas.Pixels() - (36u - 20u) - 36u - 36u);
  EXPECT_TRUE(canvas.GuardsIntact());
  // Without a face to colour the generator is left alone.
  test::OverlayCanvas none(40, 40);
  EXPECT_EQ(DrawChunkMarkers(none.Planes(), screen, std::span(faces).last(1), std::span(ids).last(1)), std::nullopt);
}

TEST(DrawInsideVertexMarks, ClearMarksInsideTheBox) {
  constexpr int kW = 24, kH = 24;
  test::OverlayCanvas canvas(kW, kH);
  // Vertex 0: clear, marked. 1: seen from outside. 2: y = H - 5, marked. 3: y = H - 4, not.
  // 4: rounds to H - 5, marked. 5: x = 3, not. 6: NaN, not. 7: seen from outside. 8: past the
  // marks' end, not.
  const float nan = std::nanf("");
  const std::vector<Vec3> screen = {{10, 10, 0}, {15, 10, 0},   {10, 19, 0}, {15, 20, 0}, {5, 19.4f, 0},
                                    {3, 10, 0},  {nan, nan, 0}, {15, 15, 0}, {10, 5, 0}};
  const std::vector<std::uint8_t> marks = {0b10000010};
  DrawInsideVertexMarks(canvas.Planes(), screen, marks);
  // Without marks nothing is marked.
  DrawInsideVertexMarks(canvas.Planes(), screen, {});
  EXPECT_EQ(canvas.Count(kInsideVertexColour), 27u);
  for (int y = 9; y <= 11; ++y)
    for (int x = 9; x <= 11; ++x) EXPECT_EQ(canvas.C(x, y), kInsideVertexColour);
  EXPECT_EQ(canvas.C(10, 20), kInsideVertexColour);
  EXPECT_EQ(canvas.C(5, 18), kInsideVertexColour);
  EXPECT_EQ(canvas.C(15, 10), 0u);
  EXPECT_EQ(canvas.C(15, 20), 0u);
  EXPECT_EQ(canvas.C(3, 10), 0u);
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(HandleMap, CornerBitsAndTheCarryIntoTheNextByte) {
  test::OverlayCanvas canvas(8, 8);
  const OverlayPlanes planes = canvas.Planes();
  // p = 3: the first corner's bit is 2 x 3 + 2 = 8, bit 0 of byte 1; the second's bit 7 of byte 0.
  SetHandleMapBit(planes, 3, Corner::First);
  EXPECT_EQ(canvas.HandleMap()[0], 0u);
  EXPECT_EQ(canvas.HandleMap()[1], 1u);
  SetHandleMapBit(planes, 3, Corner::Second);
  EXPECT_EQ(canvas.HandleMap()[0], 0x80u);
  // p = 5: first corner bit 2 x 1 + 2 = 4 of byte 1, second corner bit 3 of byte 1.
  SetHandleMapBit(planes, 5, Corner::First);
  EXPECT_EQ(canvas.HandleMap()[1], 0x11u);
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 3), 1);  // the second corner wins
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 5), 2);
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 4), 0);
  // The last pixel's first-corner bit would lie past the map: not written, read as clear.
  SetHandleMapBit(planes, 63, Corner::First);
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 63), 0);
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawTextureArea, OutlineHandlesAndHandleMap) {
  constexpr int kW = 40, kH = 32;
  test::OverlayCanvas canvas(kW, kH);
  std::fill_n(canvas.HandleMap(), kW * kH / 4, std::uint8_t{0xFF});
  DrawTextureArea(canvas.Planes(), {7, 7}, {kW - 7, kH - 7});
  // The outline (7, 7) - (33, 25): 26 + 18 + 26 + 18 pixels, of which the two handles (columns
  // 4..9, rows 4..9 and columns 30..35, rows 22..27) cover 5 and 7.
  EXPECT_EQ(canvas.Count(kNetColour), 88u - 12u);
  EXPECT_EQ(canvas.Count(kHandleColour), 72u);
  EXPECT_EQ(canvas.C(20, 7), kNetColour);
  EXPECT_EQ(canvas.C(4, 4), kHandleColour);
  EXPECT_EQ(canvas.C(35, 27), kHandleColour);
  auto corner_at = [&](int x, int y) {
    return HandleMapCorner(canvas.HandleMap(), kW * kH / 4, static_cast<std::size_t>(y) * kW + x);
  };
  EXPECT_EQ(corner_at(7, 7), 2);  // p mod 4 = 3: its bit is bit 0 of the next byte
  EXPECT_EQ(canvas.HandleMap()[(7 * kW + 7) / 4 + 1] & 1u, 1u);
  EXPECT_EQ(corner_at(4, 9), 2);
  EXPECT_EQ(corner_at(33, 25), 1);
  EXPECT_EQ(corner_at(20, 20), 0);
  EXPECT_EQ(corner_at(10, 7), 0);  // the outline is not a handle
  std::size_t bits = 0;
  for (int i = 0; i < kW * kH / 4; ++i) bits += static_cast<std::size_t>(__builtin_popcount(canvas.HandleMap()[i]));
  EXPECT_EQ(bits, 72u);  // the map was cleared first
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawTextureArea, HandleAndOutlineBoxes) {
  constexpr int kW = 40, kH = 32;
  // A corner at x = W - 4 gets no handle (5 < x < W - 4), the outline still shows.
  test::OverlayCanvas edge(kW, kH);
  DrawTextureArea(edge.Planes(), {7, 7}, {kW - 4, kH - 7});
  EXPECT_EQ(edge.Count(kHandleColour), 36u);
  EXPECT_EQ(edge.C(kW - 4, 15), kNetColour);
  // A second corner left outside a view that shrank: no outline (it would leave the view).
  test::OverlayCanvas outside(kW, kH);
  DrawTextureArea(outside.Planes(), {7, 7}, {kW + 20, kH - 7});
  EXPECT_EQ(outside.Count(kNetColour), 0u);
  EXPECT_EQ(outside.Count(kHandleColour), 36u);
  EXPECT_TRUE(outside.GuardsIntact());
  // A first corner at x = 0 draws no outline (DrawFrame's first-corner rule) and no handle.
  test::OverlayCanvas left(kW, kH);
  DrawTextureArea(left.Planes(), {0, 7}, {kW - 7, kH - 7});
  EXPECT_EQ(left.Count(kNetColour), 0u);
  EXPECT_EQ(left.Count(kHandleColour), 36u);
}

// A scattered mesh over a 61 x 45 view and somewhat past its edges, so that segments and markers
// cross every band boundary and some leave the view: every overlay drawn in the four fan-out
// bands, one after the other and on the workers, gives the planes of one call over the view.
TEST(OverlayBands, EveryOverlayDrawsTheSameInBands) {
  constexpr int kW = 61, kH = 45;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-6.0f, kW + 6.0f), y(-6.0f, kH + 6.0f), unit(-1.0f, 1.0f);
  std::vector<Vec3> screen, normals;
  for (int i = 0; i < 60; ++i) {
    screen.push_back({x(random), y(random), 0});
    normals.push_back({unit(random), unit(random), unit(random)});
  }
  std::vector<Face> faces;
  std::vector<Edge> edges;
  std::vector<std::uint16_t> chunks;
  std::uniform_int_distribution<std::uint32_t> vertex(0, 59);
  for (std::uint32_t f = 0; f < 80; ++f) {
    faces.push_back({{vertex(random), vertex(random), vertex(random)}});
    chunks.push_back(static_cast<std::uint16_t>(1 + f / 9));
    edges.push_back({vertex(random), vertex(random)});
  }
  const std::vector<std::uint8_t> marks = {0x5A, 0xC3, 0x0F, 0xF0, 0x99, 0x66, 0x3C, 0xA5, 0x81, 0x7E};
  std::array<procedural::PatchIndices, 3> patches{};
  for (std::size_t p = 0; p < patches.size(); ++p)
    for (std::uint16_t i = 0; i < 16; ++i) patches[p][i] = static_cast<std::uint16_t>((p * 13 + i * 7) % 60);
  const EditMarkerMesh edit{screen, normals, faces, edges};

  using Draw = std::function<void(const OverlayPlanes&)>;
  const std::vector<std::pair<const char*, Draw>> overlays = {
      {"face normals", [&](const OverlayPlanes& p) { DrawFaceNormals(p, screen, faces, normals); }},
      {"vertex normals", [&](const OverlayPlanes& p) { DrawVertexNormals(p, screen, normals); }},
      {"bezier", [&](const OverlayPlanes& p) { DrawControlNet(p, patches, screen); }},
      {"collided edges", [&](const OverlayPlanes& p) { DrawCollidedEdges(p, screen, edges, marks); }},
      {"chunk markers", [&](const OverlayPlanes& p) { DrawChunkMarkers(p, screen, faces, chunks); }},
      {"inside vertices", [&](const OverlayPlanes& p) { DrawInsideVertexMarks(p, screen, marks); }},
      {"edit vert", [&](const OverlayPlanes& p) { DrawEditMarkers(p, EditMode::Vertices, true, edit); }},
      {"edit face", [&](const OverlayPlanes& p) { DrawEditMarkers(p, EditMode::Faces, false, edit); }},
      {"edit edge", [&](const OverlayPlanes& p) { DrawEditMarkers(p, EditMode::Edges, false, edit); }},
  };
  platform::Workers workers;
  for (const auto& [name, draw] : overlays) {
    test::OverlayCanvas whole(kW, kH), inline_bands(kW, kH), threaded(kW, kH);
    draw(whole.Planes());
    for (std::uint32_t i = 0; i < 5; ++i) draw(OverlayBand(inline_bands.Planes(), i, 5));
    DrawInBands(workers, threaded.Planes(), draw);
    EXPECT_NE(whole.Count(0u), whole.Pixels()) << name << ": the fixture draws nothing";
    EXPECT_EQ(inline_bands.ColourPlane(), whole.ColourPlane()) << name;
    EXPECT_EQ(inline_bands.PickPlane(), whole.PickPlane()) << name;
    EXPECT_EQ(threaded.ColourPlane(), whole.ColourPlane()) << name;
    EXPECT_EQ(threaded.PickPlane(), whole.PickPlane()) << name;
    EXPECT_TRUE(whole.GuardsIntact() && inline_bands.GuardsIntact() && threaded.GuardsIntact()) << name;
  }
  // The band rows: H i / count.
  test::OverlayCanvas c(kW, kH);
  EXPECT_EQ(OverlayBand(c.Planes(), 0, 4).row_begin, 0);
  EXPECT_EQ(OverlayBand(c.Planes(), 1, 4).row_begin, 11);
  EXPECT_EQ(OverlayBand(c.Planes(), 3, 4).row_end, kH);
  EXPECT_EQ(OverlayBand(c.Planes(), 4, 5).row_end, kH);
}

}  // namespace
}  // namespace varnel::render
