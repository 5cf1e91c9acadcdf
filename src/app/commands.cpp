// The command table and the commands of the buttons.

#include "app/commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/command_growth.h"
#include "app/frame_cycle.h"
#include "app/handle_canvas.h"
#include "app/object_commands.h"
#include "app/object_loading.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/repair_commands.h"
#include "app/save_commands.h"
#include "app/spatial_commands.h"
#include "app/statistics.h"
#include "app/system.h"
#include "app/tessellation_commands.h"
#include "app/undo.h"
#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "mesh/mesh_history.h"
#include "meshops/chunks.h"
#include "meshops/cleanup.h"
#include "procedural/lights.h"

namespace varnel::app {

namespace {

// ---- Commands ------------------------------------------------------------------------------

void ZoomIn(System& s) { s.view.zoom_factor *= 1.2f; }
// The two zoom steps are not inverses: one in and one out gives 1.2 x 0.8 = 0.96 of the former
// factor.
void ZoomOut(System& s) { s.view.zoom_factor *= 0.8f; }

void RecomputeTextureCoords(System& s) { meshops::ComputeTextureCoords(s.mesh, CurrentTextureMapping(s)); }

// The order matters: the records are drawn and normalised before the positions are computed from
// them, and both maps are built last so that they are made from the new lights.
void RandomiseLightsAndMaps(System& s) {
  procedural::RandomiseLights(s.lights, s.rng);
  procedural::NormaliseLightRecords(s.lights);
  procedural::ComputeLightPositions(s.lights);
  procedural::BuildSphereLightMap(s.lights, s.images);
  procedural::BuildEnvironmentMap(s.lights, s.images);
}

void ChangeDrawingModel(System& s) {
  // The name is written over the top band by every frame; a shorter name must not leave the
  // tail of the old one behind.
  s.platform.StretchBlit(View(s.display.background_fill.data(), s.display.fill_header), 0, 0, s.layout.view_width,
                         TopBandRows(s.layout));
  procedural::BuildSphereLightMap(s.lights, s.images);
}

void RebuildBumpMap(System& s) { procedural::BuildBumpMap(s.images, s.rng, Option<procedural::BumpSource>(s.panel)); }

void RemakeTexture(System& s) {
  switch (Option<TextureKind>(s.panel)) {
    case TextureKind::Stripes: procedural::MakeStripeTexture(s.images); break;
    case TextureKind::Xor: procedural::MakeXorTexture(s.images); break;
    case TextureKind::White: procedural::MakeWhiteTexture(s.images); break;
  }
  // This follows the switch, so that BuildBumpMap is handed the images with the new texture
  // already in them.
  procedural::BuildBumpMap(s.images, s.rng, Option<procedural::BumpSource>(s.panel));
  procedural::ComputeLightPositions(s.lights);
}

void RandomiseShadow(System& s) {
  // Light 0 goes to a random spot of the view plane; the shadow falls in a random direction.
  math::Vec3& light = s.lights.positions[0];
  light.x = static_cast<float>(s.rng(-1000, 1000));
  light.y = static_cast<float>(s.rng(-1000, 1000));
  math::Vec4& shadow = s.view.shadow_direction;
  // The draw is a whole number from 0 to 255, so 51 gives 0.2 and x and y lie in 0..1 before
  // normalising. z is not drawn: it stays from the previous direction and takes part in the new
  // one.
  shadow.x = static_cast<float>(s.rng(0, 255)) / 255.0f;
  shadow.y = static_cast<float>(s.rng(0, 255)) / 255.0f;
  math::Normalise(shadow);
}

void SetColourKey(System& s) { s.view.colour_key = Option<ColourKey>(s.panel) == ColourKey::White ? 0x00FFFFFFu : 0u; }

void SetDisplacementFactor(System& s) {
  // Each option step doubles the factor, and the shift is at least one: index 0 gives 6800, index
  // 1 gives 13600, index 2 gives 27200.
  s.view.displacement_factor = 3400 << (DisplacementFactorIndex(s.panel) + 1);
}

void RemoveUnusedVertices(System& s) {
  meshops::RemoveUnusedVertices(s.mesh, s.services, s.mesh.vertices.data());
  meshops::CompactFaces(s.mesh, s.services);
  // The derived data is refreshed last, once both the vertex and the face arrays have their final
  // form.
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
}

// The branches match LongPipeGrowth, which estimates the current object for "off" and the tube for
// "calc". A change to what a mode builds here needs the same change there, or the room is reserved
// for the wrong object.
void ApplyLongPipeMode(System& s) {
  if (Option<LongPipeMode>(s.panel) == LongPipeMode::Off) {
    BuildCurrentObject(s);
    DrawControlPanel(s, true);
  } else {
    LongPipeEditOrCalc(s);
  }
}

void ShowHandleTarget(System& s) {
  DrawHandleCanvas(s);
  DrawStatistics(s);
  ShowPanel(s);
}

// Merges vertices by where they appear on the screen, not by their place in the object, so the
// result depends on the view at the moment of the click.
void RemoveRedundantVertices(System& s) {
  // "Z rdu care" "on" compares depth too.
  const float tolerance = WeldTolerance(s.panel);
  const meshops::WeldAxes axes = s.panel.IsOn(Button::ZRduCare) ? meshops::WeldAxes::XYZ : meshops::WeldAxes::XY;
  const std::uint32_t before = s.mesh.vertex_count;
  // The weld moves its positions along with the vertices it keeps: a copy of the frame's.
  const std::span<const math::Vec3> screen = CurrentFrameGeometry(s).ScreenVertices();
  // The weld pairs position i with vertex i, and the block below is sized for the mesh's count.
  // When the frame's geometry has another count the command ends with the object unchanged.
  if (screen.size() != before) return;
  platform::Block<math::Vec3> positions = s.memory.ObtainElements<math::Vec3>(before, mesh::kVertexSpareBytes);
  std::copy(screen.begin(), screen.end(), positions.data());
  meshops::WeldScreenVertices(s.mesh, s.services, positions.data(), tolerance, axes, s.view.texture_area_first,
                              s.view.texture_area_second);
  // An unchanged count means that nothing was merged, so the refresh is spared.
  if (s.mesh.vertex_count != before) meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
}

void FindChunks(System& s) {
  // Old labels are released before the detection obtains its own, so the two sets need not be held
  // at the same time.
  if (s.mesh.chunk_ids && s.mesh.chunk_count != 0) s.mesh.chunk_ids.reset();
  meshops::ChunkResult result = meshops::DetectChunks(s.mesh, s.services, meshops::ChunkForm::Full);
  // The labels are moved into the mesh; result.labels must not be read after this.
  meshops::StoreChunkLabels(s.mesh, std::move(result.labels));
  DrawStatistics(s);
}

void RemoveDeadTriangles(System& s) {
  // Faces go first here, the reverse of RemoveUnusedVertices, so that a vertex used only by a face
  // dropped in this step already counts as unused in the next.
  meshops::CompactFaces(s.mesh, s.services);
  meshops::RemoveUnusedVertices(s.mesh, s.services, s.mesh.vertices.data());
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
  ClearMarks(s);
  DrawStatistics(s);
}

// Runs for Button::TexPlus, and GrowTextureScale for Button::TexMinus: the function names follow
// the scale factor, not the button. The coordinates depend on the scale through
// CurrentTextureMapping, so they are computed again at once.
void ShrinkTextureScale(System& s) {
  s.view.texture_scale *= 0.8f;
  meshops::ComputeTextureCoords(s.mesh, CurrentTextureMapping(s));
}

void GrowTextureScale(System& s) {
  s.view.texture_scale *= 1.2f;
  meshops::ComputeTextureCoords(s.mesh, CurrentTextureMapping(s));
}

void SortFacesByChunk(System& s) { meshops::SortFacesByChunk(s.mesh, s.services); }

// Sets only a flag and leaves the object as it is, which is why its table entry carries no
// kChangesObject mark.
void RequestEditBake(System& s) { s.edit.bake_request = true; }

void ResetEditHandles(System& s) { s.edit.edit_handles = procedural::kDefaultEditHandles; }

// ---- The table ------------------------------------------------------------------------------

using Command = void (*)(System&);

// A command marked kChangesObject gets an undo step: the object before it is kept when the
// command changed it. A new command that changes the object needs only the mark.
inline constexpr bool kChangesObject = true;

// The defaults let an entry name only what it needs. Each entry with a growth estimate is also
// marked kChangesObject, and the estimate's bytes reach BeginObjectChange only through that mark,
// so a new entry with an estimate needs both.
struct CommandEntry {
  Button button;
  Command run;  // nullptr: an option-only button
  bool changes_object = false;
  // A command that makes the object larger or builds a new one says what it will need; it runs
  // only when that fits the memory budget (MakeRoomFor).
  GrowthEstimate growth = nullptr;
};

// One entry per button in id order.
constexpr std::array<CommandEntry, kAllButtonCount> kCommandTable = {{
    {Button::Rotary, nullptr},
    {Button::MotBlur, nullptr},
    {Button::ZoomIn, ZoomIn},
    {Button::ZoomOut, ZoomOut},
    {Button::TexMapp, RecomputeTextureCoords},
    {Button::RanLight, RandomiseLightsAndMaps},
    {Button::DrModel, ChangeDrawingModel},
    {Button::Bumps, RebuildBumpMap},
    {Button::Texture, RemakeTexture},
    {Button::SaveObj, SaveObjectFiles},
    {Button::RunStop, nullptr},
    {Button::Culling, nullptr},
    {Button::DoDispl, DisplaceObject, kChangesObject, RefreshGrowth},
    {Button::DoTriang, TessellateObject, kChangesObject, SplitGrowth},
    {Button::CurObject, BuildCurrentObject, kChangesObject, CurrentObjectGrowth},
    {Button::RandShd, RandomiseShadow},
    {Button::EditMesh, nullptr},
    {Button::SetTArea, nullptr},
    {Button::SetTCol, SetColourKey},
    {Button::DspFactor, SetDisplacementFactor},
    {Button::BezierSr, ChooseBezierSet, kChangesObject, BezierGrowth},
    {Button::SetApTol, nullptr},
    {Button::BDerEdit, nullptr},
    {Button::TdWhPos, nullptr},
    {Button::Speed, nullptr},
    {Button::RmUnuVer, RemoveUnusedVertices, kChangesObject},
    {Button::LongPipe, ApplyLongPipeMode, kChangesObject, LongPipeGrowth},
    {Button::LpSegsCn, SetPipeSegments, kChangesObject},
    {Button::LpBezBsp, nullptr},
    {Button::LpQuality, SetPipeQuality, kChangesObject},
    {Button::NextMEdit, ShowHandleTarget},
    {Button::RmRedVer, RemoveRedundantVertices, kChangesObject},
    {Button::DrawNorm, nullptr},
    {Button::ZRduCare, nullptr},
    {Button::RmInsFac, RemoveInsideFaces, kChangesObject},
    {Button::MaCollEd, MarkCollidedEdges},
    {Button::SrchChunk, FindChunks, kChangesObject},
    {Button::SmInsEdg, SmoothInsideEdges, kChangesObject},
    {Button::ClipFaces, ClipFaces, kChangesObject},
    {Button::InvertChn, nullptr},
    {Button::CropFront, CropFront, kChangesObject},
    {Button::DelChunk, nullptr},
    {Button::RayShdows, CastRayShadows},
    {Button::TesTivIe, TessellateAtInsideVertices, kChangesObject, InsideVertexSplitGrowth},
    {Button::MarkInVr, MarkInsideVertices},
    {Button::RmTivNie, RemoveInsideVertexFaces, kChangesObject},
    {Button::RmDeadTr, RemoveDeadTriangles, kChangesObject},
    {Button::RmCracks, RemoveCracks, kChangesObject, CrackGrowth},
    {Button::TesWhTar, nullptr},
    {Button::ShowChunk, nullptr},
    {Button::TexPlus, ShrinkTextureScale},
    {Button::TexMinus, GrowTextureScale},
    {Button::FixNormV, FixOrientation, kChangesObject},
    {Button::MakeSerie, MakeSeries, kChangesObject, SeriesGrowth},
    {Button::SortChunk, SortFacesByChunk, kChangesObject},
    {Button::SubmitObj, RequestEditBake},
    {Button::ZeroNext, ResetEditHandles},
    {Button::MirrorCh, nullptr},
    // The second page.
    {Button::MeshRep, ShowMeshReport},
    {Button::FillHoles, FillHoles, kChangesObject, RefreshGrowth},
    {Button::HoleSize, nullptr},
    {Button::Decimate, DecimateObject, kChangesObject, RefreshGrowth},
    {Button::DecRatio, nullptr},
    {Button::Smooth, SmoothObject, kChangesObject, RefreshGrowth},
    {Button::SmoothIt, nullptr},
    {Button::OrientTop, OrientByTopology, kChangesObject, RefreshGrowth},
    {Button::RmDupFac, RemoveDuplicateFaces, kChangesObject, RefreshGrowth},
}};

// Ids start at 1, so index 0 must hold id 1. An entry left out is caught too: the array's length
// is fixed, the last slot would be zero-filled, and a button value of 0 matches no index plus one.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < kCommandTable.size(); ++i)
    if (static_cast<std::size_t>(kCommandTable[i].button) != i + 1) return false;
  return true;
}
// Checked at compile time because the functions below index the table with id - 1 and do not
// search it; a misplaced entry would run another button's command.
static_assert(InIdOrder(), "the command table lists the buttons in id order");

}  // namespace

