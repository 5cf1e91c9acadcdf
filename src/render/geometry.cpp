// The per-frame geometry: matrices, transform, normals, centring, edit drag and shadows.

#include "render/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "math/vector_ops.h"
#include "pixel/prepass_spans.h"
#include "pixel/span_filler_table.h"
#include "platform/workers.h"
#include "raster/face_corners.h"
#include "raster/float_depth_walker.h"

namespace varnel::render {

namespace {

// The NextObject is the last next_object_vertex_count vertices (held to the vertex count).
std::uint32_t NextObjectFirstVertex(const mesh::MeshStore& mesh) {
  // The count is held before subtracting, so the unsigned result can't wrap: of 100 vertices, a
  // NextObject of 30 starts at 70, one of 0 gives 100 (an empty tail) and one of 250 gives 0.
  return mesh.vertex_count - std::min(mesh.next_object_vertex_count, mesh.vertex_count);
}
// The same rule for faces; a result equal to face_count means that no face belongs to the
// NextObject.
std::uint32_t NextObjectFirstFace(const mesh::MeshStore& mesh) {
  return mesh.face_count - std::min(mesh.next_object_face_count, mesh.face_count);
}

math::Vec3 Times(const math::Vec3& a, const math::Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The selected chunk's faces can be walked: ChunkIds exist for every face.
bool ChunkIdsUsable(const mesh::MeshStore& mesh) {
  // ListChunkVertices reads an id for every face without checking again, so this has to hold
  // before it is called.
  return mesh.chunk_ids.holds(mesh.face_count);
}

// Every vertex of the faces whose chunk id is `chunk`, once each, in the order the faces reach
// them, listed into the frame's scratch with a per-vertex marker beside it.
std::span<const std::uint32_t> ListChunkVertices(const FrameInput& frame, std::int32_t chunk) {
  const mesh::MeshStore& mesh = frame.mesh;
  // Both arrays have room for every vertex. That is enough for the list, since the marker lets a
  // vertex in at most once. The returned span points into the scratch block, so it holds only
  // until chunk_vertices is next written or obtained again.
  std::uint8_t* seen = ScratchFor<std::uint8_t>(frame.scratch.chunk_marks, frame.memory, mesh.vertex_count);
  std::uint32_t* list = ScratchFor<std::uint32_t>(frame.scratch.chunk_vertices, frame.memory, mesh.vertex_count);
  // The scratch still holds the marks of an earlier frame, which would make vertices of this chunk
  // look already listed.
  std::fill_n(seen, mesh.vertex_count, std::uint8_t{0});
  std::uint32_t count = 0;
  for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
    if (mesh.chunk_ids[f] != static_cast<std::uint32_t>(chunk)) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = mesh.faces[f].v[k];
      // The range test comes first, so a corner index outside the mesh is dropped before it can
      // index the marker.
      if (v >= mesh.vertex_count || seen[v]) continue;
      seen[v] = 1;
      list[count++] = v;
    }
  }
  return {list, count};
}

}  // namespace

ViewMatrices BuildViewMatrices(const math::SinCosTable& table, const ViewState& view) {
  ViewMatrices m;
  m.view_rotation = math::EulerMatrix(table, static_cast<math::AngleIndex>(view.angle_x),
                                      static_cast<math::AngleIndex>(view.angle_y), static_cast<math::AngleIndex>(view.angle_z));
  // The zoom goes into this copy only. view_rotation stays a pure rotation, so normals turned by
  // it keep their length whatever the zoom.
  m.view_transform = m.view_rotation;
  math::ScaleMat3(m.view_transform, view.zoom_factor);
  return m;
}

