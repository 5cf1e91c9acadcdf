// The growth commands in a started window: the options read from the panel and the view, the
// sequences run, the marks cleared; and golden pictures of what they leave to draw.

#include "app/tessellation_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/commands.h"
#include "app/control_panel.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/system.h"
#include "meshops/command_fixture.h"
#include "meshops/refresh.h"
#include "meshops/vertex_edge_incidence.h"
#include "procedural/lights.h"
#include "render/frame_render.h"
#include "render/render_fixture.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// Advances the button as a click does and runs its command.
void Press(System& s, Button b) {
  AdvanceButton(s.panel, s.panel[b]);
  RunPendingCommand(s);
}

// An 800 x 600 window (a view of 400 x 528) showing the object after one frame: the object's
// ScreenVertices and turned normals are those of that frame, and the angles have moved on.
struct Started {
  explicit Started(const test::Generated& object) : s(*h.system) {
    h.platform.CreateMainWindow("", 800, 600);
    RelayoutView(s, 800, 570);
    math::FillSinCosTable(s.sin_cos);
    s.view.zoom_factor = 264.0f;
    test::SetMesh(s.mesh, s.memory, object.vertices, object.faces);
    meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
    RunFrame(s);
  }
  test::HeadlessSystem h{800, 600};
  System& s;
};

void SetMarks(System& s, std::uint8_t inside_byte, std::uint32_t collided_a, std::uint32_t collided_b) {
  s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(s.mesh.vertex_count / 8 + 1);
  std::fill_n(s.mesh.inside_vertex_marks.data(), s.mesh.vertex_count / 8 + 1, std::uint8_t{0xFF});
  s.mesh.inside_vertex_marks[0] = inside_byte;
  s.mesh.collided_edge_marks = s.memory.Obtain<std::uint8_t>(s.mesh.edge_count / 8 + 32);
  if (collided_a != collided_b) {
    const std::uint32_t e = meshops::EdgeFinder(s.mesh, s.memory).Find(collided_a, collided_b);
    ASSERT_NE(e, meshops::kNoEdge);
    s.mesh.collided_edge_marks[e / 8] = static_cast<std::uint8_t>(1u << (e % 8));
  }
  s.panel.SetOn(Button::MarkInVr, true);
  s.panel.SetOn(Button::MaCollEd, true);
}

void ExpectMarksCleared(const System& s) {
  EXPECT_FALSE(s.mesh.inside_vertex_marks.held());
  EXPECT_FALSE(s.mesh.collided_edge_marks.held());
  EXPECT_FALSE(s.panel.IsOn(Button::MarkInVr));
  EXPECT_FALSE(s.panel.IsOn(Button::MaCollEd));
}

void ExpectClosed(const mesh::MeshStore& mesh) {
  const test::EdgeUse use = test::CountEdgeUse(mesh);
  EXPECT_EQ(use.open, 0);
  EXPECT_EQ(use.bad, 0);
}

TEST(TessellateObject, SplitsTheObjectAsLastSeenWithoutTurningIt) {
  // The frame's rotation step has moved the angles on since the ScreenVertices were made: the
  // split takes them back through the matrix they were made with, so the corners stay put.
  Started w(test::Cube());
  ASSERT_EQ(Option<Turning>(w.s.panel), Turning::Running);
  const std::vector<math::Vec3> corners = test::VerticesOf(w.s.mesh);
  Press(w.s, Button::DoTriang);
  EXPECT_EQ(w.s.mesh.face_count, 48u);
  EXPECT_EQ(w.s.mesh.vertex_count, 26u);
  EXPECT_EQ(w.s.mesh.edge_count, 72u);
  for (std::uint32_t v = 0; v < 8; ++v) {
    EXPECT_NEAR(w.s.mesh.vertices[v].x, corners[v].x, 1e-4f) << v;
    EXPECT_NEAR(w.s.mesh.vertices[v].y, corners[v].y, 1e-4f) << v;
    EXPECT_NEAR(w.s.mesh.vertices[v].z, corners[v].z, 1e-4f) << v;
  }
  RunFrame(w.s);
  Press(w.s, Button::DoTriang);
  EXPECT_EQ(w.s.mesh.face_count, 16u * 12u);
  ExpectClosed(w.s.mesh);
}

