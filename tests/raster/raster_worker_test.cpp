// The raster worker: culling, PackedPoint saturation, regions, attribute preparation per mode,
// and threaded workers drawing exactly what inline workers draw.

#include "raster/raster_worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/workers.h"
#include "raster/line_fillers.h"
#include "render/drawing_models.h"

namespace varnel::raster {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond 16 bits, infinities
// included, stop at the nearer limit, and NaN must come out as 32767 rather than some arbitrary
// number.
TEST(RoundSaturate16, RoundsToNearestEvenAndSaturates) {
  struct Case {
    float in;
    std::int16_t out;
  };
  const Case cases[] = {{2.5f, 2},           {3.5f, 4},         {-2.5f, -2},     {-0.4f, 0},
                        {32767.4f, 32767},   {32768.0f, 32767}, {1e10f, 32767},  {kInf, 32767},
                        {-32768.6f, -32768}, {-1e10f, -32768},  {-kInf, -32768}, {kNaN, 32767}};
  for (const Case& c : cases) EXPECT_EQ(RoundSaturate16(c.in), c.out) << c.in;
  // PackPoint takes x first while PackedPoint lists y first, so the huge x must appear as the
  // second member.
  EXPECT_EQ(PackPoint(1e9f, -1e9f), (PackedPoint{-32768, 32767}));  // y low, x high
}

// The index is row x 512 + column, with column 255 x nx + 255 and row 255 x ny + 255. A unit
// normal therefore reaches 0..510. The normal (3, -3, 0) would give column 1020 and row -510,
// which are held to 511 and 0. NaN ends at 511 on both axes, so the index stays inside the map.
TEST(LightMapIndex, UnitNormalsSpanTheMapAndOthersAreHeldToIt) {
  EXPECT_EQ(LightMapIndex({0, 0, -1}), 255u * 512 + 255);
  EXPECT_EQ(LightMapIndex({1, -1, 0}), 0u * 512 + 510);
  EXPECT_EQ(LightMapIndex({-1, 1, 0}), 510u * 512 + 0);
  EXPECT_EQ(LightMapIndex({3, -3, 0}), 0u * 512 + 511);
  EXPECT_EQ(LightMapIndex({kNaN, kNaN, kNaN}), 511u * 512 + 511);
}

// 21845 / 65536 lies just under one third, so an exact multiple of three loses one: 3 x 21845 =
// 65535, which shifts down to 0. The sums are formed per byte. Even 765 must not carry into the
// neighbouring channel.
TEST(FlatColour, EachByteIsTheSumTimes21845Over65536) {
  EXPECT_EQ(FlatColour(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0xFEFEFEFEu);  // 765 x 21845 >> 16 = 254
  EXPECT_EQ(FlatColour(0x00000003u, 0x00000000u, 0x00000000u), 0u);           // 3 x 21845 >> 16 = 0
  EXPECT_EQ(FlatColour(0x00300000u, 0x00000000u, 0x00000001u), 0x000F0000u);  // 48 -> 15, 1 -> 0
}

TEST(SpotLightLanes, LightZeroAtFullAndNoIncidence) {
  procedural::LightRecord light;
  light.diffuse = {51, 71, 11, 0};
  light.ambient = {15, 99, 17, 0};
  light.specular = {255, 255, 5, 0};
  // Facing the light: d = 1, s = 1, c = min(255, S + D + A) per channel = (255, 255, 33); the
  // lanes take (blue c2, green c0, red c1).
  const GouraudLanes lit = SpotLightLanes(light, {0, 0, -100}, {0, 0, 0}, {0, 0, -1}, 7);
  EXPECT_EQ(lit.blue, 33);
  EXPECT_EQ(lit.green, 255);
  EXPECT_EQ(lit.red, 255);
  EXPECT_EQ(lit.depth, 7);
  // Facing away: d = 0, c = the diffuse weights (51, 71, 11).
  const GouraudLanes dark = SpotLightLanes(light, {0, 0, -100}, {0, 0, 0}, {0, 0, 1}, 0);
  EXPECT_EQ(dark.blue, 11);
  EXPECT_EQ(dark.green, 51);
  EXPECT_EQ(dark.red, 71);
  // A vertex at the light itself has no direction to it: lit as facing away, not NaN.
  const GouraudLanes at = SpotLightLanes(light, {1, 2, 3}, {1, 2, 3}, {0, 0, -1}, 0);
  // One lane is enough here, since blue is 33 when lit and 11 when facing away.
  EXPECT_EQ(at.blue, 11);
}

// A tiny scene: a W x H view, a handful of vertices and faces, fixed images.
struct Scene {
  int w, h;
  std::vector<math::Vec3> screen, normals;
  std::vector<mesh::Face> faces;
  std::vector<math::Vec3> face_normals;
  std::unique_ptr<procedural::TextureImages> images = std::make_unique<procedural::TextureImages>();
  procedural::LightRecord light;
  // Both planes are stored row by row, w x h words. Float modes keep their depths in the same
  // 32-bit words, which is why the depth vector has an integer type even for them.
  std::vector<std::uint32_t> color;
  std::vector<std::int32_t> depth;
  // Get fills these two vectors for the mode it is given, and the RasterScene it returns points
  // into them. A later Get overwrites them, so an earlier RasterScene must not be drawn after
  // that.
  std::vector<VertexRecord> records;
  std::vector<FaceRows> face_rows;

  Scene(int width, int height) : w(width), h(height) { Clear(); }
  // The size never changes after construction, so assign reuses the storage. That lets a test
  // clear the planes after Get and still draw through the RasterScene it already holds.
  void Clear() {
    color.assign(static_cast<std::size_t>(w) * h, 0u);
    depth.assign(static_cast<std::size_t>(w) * h, 1280000);
  }
  void ClearFloat() {
    Clear();
    const float clear = 60000.1f;
    // Copies the bit pattern of the float instead of converting it, without accessing an int32
    // object through a float pointer.
    for (auto& d : depth) std::memcpy(&d, &clear, 4);
  }
  // Positions are already in screen space. Add all vertices and faces before calling Get, because
  // a push_back may move the arrays that a RasterScene points to.
  std::uint32_t AddVertex(math::Vec3 p, math::Vec3 n = {0, 0, -1}) {
    screen.push_back(p);
    normals.push_back(n);
    return static_cast<std::uint32_t>(screen.size() - 1);
  }
  // Indices are stored unchecked, which lets DeletedFacesAreSkipped pass invalid ones. Each call
  // also appends one face normal, keeping the two arrays parallel.
  void AddFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, math::Vec3 n = {0, 0, -1}) {
    faces.push_back({{a, b, c}});
    face_normals.push_back(n);
  }
  // The result borrows raw pointers from this Scene, which must outlive it. Edge lists and texture
  // coordinates are not filled in, so a test that needs them sets them afterwards.
  RasterScene Get(int mode, bool culling = false) {
    RasterScene s;
    render::UseDrawingModel(s, mode);
    s.culling = culling;
    s.width = w;
    s.height = h;
    s.faces = faces.data();
    s.face_count = static_cast<std::uint32_t>(faces.size());
    s.screen_vertices = screen.data();
    s.vertex_count = static_cast<std::uint32_t>(screen.size());
    s.rotated_vertex_normals = normals.data();
    s.rotated_face_normals = face_normals.data();
    s.images = images.get();
    s.light0 = &light;
    s.light0_position = {0, 0, -1000};
    s.color = color.data();
    s.depth = depth.data();
    records.assign(screen.size(), {});
    // The records are computed from s, so its vertices, normals, images and light must be set
    // first. Changing the light in the returned scene leaves these records as they were until they
    // are prepared again.
    PrepareVertexRecords(s, records.data(), 0, static_cast<std::uint32_t>(screen.size()));
    s.vertex_records = records.data();
    face_rows.assign(faces.size(), {});
    PrepareFaceRows(s, face_rows.data(), 0, static_cast<std::uint32_t>(faces.size()));
    s.face_rows = face_rows.data();
    return s;
  }
  // Counts non-zero colours, so a pixel drawn as 0 is missed. Mode 1 sets the top byte to 0xFF,
  // which makes its pixels count even where the light map is black.
  int Drawn() const {
    int n = 0;
    for (std::uint32_t c : color) n += c != 0;
    return n;
  }
  void RunInline(int mode, bool culling = false) {
    const RasterScene s = Get(mode, culling);
    // Runs worker numbers 0..3 whatever the mode. The row-quarter models need all four. For the
    // band modes, ThreadedBandsEqualInlineBands compares this with workers 0 and 1 alone, so
    // numbers 2 and 3 must add nothing there.
    for (std::uint32_t i = 0; i < 4; ++i) RasterWorker(s, i);
  }
};

// The decision has to follow the sign bit: a plain normal_z < 0 is false for -0.0 and would cull
// that face as well.
TEST(RasterWorker, CullingKeepsMinusZeroAndDropsPlusZero) {
  struct Case {
    const char* name;
    float normal_z;
    bool culling;
    bool drawn;
  };
  const Case cases[] = {{"+0.0 culled", +0.0f, true, false},
                        {"-0.0 faces the viewer", -0.0f, true, true},
                        {"negative drawn", -0.5f, true, true},
                        {"positive culled", 0.5f, true, false},
                        {"culling off draws +0.0", +0.0f, false, true}};
  for (const Case& c : cases) {
    Scene s(8, 8);
    s.AddVertex({1, 1, 0});
    s.AddVertex({7, 1, 0});
    s.AddVertex({1, 7, 0});
    s.AddFace(0, 1, 2, {0, 0, c.normal_z});
    s.RunInline(1, c.culling);
    EXPECT_EQ(s.Drawn() > 0, c.drawn) << c.name;
  }
}

// A vertex a billion pixels to the right is drawn as if it lay at x = 32767, never wrapped.
TEST(RasterWorker, FarVerticesAreSaturatedNotWrapped) {
  for (const float far : {1e9f, -1e9f}) {
    Scene a(16, 8), b(16, 8);
    for (Scene* s : {&a, &b}) {
      s->AddVertex({8, 0, 0});
      // The second scene gets the 16-bit limit directly. Wrapping would be visible in the
      // comparison: 1e9 is 0x3B9ACA00, whose low half 0xCA00 reads as -13824, so the triangle
      // would point left instead of right.
      s->AddVertex({s == &a ? far : (far > 0 ? 32767.0f : -32768.0f), 4, 0});
      s->AddVertex({8, 8, 0});
      s->AddFace(0, 1, 2);
      s->RunInline(1);
    }
    EXPECT_EQ(a.color, b.color) << far;
    EXPECT_EQ(a.Drawn(), 7 * 8) << far;  // one half of rows 1..7 (row 0 is the apex)
  }
}

TEST(RasterWorker, NodesAtTheFarEdgesAreNotPlotted) {
  // Without a bounds check these nodes would hit wrong words: (8, 2) is index 24, the start of row
  // 3, (-1, 1) is index 7, the end of row 0, and (3, 6) is index 51, past the 48 pixels.
  Scene s(8, 6);
  s.AddVertex({8, 2, 0});      // x = W
  s.AddVertex({3, 6, 0});      // y = H
  s.AddVertex({7, 5, 0});      // the last pixel
  s.AddVertex({-0.4f, 0, 0});  // rounds to column 0
  s.AddVertex({-0.6f, 1, 0});  // rounds to -1
  const RasterScene scene = s.Get(14);
  for (std::uint32_t i = 1; i < 4; ++i) RasterWorker(scene, i);  // one-worker mode: only worker 0 draws
  // Checked before worker 0 runs, since afterwards a node plotted by another worker could not be
  // told apart.
  EXPECT_EQ(s.Drawn(), 0);
  RasterWorker(scene, 0);
  EXPECT_EQ(s.Drawn(), 2);
  EXPECT_EQ(s.color[5 * 8 + 7], 0xFFFFFFFFu);
  EXPECT_EQ(s.color[0], 0xFFFFFFFFu);
}

// Light-map colours: mode 1 averages the three vertices' texels (top byte 0xFF), mode 2 keeps
// one per vertex for the Gouraud filler.
TEST(RasterWorker, LightMapColoursOfFlatAndGouraud) {
  Scene s(8, 8);
  const math::Vec3 n0{0, 0, -1}, n1{1, 0, 0}, n2{0, 1, 0};
  // Each normal selects a different texel, and each texel has 0x30 in a different channel, so a
  // missing or repeated vertex changes the average.
  s.images->sphere_light_map[LightMapIndex(n0)] = 0x00300000u;
  s.images->sphere_light_map[LightMapIndex(n1)] = 0x00000030u;
  s.images->sphere_light_map[LightMapIndex(n2)] = 0x00003000u;
  s.AddVertex({0, 0, 5}, n0);
  s.AddVertex({8, 0, 5}, n1);
  s.AddVertex({0, 8, 5}, n2);
  s.AddFace(0, 1, 2);
  s.RunInline(1);
  EXPECT_EQ(s.color[1 * 8 + 1], 0xFF0F0F0Fu);  // 0x30 x 21845 >> 16 = 15 in each byte
  EXPECT_EQ(s.depth[1 * 8 + 1], 5 * 256);
  // The depths must be reset too: the second drawing has the same depth 5 x 256, and an equal
  // depth does not overwrite.
  s.Clear();
  s.RunInline(2);
  EXPECT_EQ(s.color[0], 0x00300000u);            // the apex row starts at vertex 0's colour
  // Blue runs from 0 to 48 over 8 pixels: r = 4096, dc = (12288 x 4096) >> 15 = 1536, and at
  // column 7 that makes 10752 >> 8 = 42 = 0x2A.
  EXPECT_EQ(s.color[0 * 8 + 7] & 0xFFu, 0x2Au);  // towards vertex 1 along row 0
}

// Mode 0 lights the vertices with light 0's record as a spot light: a face facing the light
// gets (blue 33, green 255, red 255) everywhere.
TEST(RasterWorker, SpotLightColoursOfModeZero) {
  Scene s(8, 8);
  s.light.diffuse = {51, 71, 11, 0};
  s.light.ambient = {15, 99, 17, 0};
  s.light.specular = {255, 255, 5, 0};
  for (math::Vec3 p : {math::Vec3{0, 0, 0}, math::Vec3{8, 0, 0}, math::Vec3{0, 8, 0}}) s.AddVertex(p, {0, 0, -1});
  s.AddFace(0, 1, 2);
  RasterScene scene = s.Get(0);
  scene.light0_position = {2, 2, -1e6f};  // far in front: L is (0, 0, -1) to within a 10^-5
  // Get lit the vertices with the light at z = -1000. Moving the light requires preparing them
  // again, into the same storage the scene already points to.
  PrepareVertexRecords(scene, s.records.data(), 0, 3);
  for (std::uint32_t i = 0; i < 2; ++i) RasterWorker(scene, i);
  EXPECT_EQ(s.color[2 * 8 + 2], 0x00FFFF21u);
}

TEST(RasterWorker, DeletedFacesAreSkipped) {
  Scene s(8, 8);
  for (math::Vec3 p : {math::Vec3{0, 0, 0}, math::Vec3{8, 0, 0}, math::Vec3{0, 8, 0}}) s.AddVertex(p);
  s.AddFace(0xFFFFFFFFu, 1, 2);
  s.AddFace(0, 1, 3);  // an index past the vertices
  for (int mode : {0, 1, 2, 10}) {
    // The float clear serves all four modes. Read as an integer its bits exceed a billion, so a
    // face wrongly drawn in an integer mode would still pass the depth test. The integer clear
    // read as a float would be almost 0 and could hide such a face from mode 10.
    s.ClearFloat();
    s.RunInline(mode);
    EXPECT_EQ(s.Drawn(), 0) << mode;
  }
}

// The same picture from threaded band workers as from the same workers run inline, for a mesh
// of many overlapping faces crossing the band boundary.
TEST(RasterWorker, ThreadedBandsEqualInlineBands) {
  Scene s(64, 48);
  std::uint32_t seed = 12345;
  auto next = [&]() {
    // A fixed seed and unsigned wrap-around give the same mesh on each run, with values 0.000 to
    // 0.999.
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 1000) / 1000.0f;
  };
  for (int f = 0; f < 60; ++f) {
    std::uint32_t v[3];
    for (std::uint32_t& i : v) {
      const float nx = next() - 0.5f, ny = next() - 0.5f;
      // Positions reach past all four sides of the view, so clipping is exercised as well. The
      // braced list evaluates its next() calls left to right, and nx and ny are drawn before the
      // call, so the sequence does not depend on argument evaluation order.
      i = s.AddVertex({next() * 80 - 8, next() * 60 - 6, next() * 200 - 100}, {nx, ny, -0.7f});
    }
    s.AddFace(v[0], v[1], v[2]);
  }
  s.light.diffuse = {51, 71, 11, 0};
  s.light.ambient = {15, 99, 17, 0};
  s.light.specular = {255, 255, 5, 0};
  // The factor is at most 81 and 3 x 81 = 243, so no byte carries into the next. It is at least 1,
  // so no texel is 0.
  for (int i = 0; i < mesh::kTexels; ++i)
    s.images->sphere_light_map[static_cast<std::size_t>(i)] = 0x00010203u * (1 + i % 81);
  platform::Workers workers;
  for (int mode : {0, 1, 2, 10}) {
    if (mode == 10)
      s.ClearFloat();
    else
      s.Clear();
    s.RunInline(mode);
    const std::vector<std::uint32_t> inline_color = s.color;
    const std::vector<std::int32_t> inline_depth = s.depth;
    EXPECT_GT(s.Drawn(), 64 * 48 / 2) << mode;
    if (mode == 10)
      s.ClearFloat();
    else
      s.Clear();
    const RasterScene scene = s.Get(mode);
    const platform::WorkerRoutine routine = [&](std::uint32_t p) { RasterWorker(scene, p); };
    // The bands are rows 0..23 and 24..47, so the two workers write disjoint parts of the planes.
    // The comparisons below rely on both having finished when Pair returns.
    workers.Pair({routine, 0, platform::kNotPinned}, {routine, 1, platform::kNotPinned});
    EXPECT_EQ(s.color, inline_color) << mode;
    EXPECT_EQ(s.depth, inline_depth) << mode;
  }
}

