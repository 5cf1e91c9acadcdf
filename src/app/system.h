// The one system object: every subsystem's state, owned by main (or by a test). Routines take
// the parts they work on; the application shell and the command layer take the whole system.
#pragma once

#include <memory>

#include "app/control_panel.h"
#include "app/display.h"
#include "app/layout.h"
#include "app/output_folder.h"
#include "app/progress.h"
#include "app/render_arena.h"
#include "math/rng16.h"
#include "math/vec.h"
#include "mesh/mesh_history.h"
#include "meshops/mesh_report.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"
#include "mesh/object_files.h"
#include "platform/memory.h"
#include "platform/memory_budget.h"
#include "platform/platform.h"
#include "platform/services.h"
#include "platform/workers.h"
#include "procedural/bezier_patches.h"
#include "procedural/edit_state.h"
#include "procedural/images.h"
#include "procedural/long_pipe.h"
#include "render/drawing_models.h"
#include "render/frame_geometry.h"
#include "render/frame_scratch.h"
#include "render/view_state.h"

namespace varnel::app {

inline constexpr std::size_t kFurLayersBytes = 2365849;  // nine 512 x 512 layers and spare room

struct System {
  explicit System(platform::Platform& platform_in);

  platform::Platform& platform;
  platform::Memory memory;
  platform::Workers workers;
  Layout layout;
  RenderArena arena;
  Display display;
  Progress progress;
  platform::Services services;
  ControlPanel panel;
  math::Rng16 rng;
  math::SinCosTable sin_cos{};
  mesh::MeshStore mesh;
  // Counts the changes of the object (ObjectChanged): the frame's geometry is stamped with it.
  std::uint64_t object_version = 0;
  mesh::MeshHistory history;  // undo and redo of the object, within a share of the budget
  platform::MemoryBudget budget;  // the program's memory budget (set by SetMemoryBudget)
  std::size_t memory_refusals = 0;  // the commands and loads refused so far for want of memory
  mesh::ObjectCounts file_object;   // the counts of the ObjectFileImage's object, as last built or loaded
  mesh::ObjectFiles files;
  OutputFolder output;  // where the program's files go, and those written
  procedural::TextureImages images;
  procedural::Lights lights;
  render::ViewState view;
  procedural::EditState edit;
  procedural::BezierPatches bezier;
  procedural::LongPipe pipe;
  platform::Block<std::uint8_t> fur_layers;      // FurLayers
  render::FrameGeometry frame_geometry;  // what the last frame made of the object in the view
  render::FrameScratch frame_scratch;  // per-vertex and per-face work arrays of the frame
  // The processor path, decided once by start-up: the SSE4.1 spans and every drawing model with
  // SSE4.2, the plain SSE2 path and the models offered everywhere without it.
  bool has_sse42 = false;
  // The last "Mesh rep.", shown until the object changes.
  std::optional<meshops::MeshReport> report;
  bool change_unchecked = false;  // the history could not copy the object before the last change
};

// The system is large (its fixed images are several megabytes): keep it on the heap.
std::unique_ptr<System> MakeSystem(platform::Platform& platform);

// RenderMode: the state of "dr. model", or kRayCastMode during the ray-cast shadow frame.
inline int RenderMode(const System& system) {
  return system.view.ray_cast_frame ? render::kRayCastMode : system.panel.State(Button::DrModel);
}

}  // namespace varnel::app
