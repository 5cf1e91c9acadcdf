// Frame render orchestration.

#include "render/frame_render.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "math/vector_ops.h"
#include "meshops/face_hierarchy.h"
#include "pixel/span_filler_table.h"
#include "platform/cpu.h"
#include "raster/face_bins.h"
#include "raster/face_corners.h"
#include "raster/float_depth_walker.h"
#include "render/binned_frame.h"
#include "render/chunk_markers_overlay.h"
#include "render/colour_mask.h"
#include "render/control_net_overlay.h"
#include "render/drawing_models.h"
#include "render/edit_overlay.h"
#include "render/geometry.h"
#include "render/marker_plan.h"
#include "render/motion_blur.h"
#include "render/overlay_planes.h"
#include "render/texture_area_overlay.h"

namespace varnel::render {

namespace {

// The workers preparing the overlays beside the raster pass.
constexpr std::uint32_t kPlacingWorkers = 4;
// Objects of this many vertices and more are centred on every worker; a smaller one's centring
// takes less than waking them.
constexpr std::uint32_t kSpreadCentring = 1u << 16;

// The object can be transformed and drawn: every array of the object the frame reads holds the
// counts, and there is a vertex.
bool MeshDrawable(const mesh::MeshStore& mesh) {
  const std::size_t v = mesh.vertex_count, f = mesh.face_count;
  return v > 0 && mesh.vertices.capacity() >= v && mesh.vertex_normals.capacity() >= v && mesh.faces.capacity() >= f &&
         mesh.face_normals.capacity() >= f;
}

int RasterWorkerCount(const FrameOptions& options, const DrawingModelRow& row) {
  return options.four_raster_workers ? 4 : row.raster_workers;
}

// The planes hold the view.
bool PlanesUsable(const ViewPlanes& planes) {
  const std::size_t n = planes.Size();
  return n != 0 && planes.color != nullptr && planes.pixels >= n;
}

// The frame's clears: the picture's background and the depth planes. The fills are the frame's own
// unless `workers_fill`: the raster bands (SetBandClears) or the pre-pass bands (RunPrepass) then
// make them, each on its own rows; motion blur is always the frame's.
void ClearPlanes(const FrameInput& frame, const DrawingModelRow& row, bool workers_fill) {
  const ViewPlanes& planes = frame.planes;
  if (frame.options.motion_blur) MotionBlurPass(planes.color, planes.width, planes.height);
  if (!workers_fill) FillFrameRows(frame, row, 0, planes.height);
}

// The pre-pass of the row on the four workers, each on a quarter of the rows: first that band's
// background and depth fills, then every face walked over the band with the row's pre-pass span into
// its target. Every pre-pass span writes only the row it is given, so the bands together make what
// one walk of the whole view makes. Without `walk`, the fills only.
void RunPrepass(const FrameInput& frame, const DrawingModelRow& row, bool walk) {
  const mesh::MeshStore& mesh = frame.mesh;
  const ViewPlanes& planes = frame.planes;
  const PrepassWalk prepass = PrepassWalkOf(planes, row);
  const auto height = static_cast<std::uint32_t>(planes.height);
  frame.workers.FanOut(
      [&](std::uint32_t i) {
        const int begin = static_cast<int>(platform::FanOutShare(height, i));
        const int end = static_cast<int>(platform::FanOutShare(height, i + 1));
        FillFrameRows(frame, row, begin, end);
        if (!walk) return;
        for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
          raster::FaceCorners c;
          if (!raster::LoadCorners(mesh.faces[f], frame.geometry.screen_vertices.data(), mesh.vertex_count, c))
            continue;
          prepass.Walk(c, begin, end);
        }
      },
      0);
}

// What the raster and the per-pixel scenes both take from the frame: the processor path, the
// view's size, the faces, the centred screen positions, the rotated vertex normals, the images,
// the lights and the picture.
raster::FrameScene FrameSceneOf(const FrameInput& frame) {
  const mesh::MeshStore& mesh = frame.mesh;
  raster::FrameScene s;
  s.sse42 = frame.options.sse42;
  s.width = frame.planes.width;
  s.height = frame.planes.height;
  s.faces = mesh.faces.data();
  s.face_count = mesh.face_count;
  s.screen_vertices = frame.geometry.screen_vertices.data();
  s.vertex_count = mesh.vertex_count;
  s.rotated_vertex_normals = frame.geometry.rotated_vertex_normals.data();
  s.images = &frame.images;
  s.lights = &frame.lights;
  s.color = frame.planes.color;
  return s;
}

// The overlays planned for the frame, and their work that runs beside the raster pass (each needs
// the pass done only to be drawn): the normals, collided edges and inside-vertex marks marked in
// their masks, the chunk and mesh-edit markers placed.
struct Beside {
  ColourMaskPlan* normals = nullptr;
  ColourMaskPlan* collided_edges = nullptr;
  ChunkMarkerPlan* chunk_markers = nullptr;
  ColourMaskPlan* inside_vertices = nullptr;
  EditMarkerPlan* edit_markers = nullptr;
  bool Any() const { return normals || collided_edges || chunk_markers || inside_vertices || edit_markers; }
  // In the order they are drawn in.
  void Run() const {
    if (normals) MarkColourMask(*normals);
    if (collided_edges) MarkColourMask(*collided_edges);
    if (chunk_markers) PlaceMarkerRanges(*chunk_markers);
    if (inside_vertices) MarkColourMask(*inside_vertices);
    if (edit_markers) PlaceMarkerRanges(*edit_markers);
  }
};

// The plans of the frame's overlays of many elements.
struct OverlayPlans {
  ColourMaskPlan normals, collided_edges, inside_vertices;
  ChunkMarkerPlan chunk_markers;
  EditMarkerPlan edit_markers;
  Beside beside;
};

// The raster workers of the frame: four when "Ray shdows" is on, otherwise the row's count; or,
// for a row that shares bands out, every processor. With work `beside`, more workers do it at the
// same time (the raster pass leaves most processors idle).
void DispatchRasterWorkers(const FrameInput& frame, const DrawingModelRow& row, const raster::RasterScene& scene,
                           const Beside& beside = {}) {
  if (row.dispatch == RasterDispatch::SharedBands && scene.faces != nullptr) {
    // Every processor, on bands taken in turn (the cost per pixel varies a hundredfold): a
    // pixel's shading does not depend on where the view is cut.
    const auto workers = std::clamp<std::uint32_t>(frame.workers.Threads(), 1, platform::kMaxSpreadWorkers);
    const int band_rows = std::max(8, scene.height / static_cast<int>(4 * workers) + 1);
    std::atomic<int> next{0};
    frame.workers.Spread(
        [&](std::uint32_t) {
          for (int b = next++; b * band_rows < scene.height; b = next++)
            raster::RasterRows(scene, {b * band_rows, (b + 1) * band_rows});
          beside.Run();
        },
        workers);
    return;
  }
  const platform::WorkerRoutine routine = [&scene](std::uint32_t parameter) { raster::RasterWorker(scene, parameter); };
  const int count = RasterWorkerCount(frame.options, row);
  if (beside.Any()) {
    const auto raster_workers = static_cast<std::uint32_t>(std::max(count, 1));
    frame.workers.Spread(
        [&](std::uint32_t i) {
          // A raster worker done with its band takes what is left beside.
          if (i < raster_workers) routine(i);
          beside.Run();
        },
        std::min(raster_workers + kPlacingWorkers, OverlayBandCount(frame.workers)));
    return;
  }
  switch (count) {
    case 2:
      frame.workers.Pair({routine, 0, platform::kNotPinned}, {routine, 1, platform::kNotPinned});
      break;
    case 1:
      routine(0);
      break;
    default:
      frame.workers.FanOut(routine, 0);
      break;
  }
}

// The band models clear their planes inside the raster workers: the background and depth fills
// move there, band by band; nothing in between reads or writes those planes except the shadowed
// texture background, which covers the picture anyway (so its picture is not cleared).
void SetBandClears(const FrameInput& frame, const DrawingModelRow& row, raster::RasterScene& scene) {
  scene.clear_depth = true;
  scene.clear_colour = row.background != Background::ShadowedTexture && !frame.options.motion_blur;
  scene.colour_clear = row.picture_clear;
  scene.pick = frame.planes.pick;
  scene.clear_pick = scene.pick != nullptr && frame.planes.pick_clear;
}

// Whether the frame draws its model binned (binned_frame.h) rather than on its row's regions.
bool DrawsBinned(const FrameOptions& options, const DrawingModelRow& row) {
  return row.dispatch == RasterDispatch::Binned && !options.region_workers;
}

void RunRasterWorkers(const FrameInput& frame, const DrawingModelRow& row, bool bands, const Beside& beside) {
  raster::RasterScene scene = RasterSceneOf(frame, frame.options.render_mode);
  if (DrawsBinned(frame.options, row)) {
    SetBandClears(frame, row, scene);
    std::function<void()> after;
    if (beside.Any()) after = [&beside] { beside.Run(); };
    RunBinnedRaster(frame, scene, after);
    return;
  }
  if (row.fill.path == raster::RasterPath::VertexRecords) {
    const std::uint32_t v = frame.mesh.vertex_count, f = frame.mesh.face_count;
    raster::VertexRecord* vertex_out = ScratchFor<raster::VertexRecord>(frame.scratch.vertex_records, frame.memory, v);
    raster::FaceRows* face_out = ScratchFor<raster::FaceRows>(frame.scratch.face_rows, frame.memory, f);
    frame.workers.FanOut(
        [&](std::uint32_t i) {
          raster::PrepareVertexRecords(scene, vertex_out, platform::FanOutShare(v, i), platform::FanOutShare(v, i + 1));
          raster::PrepareFaceRows(scene, face_out, platform::FanOutShare(f, i), platform::FanOutShare(f, i + 1));
        },
        0);
    scene.vertex_records = vertex_out;
    scene.face_rows = face_out;
  }
  if (bands) SetBandClears(frame, row, scene);
  // The shadow rays search the faces through a hierarchy over the positions just centred, built
  // here on the frame thread for the one frame.
  meshops::FaceHierarchy casters;
  if (row.shadow_casters) {
    casters.Build(frame.geometry.screen_vertices.data(), frame.mesh.vertex_count, frame.mesh.faces.data(),
                  frame.mesh.face_count, frame.memory, &frame.workers);
    scene.shadow_casters = &casters;
  }
  DispatchRasterWorkers(frame, row, scene, beside);
}

// The bake; result.submitted when it was the "Submit obj" one, result.baked when the model took
// the screen positions.
void BakeEdits(const FrameInput& frame, const math::Mat3& view_transform, FrameResult& result) {
  mesh::MeshStore& mesh = frame.mesh;
  math::Mat3 inverse;
  // A transform without an inverse (a zero zoom) cannot take the picture back: the model stays.
  if (math::InverseMat3(view_transform, inverse)) {
    result.baked = mesh.vertex_count > 0;
    const float cx = static_cast<float>(frame.planes.width / 2);
    const float cy = static_cast<float>(frame.planes.height / 2);
    for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) {
      const math::Vec3& s = frame.geometry.screen_vertices[v];
      mesh.vertices[v] = {s.x - cx, s.y - cy, s.z};
    }
    math::TransformArray(inverse, mesh.vertices.data(), mesh.vertices.data(), mesh.vertex_count);
  }
  procedural::EditState& edit = frame.edit;
  edit.edit_selection = -1;
  edit.drag_start = {};
  edit.drag_now = {};
  edit.bake_request = false;
  if (!frame.options.submit) return;
  edit.edit_handles = procedural::kDefaultEditHandles;
  result.submitted = true;
}