HandleEdits DeriveHandleEdits(const math::SinCosTable& table, const procedural::EditState& edit) {
  // Handles are numbered from 1 here and stored from 0, hence the - 1 in both helpers.
  auto dx = [&](int handle) { return edit.edit_handles[handle - 1].x - procedural::kDefaultEditHandles[handle - 1].x; };
  auto dy = [&](int handle) { return edit.edit_handles[handle - 1].y - procedural::kDefaultEditHandles[handle - 1].y; };
  HandleEdits e;
  // With handle 3 moved by 20 in y and handle 5 by 10 in x, the scale is (1.15, 1.1, 1.1). A sum
  // of -200 gives a factor of 0, which flattens that axis, and anything lower mirrors it.
  e.scale = {1.0f + static_cast<float>(dy(3) + dx(5)) / 200.0f, 1.0f + static_cast<float>(dy(3) + dy(5)) / 200.0f,
             1.0f + static_cast<float>(dy(3)) / 200.0f};
  e.offset = {2.0f * static_cast<float>(dx(1)), 2.0f * static_cast<float>(dy(1)), 2.0f * static_cast<float>(dy(2))};
  // The conversion to the 8-bit angle takes the displacement modulo 256.
  e.rotation = math::EulerMatrix(table, static_cast<math::AngleIndex>(dy(4)), static_cast<math::AngleIndex>(dx(4)), 0);
  return e;
}

GeometryScene GeometrySceneOf(const FrameInput& frame, const ViewMatrices& matrices, const HandleEdits& edits) {
  const mesh::MeshStore& mesh = frame.mesh;
  FrameGeometry& out = frame.geometry;
  GeometryScene g;
  g.vertices = mesh.vertices.data();
  g.screen_vertices = out.screen_vertices.data();
  g.vertex_count = out.vertex_count;
  g.vertex_normals = mesh.vertex_normals.data();
  g.rotated_vertex_normals = out.rotated_vertex_normals.data();
  g.face_normals = mesh.face_normals.data();
  g.rotated_face_normals = out.rotated_face_normals.data();
  g.face_count = out.face_count;
  g.next_first_vertex = NextObjectFirstVertex(mesh);
  g.next_first_face = NextObjectFirstFace(mesh);
  g.matrices = matrices;
  g.edits = edits;
  g.target = frame.options.handle_target;
  g.zoom = frame.view.zoom_factor;
  g.profile = frame.edit.profile_curve.data();
  // The halving is done in integers, so a width of 641 centres on 320. ShadowPass halves the same
  // way, which keeps shadows and object aligned.
  g.centre_x = static_cast<float>(frame.planes.width / 2);
  g.centre_y = static_cast<float>(frame.planes.height / 2);
  if (frame.options.bezier_object) {
    g.bezier = &frame.bezier;
    g.control_points = &out.control_points;
  }
  const std::int32_t chunk = frame.edit.selected_chunk;
  // The list is made whenever a chunk is the target, even if it won't be bent, because
  // CentreChunkVertices needs it to add the offset.
  if (g.target == procedural::HandleTarget::Chunk && chunk != -1 && ChunkIdsUsable(mesh)) {
    g.chunk_vertices = ListChunkVertices(frame, chunk);
    // Bending asks for more than listing does: chunk 0, or the only chunk of a mesh, is listed and
    // can be shifted but is not deformed. The capacity test also guards the read of the chunk's
    // centre below.
    g.deform = chunk > 0 && mesh.chunk_count != 1 && mesh.chunk_table.held() &&
               static_cast<std::size_t>(chunk) < mesh.chunk_table.capacity();
    if (g.deform) g.chunk_centre = mesh.chunk_table[static_cast<std::size_t>(chunk)].centre;
  }
  return g;
}

void TransformControlPoints(const procedural::BezierPatches& patches, procedural::ScreenControlPoints& out,
                            const math::Mat3& view_transform, float centre_x, float centre_y) {
  const std::uint32_t n = std::min<std::uint32_t>(patches.control_point_count, procedural::kMaxControlPoints);
  for (std::uint32_t i = 0; i < n; ++i) {
    const math::Vec3 p = math::Transform(view_transform, patches.control_points[i]);
    // Control points are centred right here, unlike the mesh vertices, which stay un-centred until
    // CentreVertexRange so that the drag and the shadows can use them first.
    out.points[i] = {p.x + centre_x, p.y + centre_y, p.z};
  }
  out.transform = view_transform;
}

