// Frame render orchestration.

#include "render/frame_render.h"

#include <algorithm>
#include <cstring>

#include "app/pending_parts.h"
#include "pixel/fur.h"
#include "pixel/pixel_worker.h"
#include "pixel/ray_shadows.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "raster/float_depth_walker.h"
#include "raster/raster_worker.h"
#include "raster/span_filler_table.h"
#include "render/geometry.h"
#include "render/mode_traits.h"
#include "render/motion_blur.h"

namespace varnel::render {

namespace {

using app::Button;

// The mesh can be transformed and drawn: every array the frame touches holds the counts.
bool MeshDrawable(const MeshStore& mesh) {
  const std::size_t v = mesh.vertex_count, f = mesh.face_count;
  return v > 0 && mesh.vertices.capacity() >= v && mesh.screen_vertices.capacity() >= v &&
         mesh.vertex_normals.capacity() >= v && mesh.rotated_vertex_normals.capacity() >= v &&
         mesh.faces.capacity() >= f && mesh.face_normals.capacity() >= f && mesh.rotated_face_normals.capacity() >= f;
}

int RasterWorkerCount(const app::System& system, int mode) {
  return system.panel.State(Button::RayShdows) == 1 ? 4 : TraitsOf(mode).worker_count;
}

// Steps 1 and 2, the picture's background and the depth clears, for the planes that are not
// cleared by the raster workers.
void ClearPlanes(app::System& system, int mode, bool fused) {
  const int width = system.layout.view_width, height = system.layout.view_height;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  app::RenderArena& arena = system.arena;
  if (system.panel.State(Button::MotBlur) == 1) {
    if (!fused) std::fill_n(arena.color_buffer, n, mode >= 21 ? 0xFFFFFFFFu : 0u);
  } else {
    MotionBlurPass(arena.color_buffer, width, height);
  }
  if (!fused) {
    if (UsesFloatDepth(mode))
      std::fill_n(arena.depth_float(), mode == 19 ? 4 * n : n, kFloatDepthClear);
    else
      std::fill_n(arena.depth_int(), n, kIntDepthClear);
  }
  if (mode >= 15) std::fill_n(arena.aux_float(), n, kFloatDepthClear);
}

// Mode 20: the fragment lists' addresses in the AuxBuffer, pixel by pixel in index order.
pixel::FragmentStore BuildFragmentStore(app::System& system, std::size_t n) {
  const std::uint8_t* counts = system.arena.layer_counts;
  std::uint64_t total = 0;
  for (std::size_t p = 0; p < n; ++p) total += counts[p];
  pixel::FragmentStore store;
  std::uint32_t* aux = system.arena.aux_buffer;
  if (total == 0) {
    std::fill_n(aux, n, 0u);
    return store;
  }
  // At most 255 fragments for each of N pixels: the count fits 32 bits for any view there is.
  store.count = static_cast<std::uint32_t>(total);
  store.slots = system.memory.ObtainElements<float>(store.count);
  std::fill_n(store.slots.data(), store.count, kFloatDepthClear);
  std::uint32_t next = 0;
  for (std::size_t p = 0; p < n; ++p) {
    if (counts[p] == 0) {
      aux[p] = 0;
    } else {
      aux[p] = next + 1;
      next += counts[p];
    }
  }
  return store;
}

void RunPrepass(app::System& system, int mode, std::size_t n) {
  MeshStore& mesh = system.mesh;
  const int width = system.layout.view_width, height = system.layout.view_height;
  std::memset(system.arena.layer_counts, 0, n);
  raster::SpanFiller which = raster::SpanFiller::NearestDepth;
  void* target = system.arena.aux_buffer;
  if (mode == 20) {
    which = raster::SpanFiller::CoverageCount;
    target = system.arena.layer_counts;
  } else if (mode == 19) {
    which = raster::SpanFiller::FourLayerDepth;
    target = system.arena.depth_buffer;
  }
  const raster::PrepassSpan span = raster::SpanFillerOf(which).prepass;
  const raster::PrepassExtent extent{static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(width)};
  for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
    const Face& face = mesh.faces[f];
    if (face.v[0] >= mesh.vertex_count || face.v[1] >= mesh.vertex_count || face.v[2] >= mesh.vertex_count) continue;
    raster::PackedPoint points[3];
    float z[3];
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = mesh.screen_vertices[face.v[k]];
      points[k] = raster::PackPoint(p);
      z[k] = p.z;
    }
    raster::PrepassWalker(points, z, span, target, extent, system.arena.color_buffer);
  }
}

// The raster workers of the mode: four when "Ray shdows" is on, otherwise ModeTraits' count.
void DispatchRasterWorkers(app::System& system, const raster::RasterScene& scene) {
  const platform::WorkerRoutine routine = [&scene](std::uint32_t parameter) { raster::RasterWorker(scene, parameter); };
  switch (RasterWorkerCount(system, scene.render_mode)) {
    case 2:
      system.workers.Pair({routine, 0, platform::kNotPinned}, {routine, 1, platform::kNotPinned});
      break;
    case 1:
      routine(0);
      break;
    default:
      system.workers.FanOut(routine, 0);
      break;
  }
}

