// Options by name: every option enum covers its button's states, IsOn and SetOn follow the
// labels whichever order "on" and "off" come in, and the numeric helpers say what a state means.

#include "app/options.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace varnel::app {
namespace {

template <class E>
void ExpectCovers(const ControlPanel& panel, std::uint8_t last_value) {
  const ControlButton& b = panel[OptionButton<E>::button];
  EXPECT_EQ(b.state_count, OptionButton<E>::states) << b.Label();
  EXPECT_EQ(last_value + 1, OptionButton<E>::states) << b.Label();
}

TEST(Options, EachEnumHasOneValuePerStateOfItsButton) {
  const ControlPanel panel;
  ExpectCovers<RotaryAxis>(panel, static_cast<std::uint8_t>(RotaryAxis::Custom));
  ExpectCovers<meshops::TextureProjection>(panel, static_cast<std::uint8_t>(meshops::TextureProjection::Spherical));
  ExpectCovers<procedural::BumpSource>(panel, static_cast<std::uint8_t>(procedural::BumpSource::Texture));
  ExpectCovers<TextureKind>(panel, static_cast<std::uint8_t>(TextureKind::White));
  ExpectCovers<Turning>(panel, static_cast<std::uint8_t>(Turning::Running));
  ExpectCovers<CurrentObject>(panel, static_cast<std::uint8_t>(CurrentObject::Tetrahedron));
  ExpectCovers<procedural::EditMode>(panel, static_cast<std::uint8_t>(procedural::EditMode::Edges));
  ExpectCovers<ColourKey>(panel, static_cast<std::uint8_t>(ColourKey::Black));
  ExpectCovers<BezierSet>(panel, static_cast<std::uint8_t>(BezierSet::Teaspoon));
  ExpectCovers<FacingScope>(panel, static_cast<std::uint8_t>(FacingScope::Positive));
  ExpectCovers<Speed>(panel, static_cast<std::uint8_t>(Speed::Full));
  ExpectCovers<LongPipeMode>(panel, static_cast<std::uint8_t>(LongPipeMode::Calc));
  ExpectCovers<PipeCurve>(panel, static_cast<std::uint8_t>(PipeCurve::BSpline));
  ExpectCovers<procedural::HandleTarget>(panel, static_cast<std::uint8_t>(procedural::HandleTarget::Chunk));
  ExpectCovers<render::NormalsOverlay>(panel, static_cast<std::uint8_t>(render::NormalsOverlay::Vertices));
  ExpectCovers<ChunkDelete>(panel, static_cast<std::uint8_t>(ChunkDelete::Delete));
  ExpectCovers<TessellationTarget>(panel, static_cast<std::uint8_t>(TessellationTarget::Whole));
  ExpectCovers<Submit>(panel, static_cast<std::uint8_t>(Submit::Requested));
}

// The labels name the enum values: a state's label is the one the value stands for.
TEST(Options, TheStartStatesReadAsTheirLabelsSay) {
  ControlPanel panel;
  EXPECT_EQ(Option<RotaryAxis>(panel), RotaryAxis::Y);
  EXPECT_EQ(Option<Turning>(panel), Turning::Running);                        // "run"
  EXPECT_EQ(Option<TessellationTarget>(panel), TessellationTarget::Whole);    // "Whol"
  EXPECT_EQ(Option<meshops::TextureProjection>(panel), meshops::TextureProjection::PlanarXY);
  SetOption(panel, LongPipeMode::Calc);
  EXPECT_EQ(panel.StateLabel(Button::LongPipe), "calc");
  SetOption(panel, procedural::HandleTarget::Chunk);
  EXPECT_EQ(panel.StateLabel(Button::NextMEdit), "chun");
  SetOption(panel, meshops::TextureProjection::PlanarZY);
  EXPECT_EQ(panel.StateLabel(Button::TexMapp), "p.yz");
}

// "mot. blur" lists "on" first and starts "off"; "Ray shdows" lists "off" first.
TEST(Options, IsOnAndSetOnFollowTheLabelsInEitherOrder) {
  ControlPanel panel;
  EXPECT_FALSE(panel.IsOn(Button::MotBlur));
  EXPECT_EQ(panel.State(Button::MotBlur), 1);
  EXPECT_FALSE(panel.IsOn(Button::RayShdows));
  EXPECT_EQ(panel.State(Button::RayShdows), 0);
  EXPECT_TRUE(panel.IsOn(Button::ZRduCare));  // starts "on", its second label
  panel.SetOn(Button::MotBlur, true);
  EXPECT_EQ(panel.State(Button::MotBlur), 0);
  EXPECT_EQ(panel.StateLabel(Button::MotBlur), "on");
  panel.SetOn(Button::RayShdows, true);
  EXPECT_EQ(panel.State(Button::RayShdows), 1);
  EXPECT_TRUE(panel.IsOn(Button::RayShdows));
  panel.SetOn(Button::RayShdows, false);
  EXPECT_EQ(panel.StateLabel(Button::RayShdows), "off");
}

TEST(Options, NumericButtonsSayWhatTheirStatesMean) {
  ControlPanel panel;
  EXPECT_EQ(WeldTolerance(panel), 4.0f);  // "set ap tol" starts at "2"
  panel.SetState(Button::SetApTol, 11);
  EXPECT_EQ(WeldTolerance(panel), 24.0f);
  EXPECT_EQ(ToleranceIndex(panel), 11);
  EXPECT_EQ(PipeSegmentsState(panel), 2);  // "8"
  EXPECT_EQ(ChosenDrawingModel(panel), 4);
  EXPECT_EQ(TextureMappingOf(panel, 100.0f).scale, 100.0f);
}

// The second page's numbers are what the labels show, state by state, and a state past the
// labels wraps to the first.
TEST(Options, TheSecondPageNumbersAreTheirLabels) {
  ControlPanel panel;
  const struct {
    Button button;
    double (*value)(const ControlPanel&);
    std::vector<std::pair<const char*, double>> states;  // label, value
  } kButtons[] = {
      {Button::HoleSize, [](const ControlPanel& p) { return double(HoleSize(p)); },
       {{"8", 8}, {"32", 32}, {"128", 128}, {"all", 0}}},
      {Button::DecRatio, DecimationRatio, {{"1/2", 0.5}, {"1/4", 0.25}, {"1/10", 0.1}, {"1/100", 0.01}}},
      {Button::SmoothIt, [](const ControlPanel& p) { return double(SmoothIterations(p)); },
       {{"1", 1}, {"5", 5}, {"20", 20}}},
  };
  for (const auto& b : kButtons) {
    ASSERT_EQ(panel[b.button].state_count, b.states.size()) << panel[b.button].Label();
    for (std::size_t k = 0; k < b.states.size(); ++k) {
      panel.SetState(b.button, static_cast<std::uint8_t>(k));
      EXPECT_EQ(panel.StateLabel(b.button), b.states[k].first);
      EXPECT_DOUBLE_EQ(b.value(panel), b.states[k].second) << b.states[k].first;
    }
    panel.SetState(b.button, static_cast<std::uint8_t>(b.states.size()));
    EXPECT_DOUBLE_EQ(b.value(panel), b.states[0].second) << panel[b.button].Label();
  }
}

}  // namespace
}  // namespace varnel::app