// The overlays that draw identifiers into the PickBuffer: the control-point, chunk and mesh-edit
// markers (the others draw colour only, or the HandleMap).
bool DrawsPicks(const FrameOptions& o) { return o.bezier_overlay || o.chunk_markers || o.edit_markers; }

void DrawOverlays(const FrameInput& frame, OverlayPlans& plans) {
  const FrameOptions& o = frame.options;
  const Beside& planned = plans.beside;
  if (o.bezier_overlay) DrawBezierOverlay(frame);
  if (planned.collided_edges) FillColourMask(frame, plans.collided_edges);
  if (planned.chunk_markers) DrawChunkMarkers(frame, plans.chunk_markers);
  if (planned.inside_vertices) FillColourMask(frame, plans.inside_vertices);
  if (o.texture_area) DrawTextureArea(frame);
}

// The plans of the overlays of many elements, on the frame thread once the screen positions are
// final; with a raster pass they are prepared beside it, otherwise all on the workers after the
// picture.
void PlanOverlays(const FrameInput& frame, OverlayPlans& plans) {
  const FrameOptions& o = frame.options;
  FrameScratch& scratch = frame.scratch;
  Beside& beside = plans.beside;
  if (const std::optional<OneColourSource> normals = NormalsSource(frame, o.normals)) {
    PlanColourMask(frame, *normals, scratch.normal_mask, &scratch.normal_items, plans.normals);
    beside.normals = &plans.normals;
  }
  if (const std::optional<OneColourSource> edges = o.collided_edges ? CollidedEdgesSource(frame) : std::nullopt) {
    PlanColourMask(frame, *edges, scratch.edge_mask, &scratch.edge_items, plans.collided_edges);
    beside.collided_edges = &plans.collided_edges;
  }
  if (o.chunk_markers && PlanChunkMarkers(frame, plans.chunk_markers)) beside.chunk_markers = &plans.chunk_markers;
  if (const std::optional<OneColourSource> inside = o.inside_vertex_marks ? InsideVerticesSource(frame) : std::nullopt) {
    PlanColourMask(frame, *inside, scratch.inside_mask, nullptr, plans.inside_vertices);
    beside.inside_vertices = &plans.inside_vertices;
  }
  if (o.edit_markers && PlanEditMarkers(frame, plans.edit_markers)) beside.edit_markers = &plans.edit_markers;
}

}  // namespace