TEST(TessellateObject, FacingSideOrTargetAreaTakeThePartialSequence) {
  // The cube seen head on: the front face alone faces the viewer, and the left face (x = -1,
  // on the screen at x = 200 - 264) alone lies left of the view's centre. Either way two faces
  // split into eight and the four triangles along their square's edges into two each.
  struct Case {
    const char* name;
    FacingScope scope;
    TessellationTarget target;
  };
  const Case cases[] = {
      {"facing side", FacingScope::Positive, TessellationTarget::Whole},
      {"target area", FacingScope::Whole, TessellationTarget::TargetArea},
  };
  for (const Case& c : cases) {
    Started w(test::Cube());
    SetOption(w.s.panel, c.scope);
    SetOption(w.s.panel, c.target);
    w.s.view.texture_area_first = {-10000, -10000};
    w.s.view.texture_area_second = {201, 10000};
    AdvanceButton(w.s.panel, w.s.panel[Button::DoTriang]);
    RunPendingCommand(w.s);
    EXPECT_EQ(w.s.mesh.face_count, 22u) << c.name;
    EXPECT_EQ(w.s.mesh.vertex_count, 13u) << c.name;
    ExpectClosed(w.s.mesh);
  }
}

TEST(TessellateAtInsideVertices, RefinesWhereAnInsideVertexMeetsACollidedEdgeThenClearsTheMarks) {
  Started w(test::Cube());
  Press(w.s, Button::TesTivIe);  // no marks: nothing to refine
  EXPECT_EQ(w.s.mesh.face_count, 12u);

  SetMarks(w.s, 0xFE, 0, 1);  // vertex 0 inside, its edge 0-1 collided
  Press(w.s, Button::TesTivIe);
  EXPECT_EQ(w.s.mesh.face_count, 12u - 2u + 8u + 4u);  // the two faces on 0-1 and their four neighbours
  ExpectClosed(w.s.mesh);
  ExpectMarksCleared(w.s);
}

TEST(RemoveInsideVertexFaces, RemovesTheFacesAtAnInsideVertexWithoutCollidedEdges) {
  Started w(test::Cube());
  SetMarks(w.s, 0xFE, 0, 0);  // vertex 0 inside, nothing collided
  w.s.panel.SetOn(Button::MaCollEd, false);
  Press(w.s, Button::RmTivNie);  // "Ma Coll Ed" off: nothing
  EXPECT_EQ(w.s.mesh.face_count, 12u);

  w.s.panel.SetOn(Button::MaCollEd, true);
  Press(w.s, Button::RmTivNie);
  EXPECT_EQ(w.s.mesh.face_count, 6u);    // the six faces at corner 0 are gone
  EXPECT_EQ(w.s.mesh.vertex_count, 7u);  // and the corner with them
  ExpectMarksCleared(w.s);
}

TEST(RemoveCracks, ClosesTheTJunctionAndClearsTheMarks) {
  test::Generated o;
  o.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 0, 0}, {1, -1, 0}};
  o.faces = {{{0, 1, 2}}, {{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}};
  Started w(o);
  SetMarks(w.s, 0xFF, 0, 0);
  Press(w.s, Button::RmCracks);
  EXPECT_EQ(w.s.mesh.face_count, 5u);
  EXPECT_EQ(test::CountEdgeUse(w.s.mesh).open, 5);  // the outline 0 5 1 3 2, 4 now inside
  ExpectMarksCleared(w.s);
}

