// The chunk click edits and their follow-up.

#include "app/chunk_click_edits.h"

#include <optional>

#include "app/command_growth.h"
#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/system.h"
#include "app/undo.h"
#include "mesh/mesh_history.h"
#include "meshops/chunks.h"
#include "meshops/cleanup.h"
#include "meshops/refresh.h"

namespace varnel::app {

namespace {

// The chunk tool a click runs, if one is on: mirror, delete, invert, in that order.
std::optional<Button> ChunkTool(const ControlPanel& panel) {
  if (panel.IsOn(Button::MirrorCh)) return Button::MirrorCh;
  if (Option<ChunkDelete>(panel) == ChunkDelete::Delete) return Button::DelChunk;
  if (panel.IsOn(Button::InvertChn)) return Button::InvertChn;
  return std::nullopt;
}

// The edit of one chunk tool, and the refresh.
void EditChunk(System& s, Button tool, std::int32_t chunk) {
  if (tool == Button::MirrorCh) {
    const std::uint32_t before = s.mesh.vertex_count;
    const render::FrameGeometry& seen = CurrentFrameGeometry(s);
    meshops::MirrorChunk(s.mesh, s.services, chunk, seen.ScreenVertices(), seen.stamp.matrices.view_rotation,
                         s.layout.view_centre_x, s.layout.view_centre_y);
    // The mirror takes the view's positions turned back: the object is the zoom's size now.
    if (s.mesh.vertex_count != before) s.mesh.file_units.ComposeFit({}, s.view.zoom_factor);
  } else if (tool == Button::DelChunk) {
    meshops::DeleteChunk(s.mesh, chunk);
  } else {
    meshops::InvertChunk(s.mesh, chunk);
  }
  meshops::CompactFaces(s.mesh, s.services);
  meshops::RemoveUnusedVertices(s.mesh, s.services, s.mesh.vertices.data());
  meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
}

}  // namespace

bool RunChunkTool(System& s, std::int32_t chunk) {
  const std::optional<Button> tool = ChunkTool(s.panel);
  if (!tool) return false;
  // A mirrored chunk is added to the object: at most a copy of all of it, as "make serie" makes.
  std::uint64_t needed = 0;
  if (*tool == Button::MirrorCh) {
    const Growth growth = *SeriesGrowth(s);
    if (!MakeRoomFor(s, s.panel[*tool].Label(), growth, mesh::MeshStoreBytes(s.mesh))) return true;
    needed = growth.bytes;
  }
  BeginObjectChange(s, s.panel[*tool].Label(), needed);
  EditChunk(s, *tool, chunk);
  CommitObjectChange(s);
  // The click was the edit: no mesh-edit selection stays behind for its release to bake.
  s.edit.edit_selection = -1;
  return true;
}

}  // namespace varnel::app
