// MakeSeries: the object as last seen and a copy beside it.

#include "meshops/make_series.h"

#include <gtest/gtest.h>

#include <vector>

#include "meshops/command_fixture.h"
#include "meshops/grown_count.h"
#include "meshops/refresh.h"

namespace varnel::meshops {
namespace {

using test::CommandFixture;

// The spacing is 0.3 * state * zoom: 0.3 * 11 * 100 = 330, and state 0 gives no shift at all.
TEST(MakeSeries, SpacingIsThreeTenthsOfTheToleranceStateTimesTheZoom) {
  EXPECT_FLOAT_EQ(SeriesSpacing(1, 200.0f), 60.0f);  // the start-up state and zoom
  EXPECT_EQ(SeriesSpacing(0, 200.0f), 0.0f);
  EXPECT_FLOAT_EQ(SeriesSpacing(11, 100.0f), 330.0f);
}

TEST(MakeSeries, AppendsTheShiftedCopyOfTheScreenPositions) {
  CommandFixture t;
  t.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{{0, 1, 2}}, {{0, 3, 1}}});
  math::Mat3 view = test::Identity();
  math::ScaleMat3(view, 100.0f);
  t.Project(view, 400, 300);
  // The positions come from t.screen, so the projection has to run first: (1, 0, 0) scaled by 100
  // and moved by (400, 300) is (500, 300, 0).
  ASSERT_TRUE(MakeSeries(t.mesh, t.services, t.screen, 60.0f));
  EXPECT_EQ(t.mesh.vertex_count, 8u);
  // The copy's corners are the first half's plus the old vertex count of 4, in the same order, so
  // (0, 3, 1) becomes (4, 7, 5) and keeps its winding.
  EXPECT_EQ(test::FacesOf(t.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}, {{0, 3, 1}}, {{4, 5, 6}}, {{4, 7, 5}}}));
  EXPECT_EQ(t.mesh.vertices[1], (math::Vec3{500, 300, 0}));  // screen space, as last seen
  EXPECT_EQ(t.mesh.vertices[5], (math::Vec3{560, 300, 0}));  // 60 units to the right
  EXPECT_EQ(t.mesh.vertices[7], (math::Vec3{460, 300, 100}));
}

TEST(MakeSeries, DoublesFacesVerticesAndEdgesAfterTheRebuild) {
  // With spacing 0 each copied vertex coincides with its source, yet the counts must still double,
  // so the rebuild may not join edges by position.
  for (const float spacing : {0.0f, 60.0f}) {
    CommandFixture t;
    const test::Generated cube = test::Cube();
    t.Set(cube.vertices, cube.faces);
    t.Project(test::Identity(), 0, 0);
    // Taken before the call, as the rebuilt edge_count is compared with twice this value.
    const std::uint32_t edges = t.mesh.edge_count;
    ASSERT_TRUE(MakeSeries(t.mesh, t.services, t.screen, spacing));
    RebuildDerived(t.mesh, t.services, TextureMapping{});
    EXPECT_EQ(t.mesh.face_count, 24u) << spacing;
    EXPECT_EQ(t.mesh.vertex_count, 16u) << spacing;
    EXPECT_EQ(t.mesh.edge_count, 2 * edges) << spacing;
    EXPECT_EQ(t.mesh.chunk_count, 2u) << spacing;
    // With spacing 0 the copy lies exactly on the first half.
    for (std::uint32_t v = 0; v < 8; ++v) {
      const math::Vec3 a = t.mesh.vertices[v], b = t.mesh.vertices[v + 8];
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.z, b.z);
      if (spacing == 0) {
        EXPECT_EQ(a.x, b.x);
      } else {
        EXPECT_LT(a.x, b.x);
      }
    }
  }
}

TEST(MakeSeries, ChangesNothingWithoutScreenPositionsOrMemory) {
  {
    CommandFixture t;
    t.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    t.Project(test::Identity(), 0, 0);
    // Two positions for three vertices: a span shorter than the vertex count is refused with
    // false.
    EXPECT_FALSE(MakeSeries(t.mesh, t.services, std::span<const math::Vec3>(t.screen).first(2), 60.0f));
    EXPECT_EQ(t.mesh.vertex_count, 3u);
  }
  // The first allocation fails, then the second. Either way counts and faces must stay as they
  // were: a count raised ahead of its array would send later loops past the end.
  for (std::int64_t successes = 0; successes < 2; ++successes) {
    CommandFixture t;
    t.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    t.Project(test::Identity(), 0, 0);
    t.memory.FailAfter(successes);
    EXPECT_THROW(MakeSeries(t.mesh, t.services, t.screen, 60.0f), platform::MemoryFailure);
    EXPECT_EQ(t.mesh.vertex_count, 3u);
    EXPECT_EQ(t.mesh.face_count, 1u);
    EXPECT_EQ(test::FacesOf(t.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}}));
  }
}

TEST(GrownCount, ObjectsPastTheIndexRangeFailLikeMemory) {
  EXPECT_EQ(GrownCount(0x7FFFFFFFu), 0x7FFFFFFFu);
  // The largest count let through is 2^31 - 1. Doubling needs 64 bits, since in 32 bits 2 *
  // 0x80000001 would wrap to 2 and pass.
  EXPECT_THROW(GrownCount(0x80000000u), platform::MemoryFailure);
  EXPECT_THROW(GrownCount(2 * std::uint64_t{0xFFFFFFFFu}), platform::MemoryFailure);
}

}  // namespace
}  // namespace varnel::meshops
