// The visibility views: inside faces, the front crop, inside vertices and the orientation repair.

#include "render/visibility_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "support/mesh_services.h"

namespace varnel::render {
namespace {

struct Fixture {
  Fixture() { math::FillSinCosTable(table); }
  test::MeshServices t;
  math::SinCosTable table;
  mesh::MeshStore& mesh = t.mesh;
  std::size_t shown = 0;  // the messages shown before the command
  void Set(const test::Generated& g) {
    test::SetMesh(mesh, t.memory, g.vertices, g.faces);
    meshops::ComputeFaceNormals(mesh, t.services);
    shown = t.progress.shown();
  }
  // The command showed exactly this one message.
  void ExpectMessage(const char* text) const {
    EXPECT_EQ(t.progress.shown(), shown + 1);
    EXPECT_EQ(t.progress.last(), text);
  }
};

// A cube with a cube of 0.4 times its size inside it (faces 12 .. 23, vertices 8 .. 15). The
// objects here are smaller than the unit cube the commands get, so that the hundreds of views
// over the 1000 x 1000 rasters stay quick; only the pixel counts change.
test::Generated NestedCubes() {
  test::Generated g;
  test::AppendCube(g, 0.1f);
  test::AppendCube(g, 0.04f);
  return g;
}

TEST(VisibilityViews, ViewListsFollowTheirLoops) {
  ViewAngles all[972];
  RemoveInsideFacesViews(all);
  EXPECT_EQ(all[0], (ViewAngles{0, 0, 0}));
  EXPECT_EQ(all[8], (ViewAngles{0, 0, 0})) << "c = 256 is c = 0";
  EXPECT_EQ(all[9], (ViewAngles{0, 32, 0}));
  EXPECT_EQ(all[971], (ViewAngles{0, 0, 0})) << "a = 256 is a = 0";
  std::set<std::uint32_t> distinct;
  for (const ViewAngles& v : all) distinct.insert(v.a << 16 | v.b << 8 | v.c);
  EXPECT_EQ(distinct.size(), 512u);
  ViewAngles crop[27];
  CropFrontViews(crop);
  EXPECT_EQ(crop[0], (ViewAngles{239, 239, 239}));
  EXPECT_EQ(crop[13], (ViewAngles{255, 255, 255}));
  EXPECT_EQ(crop[26], (ViewAngles{15, 15, 15}));
  // Four processors: 3 x 11 x 11 views each; fifteen: one a each.
  EXPECT_EQ(MarkInsideVerticesViewCount(4), 4u * 363u);
  EXPECT_EQ(MarkInsideVerticesViewCount(15), 15u * 121u);
  EXPECT_EQ(MarkInsideVerticesViewCount(64), 15u * 121u) << "at most 15 workers";
  EXPECT_EQ(MarkInsideVerticesViewCount(1), 11u * 121u);
}

TEST(RemoveInsideFaces, CubeInsideACubeLosesTheInnerFacesWhateverTheWorkerCount) {
  const test::Generated g = NestedCubes();
  for (std::uint32_t workers : {1u, 4u, 7u}) {
    Fixture f;
    f.Set(g);
    RemoveInsideFaces(f.mesh, f.t.services, f.table, workers);
    EXPECT_EQ(test::FacesOf(f.mesh), std::vector<mesh::Face>(g.faces.begin(), g.faces.begin() + 12)) << workers;
    f.ExpectMessage("Remove inside faces ..");
  }
}

TEST(RemoveInsideFaces, KeepsAnOpenTriangleAndLeavesFacesWhenNoneIsSeen) {
  Fixture f;
  f.Set({{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0.2f}}, {{{0, 1, 2}}}});
  RemoveInsideFaces(f.mesh, f.t.services, f.table, 4);
  EXPECT_EQ(f.mesh.face_count, 1u);
  // Faces naming one vertex twice draw no pixel from any direction: none is visible, so none
  // is removed.
  Fixture g;
  g.Set({{{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 1}}, {{{0, 0, 1}}, {{1, 2, 2}}}});
  RemoveInsideFaces(g.mesh, g.t.services, g.table, 4);
  EXPECT_EQ(g.mesh.face_count, 2u);
}

// The source is ScreenVertices (fitted into the unit cube by the command). Seen from about the
// current view, a cube shows its front side and, turned a little, its four other sides; the
// back side (z = +1, far) never shows.
TEST(CropFront, DropsWhatIsNeverSeenFromTheFront) {
  test::Generated g;
  test::AppendCube(g, 1.0f);
  Fixture f;
  f.Set(g);
  CropFront(f.mesh, f.t.services, g.vertices, f.table, 4);
  std::vector<mesh::Face> expected;
  for (std::size_t i = 0; i < 12; ++i)
    if (i != 8 && i != 9) expected.push_back(g.faces[i]);  // faces 8, 9: the +z side
  EXPECT_EQ(test::FacesOf(f.mesh), expected);
}

std::uint32_t Marked(const mesh::MeshStore& mesh, std::uint32_t v) {
  return (mesh.inside_vertex_marks[v / 8] >> (v % 8)) & 1u;
}

TEST(MarkInsideVertices, CubeHasNoneAndTheInnerCubeOfNestedCubesIsInside) {
  {
    test::Generated g;
    test::AppendCube(g, 0.1f);
    Fixture f;
    f.Set(g);
    MarkInsideVertices(f.mesh, f.t.services, f.table, 4);
    EXPECT_EQ(f.mesh.inside_vertex_count, 0u);
    EXPECT_EQ(f.mesh.inside_vertex_marks[0], 0xFF);
    f.ExpectMessage("Mark inside vertices ..");
  }
  for (std::uint32_t processors : {1u, 4u, 15u}) {
    Fixture f;
    f.Set(NestedCubes());
    MarkInsideVertices(f.mesh, f.t.services, f.table, processors);
    EXPECT_EQ(f.mesh.inside_vertex_count, 8u) << processors;
    for (std::uint32_t v = 0; v < 16; ++v) EXPECT_EQ(Marked(f.mesh, v), v < 8 ? 1u : 0u) << processors << " " << v;
  }
}

// Objects for the fast passes against the plain ones: two linked tori (faces and vertices of
// each inside the other), lattice soups (equal depths, so the earlier face must win ties) small
// and reaching past the raster's edges, a soup anywhere in a box with faces naming vertices
// that do not exist, and one far outside the raster (saturated coordinates).
std::vector<std::pair<const char*, test::Generated>> FastPassObjects() {
  auto scaled = [](test::Generated g, float k, math::Vec3 shift = {}) {
    for (math::Vec3& p : g.vertices) p = {p.x * k + shift.x, p.y * k + shift.y, p.z * k + shift.z};
    return g;
  };
  test::Generated broken = scaled(test::RandomSoup(7, 30, 60, false, 1.0f), 0.5f, {-0.25f, -0.25f, -0.25f});
  broken.faces.push_back({{0, 1, 30}});
  broken.faces.push_back({{31, 2, 3}});
  return {
      {"linked tori", scaled(test::LinkedTori(16, 10), 0.12f)},
      {"lattice soup", scaled(test::RandomSoup(3, 40, 120, true, 6.0f), 0.06f, {-0.18f, -0.18f, -0.18f})},
      {"soup across the edges", scaled(test::RandomSoup(5, 30, 80, true, 4.0f), 0.06f, {0.9f, 0.0f, 0.3f})},
      {"soup with broken faces", broken},
      {"far outside", scaled(test::RandomSoup(9, 8, 6, false, 1.0f), 1e5f)},
  };
}

// The fast passes give what the plain ones give, on any number of workers: the inside
// vertices, then (on the same object) the inside faces.
TEST(VisibilityViews, FastPassesMatchThePlainOnesOnEveryWorkerCount) {
  for (const auto& [name, g] : FastPassObjects()) {
    auto run = [&](std::uint32_t workers, ViewPass pass, Fixture& f) {
      f.Set(g);
      MarkInsideVertices(f.mesh, f.t.services, f.table, 4, workers, pass);
      return RemoveInsideFaces(f.mesh, f.t.services, f.table, workers, pass);
    };
    Fixture plain;
    const bool removed = run(4, ViewPass::Plain, plain);
    const std::size_t mark_bytes = (g.vertices.size() + 7) / 8;
    const std::vector<std::uint8_t> marks(plain.mesh.inside_vertex_marks.data(),
                                          plain.mesh.inside_vertex_marks.data() + mark_bytes);
    for (std::uint32_t workers : {1u, 2u, 3u, 4u, 7u, 16u}) {
      Fixture f;
      EXPECT_EQ(run(workers, ViewPass::Fast, f), removed) << name << " " << workers;
      EXPECT_EQ(test::FacesOf(f.mesh), test::FacesOf(plain.mesh)) << name << " " << workers;
      EXPECT_EQ(f.mesh.inside_vertex_count, plain.mesh.inside_vertex_count) << name << " " << workers;
      EXPECT_EQ(std::vector<std::uint8_t>(f.mesh.inside_vertex_marks.data(),
                                          f.mesh.inside_vertex_marks.data() + mark_bytes),
                marks)
          << name << " " << workers;
    }
  }
}

// The faces whose normal points away from the centre of the object.
std::uint32_t InwardFaces(const mesh::MeshStore& mesh) {
  std::uint32_t inward = 0;
  for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
    const mesh::Face& face = mesh.faces[f];
    const math::Vec3 a = mesh.vertices[face[0]], b = mesh.vertices[face[1]], c = mesh.vertices[face[2]];
    const math::Vec3 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    inward += math::Dot(mesh.face_normals[f], centre) < 0;
  }
  return inward;
}