// Every preparation flag, on one face whose three vertices have different normals and texels.
TEST(PrepareFace, EachFlagPreparesItsAttributes) {
  Scene s(8, 8);
  const math::Vec3 n[3] = {{0, 0, -1}, {0.6f, 0, -0.8f}, {-0.6f, 0.8f, 0}};
  const std::uint32_t texel[3] = {0x00300000u, 0x00000030u, 0x00003000u};
  const math::Vec3 p[3] = {{1.5f, 2.5f, 3.5f}, {7, 1, -2.5f}, {2, 7, 40000}};
  for (int k = 0; k < 3; ++k) {
    s.images->sphere_light_map[LightMapIndex(n[k])] = texel[k];
    s.AddVertex(p[k], n[k]);
  }
  s.AddFace(0, 1, 2);
  std::vector<mesh::TexCoord16> uv = {{1, 2}, {3, 4}, {5, 6}};
  RasterScene scene = s.Get(3);
  scene.texture_coords = uv.data();
  // The order is first row, end row, first column, end column, with both ends exclusive.
  const RasterRegion region{4, 8, 0, 8};

  const PreparedFace none = PrepareFace(scene, 0x00, 0, region);
  EXPECT_EQ(none.points[0], (PackedPoint{2, 2}));  // 1.5 and 2.5 round to even
  EXPECT_EQ(none.depth[0], 4);
  EXPECT_EQ(none.depth[1], -2);
  EXPECT_EQ(none.depth[2], 32767);  // saturated
  EXPECT_EQ(none.colours[0], 0u);
  EXPECT_EQ(none.region, region);

  const PreparedFace flat = PrepareFace(scene, 0x01, 0, region);
  EXPECT_EQ(flat.colours[1], texel[1]);
  // The top byte stays 0 at this stage, although mode 1 draws its pixels with 0xFF there.
  EXPECT_EQ(flat.flat_colour, 0x000F0F0Fu);
  // Adding 0x08 to 0x01 keeps the three vertex colours and leaves the flat average uncomputed.
  const PreparedFace kept = PrepareFace(scene, 0x09, 0, region);
  EXPECT_EQ(kept.colours[2], texel[2]);
  EXPECT_EQ(kept.flat_colour, 0u);

  // Environment coordinates truncate: 255 x 0.6 + 255 = 408.0 (409.99 would give 409).
  const PreparedFace env = PrepareFace(scene, 0x06, 0, region);
  EXPECT_EQ(env.environment[0].u, 255);
  EXPECT_EQ(env.environment[1].u, 408);
  EXPECT_EQ(env.environment[2].u, 102);
  EXPECT_EQ(env.environment[2].v, 459);
  EXPECT_EQ(env.texture[1], (mesh::TexCoord16{3, 4}));

  // With 0x40 the depth is kept as an unrounded float, so 40000 survives instead of saturating,
  // and the integer depth stays 0.
  const PreparedFace float_depth = PrepareFace(scene, 0x41, 0, region);
  EXPECT_EQ(float_depth.float_depth[2], 40000.0f);
  EXPECT_EQ(float_depth.depth[2], 0);
  const PreparedFace normals = PrepareFace(scene, 0x81, 0, region);
  EXPECT_EQ(normals.normals[1], n[1]);
}