// The band modes (0..8, 10) clear their planes inside the raster workers (RasterScene): the fills of
// steps 1 and 2 move there, region by region; nothing in between reads or writes those planes
// except the mode-0 background, which covers the picture anyway.
void SetFusedClears(app::System& system, int mode, raster::RasterScene& scene) {
  scene.clear_depth = true;
  scene.clear_colour = mode != 0 && system.panel.State(Button::MotBlur) == 1;
  scene.colour_clear = 0;
}

void RunRasterWorkers(app::System& system, int mode, bool fused) {
  raster::RasterScene scene = SceneOf(system, mode);
  if (raster::UsesVertexRecords(mode)) {
    const std::uint32_t v = system.mesh.vertex_count, f = system.mesh.face_count;
    raster::VertexRecord* vertex_out =
        render::ScratchFor<raster::VertexRecord>(system.frame_scratch.vertex_records, system.memory, v);
    raster::FaceRows* face_out = render::ScratchFor<raster::FaceRows>(system.frame_scratch.face_rows, system.memory, f);
    system.workers.FanOut(
        [&](std::uint32_t i) {
          raster::PrepareVertexRecords(scene, vertex_out, platform::FanOutShare(v, i), platform::FanOutShare(v, i + 1));
          raster::PrepareFaceRows(scene, face_out, platform::FanOutShare(f, i), platform::FanOutShare(f, i + 1));
        },
        0);
    scene.vertex_records = vertex_out;
    scene.face_rows = face_out;
  }
  if (fused) SetFusedClears(system, mode, scene);
  DispatchRasterWorkers(system, scene);
}

pixel::PixelScene PixelSceneOf(app::System& system, int render_mode, pixel::FragmentStore& fragments) {
  MeshStore& mesh = system.mesh;
  pixel::PixelScene s;
  s.render_mode = render_mode;
  s.width = system.layout.view_width;
  s.height = system.layout.view_height;
  s.faces = mesh.faces.data();
  s.face_count = mesh.face_count;
  s.screen_vertices = mesh.screen_vertices.data();
  s.vertex_count = mesh.vertex_count;
  s.rotated_vertex_normals = mesh.rotated_vertex_normals.data();
  if (mesh.float_texture_coords.holds(mesh.vertex_count)) s.float_texture_coords = mesh.float_texture_coords.data();
  s.images = &system.images;
  s.lights = &system.lights;
  s.color = system.arena.color_buffer;
  s.depth = system.arena.depth_float();
  s.aux = system.arena.aux_float();
  s.layer_counts = system.arena.layer_counts;
  s.fragments = &fragments;
  return s;
}

void BakeEdits(app::System& system, const Mat3& view_transform) {
  MeshStore& mesh = system.mesh;
  Mat3 inverse;
  // A transform without an inverse (a zero zoom) cannot take the picture back: the model stays.
  if (math::InverseMat3(view_transform, inverse)) {
    const float cx = static_cast<float>(system.layout.view_width / 2);
    const float cy = static_cast<float>(system.layout.view_height / 2);
    for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) {
      const Vec3& s = mesh.screen_vertices[v];
      mesh.vertices[v] = {s.x - cx, s.y - cy, s.z};
    }
    math::TransformArray(inverse, mesh.vertices.data(), mesh.vertices.data(), mesh.vertex_count);
  }
  EditState& edit = system.edit;
  edit.edit_selection = -1;
  edit.drag_start = {};
  edit.drag_now = {};
  edit.bake_request = false;
  if (system.panel.State(Button::SubmitObj) == 1) {
    system.panel.SetState(Button::SubmitObj, 0);
    edit.edit_handles = kDefaultEditHandles;
  }
}

void DrawOverlays(app::System& system) {
  const app::ControlPanel& panel = system.panel;
  if (panel.State(Button::BezierSr) != 0 && panel.State(Button::BDerEdit) != 1) app::DrawBezierOverlay(system);
  if (panel.State(Button::MaCollEd) != 0) app::DrawCollidedEdges(system);
  if (panel.State(Button::ShowChunk) == 1) app::DrawChunkMarkers(system);
  if (panel.State(Button::MarkInVr) != 0) app::DrawInsideVertexMarks(system);
  if (panel.State(Button::SetTArea) == 0) app::DrawTextureArea(system);
}

}  // namespace