void TransformVertexRange(const GeometryScene& g, std::uint32_t begin, std::uint32_t end) {
  end = std::min(end, g.vertex_count);
  if (begin >= end) return;
  math::Vec3* screen = g.screen_vertices;
  math::TransformArray(g.matrices.view_transform, g.vertices + begin, screen + begin, end - begin);
  // The NextObject's vertices in the range: turned by R4 for "Nx.o", then scaled by K unless the
  // chunk deformation follows.
  const std::uint32_t next_first = std::max(g.next_first_vertex, begin);
  // For begin 50, end 100 and a NextObject from 70, only 70 .. 99 go on to the steps below; a
  // range that ends before the NextObject is finished here.
  if (next_first >= end) return;
  const HandleEdits& edits = g.edits;
  // Source and destination are the same elements, so the rotation works in place. It turns about
  // the origin of the un-centred positions, which is why centring has to come later.
  if (g.target == procedural::HandleTarget::NextObject)
    math::TransformArray(edits.rotation, screen + next_first, screen + next_first, end - next_first);
  // When the chunk deformation follows, scaling now would distort the positions it measures from
  // the chunk's centre; TransformVertices applies K to the chunk's vertices at the end instead.
  if (!g.deform)
    for (std::uint32_t v = next_first; v < end; ++v) screen[v] = Times(screen[v], edits.scale);
}

void TransformVertices(const GeometryScene& g) {
  if (g.bezier && g.control_points)
    TransformControlPoints(*g.bezier, *g.control_points, g.matrices.view_transform, g.centre_x, g.centre_y);
  TransformVertexRange(g, 0, g.vertex_count);
  math::Vec3* screen = g.screen_vertices;
  const HandleEdits& edits = g.edits;
  // The deformation reads and rewrites positions in place, so the whole transform must be done
  // first, and each vertex may be listed only once or it would be bent twice.
  if (g.deform) {
    // The centre takes the same transform as the vertices, so the difference from it below is an
    // offset in view space.
    const math::Vec3 c = math::Transform(g.matrices.view_transform, g.chunk_centre);
    const float zoom = g.zoom;
    for (const std::uint32_t v : g.chunk_vertices) {
      // The vertex is turned by R4 about the chunk's centre, then divided by the zoom, so that the
      // same point of the chunk picks the same profile entry at every zoom.
      const math::Vec3 p = math::Transform(edits.rotation, math::Subtract(screen[v], c));
      math::Vec3 x{p.x / zoom, p.y / zoom, p.z / zoom};
      // The range -1 .. 1 across the chunk maps onto the 80 profile points: -1 gives 0, 0 gives
      // 40, 0.25 gives 50, and 1 gives 80, which is held to 79. Points farther out take the end
      // entries.
      const int i = std::clamp<int>(raster::RoundSaturate16(40.0f * x.x + 40.0f), 0, 79);
      // The bend is added in unzoomed units and scaled back below: a profile y of 0.1 lifts the
      // point by 0.3, or 60 pixels at zoom 200.
      x.y += 3.0f * g.profile[static_cast<std::size_t>(i)].y;
      // K multiplies the full position, centre included, so the chunk's distance from the view's
      // origin is scaled along with its shape.
      screen[v] = Times({x.x * zoom + c.x, x.y * zoom + c.y, x.z * zoom + c.z}, edits.scale);
    }
  }
}

void RotateNormals(const GeometryScene& g) {
  RotateVertexNormals(g);
  RotateFaceNormals(g, 0, g.face_count);
}

void RotateVertexNormals(const GeometryScene& g) { RotateVertexNormals(g, 0, g.vertex_count); }