// Reads the panel and the scale afresh at each call, so a command gets the options as they stand
// when it runs.
meshops::TextureMapping CurrentTextureMapping(const System& system) {
  return TextureMappingOf(system.panel, system.view.texture_scale);
}

// The range test must come first: id 0 means that nothing is pending, and id - 1 would then index
// outside the table.
bool HasCommand(std::uint16_t id) {
  return id >= 1 && id <= kAllButtonCount && kCommandTable[id - 1].run != nullptr;
}

// Carries one button command from the panel through its memory check, undo step and run. The order
// is fixed: the room is made before the undo step begins, and the step begins before the command
// touches the object.
void RunPendingCommand(System& system) {
  const std::uint16_t id = system.panel.pending_command;
  // Cleared before anything can return, so a command refused for memory is not tried again on the
  // next call.
  system.panel.pending_command = 0;
  // Covers both no pending command and the option-only buttons, whose run is null.
  if (!HasCommand(id)) return;
  const CommandEntry& entry = kCommandTable[id - 1];
  const std::string_view label = system.panel[entry.button].Label();
  // The need is known before anything is obtained: past the budget the command changes nothing.
  std::uint64_t needed = 0;
  // No estimate does not stop the command. "Long pipe" on "edit" gives none and still runs, with
  // needed left at 0.
  if (const std::optional<Growth> growth = CommandGrowth(system, id)) {
    // Returning here comes before BeginObjectChange, so a refused command leaves no undo step half
    // open.
    if (!MakeRoomFor(system, label, *growth, mesh::MeshStoreBytes(system.mesh))) return;
    needed = growth->bytes;
  }
  if (entry.changes_object) BeginObjectChange(system, label, needed);
  entry.run(system);
  // Also the commands without an undo step may change what the frame's geometry is made of (the
  // marks, the NextObject's handles): none leaves it counted as current.
  ObjectChanged(system);
  // Tests the same mark as the begin above, so each step begun is also committed. A command must
  // therefore return normally even when it finds nothing to do.
  if (entry.changes_object) CommitObjectChange(system);
}

// Nothing has two meanings here: the button has no estimate function, or its function found that
// the command will not change the object. The estimate reads the current panel and object, so it
// holds only until either changes.
std::optional<Growth> CommandGrowth(const System& system, std::uint16_t id) {
  if (!HasCommand(id) || !kCommandTable[id - 1].growth) return std::nullopt;
  return kCommandTable[id - 1].growth(system);
}

// Tells what the table's mark says, not whether a given run will alter anything. Option-only
// buttons and ids outside the table give false.
bool ChangesObject(std::uint16_t id) { return HasCommand(id) && kCommandTable[id - 1].changes_object; }

}  // namespace varnel::app