TEST(DisplaceObject, FollowsTheKeyTheFactorAndTheFacingSide) {
  Started w(test::Cube());
  procedural::MakeWhiteTexture(w.s.images);
  const std::vector<math::Vec3> before = test::VerticesOf(w.s.mesh);
  Press(w.s, Button::DoDispl);  // a white texture under the white key: nothing moves
  for (std::uint32_t v = 0; v < 8; ++v) EXPECT_NEAR(w.s.mesh.vertices[v].z, before[v].z, 1e-6f) << v;

  // The black key moves every vertex; with "posi" only the four front corners (turned normals
  // towards the viewer), each along its own normal, so after the refit the front face is the
  // wider.
  Press(w.s, Button::SetTCol);
  ASSERT_EQ(w.s.view.colour_key, 0u);
  SetOption(w.s.panel, FacingScope::Positive);
  const std::uint32_t edges = w.s.mesh.edge_count;
  Press(w.s, Button::DoDispl);
  EXPECT_EQ(w.s.mesh.edge_count, edges);
  float front_lo = 1e9f, front_hi = -1e9f, back_lo = 1e9f, back_hi = -1e9f;
  for (std::uint32_t v = 0; v < 8; ++v) {
    const float x = w.s.mesh.vertices[v].x;
    float& lo = before[v].z < 0 ? front_lo : back_lo;
    float& hi = before[v].z < 0 ? front_hi : back_hi;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GT(front_hi - front_lo, back_hi - back_lo + 0.1f);
}

TEST(MakeSeries, DoublesTheObjectBesideItself) {
  for (const std::uint8_t tolerance : {std::uint8_t{0}, std::uint8_t{1}}) {
    Started w(test::Cube());
    w.s.panel.SetState(Button::SetApTol, tolerance);
    Press(w.s, Button::MakeSerie);
    EXPECT_EQ(w.s.mesh.face_count, 24u);
    EXPECT_EQ(w.s.mesh.vertex_count, 16u);
    EXPECT_EQ(w.s.mesh.edge_count, 36u);
    EXPECT_EQ(w.s.mesh.chunk_count, 2u);
    // State 0 puts the copy exactly on top; state 1 beside it, 0.3 x 264 screen units away.
    const math::Vec3 a = w.s.mesh.vertices[0], b = w.s.mesh.vertices[8];
    if (tolerance == 0) {
      EXPECT_EQ(a, b);
    } else {
      EXPECT_GT(b.x - a.x, 0.1f);
    }
  }
}

TEST(GrowthCommands, MissingMemoryEndsOnlyInMemoryFailure) {
  // The allocations failing from each one in turn: every command either runs to its end or
  // raises MemoryFailure (which ends the system with "Memory fail."); none writes past an array,
  // which the sanitizer build checks.
  struct Case {
    const char* name;
    Button button;
    void (*setup)(System&);
  };
  const Case cases[] = {
      {"do triang.", Button::DoTriang, [](System&) {}},
      {"do triang. facing", Button::DoTriang, [](System& s) { SetOption(s.panel, FacingScope::Positive); }},
      {"Tes TIV IE", Button::TesTivIe, [](System& s) { SetMarks(s, 0xFE, 0, 1); }},
      {"Rm TIV NIE", Button::RmTivNie, [](System& s) { SetMarks(s, 0xFE, 0, 0); }},
      {"Rm cracks", Button::RmCracks, [](System&) {}},
      {"do displ.", Button::DoDispl, [](System&) {}},
      {"make serie", Button::MakeSerie, [](System&) {}},
  };
  const test::Generated cube = test::Cube();
  Started w(cube);
  System& s = w.s;
  s.panel.SetState(Button::DrModel, 14);  // the nodes: a quick frame
  for (const Case& c : cases) {
    std::int64_t successes = 0;
    for (;; ++successes) {
      test::SetMesh(s.mesh, s.memory, cube.vertices, cube.faces);
      meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
      SetOption(s.panel, FacingScope::Whole);
      RunFrame(s);
      c.setup(s);
      s.memory.FailAfter(successes);
      bool failed = false;
      try {
        Press(s, c.button);
      } catch (const platform::MemoryFailure&) {
        failed = true;
      }
      s.memory.FailAfter(-1);
      if (!failed) break;
      ASSERT_LT(successes, 1000) << c.name;
    }
    EXPECT_GT(successes, 0) << c.name << ": every command obtains memory";
  }
}

// Golden pictures of the torus after each command, flat shaded in a 96 x 72 view.
struct GrowthCase {
  const char* name;
  const char* description;
  void (*run)(System&);
};

TEST(GoldenPictures, WhatTheGrowthCommandsLeaveToDraw) {
  const GrowthCase cases[] = {
      {"grown_triang_facing", "Flat Shading after \"do triang.\" on the facing side",
       [](System& s) {
         SetOption(s.panel, FacingScope::Positive);
         Press(s, Button::DoTriang);
       }},
      {"grown_displaced", "Flat Shading after \"do triang.\" and \"do displ.\" with the stripes",
       [](System& s) {
         Press(s, Button::DoTriang);
         render::FrameRender(FrameInputOf(s));
         Press(s, Button::DoDispl);
       }},
      {"grown_series", "Flat Shading after \"make serie\"", [](System& s) { Press(s, Button::MakeSerie); }},
  };
  for (const GrowthCase& c : cases) {
    test::TinyView v{96, 72};
    System& s = v.s;
    procedural::NormaliseLightRecords(s.lights);
    procedural::NormaliseLightTable(s.lights);
    procedural::BuildSphereLightMap(s.lights, s.images);
    procedural::MakeStripeTexture(s.images);
    const test::Generated torus = test::Torus(10, 14);
    test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
    meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
    s.view.angle_y = 21;
    s.view.angle_z = 9;
    s.view.angle_x = 47;
    v.Mode(1);
    render::FrameRender(FrameInputOf(s));
    c.run(s);
    render::FrameRender(FrameInputOf(s));
    const std::size_t n = v.Pixels();
    const test::GoldenPicture picture{v.W(), v.H(), {s.arena.color_buffer, s.arena.color_buffer + n}, {}};
    EXPECT_EQ(test::CompareWithGolden(c.name, c.description, picture), "") << c.name;
  }
}

// The statistics lines of a run, one string per "stats" line of the script.
std::vector<std::string> StatsBlocks(const std::string& out) {
  std::vector<std::string> blocks;
  for (std::size_t at = out.find("Unique edges:"); at != std::string::npos;) {
    const std::size_t next = out.find("Unique edges:", at + 1);
    blocks.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return blocks;
}

TEST(GrowthProgram, CommandsThroughTheHeadlessProgram) {
  const std::string script = test::WriteTempFile("growth_program/script.txt",
                                                 "frames 2\n"
                                                 "# no marks, and the mark buttons off: both change nothing\n"
                                                 "press \"Tes TIV IE\"\n"
                                                 "press \"Rm TIV NIE\"\n"
                                                 "frames 1\nstats\n"
                                                 "key T\nframes 1\nstats\n"
                                                 "key T\nframes 1\nstats\n"
                                                 "press \"make serie\"\nframes 1\nstats\n"
                                                 "key C\nkey D\nframes 1\nstats\n");
  const test::ProgramRun run = test::RunVarnel(
      {"--headless", "--size", "800x600", "--seed", "3", "--script", script, test::SourcePath("samples/cube.3ds")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> blocks = StatsBlocks(run.out);
  ASSERT_EQ(blocks.size(), 5u) << run.out;
  const char* expected[] = {
      "Unique edges: 18\nFaces: 12\nVertices: 8\n",        // as loaded
      "Unique edges: 72\nFaces: 48\nVertices: 26\n",       // split once
      "Unique edges: 288\nFaces: 192\nVertices: 98\n",     // twice: 16 times the faces
      "Unique edges: 576\nFaces: 384\nVertices: 196\n",    // the series doubles all three
      "Unique edges: 576\nFaces: 384\nVertices: 196\n",    // displacement moves, adds nothing
  };
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(blocks[i].substr(0, std::string(expected[i]).size()), expected[i]) << i;
  EXPECT_NE(blocks[3].find("Separate chunks number: 2"), std::string::npos);
}

TEST(GrowthProgram, CracksClosedThroughTheHeadlessProgram) {
  // Two triangles over a T-junction at vertex 4 on edge 0-1, two more below it.
  const std::string object = test::WriteTempFile(
      "growth_cracks/t.asc",
      "Tri-mesh, Vertices: 6  Faces: 4\r\nVertex list:\r\n"
      "Vertex 0: X: 0.0 Y: 0.0 Z: 0.0\r\nVertex 1: X: 2.0 Y: 0.0 Z: 0.0\r\nVertex 2: X: 0.0 Y: 2.0 Z: 0.0\r\n"
      "Vertex 3: X: 2.0 Y: 2.0 Z: 0.0\r\nVertex 4: X: 1.0 Y: 0.0 Z: 0.0\r\nVertex 5: X: 1.0 Y: -1.0 Z: 0.0\r\n"
      "Face list:\r\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nFace 1: A:1 B:3 C:2 AB:1 BC:1 CA:1\r\n"
      "Face 2: A:0 B:4 C:5 AB:1 BC:1 CA:1\r\nFace 3: A:4 B:1 C:5 AB:1 BC:1 CA:1\r\n");
  const std::string script =
      test::WriteTempFile("growth_cracks/script.txt", "frames 1\nstats\npress \"Rm cracks\"\nframes 1\nstats\n");
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "800x600", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> blocks = StatsBlocks(run.out);
  ASSERT_EQ(blocks.size(), 2u) << run.out;
  // Edge 0-1 gives way to 2-4: one face more, as many edges.
  const std::string before = "Unique edges: 10\nFaces: 4\nVertices: 6\n", after = "Unique edges: 10\nFaces: 5\nVertices: 6\n";
  EXPECT_EQ(blocks[0].substr(0, before.size()), before);
  EXPECT_EQ(blocks[1].substr(0, after.size()), after);
}

}  // namespace
}  // namespace varnel::app