void UseDrawingModel(raster::RasterScene& scene, int render_mode) {
  const DrawingModelRow& row = RowOf(render_mode);
  scene.fill = row.fill;
  scene.prepare = row.prepare;
  scene.region_shape = row.region;
  scene.float_depth = row.depth != DepthKind::Integer;
  scene.texture_span = row.texture_span ? pixel::SpanFillerOf(*row.texture_span).texture : nullptr;
}

raster::RasterScene RasterSceneOf(const FrameInput& frame, int render_mode) {
  const mesh::MeshStore& mesh = frame.mesh;
  raster::RasterScene s;
  static_cast<raster::FrameScene&>(s) = FrameSceneOf(frame);
  UseDrawingModel(s, render_mode);
  s.culling = frame.options.culling;
  s.rotated_face_normals = frame.geometry.rotated_face_normals.data();
  if (mesh.edge_list.holds(mesh.edge_count)) {
    s.edge_list = mesh.edge_list.data();
    s.edge_count = mesh.edge_count;
  }
  if (mesh.texture_coords.capacity() >= mesh.vertex_count) s.texture_coords = mesh.texture_coords.data();
  s.light0 = &frame.lights.records[0];
  s.light0_position = frame.lights.positions[0];
  s.fur_layers = frame.fur_layers.data();
  s.depth = frame.planes.depth;
  s.aux = frame.planes.aux_float();
  return s;
}

