// Broken objects through the whole system: coordinates at the ends of the float range, points
// that all coincide, faces that are all degenerate or name one vertex twice. Each is read at
// start-up, drawn in every drawing model with culling on and off, and put through the clean-up
// commands; the mesh invariant must hold throughout and the sanitizer build must stay silent.

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "mesh/chunk_fixture.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

void ExpectInvariant(const mesh::MeshStore& mesh, const char* when) {
  for (std::uint32_t f = 0; f < mesh.face_count; ++f)
    for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.faces[f][k], mesh.vertex_count) << when << ", face " << f;
  for (std::uint32_t i = 0; i < mesh.edge_count; ++i) ASSERT_LT(mesh.edge_list[i].higher, mesh.vertex_count) << when;
}

struct BrokenObject {
  const char* name;
  std::vector<math::Vec3> points;
  std::vector<mesh::Face> faces;
};

TEST(BrokenObjects, DrawnInEveryModelAndCleanedUp) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<math::Vec3> cube = test::CubePoints();
  const BrokenObject objects[] = {
      {"NaN and infinite corners", {{nan, 0, 0}, {1, inf, 0}, {0, 1, -inf}, {1, 1, 1}},
       {mesh::Face{{0, 1, 2}}, mesh::Face{{1, 3, 2}}, mesh::Face{{0, 3, 1}}}},
      {"the float range's ends", {{-FLT_MAX, 0, 0}, {FLT_MAX, 0, 0}, {0, FLT_MAX, 0}, {0, 0, -FLT_MAX}},
       {mesh::Face{{0, 1, 2}}, mesh::Face{{0, 2, 3}}}},
      {"all points equal", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {mesh::Face{{0, 1, 2}}}},
      {"a cube with a repeated-vertex face", cube,
       [] {
         std::vector<mesh::Face> f = test::CubeFaces();
         f.push_back(mesh::Face{{4, 4, 6}});
         return f;
       }()},
  };
  for (const BrokenObject& object : objects) {
    SCOPED_TRACE(object.name);
    const std::string path = test::WriteTempBytes("broken_objects/object.3ds",
                                                  test::MainFile(test::NamedMesh("broken", object.points, object.faces)));
    test::HeadlessSystem h(640, 480);
    System& s = *h.system;
    StartUp(s, {std::uint16_t{3}, path});
    ExpectInvariant(s.mesh, "after start-up");
    for (std::uint8_t culling : {0, 1}) {
      s.panel.SetState(Button::Culling, culling);
      for (int mode = 0; mode < s.panel[Button::DrModel].state_count; ++mode) {
        s.panel.SetState(Button::DrModel, static_cast<std::uint8_t>(mode));
        RunFrame(s);
      }
    }
    // The clean-up and analysis commands, each followed by a frame in the Gouraud model.
    const Button commands[] = {Button::RmRedVer, Button::SrchChunk, Button::RmDeadTr, Button::SortChunk,
                               Button::TexMapp,  Button::RmUnuVer,  Button::TexPlus,  Button::CurObject};
    s.panel.SetState(Button::DrModel, 2);
    for (Button b : commands) {
      s.panel.pending_command = static_cast<std::uint16_t>(b);
      RunPendingCommand(s);
      ExpectInvariant(s.mesh, "after a command");
      RunFrame(s);
    }
  }
}

TEST(BrokenObjects, NoFacesLeftAfterTheCleanUpStillDraws) {
  // Every face names one vertex twice: the refresh removes them all, leaving an empty object.
  const test::Bytes bytes =
      test::MainFile(test::NamedMesh("flat", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {mesh::Face{{0, 0, 1}}, mesh::Face{{2, 1, 2}}}));
  const std::string path = test::WriteTempBytes("broken_objects/degenerate.3ds", bytes);
  test::HeadlessSystem h(640, 480);
  System& s = *h.system;
  StartUp(s, {std::uint16_t{3}, path});
  EXPECT_EQ(s.mesh.face_count, 0u);
  EXPECT_EQ(s.mesh.edge_count, 0u);
  for (int mode = 0; mode < 22; ++mode) {
    s.panel.SetState(Button::DrModel, static_cast<std::uint8_t>(mode % s.panel[Button::DrModel].state_count));
    RunFrame(s);
  }
  s.panel.pending_command = static_cast<std::uint16_t>(Button::RmRedVer);
  RunPendingCommand(s);
  ExpectInvariant(s.mesh, "after the weld");
}

}  // namespace
}  // namespace varnel::app
