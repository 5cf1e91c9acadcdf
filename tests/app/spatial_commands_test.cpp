// The spatial and visibility commands through the command layer of a started system: their
// sequences, marks and statistics, and the ray-cast picture with the frame cycle stopped.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "meshops/mesh_builders.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// The object as .asc text (fixed-point coordinates: the reader takes no exponent).
std::string AscOf(const test::Generated& g) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(6);
  out << "Tri-mesh, Vertices: " << g.vertices.size() << "  Faces: " << g.faces.size() << "\r\nVertex list:\r\n";
  for (std::size_t i = 0; i < g.vertices.size(); ++i)
    out << "Vertex " << i << ": X: " << g.vertices[i].x << " Y: " << g.vertices[i].y << " Z: " << g.vertices[i].z
        << "\r\n";
  out << "Face list:\r\n";
  for (std::size_t i = 0; i < g.faces.size(); ++i)
    out << "Face " << i << ": A:" << g.faces[i][0] << " B:" << g.faces[i][1] << " C:" << g.faces[i][2]
        << " AB:1 BC:1 CA:1\r\n";
  return out.str();
}

// A started system on the object, after one frame (so that ScreenVertices hold the view).
struct Started {
  explicit Started(const test::Generated& g, const std::string& name) : h(800, 600), s(*h.system) {
    const std::string path = test::WriteTempFile(name + ".asc", AscOf(g));
    StartUp(s, {std::uint16_t{7}, path});
    RunFrame(s);
  }
  // The model shrunk to a tenth about its centre: the visibility views then cover a hundredth
  // of the pixels, which keeps their hundreds of views quick (the commands fit it again).
  void Shrink() {
    for (std::uint32_t v = 0; v < s.mesh.vertex_count; ++v) {
      math::Vec3& p = s.mesh.vertices[v];
      p = {0.1f * p.x, 0.1f * p.y, 0.1f * p.z};
    }
  }
  void Press(Button b) {
    AdvanceButton(s.panel, s.panel[b]);
    RunPendingCommand(s);
  }
  bool Shows(const std::string& label) const {
    for (const StatisticsText& t : StatisticsBlock(s))
      if (t.text == label) return true;
    return false;
  }
  std::string ValueAfter(const std::string& label) const {
    const std::vector<StatisticsText> block = StatisticsBlock(s);
    for (std::size_t i = 0; i + 1 < block.size(); ++i)
      if (block[i].text == label) return block[i + 1].text;
    return "";
  }
  test::HeadlessSystem h;
  System& s;
};

test::Generated Piercing() {
  return {{{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}, {0, 0, -1}, {0.5f, 0, 1}, {-0.5f, 0, 1}}, {{{0, 1, 2}}, {{3, 4, 5}}}};
}

test::Generated NestedCubes() {
  test::Generated g;
  test::AppendCube(g, 1.0f);
  test::AppendCube(g, 0.4f);
  return g;
}

TEST(SpatialCommands, MarkCollidedEdgesMarksAndShowsTheCountWhileOn) {
  Started t(Piercing(), "collided");
  EXPECT_FALSE(t.Shows("Collided edges:"));
  t.Press(Button::MaCollEd);
  EXPECT_TRUE(t.s.panel.IsOn(Button::MaCollEd));
  EXPECT_EQ(t.s.mesh.collided_edge_count, 2u);
  EXPECT_EQ(t.ValueAfter("Collided edges:"), "2");
  EXPECT_EQ(t.s.progress.last(), "Collided edges detecting ..");
  t.Press(Button::MaCollEd);  // off: the marks go, and the line with them
  EXPECT_FALSE(t.s.mesh.collided_edge_marks.held());
  EXPECT_FALSE(t.Shows("Collided edges:"));
}

// The smoothing moves vertex 3 (below the flat face) to just below it: after the sequence's
// refresh (which fits the object again) it is much nearer the face's plane than the object's
// other vertices off that plane.
TEST(SpatialCommands, SmoothInsideEdgesPullsTheEndpointBackToTheFace) {
  Started t(Piercing(), "smooth");
  t.Press(Button::SmInsEdg);
  const mesh::MeshStore& m = t.s.mesh;
  ASSERT_EQ(m.vertex_count, 6u);
  const float plane = m.vertices[0].z;
  EXPECT_LT(std::fabs(m.vertices[3].z - plane), 0.02f);
  EXPECT_GT(std::fabs(m.vertices[4].z - plane), 0.4f);
}

