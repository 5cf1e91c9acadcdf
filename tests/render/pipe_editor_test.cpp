// The long-pipe editor view: what it draws and picks, and its golden pictures on a small view.

#include "render/pipe_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "math/vector_ops.h"
#include "support/golden.h"

namespace varnel::render {
namespace {

using procedural::CurveBasis;

constexpr std::uint32_t kNothing = 0xFFFFFFFFu;

// A cleared view of width x height: black picture, empty PickBuffer.
struct EditorView {
  EditorView(int width, int height) : color(static_cast<std::size_t>(width) * height, 0u), pick(color.size(), kNothing) {
    planes.width = width;
    planes.height = height;
    planes.pixels = color.size();
    planes.color = color.data();
    planes.pick = pick.data();
  }
  std::vector<std::uint32_t> color, pick;
  ViewPlanes planes;
  std::unique_ptr<procedural::PipeProjection> projection = std::make_unique<procedural::PipeProjection>();
};

math::Mat3 View(math::AngleIndex ax, math::AngleIndex ay, math::AngleIndex az, float zoom) {
  math::SinCosTable table;
  math::FillSinCosTable(table);
  math::Mat3 m = math::EulerMatrix(table, ax, ay, az);
  math::ScaleMat3(m, zoom);
  return m;
}

// The pipe as start-up leaves it (S = 8, 12 steps) and as "edit" fits it.
std::unique_ptr<procedural::LongPipe> StartUpPipe() {
  auto pipe = std::make_unique<procedural::LongPipe>();
  procedural::MakePipeRing(*pipe, 2);
  procedural::FitPipeControlPoints(*pipe);
  return pipe;
}

TEST(DrawPipeEditor, StartUpShows25Handles24LinesAnd96Dots) {
  EditorView v(400, 300);
  auto pipe = StartUpPipe();
  const PipeEditorCounts counts = DrawPipeEditor(*pipe, *v.projection, CurveBasis::Bezier, View(0, 0, 0, 100), -1, {}, v.planes);
  EXPECT_EQ(counts.handles, 25u);
  EXPECT_EQ(counts.lines, 24u);
  EXPECT_EQ(counts.dots, 96u);
  // Element 0 sits at the view centre; its square carries pick number 0, and the 25 handles
  // carry 0..24.
  EXPECT_EQ(v.pick[150 * 400 + 200], 0u);
  EXPECT_EQ(v.color[150 * 400 + 200], kPipeHandleColour);
  std::set<std::uint32_t> picked(v.pick.begin(), v.pick.end());
  picked.erase(kNothing);
  EXPECT_EQ(picked.size(), 25u);
  EXPECT_EQ(*picked.rbegin(), 24u);
}

TEST(DrawPipeEditor, BSplineOfTwoSegmentsDrawsFourTimesStepsDots) {
  struct Case {
    std::uint8_t quality;
    std::uint32_t dots;
  };
  for (const Case& c : {Case{0, 32}, Case{1, 48}, Case{3, 80}}) {
    EditorView v(400, 300);
    auto pipe = std::make_unique<procedural::LongPipe>();
    procedural::MakePipeRing(*pipe, 0);
    procedural::SetPipeSteps(*pipe, c.quality);
    procedural::FitPipeControlPoints(*pipe);
    const PipeEditorCounts counts = DrawPipeEditor(*pipe, *v.projection, CurveBasis::BSpline, View(0, 0, 0, 100), -1, {}, v.planes);
    EXPECT_EQ(counts.dots, c.dots) << int(c.quality);
    EXPECT_EQ(counts.handles, 7u);
    EXPECT_EQ(counts.lines, 6u);
  }
}

TEST(DrawPipeEditor, HandleNearTheBorderIsNeitherDrawnNorPickedButShapesTheCurve) {
  // Handle 1 (element 1, at (1, 0, 0)) lands 3 pixels from the right edge: x = 200 + 197 = 397.
  EditorView v(400, 300);
  auto pipe = StartUpPipe();
  const math::Mat3 view = View(0, 0, 0, 100);
  pipe->control_points[1] = {1.97f, 0, 0};
  const PipeEditorCounts counts = DrawPipeEditor(*pipe, *v.projection, CurveBasis::Bezier, view, -1, {}, v.planes);
  EXPECT_EQ(counts.handles, 24u);
  for (std::uint32_t p : v.pick) ASSERT_NE(p, 1u);
  const std::vector<math::Vec3> near_border(v.projection->curve_points.begin(), v.projection->curve_points.begin() + 12);
  pipe->control_points[1] = {1.5f, 0, 0};
  EditorView w(400, 300);
  DrawPipeEditor(*pipe, *w.projection, CurveBasis::Bezier, view, -1, {}, w.planes);
  EXPECT_NE(std::vector<math::Vec3>(w.projection->curve_points.begin(), w.projection->curve_points.begin() + 12), near_border);
}

TEST(DrawPipeEditor, PolygonLineNeedsBothEndsInTheView) {
  // Element 3 far outside: the lines 2-3 and 3-4 go, its handle too; its curve dots off the view
  // are not drawn either.
  EditorView v(400, 300);
  auto pipe = StartUpPipe();
  pipe->control_points[3] = {0, 40, 0};
  const PipeEditorCounts counts = DrawPipeEditor(*pipe, *v.projection, CurveBasis::Bezier, View(0, 0, 0, 100), -1, {}, v.planes);
  EXPECT_EQ(counts.lines, 22u);
  EXPECT_EQ(counts.handles, 24u);
  EXPECT_LT(counts.dots, 96u);
}

TEST(DrawPipeEditor, GrabbedHandleDrawnWhereTheDragHasIt) {
  EditorView v(400, 300);
  auto pipe = StartUpPipe();
  // EditSelection 1 = handle 0 (the centre), dragged by (40, 30).
  DrawPipeEditor(*pipe, *v.projection, CurveBasis::Bezier, View(0, 0, 0, 100), 1, {40, 30}, v.planes);
  EXPECT_EQ(v.pick[180 * 400 + 240], 0u);
  EXPECT_EQ(v.pick[150 * 400 + 200], kNothing);
}

// Golden pictures: a 96 x 72 view, the S = 2 pipe turned and zoomed to fill it.
struct GoldenCase {
  const char* name;
  const char* description;
  CurveBasis basis;
  std::int32_t selection;
  math::Point16 displacement;
};

TEST(GoldenPipeEditor, EditorViewsMatchTheirPictures) {
  const GoldenCase cases[] = {
      {"pipe_editor_bezier", "Long pipe editor, S = 2, Bezier", CurveBasis::Bezier, -1, {}},
      {"pipe_editor_bspline", "Long pipe editor, S = 2, B-spline", CurveBasis::BSpline, -1, {}},
      {"pipe_editor_drag", "Long pipe editor, S = 2, Bezier, handle 2 dragged by (12, -9)", CurveBasis::Bezier, 3,
       {12, -9}},
  };
  for (const GoldenCase& c : cases) {
    EditorView v(96, 72);
    auto pipe = std::make_unique<procedural::LongPipe>();
    procedural::MakePipeRing(*pipe, 0);
    procedural::FitPipeControlPoints(*pipe);
    DrawPipeEditor(*pipe, *v.projection, c.basis, View(30, 20, 10, 30), c.selection, c.displacement, v.planes);
    const test::GoldenPicture picture{96, 72, v.color, v.pick};
    EXPECT_EQ(test::CompareWithGolden(c.name, c.description, picture), "") << c.name;
  }
}

}  // namespace
}  // namespace varnel::render
