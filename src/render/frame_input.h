// What one frame reads and writes, gathered by the shell once per frame: a snapshot of the options
// the frame needs, and the parts it works on (the mesh, the frame's geometry, images, lights, view
// and edit state, the planes, the workers). The frame never sees the panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/rng16.h"
#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "platform/workers.h"
#include "procedural/bezier_patches.h"
#include "procedural/edit_state.h"
#include "procedural/images.h"
#include "render/frame_geometry.h"
#include "render/frame_scratch.h"
#include "render/view_state.h"

namespace varnel::render {

// Which normals the frame draws over the picture ("Draw norm.").
enum class NormalsOverlay : std::uint8_t { Off, Faces, Vertices };

// The options of one frame, read from the panel by the shell before the frame.
struct FrameOptions {
  int render_mode = 4;                 // RenderMode: "dr. model", or kRayCastMode
  bool sse42 = false;                  // the processor path decided at start-up: SSE4.2's spans
  bool culling = false;                // "culling" on
  bool motion_blur = false;            // "mot. blur" on: the picture fades instead of clearing
  bool four_raster_workers = false;    // "Ray shdows" on: four raster workers whatever the model
  NormalsOverlay normals = NormalsOverlay::Off;
  procedural::EditMode edit_mode = procedural::EditMode::Off;            // "edit mesh."
  bool edit_markers = false;           // its markers over the picture (none over the ray-cast one)
  procedural::HandleTarget handle_target = procedural::HandleTarget::Off;  // "NextM edit"
  bool bezier_object = false;          // "bezier sr." is not "off": the control points turn too
  bool bezier_overlay = false;         // ... and "b.der.edit" is on: the net over the picture
  bool collided_edges = false;         // "Ma Coll Ed" on
  bool chunk_markers = false;          // "Show chunk" on
  bool inside_vertex_marks = false;    // "Mark in vr" on
  bool texture_area = false;           // "set t.area" on
  bool submit = false;                 // "Submit obj" asked for: bake the screen edits
  // The binned models drawn on their rows' own regions instead (two bands, four quarters), the
  // same pictures: the reference the binned passes are checked against, and a benchmark baseline.
  bool region_workers = false;
};

// The planes of the view: width x height pixels each (rows `width` long), every plane holding at
// least `pixels` entries of its kind (the frame checks that a view fits).
struct ViewPlanes {
  int width = 0;
  int height = 0;
  std::size_t pixels = 0;
  std::uint32_t* color = nullptr;       // ColorBuffer
  std::uint32_t* depth = nullptr;       // DepthBuffer: integer or float depth, 1..4 layers
  std::uint32_t* aux = nullptr;         // AuxBuffer
  std::uint8_t* layer_counts = nullptr; // LayerCounts
  std::uint32_t* pick = nullptr;        // PickBuffer
  std::uint8_t* shadow_mask = nullptr;  // ShadowMask
  std::uint8_t* handle_map = nullptr;   // HandleMap
  std::size_t handle_map_bytes = 0;
  // The PickBuffer may hold identifiers of an earlier frame: the frame clears it. The shell knows
  // when nothing has drawn into it since its last clear, and spares the frame that fill.
  bool pick_clear = true;

  std::size_t Size() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  std::int32_t* depth_int() const { return reinterpret_cast<std::int32_t*>(depth); }
  float* depth_float() const { return reinterpret_cast<float*>(depth); }
  float* aux_float() const { return reinterpret_cast<float*>(aux); }
};

// One frame's input. The frame writes its geometry (the object's ScreenVertices and rotated
// normals, stamped with object_version; the Bezier ScreenControlPoints; the pipe editor's
// projection), the planes and its scratch; the model vertices and the edit state only as its
// steps say (baking, the drag).
struct FrameInput {
  FrameOptions options;
  mesh::MeshStore& mesh;
  FrameGeometry& geometry;
  std::uint64_t object_version;  // the shell's count of the object's changes, for the stamp
  ViewState& view;
  procedural::EditState& edit;
  const procedural::BezierPatches& bezier;
  const procedural::TextureImages& images;
  const procedural::Lights& lights;
  const math::SinCosTable& sin_cos;
  std::span<const std::uint8_t> fur_layers;
  math::Rng16& rng;  // the chunk markers' colours come from the system's generator
  ViewPlanes planes;
  FrameScratch& scratch;
  platform::Memory& memory;  // obtained on the frame thread only, before the workers start
  platform::Workers& workers;
};

// What the frame did that the shell must know.
struct FrameResult {
  bool submitted = false;  // a "Submit obj" bake ran: the button goes back and the handles reset
  bool baked = false;      // the screen positions became the model's: what derives from them is stale
  bool picks_clear = false;  // the PickBuffer holds no identifier: cleared (or found so) and none drawn
};

}  // namespace varnel::render