void RotateVertexNormals(const GeometryScene& g, std::uint32_t begin, std::uint32_t end) {
  end = std::min(end, g.vertex_count);
  if (begin >= end) return;
  math::Vec3* vertex_normals = g.rotated_vertex_normals;
  math::TransformArray(g.matrices.view_rotation, g.vertex_normals + begin, vertex_normals + begin, end - begin);
  const std::uint32_t next_vertex = std::max(g.next_first_vertex, begin);
  // The view rotation above has to come first, as R4 turns its results in place.
  if (next_vertex < end)
    math::TransformArray(g.edits.rotation, vertex_normals + next_vertex, vertex_normals + next_vertex,
                         end - next_vertex);
}

void RotateFaceNormals(const GeometryScene& g, std::uint32_t begin, std::uint32_t end) {
  end = std::min(end, g.face_count);
  if (begin >= end) return;
  math::Vec3* face_normals = g.rotated_face_normals;
  math::TransformArray(g.matrices.view_rotation, g.face_normals + begin, face_normals + begin, end - begin);
  // The NextObject's faces (when it has vertices) are turned by R4 as well, those in the range.
  if (g.next_first_vertex < g.vertex_count) {
    // A range that begins inside the NextObject starts at its own begin, so parallel ranges never
    // turn a normal twice.
    const std::uint32_t first = std::max(g.next_first_face, begin);
    if (first < end) math::TransformArray(g.edits.rotation, face_normals + first, face_normals + first, end - first);
  }
}

void ApplyEditDrag(const FrameInput& frame) {
  const procedural::EditState& edit = frame.edit;
  // -1 means that nothing is selected.
  if (edit.edit_selection == -1) return;
  const mesh::MeshStore& mesh = frame.mesh;
  math::Vec3* screen = frame.geometry.screen_vertices.data();
  const float dx = static_cast<float>(edit.drag_now.x - edit.drag_start.x);
  const float dy = static_cast<float>(edit.drag_now.y - edit.drag_start.y);
  auto move = [&](std::uint32_t v) {
    // This one test covers the selected vertex, the corners of a face and the ends of an edge, so
    // a bad index in any of them moves nothing. The depth is left as it was.
    if (v >= frame.geometry.vertex_count) return;
    screen[v].x += dx;
    screen[v].y += dy;
  };
  // A signed 64-bit value keeps negative selections negative when they are compared with the
  // unsigned face count.
  const std::int64_t selection = edit.edit_selection;
  switch (frame.options.edit_mode) {
    case procedural::EditMode::Vertices:
      // Vertex selections count from 1: selection 1 moves vertex 0, and 0 moves nothing.
      if (selection >= 1) move(static_cast<std::uint32_t>(selection - 1));
      break;
    case procedural::EditMode::Faces:
      // Face selections count from 0, unlike those of vertices and edges.
      if (selection >= 0 && selection < mesh.face_count)
        for (int k = 0; k < 3; ++k) move(mesh.faces[static_cast<std::size_t>(selection)].v[k]);
      break;
    case procedural::EditMode::Edges:
      // Edge selections count from 1, so 5 moves both ends of edge_list[4].
      if (selection >= 1 && selection - 1 < mesh.edge_count && mesh.edge_list.held()) {
        const mesh::Edge& e = mesh.edge_list[static_cast<std::size_t>(selection - 1)];
        move(e.lower);
        move(e.higher);
      }
      break;
    case procedural::EditMode::Off:
      break;
  }
}

void CentreVertexRange(const GeometryScene& g, std::uint32_t begin, std::uint32_t end) {
  end = std::min(end, g.vertex_count);
  math::Vec3* screen = g.screen_vertices;
  const float cx = g.centre_x, cy = g.centre_y;
  // Splits the range at the NextObject: for 50 .. 99 and a NextObject from 70, the first loop
  // takes 50 .. 69 and the second 70 .. 99. The upper bound is at least begin because std::clamp
  // requires ordered bounds; with end below begin both loops stay empty.
  const std::uint32_t next_first = std::clamp(g.next_first_vertex, begin, std::max(begin, end));
  for (std::uint32_t v = begin; v < next_first; ++v) {
    screen[v].x += cx;
    screen[v].y += cy;
  }
  const HandleEdits& edits = g.edits;
  const math::Vec3 shift{cx + edits.offset.x, cy + edits.offset.y, edits.offset.z};
  for (std::uint32_t v = next_first; v < end; ++v)
    screen[v] = {screen[v].x + shift.x, screen[v].y + shift.y, screen[v].z + shift.z};
}