pixel::PixelScene PixelSceneOf(const FrameInput& frame, int render_mode, pixel::FragmentStore& fragments) {
  const mesh::MeshStore& mesh = frame.mesh;
  const DrawingModelRow& row = RowOf(render_mode);
  pixel::PixelScene s;
  static_cast<raster::FrameScene&>(s) = FrameSceneOf(frame);
  if (const pixel::PixelSpanEntry* spans = PixelSpansOf(row)) {
    s.span = pixel::ChoosePixelSpan(*spans, s.sse42);
    s.reference = spans->reference;
  }
  if (mesh.float_texture_coords.holds(mesh.vertex_count)) s.float_texture_coords = mesh.float_texture_coords.data();
  s.depth = frame.planes.depth_float();
  s.aux = frame.planes.aux;
  s.layer_counts = frame.planes.layer_counts;
  s.fragments = &fragments;
  return s;
}

GeometryScene BeginObjectGeometry(const FrameInput& frame, const ViewMatrices& matrices, bool centre_now) {
  const bool drawable = MeshDrawable(frame.mesh);
  ReserveObjectGeometry(frame.geometry, frame.mesh, drawable, frame.memory);
  if (!drawable) {
    GeometryScene nothing;
    nothing.matrices = matrices;
    return nothing;
  }
  // On the binned passes' workers, each on its share of the vertices and faces (the chunk
  // deformation, which moves vertices after all are transformed, on worker 0 alone): the threads
  // that then draw are the ones already awake.
  GeometryScene g = GeometrySceneOf(frame, matrices, DeriveHandleEdits(frame.sin_cos, frame.edit));
  // Centred in the same pass, each position while it is at hand (the same additions in the same
  // order), unless a drag moves positions first or the deformation moves them after.
  g.centred = centre_now && frame.edit.edit_selection == -1 && !g.deform;
  const std::uint32_t workers = BinnedWorkers(frame);
  const std::uint32_t v = g.vertex_count, f = g.face_count;
  // In the front end's pieces, taken in turn.
  const std::uint32_t n = FrontEndPieces(std::max(v, f), workers);
  TakePieces(frame, workers, n, [&](std::uint32_t p) {
    if (g.deform) {
      if (p == 0) TransformVertices(g);
    } else {
      if (p == 0 && g.bezier)
        TransformControlPoints(*g.bezier, *g.control_points, matrices.view_transform, g.centre_x, g.centre_y);
      TransformVertexRange(g, raster::Share(v, p, n), raster::Share(v, p + 1, n));
      if (g.centred) CentreVertexRange(g, raster::Share(v, p, n), raster::Share(v, p + 1, n));
    }
    RotateVertexNormals(g, raster::Share(v, p, n), raster::Share(v, p + 1, n));
    RotateFaceNormals(g, raster::Share(f, p, n), raster::Share(f, p + 1, n));
  });
  return g;
}