// An object without collided edges: nothing to smooth, and the sequence leaves it bit for bit.
TEST(SpatialCommands, SmoothInsideEdgesLeavesAnObjectWithoutCollidedEdgesAlone) {
  Started t(test::Torus(16, 8), "smooth_nothing");
  const std::vector<math::Vec3> before(t.s.mesh.vertices.data(), t.s.mesh.vertices.data() + t.s.mesh.vertex_count);
  t.Press(Button::SmInsEdg);
  EXPECT_EQ(std::vector<math::Vec3>(t.s.mesh.vertices.data(), t.s.mesh.vertices.data() + t.s.mesh.vertex_count), before);
}

TEST(SpatialCommands, RemoveInsideFacesRemovesTheInnerCubeAndItsMarks) {
  Started t(NestedCubes(), "inside_faces");
  t.Shrink();
  t.Press(Button::MaCollEd);
  ASSERT_TRUE(t.s.mesh.collided_edge_marks.held());
  t.Press(Button::RmInsFac);
  EXPECT_EQ(t.s.mesh.face_count, 12u);
  EXPECT_EQ(t.s.mesh.vertex_count, 8u);
  // The marks named the old EdgeList: they go, and the button is off.
  EXPECT_FALSE(t.s.mesh.collided_edge_marks.held());
  EXPECT_FALSE(t.s.panel.IsOn(Button::MaCollEd));
  EXPECT_EQ(t.ValueAfter("Faces:"), "12");
  // A second press finds nothing inside: the object stays as it was.
  t.Shrink();
  const std::vector<math::Vec3> before(t.s.mesh.vertices.data(), t.s.mesh.vertices.data() + 8);
  t.Press(Button::RmInsFac);
  EXPECT_EQ(t.s.mesh.face_count, 12u);
  EXPECT_EQ(std::vector<math::Vec3>(t.s.mesh.vertices.data(), t.s.mesh.vertices.data() + 8), before);
}

TEST(SpatialCommands, MarkInsideVerticesCountsTheInnerCubesVertices) {
  Started t(NestedCubes(), "inside_vertices");
  t.Shrink();
  t.Press(Button::MarkInVr);
  EXPECT_EQ(t.s.mesh.inside_vertex_count, 8u);
  EXPECT_EQ(t.ValueAfter("Inside vertices number:"), "8");
  EXPECT_EQ(t.s.progress.last(), "Mark inside vertices ..");
  // Off: the marks stay (switching the button off does nothing by itself).
  t.Press(Button::MarkInVr);
  EXPECT_FALSE(t.s.panel.IsOn(Button::MarkInVr));
  EXPECT_TRUE(t.s.mesh.inside_vertex_marks.held());
}

// With the TextureArea of start-up, (7, 7) to (VW - 7, VH - 7), exactly the faces whose three
// corners lie inside it on the screen stay.
TEST(SpatialCommands, ClipFacesKeepsTheFacesInsideTheStartUpArea) {
  Started t(test::Torus(24, 12), "clip");
  // Zoomed in, the torus reaches past the view's edges.
  for (int i = 0; i < 3; ++i) t.Press(Button::ZoomIn);
  RunFrame(t.s);
  const mesh::MeshStore& m = t.s.mesh;
  const float w = t.s.layout.view_width, h = t.s.layout.view_height;
  std::uint32_t inside = 0;
  for (std::uint32_t f = 0; f < m.face_count; ++f) {
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      const math::Vec3& p = t.s.frame_geometry.screen_vertices[m.faces[f][k]];
      all = all && p.x >= 7 && p.x < w - 7 && p.y >= 7 && p.y < h - 7;
    }
    inside += all;
  }
  ASSERT_GT(inside, 0u);
  ASSERT_LT(inside, m.face_count);
  t.Press(Button::ClipFaces);
  EXPECT_EQ(m.face_count, inside);
}

