// The overlays' bands: every overlay drawn band by band, inline and on the workers, as it is
// drawn whole.

#include "render/overlay_planes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "platform/workers.h"
#include "render/chunk_markers_overlay.h"
#include "render/collided_edges_overlay.h"
#include "render/control_net_overlay.h"
#include "render/edit_overlay.h"
#include "render/inside_vertices_overlay.h"
#include "render/normals_overlay.h"
#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

// A scattered mesh over a 61 x 45 view and somewhat past its edges, so that segments and markers
// cross every band boundary and some leave the view: every overlay drawn in the four fan-out
// bands, one after the other and on the workers, gives the planes of one call over the view.
TEST(OverlayBands, EveryOverlayDrawsTheSameInBands) {
  constexpr int kW = 61, kH = 45;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-6.0f, kW + 6.0f), y(-6.0f, kH + 6.0f), unit(-1.0f, 1.0f);
  std::vector<math::Vec3> screen, normals;
  for (int i = 0; i < 60; ++i) {
    screen.push_back({x(random), y(random), 0});
    normals.push_back({unit(random), unit(random), unit(random)});
  }
  std::vector<mesh::Face> faces;
  std::vector<mesh::Edge> edges;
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
      {"edit vert", [&](const OverlayPlanes& p) { DrawEditMarkers(p, procedural::EditMode::Vertices, true, edit); }},
      {"edit face", [&](const OverlayPlanes& p) { DrawEditMarkers(p, procedural::EditMode::Faces, false, edit); }},
      {"edit edge", [&](const OverlayPlanes& p) { DrawEditMarkers(p, procedural::EditMode::Edges, false, edit); }},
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

// The overlays take as many bands as the workers may use threads: a --threads cap counts, held to
// the fan-out's four at least and kMaxSpreadWorkers at most.
TEST(OverlayBandCount, FollowsTheThreadCap) {
  const struct {
    std::uint32_t cap;
    std::uint32_t bands;
  } kCases[] = {{1, 4}, {4, 4}, {6, 6}, {16, 16}, {64, 16}};
  platform::Workers workers;
  for (const auto& c : kCases) {
    workers.SetThreadCap(c.cap);
    EXPECT_EQ(OverlayBandCount(workers), c.bands) << c.cap;
  }
}

}  // namespace
}  // namespace varnel::render