TEST(RegionOf, BandsWholeViewAndQuadrants) {
  EXPECT_EQ(RegionOf(RegionShape::Bands, 0, 80, 60), (RasterRegion{0, 30, 0, 80}));
  EXPECT_EQ(RegionOf(RegionShape::Bands, 1, 80, 60), (RasterRegion{30, 60, 0, 80}));
  EXPECT_EQ(RegionOf(RegionShape::WholeView, 0, 80, 60), (RasterRegion{0, 60, 0, 80}));
  EXPECT_EQ(RegionOf(RegionShape::Quadrants, 0, 80, 60), (RasterRegion{0, 30, 0, 40}));
  EXPECT_EQ(RegionOf(RegionShape::Quadrants, 1, 80, 60), (RasterRegion{0, 30, 40, 80}));
  EXPECT_EQ(RegionOf(RegionShape::Quadrants, 2, 80, 60), (RasterRegion{30, 60, 0, 40}));
  EXPECT_EQ(RegionOf(RegionShape::Quadrants, 3, 80, 60), (RasterRegion{30, 60, 40, 80}));
  // Boundaries are i x 62 / 4 rounded down: 0, 15, 31, 46, 62. Neighbouring quarters share a
  // boundary value, so no row is skipped or drawn twice when the height is not a multiple of four.
  EXPECT_EQ(RegionOf(RegionShape::RowQuarters, 0, 80, 62), (RasterRegion{0, 15, 0, 80}));
  EXPECT_EQ(RegionOf(RegionShape::RowQuarters, 1, 80, 62), (RasterRegion{15, 31, 0, 80}));
  EXPECT_EQ(RegionOf(RegionShape::RowQuarters, 3, 80, 62), (RasterRegion{46, 62, 0, 80}));
}