void CentreScreenVertices(const FrameInput& frame, const GeometryScene& g) {
  CentreVertexRange(g, 0, g.vertex_count);
  CentreChunkVertices(frame, g);
}

void CentreChunkVertices(const FrameInput& frame, const GeometryScene& g) {
  math::Vec3* screen = g.screen_vertices;
  const HandleEdits& edits = g.edits;
  // With a NextObject present, CentreVertexRange has already spent the offset D on it, so the
  // chunk gets none.
  if (g.next_first_vertex < g.vertex_count) return;
  if (g.target == procedural::HandleTarget::Chunk && frame.edit.selected_chunk != -1) {
    // This adds to positions that already have the centre, and a vertex listed twice would be
    // shifted twice.
    for (const std::uint32_t v : g.chunk_vertices)
      screen[v] = {screen[v].x + edits.offset.x, screen[v].y + edits.offset.y, screen[v].z + edits.offset.z};
  }
}

raster::PackedPoint ShadowPoint(const math::Vec3& p, const math::Vec3& light_position, const math::Vec3& q, int centre_x, int centre_y) {
  math::Vec3 dir = math::Subtract(p, light_position);
  math::Normalise(dir);
  // A point with p . q = 0 lands on dq times itself: p = (10, 0, 0) lit along (0, 0, 1) with q =
  // (0, 0, 1) gives S = (10, 0), which is column 330 when centre_x is 320.
  const float pq = math::Dot(p, q), dq = math::Dot(dir, q);
  const float sx = pq * dir.x + dq * p.x;
  const float sy = pq * dir.y + dq * p.y;
  // Rounding saturates to 16 bits before the centre is added in 32 bits, so 32767 + 320 can't
  // wrap; the clamp below brings it back to 32767.
  const std::int32_t x = raster::RoundSaturate16(sx) + centre_x;
  const std::int32_t y = raster::RoundSaturate16(sy) + centre_y;
  // The packed point holds y first, then x.
  return {static_cast<std::int16_t>(std::clamp(y, -32768, 32767)),
          static_cast<std::int16_t>(std::clamp(x, -32768, 32767))};
}