raster::RasterScene SceneOf(app::System& system, int render_mode) {
  MeshStore& mesh = system.mesh;
  raster::RasterScene s;
  s.render_mode = render_mode;
  s.culling = system.panel.State(Button::Culling) != 1;
  s.width = system.layout.view_width;
  s.height = system.layout.view_height;
  s.faces = mesh.faces.data();
  s.face_count = mesh.face_count;
  s.screen_vertices = mesh.screen_vertices.data();
  s.vertex_count = mesh.vertex_count;
  s.rotated_vertex_normals = mesh.rotated_vertex_normals.data();
  s.rotated_face_normals = mesh.rotated_face_normals.data();
  if (mesh.edge_list.holds(mesh.edge_count)) {
    s.edge_list = mesh.edge_list.data();
    s.edge_count = mesh.edge_count;
  }
  if (mesh.texture_coords.capacity() >= mesh.vertex_count) s.texture_coords = mesh.texture_coords.data();
  s.images = &system.images;
  s.light0 = &system.lights.records[0];
  s.light0_position = system.lights.positions[0];
  s.fur_layers = system.fur_layers.data();
  if (render_mode == 21) s.face_filler = pixel::DrawFurFace;
  if (render_mode == kRayCastMode) s.face_filler = pixel::DrawShadowRayFace;
  s.color = system.arena.color_buffer;
  s.depth = system.arena.depth_buffer;
  s.aux = system.arena.aux_float();
  return s;
}

void PaintTextureBackground(std::uint32_t* image, int width, int height, const std::uint32_t* texture) {
  PaintTextureRows(image, width, 0, height, texture);
}

void ClearFrame(app::System& system) {
  const int mode = app::RenderMode(system);
  const std::size_t n = std::size_t{system.layout.view_width} * system.layout.view_height;
  if (n == 0 || system.arena.color_buffer == nullptr || system.arena.pixels < n) return;
  const bool fused = raster::FusesClears(mode);
  ClearPlanes(system, mode, fused);
  if (!fused) return;
  raster::RasterScene scene = SceneOf(system, mode);
  scene.faces = nullptr;
  SetFusedClears(system, mode, scene);
  DispatchRasterWorkers(system, scene);
}

void FrameRender(app::System& system) {
  const int mode = app::RenderMode(system);
  const int width = system.layout.view_width, height = system.layout.view_height;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  app::RenderArena& arena = system.arena;
  if (n == 0 || arena.color_buffer == nullptr || arena.pixels < n) return;
  const app::ControlPanel& panel = system.panel;

  MeshStore& mesh = system.mesh;
  const bool drawable = MeshDrawable(mesh);
  // 1. and 2. The background of the image and the depth clears (for the band modes the fills
  // run in the raster workers, see SetFusedClears).
  const bool fused = drawable && raster::FusesClears(mode);
  ClearPlanes(system, mode, fused);

  // 3. View matrices.
  const ViewMatrices matrices = BuildViewMatrices(system.sin_cos, system.view);
  system.view.view_rotation = matrices.view_rotation;  // the chunk mirror undoes it later
  if (!drawable) return;

  // 4. The geometry pair, pinned to the first two processors. Worker A, after the positions, also
  // rotates the first half of the face normals and B the vertex normals and the other half, so
  // that the two take about the same time (a mesh has about twice as many faces as vertices).
  const HandleEdits edits = DeriveHandleEdits(system.sin_cos, system.edit);
  const std::uint32_t a_faces = mesh.face_count / 2;
  system.workers.Pair({[&](std::uint32_t) {
                         TransformVertices(system, matrices.view_transform, edits);
                         RotateFaceNormals(system, matrices.view_rotation, edits, 0, a_faces);
                       },
                       0, 0},
                      {[&](std::uint32_t) {
                         RotateVertexNormals(system, matrices.view_rotation, edits);
                         RotateFaceNormals(system, matrices.view_rotation, edits, a_faces, mesh.face_count);
                       },
                       0, 1});

  // 5. Mode 0: the texture background and the projected shadow.
  if (mode == 0) PaintShadowedBackground(system);

  // 6. and 7. The mesh-edit drag, then centring.
  ApplyEditDrag(system);
  CentreScreenVertices(system, edits);

  // 8. The pre-pass of the per-pixel models and their per-pixel workers.
  bool rasterise = true;
  if (mode >= 15) {
    RunPrepass(system, mode, n);
    if (mode <= 20) {
      rasterise = false;
      pixel::FragmentStore fragments;
      if (mode == 20) fragments = BuildFragmentStore(system, n);
      const pixel::PixelScene scene = PixelSceneOf(system, mode, fragments);
      system.workers.FanOut([&scene](std::uint32_t parameter) { pixel::PixelWorker(scene, parameter); }, 0);
    }
  }

  // 9. Rasterisation.
  if (rasterise) RunRasterWorkers(system, mode, fused);

  // 10. Normals.
  const std::uint8_t normals = panel.State(Button::DrawNorm);
  if (normals == 1 || normals == 2) app::DrawNormals(system, normals);

  // 11. Baking of the screen-space edits.
  if (panel.State(Button::SubmitObj) == 1 || system.edit.bake_request) BakeEdits(system, matrices.view_transform);

  // 12. Overlays.
  DrawOverlays(system);
}

}  // namespace varnel::render