// The line models draw on four workers, a quarter of the rows each: the same picture (and
// depths) as the line fillers drawing every edge whole, and the same threaded as inline.
TEST(RasterWorker, LineModelsInQuartersDrawTheWholeLines) {
  Scene scene(40, 30);
  // A fan of edges from (20, 15) to points around it, crossing every quarter boundary.
  const std::uint32_t centre = scene.AddVertex({20, 15, 3}, {0.3f, -0.2f, -0.9f});
  std::vector<mesh::Edge> edges;
  for (int k = 0; k < 12; ++k) {
    const float angle = 0.5236f * static_cast<float>(k);
    // The ends lie in columns 3..37 and rows 2..28. This matters for mode 13, whose bounded line
    // refuses an end below 2 and would drop the whole edge.
    const std::uint32_t v = scene.AddVertex({20 + 17 * std::cos(angle), 15 + 13 * std::sin(angle), 40.0f - k},
                                            {std::cos(angle) * 0.6f, std::sin(angle) * 0.6f, -0.5f});
    edges.push_back({centre, v});
  }
  std::vector<mesh::TexCoord16> texture(scene.screen.size());
  for (std::size_t i = 0; i < texture.size(); ++i)
    texture[i] = {static_cast<std::int16_t>(37 * i), static_cast<std::int16_t>(500 - 41 * i)};
  for (std::size_t i = 0; i < 512 * 512; ++i) {
    // The multipliers scatter the values so that neighbouring texels differ and a lookup that is
    // off by one shows in the picture.
    scene.images->sphere_light_map[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    scene.images->environment_map[i] = static_cast<std::uint32_t>(i * 40503u) & 0xFFFFFFu;
    scene.images->main_texture[i] = static_cast<std::uint32_t>(i * 69069u) >> 8;
  }
  platform::Workers workers;
  for (int mode : {9, 11, 12, 13}) {
    RasterScene s = scene.Get(mode);
    ASSERT_EQ(s.region_shape, RegionShape::RowQuarters) << mode;
    s.edge_list = edges.data();
    s.edge_count = static_cast<std::uint32_t>(edges.size());
    s.texture_coords = texture.data();
    // Modes 11 and 12 test integer depths, the other two get the float clear. The same choice must
    // be made before the threaded run, or the depth planes could not match.
    mode == 11 || mode == 12 ? scene.Clear() : scene.ClearFloat();
    for (std::uint32_t i = 0; i < 4; ++i) RasterWorker(s, i);
    const std::vector<std::uint32_t> inline_colour = scene.color;
    const std::vector<std::int32_t> inline_depth = scene.depth;
    EXPECT_GT(scene.Drawn(), 100) << mode;
    mode == 11 || mode == 12 ? scene.Clear() : scene.ClearFloat();
    // The edges cross near the centre, so the picture depends on their order within a row. Each
    // worker owns its rows alone, so the order in which the workers run does not matter.
    workers.FanOut([&](std::uint32_t parameter) { RasterWorker(s, parameter); }, 0);
    EXPECT_EQ(scene.color, inline_colour) << mode;
    EXPECT_EQ(scene.depth, inline_depth) << mode;
    // Each edge whole, by the fillers on their own.
    std::vector<std::uint32_t> colour(scene.color.size(), 0u);
    std::vector<std::int32_t> depth(scene.depth.size(), 1280000);
    for (const mesh::Edge& e : edges) {
      const math::Vec3 &a = scene.screen[e.lower], &b = scene.screen[e.higher];
      const int x0 = RoundSaturate16(a.x), y0 = RoundSaturate16(a.y), x1 = RoundSaturate16(b.x), y1 = RoundSaturate16(b.y);
      auto end = [](const math::Vec3& p, std::int16_t u, std::int16_t v) {
        return TexturedLineEnd{RoundSaturate16(p.x), RoundSaturate16(p.y), RoundSaturate16(p.z), u, v};
      };
      // The line models round these coordinates, whereas PrepareFace truncates them: the centre's
      // x of 0.3 gives 331.5, hence 332 here and not 331.
      auto env = [](const math::Vec3& n) {
        return std::pair{RoundSaturate16(255.0f * n.x + 255.0f), RoundSaturate16(255.0f * n.y + 255.0f)};
      };
      auto texel = [&](std::uint32_t v) {
        const std::uint32_t t = scene.images->sphere_light_map[LightMapIndex(scene.normals[v])];
        // The lanes are blue, green, red. The fourth lane becomes the pixel's top byte, so a drawn
        // pixel is never 0.
        return math::Vec4{static_cast<float>(t & 0xFF), static_cast<float>((t >> 8) & 0xFF), static_cast<float>((t >> 16) & 0xFF), 1};
      };
      if (mode == 9) ShadedLine(x0, y0, texel(e.lower), x1, y1, texel(e.higher), colour.data(), 40);
      if (mode == 11) {
        const auto [ua, va] = env(scene.normals[e.lower]);
        const auto [ub, vb] = env(scene.normals[e.higher]);
        TexturedLine(end(a, ua, va), end(b, ub, vb), colour.data(), depth.data(), 40, 30,
                     scene.images->environment_map.data());
      }
      if (mode == 12)
        TexturedLine(end(a, texture[e.lower].u, texture[e.lower].v), end(b, texture[e.higher].u, texture[e.higher].v),
                     colour.data(), depth.data(), 40, 30, scene.images->main_texture.data());
      if (mode == 13) LineRunBounded(x0, y0, x1, y1, 0x0000FF00u, colour.data(), 40, 30);
    }
    EXPECT_EQ(scene.color, colour) << mode;
    // In the reference drawing only TexturedLine writes depths, and only modes 11 and 12 start
    // from the same integer clear, so the other modes have nothing comparable here.
    if (mode == 11 || mode == 12) {
      EXPECT_EQ(scene.depth, depth) << mode;
    }
  }
}

}  // namespace
}  // namespace varnel::raster
