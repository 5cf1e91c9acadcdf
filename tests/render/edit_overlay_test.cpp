// The mesh-edit markers: per mode the elements marked, their boxes, culling by the rotated
// normal's sign bit, and the 0-based index in the PickBuffer with the highest index winning.

#include "render/edit_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr int kW = 32, kH = 24;

struct Case {
  const char* name;
  procedural::EditMode mode;
  bool culling;
  std::vector<math::Vec3> screen;
  std::vector<math::Vec3> normals;
  std::vector<mesh::Face> faces;
  std::vector<mesh::Edge> edges;
  std::vector<std::uint32_t> marked;  // the elements whose marker is drawn
};

// The marker centre of element i in the case's mode.
math::Vec3 Centre(const Case& c, std::uint32_t i) {
  const auto& s = c.screen;
  switch (c.mode) {
    case procedural::EditMode::Faces: {
      const mesh::Face& f = c.faces[i];
      return {(s[f.v[0]].x + s[f.v[1]].x + s[f.v[2]].x) / 3, (s[f.v[0]].y + s[f.v[1]].y + s[f.v[2]].y) / 3, 0};
    }
    case procedural::EditMode::Edges:
      return {(s[c.edges[i].lower].x + s[c.edges[i].higher].x) / 2, (s[c.edges[i].lower].y + s[c.edges[i].higher].y) / 2,
              0};
    default:
      return s[i];
  }
}

TEST(DrawEditMarkers, ElementsBoxesAndCulling) {
  const math::Vec3 front{0, 0, -1}, back{0, 0, 1}, minus_zero{0, 0, -0.0f}, plus_zero{0, 0, 0.0f};
  const std::vector<Case> cases = {
      // 5 <= x < W - 4 and 5 <= y < H - 4: x = 5 and W - 5 marked, 4 and W - 4 not; y likewise.
      {"vert box", procedural::EditMode::Vertices, false,
       {{5, 10, 0}, {4, 10, 0}, {kW - 5, 10, 0}, {kW - 4, 10, 0}, {16, 5, 0}, {16, kH - 4, 0}, {16, kH - 5, 0}},
       {}, {}, {}, {0, 2, 4, 6}},
      // With culling only normals whose z has its sign bit set: -1 and -0.0, not +1 and +0.0.
      {"vert culling", procedural::EditMode::Vertices, true,
       {{8, 8, 0}, {16, 8, 0}, {8, 16, 0}, {16, 16, 0}}, {front, back, minus_zero, plus_zero}, {}, {}, {0, 2}},
      {"vert without culling", procedural::EditMode::Vertices, false,
       {{8, 8, 0}, {16, 8, 0}, {8, 16, 0}, {16, 16, 0}}, {front, back, minus_zero, plus_zero}, {}, {}, {0, 1, 2, 3}},
      // Faces at their centroids, whatever culling says; a deleted face is skipped. Face 0 is an
      // element like the others (index 0 in the PickBuffer).
      {"face", procedural::EditMode::Faces, true,
       {{6, 6, 0}, {12, 6, 0}, {6, 12, 0}, {24, 12, 0}, {27, 12, 0}, {24, 18, 0}}, {back, back, back, back, back, back},
       {{{0, 1, 2}}, {{3, 4, 5}}, {{mesh::kDeletedFace, 1, 2}}}, {}, {0, 1}},
      // 6 <= x <= W - 4 and 6 <= y <= H - 4 at the midpoint: x = 6 and W - 4 marked, 5 and W - 3 not.
      {"edge box", procedural::EditMode::Edges, false,
       {{4, 10, 0}, {8, 10, 0}, {2, 12, 0}, {8, 12, 0}, {kW - 4, 8, 0}, {kW - 4, 12, 0}, {kW - 3, 14, 0},
        {kW - 3, 18, 0}, {16, 6, 0}, {16, 4, 0}},
       {}, {}, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 8}, {8, 9}}, {0, 2, 4}},
      {"off", procedural::EditMode::Off, false, {{10, 10, 0}}, {front}, {{{0, 0, 0}}}, {{0, 0}}, {}},
  };
  for (const Case& c : cases) {
    test::OverlayCanvas canvas(kW, kH);
    DrawEditMarkers(canvas.Planes(), c.mode, c.culling, {c.screen, c.normals, c.faces, c.edges});
    EXPECT_EQ(canvas.Count(kEditMarkerColour), 36u * c.marked.size()) << c.name;
    for (std::uint32_t i : c.marked) {
      const math::Vec3 p = Centre(c, i);
      const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
      EXPECT_EQ(canvas.Pick(x - 3, y - 3), i) << c.name << " element " << i;
      EXPECT_EQ(canvas.Pick(x + 2, y + 2), i) << c.name << " element " << i;
      EXPECT_EQ(canvas.C(x, y), kEditMarkerColour) << c.name << " element " << i;
    }
    EXPECT_TRUE(canvas.GuardsIntact()) << c.name;
  }
}

TEST(DrawEditMarkers, TheHighestIndexWinsAnOverlap) {
  test::OverlayCanvas canvas(kW, kH);
  const std::vector<math::Vec3> screen = {{10, 10, 0}, {12, 11, 0}};
  DrawEditMarkers(canvas.Planes(), procedural::EditMode::Vertices, false, {screen, {}, {}, {}});
  EXPECT_EQ(canvas.Pick(10, 10), 1u);
  EXPECT_EQ(canvas.Pick(7, 7), 0u);
  EXPECT_EQ(canvas.PickCount(0), 36u - 4u * 5u);
  EXPECT_EQ(canvas.PickCount(1), 36u);
  EXPECT_EQ(canvas.PickCount(kNone), canvas.Pixels() - 52u);
}

}  // namespace
}  // namespace varnel::render