void FinishObjectGeometry(const FrameInput& frame, const GeometryScene& scene) {
  const std::uint32_t v = scene.vertex_count;
  if (v != 0 && scene.centred) {
    CentreChunkVertices(frame, scene);
  } else if (v != 0) {
    ApplyEditDrag(frame);
    if (v >= kSpreadCentring) {
      // A large object's on every worker, in the front end's pieces.
      const std::uint32_t workers = BinnedWorkers(frame);
      const std::uint32_t n = FrontEndPieces(v, workers);
      TakePieces(frame, workers, n,
                 [&](std::uint32_t p) { CentreVertexRange(scene, raster::Share(v, p, n), raster::Share(v, p + 1, n)); });
      CentreChunkVertices(frame, scene);
    } else {
      CentreScreenVertices(frame, scene);
    }
  }
  GeometryStamp& stamp = frame.geometry.stamp;
  stamp.object_version = frame.object_version;
  stamp.matrices = scene.matrices;
  stamp.view_width = frame.planes.width;
  stamp.view_height = frame.planes.height;
  stamp.made = true;
}

void MakeObjectGeometry(const FrameInput& frame, const ViewMatrices& matrices) {
  FinishObjectGeometry(frame, BeginObjectGeometry(frame, matrices, true));
}

void PaintTextureBackground(std::uint32_t* image, int width, int height, const std::uint32_t* texture) {
  PaintTextureRows(image, width, 0, height, texture);
}

