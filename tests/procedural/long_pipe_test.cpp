// The long pipe: the start-up ring, the counts the editor shows and sweeps, the projection with
// a grabbed handle, the stored drag and the tube of "calc".

#include "procedural/long_pipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "math/vector_ops.h"
#include "support/mesh_services.h"

namespace varnel::procedural {
namespace {

// The pipe after start-up: "Lp segs cn" state 2 (S = 8), 12 steps.
std::unique_ptr<LongPipe> StartUpPipe() {
  auto pipe = std::make_unique<LongPipe>();
  MakePipeRing(*pipe, 2);
  return pipe;
}

math::Mat3 Zoomed(float zoom) {
  math::Mat3 m{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  math::ScaleMat3(m, zoom);
  return m;
}

TEST(MakePipeRing, RingOfThreeSPlusFourFromElementOne) {
  struct Case {
    std::uint8_t state;
    std::uint32_t segments;
  };
  for (const Case& c : {Case{0, 2}, Case{1, 4}, Case{2, 8}, Case{3, 16}}) {
    LongPipe pipe;
    pipe.control_points[0] = {0.5f, 0.5f, 0.5f};
    MakePipeRing(pipe, c.state);
    EXPECT_EQ(pipe.segments, c.segments);
    const std::uint32_t count = 3 * c.segments + 4;
    // Element 0 stays; element 1 at (1, 0, 0); count points evenly round once (half way at count / 2).
    EXPECT_EQ(pipe.control_points[0], (math::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(pipe.control_points[1], (math::Vec3{1, 0, 0}));
    EXPECT_NEAR(pipe.control_points[1 + count / 2].x, -1.0f, 1e-6f);
    for (std::uint32_t i = 1; i <= count; ++i)
      EXPECT_NEAR(std::hypot(pipe.control_points[i].x, pipe.control_points[i].y), 1.0f, 1e-6f);
    EXPECT_EQ(pipe.control_points[count + 1], (math::Vec3{}));
  }
}

TEST(SetPipeSteps, StepsAreStatePlusTwoTimesFour) {
  LongPipe pipe;
  EXPECT_EQ(pipe.steps, 12u);  // the start, although "Lp quality" shows its first state
  const std::uint32_t want[] = {8, 12, 16, 20};
  for (std::uint8_t state = 0; state < 4; ++state) {
    SetPipeSteps(pipe, state);
    EXPECT_EQ(pipe.steps, want[state]);
  }
}

TEST(LongPipeCounts, HandlesDotsAndRingsPerCurveKind) {
  struct Case {
    const char* name;
    std::uint8_t segments_state;
    std::uint8_t quality_state;
    CurveBasis basis;
    std::uint32_t handles, dots, rings;
  };
  const Case cases[] = {
      // After start-up: S = 8, 12 steps, Bezier: 25 handles (and 24 polygon lines), 96 dots.
      {"start-up", 2, 1, CurveBasis::Bezier, 25, 96, 84},
      {"Bezier, S = 2: one segment swept", 0, 1, CurveBasis::Bezier, 7, 24, 12},
      {"B-spline, S = 2", 0, 1, CurveBasis::BSpline, 7, 48, 48},
      {"B-spline, S = 2, 20 steps", 0, 3, CurveBasis::BSpline, 7, 80, 80},
      {"longest: B-spline, S = 16, 20 steps", 3, 3, CurveBasis::BSpline, 49, 920, 920},
  };
  for (const Case& c : cases) {
    LongPipe pipe;
    auto shown = std::make_unique<PipeProjection>();
    MakePipeRing(pipe, c.segments_state);
    SetPipeSteps(pipe, c.quality_state);
    EXPECT_EQ(PipeHandleCount(pipe), c.handles) << c.name;
    EXPECT_EQ(PipeDotCount(pipe, c.basis), c.dots) << c.name;
    EXPECT_EQ(PipeRingCount(pipe, c.basis), c.rings) << c.name;
    // The editor's curve holds every dot and every point the sweep reads (rings + 2).
    ProjectPipe(pipe, *shown, c.basis, Zoomed(100), {400, 300, 0}, -1, {});
    EXPECT_GE(shown->curve_point_count, c.dots) << c.name;
    EXPECT_GE(shown->curve_point_count, c.rings + 2) << c.name;
  }
}

TEST(ProjectPipe, ElementZeroAtTheCentreAndTheGrabbedHandleDisplaced) {
  auto pipe = StartUpPipe();
  auto shown = std::make_unique<PipeProjection>();
  ProjectPipe(*pipe, *shown, CurveBasis::Bezier, Zoomed(100), {400, 300, 0}, -1, {});
  EXPECT_EQ(shown->screen_points[0], (math::Vec3{400, 300, 0}));
  EXPECT_EQ(shown->screen_points[1], (math::Vec3{500, 300, 0}));
  // Bezier: S + 1 windows of 12; the first piece ends on handle 3.
  EXPECT_EQ(shown->curve_point_count, 9u * 12);
  EXPECT_EQ(shown->curve_points[11], shown->screen_points[3]);

  // Handle 3 grabbed (EditSelection 4) and dragged by (10, -5): the curve follows it.
  ProjectPipe(*pipe, *shown, CurveBasis::Bezier, Zoomed(100), {400, 300, 0}, 4, {10, -5});
  const math::Vec3 ring3 = pipe->control_points[3];
  EXPECT_NEAR(shown->screen_points[3].x, 400 + 100 * ring3.x + 10, 1e-3f);
  EXPECT_NEAR(shown->screen_points[3].y, 300 + 100 * ring3.y - 5, 1e-3f);
  EXPECT_EQ(shown->curve_points[11], shown->screen_points[3]);
  // A selection that is no handle (a mesh-edit pick, say) displaces nothing.
  ProjectPipe(*pipe, *shown, CurveBasis::Bezier, Zoomed(100), {400, 300, 0}, 400, {10, -5});
  EXPECT_NEAR(shown->screen_points[3].x, 400 + 100 * ring3.x, 1e-3f);
}

TEST(StorePipeControlPoint, ReleaseKeepsTheDraggedPositionAndWithoutMovingPutsItBack) {
  auto pipe = StartUpPipe();
  auto shown = std::make_unique<PipeProjection>();
  const math::Mat3 view = Zoomed(150);
  const math::Vec3 before = pipe->control_points[5];
  ProjectPipe(*pipe, *shown, CurveBasis::Bezier, view, {400, 300, 0}, 6, {});
  StorePipeControlPoint(*pipe, *shown, 6);
  EXPECT_NEAR(pipe->control_points[5].x, before.x, 1e-6f);
  EXPECT_NEAR(pipe->control_points[5].y, before.y, 1e-6f);

  ProjectPipe(*pipe, *shown, CurveBasis::Bezier, view, {400, 300, 0}, 6, {30, 15});
  StorePipeControlPoint(*pipe, *shown, 6);
  EXPECT_NEAR(pipe->control_points[5].x, before.x + 0.2f, 1e-5f);
  EXPECT_NEAR(pipe->control_points[5].y, before.y + 0.1f, 1e-5f);

  // No handle, a selection past the handles, and a frame with a flat transform store nothing.
  const math::Vec3 kept = pipe->control_points[5], past = pipe->control_points[25];
  StorePipeControlPoint(*pipe, *shown, -1);
  StorePipeControlPoint(*pipe, *shown, 26);
  ProjectPipe(*pipe, *shown, CurveBasis::Bezier, Zoomed(0), {400, 300, 0}, 6, {30, 15});
  StorePipeControlPoint(*pipe, *shown, 6);
  EXPECT_EQ(pipe->control_points[5], kept);
  EXPECT_EQ(pipe->control_points[25], past);
}

TEST(FitPipeControlPoints, HandlesFittedIntoTheUnitCube) {
  auto pipe = StartUpPipe();
  pipe->control_points[4] = {3, 2, 1};
  FitPipeControlPoints(*pipe);
  float largest = 0;
  for (std::uint32_t i = 0; i <= 24; ++i)
    largest = std::max({largest, std::abs(pipe->control_points[i].x), std::abs(pipe->control_points[i].y)});
  EXPECT_NEAR(largest, 1.0f, 1e-6f);
}

TEST(SweepPipe, TubeOfTheEditorsCurve) {
  struct Case {
    const char* name;
    std::uint8_t segments_state;
    CurveBasis basis;
    float radius;
    std::uint32_t rings;
  };
  const Case cases[] = {
      {"start-up", 2, CurveBasis::Bezier, 12, 84},
      {"Bezier, S = 2", 0, CurveBasis::Bezier, 6, 12},
      {"B-spline, S = 2", 0, CurveBasis::BSpline, 6, 48},
      {"radius 0 (the first tolerance)", 2, CurveBasis::Bezier, 0, 84},
  };
  for (const Case& c : cases) {
    test::MeshServices s;
    auto pipe = std::make_unique<LongPipe>();
    auto shown = std::make_unique<PipeProjection>();
    MakePipeRing(*pipe, c.segments_state);
    ProjectPipe(*pipe, *shown, c.basis, Zoomed(200), {400, 300, 0}, -1, {});
    SweepPipe(*pipe, *shown, c.basis, c.radius, s.mesh, s.memory);
    EXPECT_EQ(s.mesh.vertex_count, 9 * c.rings) << c.name;
    EXPECT_EQ(s.mesh.face_count, 18 * (c.rings - 2)) << c.name;
    EXPECT_TRUE(s.mesh.vertices.holds(kPipeVertexCapacity)) << c.name;
    for (std::uint32_t v = 0; v < s.mesh.vertex_count; ++v) {
      const math::Vec3& p = s.mesh.vertices[v];
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.name << " " << v;
      // Ring k lies round curve point k, in view pixels.
      const math::Vec3& q = shown->curve_points[v / 9];
      EXPECT_NEAR(std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z)),
                  c.radius, 1e-3f)
          << c.name << " " << v;
    }
  }
}

TEST(SweepPipe, CurveEvaluatedWhenNoEditorFrameMadeOne) {
  test::MeshServices s;
  auto pipe = StartUpPipe();
  auto shown = std::make_unique<PipeProjection>();
  ASSERT_EQ(shown->curve_point_count, 0u);
  SweepPipe(*pipe, *shown, CurveBasis::Bezier, 6, s.mesh, s.memory);
  EXPECT_EQ(s.mesh.vertex_count, 9u * 84);
}

}  // namespace
}  // namespace varnel::procedural
