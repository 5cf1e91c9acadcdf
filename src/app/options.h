// The options by name. Every option is a button's state; a button with the labels "on" and
// "off" is read with ControlPanel::IsOn, a button with other states through the enum of its
// states (Option<Enum>(panel)), and a numeric button through the helper that says what its
// number means. No code outside the panel compares a state with a bare number.
#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "app/control_panel.h"
#include "meshops/refresh.h"
#include "procedural/bezier_patches.h"
#include "procedural/edit_state.h"
#include "procedural/lights.h"
#include "render/frame_input.h"

namespace varnel::app {

// "rotary": the axis the object turns about, or the custom drag.
enum class RotaryAxis : std::uint8_t { Y, Z, X, Custom };
// "texture": the generated MainTexture.
enum class TextureKind : std::uint8_t { Stripes, Xor, White };
// "run / stop".
enum class Turning : std::uint8_t { Stopped, Running };
// "cur object": what BuildCurrentObject builds.
enum class CurrentObject : std::uint8_t { File, Heart, Tetrahedron };
// "set t. col": the colour key of the displacement.
enum class ColourKey : std::uint8_t { White, Black };
// "t&d wh|pos": tessellation and displacement on every face or only on those facing the viewer.
enum class FacingScope : std::uint8_t { Whole, Positive };
// "speed": idle sleeps between frames.
enum class Speed : std::uint8_t { Idle, Full };
// "Long pipe": off, its editor view, or the sweep into the current object.
enum class LongPipeMode : std::uint8_t { Off, Edit, Calc };
// "Lp Bez/Bsp": the pipe curve's kind.
enum class PipeCurve : std::uint8_t { Bezier, BSpline };
// "Del. chunk": whether a click deletes the chunk under it.
enum class ChunkDelete : std::uint8_t { Off, Delete };
// "Tes Wh/Tar": tessellate only the target area, or the whole object.
enum class TessellationTarget : std::uint8_t { TargetArea, Whole };
// "Submit obj": a bake of the screen edits asked for, until the frame has done it.
enum class Submit : std::uint8_t { Idle, Requested };
// "bezier sr.": no Bezier object, the teapot, the teacup or the teaspoon.
enum class BezierSet : std::uint8_t { Off, Teapot, Teacup, Teaspoon };

// The button of each option enum and its number of states.
template <class E>
struct OptionButton;
#define VARNEL_OPTION(E, B, N)                     \
  template <>                                      \
  struct OptionButton<E> {                         \
    static constexpr Button button = Button::B;    \
    static constexpr std::uint8_t states = N;      \
  }
VARNEL_OPTION(RotaryAxis, Rotary, 4);
VARNEL_OPTION(meshops::TextureProjection, TexMapp, 4);
VARNEL_OPTION(procedural::BumpSource, Bumps, 2);
VARNEL_OPTION(TextureKind, Texture, 3);
VARNEL_OPTION(Turning, RunStop, 2);
VARNEL_OPTION(CurrentObject, CurObject, 3);
VARNEL_OPTION(procedural::EditMode, EditMesh, 4);
VARNEL_OPTION(ColourKey, SetTCol, 2);
VARNEL_OPTION(BezierSet, BezierSr, 4);
VARNEL_OPTION(FacingScope, TdWhPos, 2);
VARNEL_OPTION(Speed, Speed, 2);
VARNEL_OPTION(LongPipeMode, LongPipe, 3);
VARNEL_OPTION(PipeCurve, LpBezBsp, 2);
VARNEL_OPTION(procedural::HandleTarget, NextMEdit, 3);
VARNEL_OPTION(render::NormalsOverlay, DrawNorm, 3);
VARNEL_OPTION(ChunkDelete, DelChunk, 2);
VARNEL_OPTION(TessellationTarget, TesWhTar, 2);
VARNEL_OPTION(Submit, SubmitObj, 2);
#undef VARNEL_OPTION

// The option of its button, as its enum.
template <class E>
E Option(const ControlPanel& panel) {
  return static_cast<E>(panel.State(OptionButton<E>::button));
}
template <class E>
void SetOption(ControlPanel& panel, E value) {
  panel.SetState(OptionButton<E>::button, static_cast<std::uint8_t>(value));
}

// The numeric buttons.
// "dr. model": the chosen drawing model, 0..21.
inline int ChosenDrawingModel(const ControlPanel& panel) { return panel.State(Button::DrModel); }
// "set ap tol": state k is the weld tolerance 2 (k + 1) pixels.
inline float WeldTolerance(const ControlPanel& panel) {
  return static_cast<float>(panel.State(Button::SetApTol) + 1) * 2.0f;
}
// "set ap tol" as the pipe's radius step: state k sweeps a tube of radius 6 k.
inline int ToleranceIndex(const ControlPanel& panel) { return panel.State(Button::SetApTol); }
// "dsp factor": state k is the factor k + 1.
inline int DisplacementFactorIndex(const ControlPanel& panel) { return panel.State(Button::DspFactor); }
// "Lp segs cn": the state k, and the pipe's 2 << k segments.
inline std::uint8_t PipeSegmentsState(const ControlPanel& panel) { return panel.State(Button::LpSegsCn); }
// "Lp quality": the state k, and the pipe's (k + 2) x 4 samples per segment.
inline std::uint8_t PipeQualityState(const ControlPanel& panel) { return panel.State(Button::LpQuality); }
// The second page's numbers, one for each state as its label names it (a state past the labels,
// which only a command could set, wraps).
// "hole size": the longest loop "Fill holes" closes, in edges; 0 for any ("all").
inline std::uint32_t HoleSize(const ControlPanel& panel) {
  constexpr std::uint32_t kSizes[] = {8, 32, 128, 0};
  return kSizes[panel.State(Button::HoleSize) % std::size(kSizes)];
}
// "dec. ratio": the share of the faces "Decimate" keeps.
inline double DecimationRatio(const ControlPanel& panel) {
  constexpr double kRatios[] = {1.0 / 2, 1.0 / 4, 1.0 / 10, 1.0 / 100};
  return kRatios[panel.State(Button::DecRatio) % std::size(kRatios)];
}
// "smooth it.": the iterations of one "Smooth".
inline std::uint32_t SmoothIterations(const ControlPanel& panel) {
  constexpr std::uint32_t kIterations[] = {1, 5, 20};
  return kIterations[panel.State(Button::SmoothIt) % std::size(kIterations)];
}

// The texture-coordinate settings in force: the projection of "tex. mapp." and the texture scale.
inline meshops::TextureMapping TextureMappingOf(const ControlPanel& panel, float texture_scale) {
  return {Option<meshops::TextureProjection>(panel), texture_scale};
}

}  // namespace varnel::app