void ClearFrame(const FrameInput& frame) {
  if (!PlanesUsable(frame.planes)) return;
  const DrawingModelRow& row = RowOf(frame.options.render_mode);
  const bool bands = row.clear == ClearOwner::RasterBands;
  const bool binned = DrawsBinned(frame.options, row);
  ClearPlanes(frame, row, bands || row.prepass);
  if (row.prepass) {
    if (binned)
      RunBinnedPixels(frame, row, false);
    else
      RunPrepass(frame, row, false);
  }
  if (!bands) return;
  raster::RasterScene scene = RasterSceneOf(frame, frame.options.render_mode);
  scene.faces = nullptr;
  scene.edge_list = nullptr;
  SetBandClears(frame, row, scene);
  if (binned)
    RunBinnedRaster(frame, scene, {});
  else
    DispatchRasterWorkers(frame, row, scene);
}

FrameResult FrameRender(const FrameInput& frame) {
  FrameResult result;
  const FrameOptions& options = frame.options;
  const ViewPlanes& planes = frame.planes;
  if (!PlanesUsable(planes)) return result;
  const DrawingModelRow& row = RowOf(options.render_mode);
  const std::size_t n = planes.Size();
  result.picks_clear = planes.pick != nullptr && !DrawsPicks(options);

  const bool drawable = MeshDrawable(frame.mesh);
  // 1. and 2. The background of the image and the depth clears (for the band models the fills
  // run in the raster workers, see SetBandClears, and for the models with a pre-pass in its bands).
  const bool bands = drawable && row.clear == ClearOwner::RasterBands;
  const bool prepass = drawable && row.prepass;
  ClearPlanes(frame, row, bands || prepass);

  // 3. View matrices.
  const ViewMatrices matrices = BuildViewMatrices(frame.sin_cos, frame.view);
  if (!drawable) {
    MakeObjectGeometry(frame, matrices);  // nothing to make: the stamp says so
    if (options.edit_markers) DrawEditMarkers(frame);
    return result;
  }

  // 4. The geometry (the positions and the rotated normals of the frame's geometry).
  const bool shadow = row.background == Background::ShadowedTexture;
  const GeometryScene geometry = BeginObjectGeometry(frame, matrices, !shadow);

  // 5. The texture background and the object's projected shadow.
  if (shadow) PaintShadowedBackground(frame);

  // 6. and 7. The mesh-edit drag, then centring: the frame's geometry is made.
  FinishObjectGeometry(frame, geometry);
  // The overlays are prepared from here on, beside the raster pass.
  OverlayPlans overlays;
  PlanOverlays(frame, overlays);

  // 8. The pre-pass of the models that need one, and the per-pixel workers of those lit per pixel
  // (binned: the two together, band by band).
  const bool binned = DrawsBinned(options, row);
  if (binned && PixelSpansOf(row)) {
    RunBinnedPixels(frame, row, true);
  } else if (const pixel::PixelSpanEntry* spans = PixelSpansOf(row)) {
    if (prepass) RunPrepass(frame, row, true);
    pixel::FragmentStore fragments;
    if (spans->reference == pixel::PixelReference::FragmentLists) fragments = BuildFragmentStore(frame, n);
    const pixel::PixelScene scene = PixelSceneOf(frame, options.render_mode, fragments);
    frame.workers.FanOut([&scene](std::uint32_t parameter) { pixel::PixelWorker(scene, parameter); }, 0);
  } else {
    if (prepass) RunPrepass(frame, row, true);
    // 9. Rasterisation.
    RunRasterWorkers(frame, row, bands, overlays.beside);
  }

  // 10. Normals.
  if (overlays.beside.normals) FillColourMask(frame, overlays.normals);

  // 11. Baking of the screen-space edits.
  if (options.submit || frame.edit.bake_request) BakeEdits(frame, matrices.view_transform, result);

  // 12. Overlays, and last the mesh-edit markers.
  DrawOverlays(frame, overlays);
  if (overlays.beside.edit_markers) DrawEditMarkers(frame, overlays.edit_markers);
  return result;
}

}  // namespace varnel::render