namespace {

// The shadow pass of mode 0 on the four fan-out workers: every vertex's shadow point (a quarter
// of the vertices each), then, each worker on its own quarter of the rows, the background
// (when asked for: the MainTexture tiles and a cleared ShadowMask) and the shadow triangles of
// every face, darkened through the ShadowMask. A pixel lies in one quarter and the darkening is
// once per pixel whatever the order of the triangles, so the picture is the one a single pass
// over the whole view makes.
void ShadowPass(const FrameInput& frame, bool paint_background) {
  const mesh::MeshStore& mesh = frame.mesh;
  const int width = frame.planes.width, height = frame.planes.height;
  const math::Vec3 light = frame.lights.positions[0];
  const math::Vec4& d = frame.view.shadow_direction;
  const math::Vec3 q{d.x, d.y, d.z};
  // Shadow points depend on the vertex alone: each is made once, then shared by its faces.
  raster::PackedPoint* point =
      ScratchFor<raster::PackedPoint>(frame.scratch.shadow_points, frame.memory, mesh.vertex_count);
  const math::Vec3* screen = frame.geometry.screen_vertices.data();
  const std::uint32_t vertex_count = frame.geometry.vertex_count;
  // The faces of any row quarter may use points from any share, so all the points have to be made
  // before the second fan-out starts.
  frame.workers.FanOut(
      [&](std::uint32_t i) {
        for (std::uint32_t v = platform::FanOutShare(vertex_count, i); v < platform::FanOutShare(vertex_count, i + 1); ++v)
          point[v] = ShadowPoint(screen[v], light, q, width / 2, height / 2);
      },
      0);
  // The table's entry 12; its own walker when it is the ShadowDarkenSpan (always, today), so that
  // no row goes through a call by pointer.
  const raster::PrepassSpan span = pixel::SpanFillerOf(pixel::SpanFiller::ShadowDarken).prepass;
  // The extent takes the height first, then the width.
  const raster::PrepassExtent extent{static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(width)};
  const float no_depth[3] = {0, 0, 0};
  std::uint32_t* image = frame.planes.color;
  std::uint8_t* mask = frame.planes.shadow_mask;
  const std::uint32_t* texture = frame.images.main_texture.data();
  const mesh::Face* faces = mesh.faces.data();
  const std::uint32_t face_count = mesh.face_count;
  frame.workers.FanOut(
      [&](std::uint32_t i) {
        const int row_begin = static_cast<int>(platform::FanOutShare(static_cast<std::uint32_t>(height), i));
        const int row_end = static_cast<int>(platform::FanOutShare(static_cast<std::uint32_t>(height), i + 1));
        // With very few rows a worker's share can be empty.
        if (row_begin >= row_end) return;
        const std::size_t first = static_cast<std::size_t>(row_begin) * static_cast<std::size_t>(width);
        if (paint_background) {
          // The mask remembers which pixels are already darkened, so old marks would keep this
          // frame's shadows from showing there. Without paint_background, the mask and the picture
          // must have been prepared by the caller.
          std::memset(mask + first, 0, static_cast<std::size_t>(row_end - row_begin) * static_cast<std::size_t>(width));
          // Painting has to precede this quarter's triangles, or it would cover their darkening;
          // other workers never touch these rows.
          PaintTextureRows(image, width, row_begin, row_end, texture);
        }
        for (std::uint32_t f = 0; f < face_count; ++f) {
          raster::FaceCorners c;
          if (!raster::LoadCorners(faces[f], point, vertex_count, c)) continue;
          const raster::PackedPoint (&triangle)[3] = c.points;
          // A triangle draws rows min y .. max y - 1 only: the others' quarters are skipped here.
          const int y_lo = std::min({triangle[0].y, triangle[1].y, triangle[2].y});
          const int y_hi = std::max({triangle[0].y, triangle[1].y, triangle[2].y});
          // The lowest row is excluded: a triangle over y 100 .. 120 draws nothing in a quarter
          // that begins at 120.
          if (y_hi <= row_begin || y_lo >= row_end) continue;
          if (span == pixel::ShadowDarkenSpan)
            pixel::ShadowDarkenWalker(triangle, mask, image, extent, row_begin, row_end);
          else
            raster::PrepassWalkerRows(triangle, no_depth, span, mask, extent, image, row_begin, row_end);
        }
      },
      0);
}

}  // namespace

void PaintTextureRows(std::uint32_t* image, int width, int row_begin, int row_end, const std::uint32_t* texture) {
  for (int y = row_begin; y < row_end; ++y) {
    // The mask wraps rows over the 512-row texture: row 600 takes texture row 88.
    const std::uint32_t* texture_row = texture + static_cast<std::size_t>(y & 511) * 512;
    std::uint32_t* row = image + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // Each copy is a full tile width except perhaps the last: a width of 1300 is filled by 512,
    // 512 and 276 pixels.
    for (int x = 0; x < width; x += 512)
      std::memcpy(row + x, texture_row, static_cast<std::size_t>(std::min(512, width - x)) * sizeof(std::uint32_t));
  }
}

void ProjectShadows(const FrameInput& frame) { ShadowPass(frame, false); }

void PaintShadowedBackground(const FrameInput& frame) { ShadowPass(frame, true); }

}  // namespace varnel::render