// A large square in front of a small one, seen head on (the start-up view): turned by up to a
// fifteenth of a turn either way, the large one still hides the small one, which goes (seen from
// behind it would show: "Rm ins fac" keeps it).
TEST(SpatialCommands, CropFrontDropsWhatTheFrontHides) {
  // The large square (vertices 0 .. 3) at z = -0.5, the small one (4 .. 7) at z = 0.5.
  test::Generated squares;
  for (const float half : {1.0f, 0.3f}) {
    const float z = half == 1.0f ? -0.5f : 0.5f;
    const auto base = static_cast<std::uint32_t>(squares.vertices.size());
    squares.vertices.insert(squares.vertices.end(),
                            {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}});
    squares.faces.push_back({{base, base + 1, base + 2}});
    squares.faces.push_back({{base, base + 2, base + 3}});
  }
  Started t(squares, "crop");
  t.Press(Button::CropFront);
  EXPECT_EQ(t.s.mesh.face_count, 2u);
  EXPECT_EQ(t.s.mesh.vertex_count, 4u);
  EXPECT_EQ(t.s.progress.last(), "Calculating edges ..") << "the rebuild ran";
  Started u(squares, "crop_inside");
  u.Shrink();
  u.Press(Button::RmInsFac);
  EXPECT_EQ(u.s.mesh.face_count, 4u);
}

// Faces whose normal points away from the object's centre (the object is fitted around the
// origin).
std::uint32_t InwardFaces(const mesh::MeshStore& m) {
  std::uint32_t inward = 0;
  for (std::uint32_t f = 0; f < m.face_count; ++f) {
    const math::Vec3 a = m.vertices[m.faces[f][0]], b = m.vertices[m.faces[f][1]], c = m.vertices[m.faces[f][2]];
    const math::Vec3 n = math::Cross(math::Subtract(b, a), math::Subtract(c, b));
    inward += n.x * (a.x + b.x + c.x) + n.y * (a.y + b.y + c.y) + n.z * (a.z + b.z + c.z) < 0;
  }
  return inward;
}

TEST(SpatialCommands, FixOrientationRepairsAnInvertedSphereAndLeavesAGoodOneAlone) {
  test::Generated sphere = test::Sphere(8, 12);
  {
    Started t(sphere, "fix_good");
    const std::uint32_t faces = t.s.mesh.face_count;
    for (int press = 0; press < 6; ++press) t.Press(Button::FixNormV);
    EXPECT_EQ(t.s.mesh.face_count, faces);
    EXPECT_EQ(InwardFaces(t.s.mesh), 0u);
  }
  for (mesh::Face& f : sphere.faces) std::swap(f[1], f[2]);
  Started t(sphere, "fix_inverted");
  ASSERT_EQ(InwardFaces(t.s.mesh), t.s.mesh.face_count);
  int presses = 0;
  while (InwardFaces(t.s.mesh) != 0 && presses < 60) {
    t.Press(Button::FixNormV);
    ++presses;
  }
  EXPECT_EQ(InwardFaces(t.s.mesh), 0u) << "after " << presses << " presses";
}

// Through the program: pressing "Ray shdows" shows the ray-cast picture and stops the frames
// (the turning object's picture stays as it is), with "Ray casted shadows" in the top band;
// pressing it again resumes the frames.
TEST(SpatialCommands, CastRayShadowsHoldsItsPictureUntilSwitchedOff) {
  const std::string dir = test::MakeTempDirectory("ray_shadows");
  const std::string object = test::WriteTempFile("ray_shadows/tori.asc", AscOf(test::LinkedTori(20, 10)));
  const std::string script = test::WriteTempFile(
      "ray_shadows/script.txt", "frames 3\npress \"Ray shdows\"\nscreenshot " + dir + "/on.png\nframes 4\n" +
                                    "screenshot " + dir + "/held.png\nstate \"Ray shdows\"\npress \"Ray shdows\"\n" +
                                    "frames 2\nscreenshot " + dir + "/off.png\nstate \"Ray shdows\"\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "800x600", "--seed", "3", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Ray shdows=on\nRay shdows=off\n");
  const test::Picture on = test::ReadPng(dir + "/on.png"), held = test::ReadPng(dir + "/held.png"),
                      off = test::ReadPng(dir + "/off.png");
  ASSERT_EQ(on.width, 800);
  EXPECT_EQ(on.pixels, held.pixels) << "no frame ran while the button was on";
  EXPECT_NE(on.pixels, off.pixels);
  // The view (from row 30) starts white; the object shows lit and shadowed pixels.
  std::set<std::uint32_t> colours;
  int white = 0;
  for (int y = 30; y < 30 + 528; ++y)
    for (int x = 0; x < 400; ++x) {
      colours.insert(on.At(x, y));
      white += on.At(x, y) == 0x00FFFFFFu;
    }
  EXPECT_GT(white, 1000);
  EXPECT_GT(colours.size(), 50u);
  EXPECT_TRUE(colours.count(0u)) << "shadowed pixels";
}

}  // namespace
}  // namespace varnel::app