test::Generated Scaled(test::Generated g, float factor) {
  for (math::Vec3& v : g.vertices) v = {v.x * factor, v.y * factor, v.z * factor};
  return g;
}

// The faces wound the other way round.
test::Generated Reversed(test::Generated g) {
  for (mesh::Face& face : g.faces) std::swap(face[0], face[1]);
  return g;
}

// Closed objects pointing outwards: no press turns a face. Along the outline of each view the
// faces seen almost edge-on that point away stick out past the faces beside them at the probe's
// whole entries; they are not to be taken for faces seen the wrong way round.
TEST(FixOrientation, ClosedObjectPointingOutwardsIsLeftAlone) {
  const struct {
    const char* name;
    test::Generated object;
  } kCases[] = {
      {"sphere of 32512 faces, filling the probe", test::Sphere(128, 128)},
      {"sphere of 1984 faces, 50 entries across", Scaled(test::Sphere(32, 32), 0.05f)},
      {"torus, its tube in front of itself", Reversed(Scaled(test::Torus(96, 24), 0.3f))},
      {"sphere of 288 faces", test::Sphere(10, 16)},
      {"cube", [] {
         test::Generated c;
         test::AppendCube(c, 1.0f);
         return c;
       }()},
  };
  for (const auto& [name, g] : kCases) {
    Fixture f;
    f.Set(g);
    for (int press = 0; press < 12; ++press) {
      const auto k = static_cast<math::AngleIndex>(press * 37);
      EXPECT_EQ(FixOrientation(f.mesh, f.t.services, f.table,
                               {k, static_cast<math::AngleIndex>(k * 3 + 11), static_cast<math::AngleIndex>(k * 7 + 5)}),
                0u)
          << name << ", press " << press;
    }
    EXPECT_EQ(test::FacesOf(f.mesh), g.faces) << name;
  }
}

// Every face pointing inwards: each press turns round the faces seen from its direction, so the
// inward faces only decrease, and after enough presses from enough directions none is left.
TEST(FixOrientation, InvertedObjectIsRepairedByRepeatedPresses) {
  test::Generated g = test::Sphere(10, 16);
  for (mesh::Face& face : g.faces) std::swap(face[0], face[1]);
  Fixture f;
  f.Set(g);
  std::uint32_t inward = InwardFaces(f.mesh);
  ASSERT_EQ(inward, f.mesh.face_count);
  int presses = 0;
  for (; presses < 40 && inward != 0; ++presses) {
    const auto k = static_cast<math::AngleIndex>(presses * 53 + 7);
    const std::uint32_t turned = FixOrientation(
        f.mesh, f.t.services, f.table, {k, static_cast<math::AngleIndex>(k * 5 + 90), static_cast<math::AngleIndex>(k * 3)});
    meshops::ComputeFaceNormals(f.mesh, f.t.services);
    const std::uint32_t now = InwardFaces(f.mesh);
    EXPECT_LE(now, inward) << "press " << presses;
    EXPECT_EQ(inward - now, turned) << "every face turned was one pointing inwards";
    if (presses == 0) {
      EXPECT_LT(now, inward) << "the first press repairs the side it sees";
    }
    inward = now;
  }
  EXPECT_EQ(inward, 0u) << "after " << presses << " presses";
}

}  // namespace
}  // namespace varnel::render
