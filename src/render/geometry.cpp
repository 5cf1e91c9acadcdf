// The per-frame geometry: matrices, transform, normals, centring, edit drag and shadows.

#include "render/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/pending_parts.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "pixel/prepass_spans.h"
#include "raster/float_depth_walker.h"
#include "raster/span_filler_table.h"
#include "platform/workers.h"

namespace varnel::render {

namespace {

using app::Button;

// The NextObject is the last next_object_vertex_count vertices (held to the vertex count).
std::uint32_t NextObjectFirstVertex(const MeshStore& mesh) {
  return mesh.vertex_count - std::min(mesh.next_object_vertex_count, mesh.vertex_count);
}
std::uint32_t NextObjectFirstFace(const MeshStore& mesh) {
  return mesh.face_count - std::min(mesh.next_object_face_count, mesh.face_count);
}

Vec3 Times(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The selected chunk's faces can be walked: ChunkIds exist for every face.
bool ChunkIdsUsable(const MeshStore& mesh) {
  return mesh.chunk_ids.holds(mesh.face_count);
}

// Calls visit(vertex) once for every vertex of the faces whose chunk id is `chunk`, using a
// per-vertex marker obtained from memory for this call.
template <class Visit>
void ForEachChunkVertex(MeshStore& mesh, Memory& memory, std::int32_t chunk, Visit&& visit) {
  Block<std::uint8_t> seen = memory.ObtainElements<std::uint8_t>(mesh.vertex_count);
  for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
    if (mesh.chunk_ids[f] != static_cast<std::uint32_t>(chunk)) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = mesh.faces[f].v[k];
      if (v >= mesh.vertex_count || seen[v]) continue;
      seen[v] = 1;
      visit(v);
    }
  }
}

}  // namespace

ViewMatrices BuildViewMatrices(const SinCosTable& table, const ViewState& view) {
  ViewMatrices m;
  m.view_rotation = math::EulerMatrix(table, static_cast<AngleIndex>(view.angle_x),
                                      static_cast<AngleIndex>(view.angle_y), static_cast<AngleIndex>(view.angle_z));
  m.view_transform = m.view_rotation;
  math::ScaleMat3(m.view_transform, view.zoom_factor);
  return m;
}

HandleEdits DeriveHandleEdits(const SinCosTable& table, const EditState& edit) {
  auto dx = [&](int handle) { return edit.edit_handles[handle - 1].x - kDefaultEditHandles[handle - 1].x; };
  auto dy = [&](int handle) { return edit.edit_handles[handle - 1].y - kDefaultEditHandles[handle - 1].y; };
  HandleEdits e;
  e.scale = {1.0f + static_cast<float>(dy(3) + dx(5)) / 200.0f, 1.0f + static_cast<float>(dy(3) + dy(5)) / 200.0f,
             1.0f + static_cast<float>(dy(3)) / 200.0f};
  e.offset = {2.0f * static_cast<float>(dx(1)), 2.0f * static_cast<float>(dy(1)), 2.0f * static_cast<float>(dy(2))};
  // The conversion to the 8-bit angle takes the displacement modulo 256.
  e.rotation = math::EulerMatrix(table, static_cast<AngleIndex>(dy(4)), static_cast<AngleIndex>(dx(4)), 0);
  return e;
}

void TransformVertices(app::System& system, const Mat3& view_transform, const HandleEdits& edits) {
  MeshStore& mesh = system.mesh;
  const app::ControlPanel& panel = system.panel;
  if (panel.State(Button::BezierSr) != 0) app::TransformControlPoints(system, view_transform);
  Vec3* screen = mesh.screen_vertices.data();
  math::TransformArray(view_transform, mesh.vertices.data(), screen, mesh.vertex_count);

  const std::uint32_t next_first = NextObjectFirstVertex(mesh);
  const bool has_next = next_first < mesh.vertex_count;
  const std::uint8_t next_edit = panel.State(Button::NextMEdit);
  if (has_next && next_edit == 1)
    math::TransformArray(edits.rotation, screen + next_first, screen + next_first, mesh.vertex_count - next_first);

  const std::int32_t chunk = system.edit.selected_chunk;
  const bool deform = next_edit == 2 && chunk > 0 && mesh.chunk_count != 1 && mesh.chunk_table.held() &&
                      static_cast<std::size_t>(chunk) < mesh.chunk_table.capacity() && ChunkIdsUsable(mesh);
  if (deform) {
    const Vec3 c = math::Transform(view_transform, mesh.chunk_table[static_cast<std::size_t>(chunk)].centre);
    const float zoom = system.view.zoom_factor;
    const auto& profile = system.edit.profile_curve;
    ForEachChunkVertex(mesh, system.memory, chunk, [&](std::uint32_t v) {
      const Vec3 p = math::Transform(edits.rotation, math::Subtract(screen[v], c));
      Vec3 x{p.x / zoom, p.y / zoom, p.z / zoom};
      const int i = std::clamp<int>(raster::RoundSaturate16(40.0f * x.x + 40.0f), 0, 79);
      x.y += 3.0f * profile[static_cast<std::size_t>(i)].y;
      screen[v] = Times({x.x * zoom + c.x, x.y * zoom + c.y, x.z * zoom + c.z}, edits.scale);
    });
  } else if (has_next) {
    for (std::uint32_t v = next_first; v < mesh.vertex_count; ++v) screen[v] = Times(screen[v], edits.scale);
  }
}

void RotateNormals(app::System& system, const Mat3& view_rotation, const HandleEdits& edits) {
  RotateVertexNormals(system, view_rotation, edits);
  RotateFaceNormals(system, view_rotation, edits, 0, system.mesh.face_count);
}

void RotateVertexNormals(app::System& system, const Mat3& view_rotation, const HandleEdits& edits) {
  MeshStore& mesh = system.mesh;
  Vec3* vertex_normals = mesh.rotated_vertex_normals.data();
  math::TransformArray(view_rotation, mesh.vertex_normals.data(), vertex_normals, mesh.vertex_count);
  const std::uint32_t next_vertex = NextObjectFirstVertex(mesh);
  if (next_vertex < mesh.vertex_count)
    math::TransformArray(edits.rotation, vertex_normals + next_vertex, vertex_normals + next_vertex,
                         mesh.vertex_count - next_vertex);
}

void RotateFaceNormals(app::System& system, const Mat3& view_rotation, const HandleEdits& edits, std::uint32_t begin,
                       std::uint32_t end) {
  MeshStore& mesh = system.mesh;
  end = std::min(end, mesh.face_count);
  if (begin >= end) return;
  Vec3* face_normals = mesh.rotated_face_normals.data();
  math::TransformArray(view_rotation, mesh.face_normals.data() + begin, face_normals + begin, end - begin);
  // The NextObject's faces (when it has vertices) are turned by R4 as well, those in the range.
  if (NextObjectFirstVertex(mesh) < mesh.vertex_count) {
    const std::uint32_t first = std::max(NextObjectFirstFace(mesh), begin);
    if (first < end) math::TransformArray(edits.rotation, face_normals + first, face_normals + first, end - first);
  }
}

void ApplyEditDrag(app::System& system) {
  const EditState& edit = system.edit;
  if (edit.edit_selection == -1) return;
  MeshStore& mesh = system.mesh;
  const float dx = static_cast<float>(edit.drag_now.x - edit.drag_start.x);
  const float dy = static_cast<float>(edit.drag_now.y - edit.drag_start.y);
  auto move = [&](std::uint32_t v) {
    if (v >= mesh.vertex_count) return;
    mesh.screen_vertices[v].x += dx;
    mesh.screen_vertices[v].y += dy;
  };
  const std::int64_t selection = edit.edit_selection;
  switch (system.panel.State(Button::EditMesh)) {
    case 1:
      if (selection >= 1) move(static_cast<std::uint32_t>(selection - 1));
      break;
    case 2:
      if (selection >= 0 && selection < mesh.face_count)
        for (int k = 0; k < 3; ++k) move(mesh.faces[static_cast<std::size_t>(selection)].v[k]);
      break;
    case 3:
      if (selection >= 1 && selection - 1 < mesh.edge_count && mesh.edge_list.held()) {
        const Edge& e = mesh.edge_list[static_cast<std::size_t>(selection - 1)];
        move(e.lower);
        move(e.higher);
      }
      break;
    default:
      break;
  }
}

void CentreScreenVertices(app::System& system, const HandleEdits& edits) {
  MeshStore& mesh = system.mesh;
  Vec3* screen = mesh.screen_vertices.data();
  const float cx = static_cast<float>(system.layout.view_width / 2);
  const float cy = static_cast<float>(system.layout.view_height / 2);
  const std::uint32_t next_first = NextObjectFirstVertex(mesh);
  for (std::uint32_t v = 0; v < next_first; ++v) {
    screen[v].x += cx;
    screen[v].y += cy;
  }
  if (next_first < mesh.vertex_count) {
    const Vec3 shift{cx + edits.offset.x, cy + edits.offset.y, edits.offset.z};
    for (std::uint32_t v = next_first; v < mesh.vertex_count; ++v)
      screen[v] = {screen[v].x + shift.x, screen[v].y + shift.y, screen[v].z + shift.z};
  } else if (system.panel.State(Button::NextMEdit) == 2 && system.edit.selected_chunk != -1 && ChunkIdsUsable(mesh)) {
    ForEachChunkVertex(mesh, system.memory, system.edit.selected_chunk, [&](std::uint32_t v) {
      screen[v] = {screen[v].x + edits.offset.x, screen[v].y + edits.offset.y, screen[v].z + edits.offset.z};
    });
  }
}

raster::PackedPoint ShadowPoint(const Vec3& p, const Vec3& light_position, const Vec3& q, int centre_x, int centre_y) {
  Vec3 dir = math::Subtract(p, light_position);
  math::Normalise(dir);
  const float pq = math::Dot(p, q), dq = math::Dot(dir, q);
  const float sx = pq * dir.x + dq * p.x;
  const float sy = pq * dir.y + dq * p.y;
  const std::int32_t x = raster::RoundSaturate16(sx) + centre_x;
  const std::int32_t y = raster::RoundSaturate16(sy) + centre_y;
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
void ShadowPass(app::System& system, bool paint_background) {
  MeshStore& mesh = system.mesh;
  const int width = system.layout.view_width, height = system.layout.view_height;
  const Vec3 light = system.lights.positions[0];
  const Vec4& d = system.view.shadow_direction;
  const Vec3 q{d.x, d.y, d.z};
  // Shadow points depend on the vertex alone: each is made once, then shared by its faces.
  raster::PackedPoint* point =
      ScratchFor<raster::PackedPoint>(system.frame_scratch.shadow_points, system.memory, mesh.vertex_count);
  const Vec3* screen = mesh.screen_vertices.data();
  const std::uint32_t vertex_count = mesh.vertex_count;
  system.workers.FanOut(
      [&](std::uint32_t i) {
        for (std::uint32_t v = platform::FanOutShare(vertex_count, i); v < platform::FanOutShare(vertex_count, i + 1); ++v)
          point[v] = ShadowPoint(screen[v], light, q, width / 2, height / 2);
      },
      0);
  // The table's entry 12; its own walker when it is the ShadowDarkenSpan (always, today), so that
  // no row goes through a call by pointer.
  const raster::PrepassSpan span = raster::SpanFillerOf(raster::SpanFiller::ShadowDarken).prepass;
  const raster::PrepassExtent extent{static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(width)};
  const float no_depth[3] = {0, 0, 0};
  std::uint32_t* image = system.arena.color_buffer;
  std::uint8_t* mask = system.arena.shadow_mask;
  const std::uint32_t* texture = system.images.main_texture.data();
  const Face* faces = mesh.faces.data();
  const std::uint32_t face_count = mesh.face_count;
  system.workers.FanOut(
      [&](std::uint32_t i) {
        const int row_begin = static_cast<int>(platform::FanOutShare(static_cast<std::uint32_t>(height), i));
        const int row_end = static_cast<int>(platform::FanOutShare(static_cast<std::uint32_t>(height), i + 1));
        if (row_begin >= row_end) return;
        const std::size_t first = static_cast<std::size_t>(row_begin) * static_cast<std::size_t>(width);
        if (paint_background) {
          std::memset(mask + first, 0, static_cast<std::size_t>(row_end - row_begin) * static_cast<std::size_t>(width));
          PaintTextureRows(image, width, row_begin, row_end, texture);
        }
        for (std::uint32_t f = 0; f < face_count; ++f) {
          const Face& face = faces[f];
          if (face.v[0] >= vertex_count || face.v[1] >= vertex_count || face.v[2] >= vertex_count) continue;
          const raster::PackedPoint triangle[3] = {point[face.v[0]], point[face.v[1]], point[face.v[2]]};
          // A triangle draws rows min y .. max y - 1 only: the others' quarters are skipped here.
          const int y_lo = std::min({triangle[0].y, triangle[1].y, triangle[2].y});
          const int y_hi = std::max({triangle[0].y, triangle[1].y, triangle[2].y});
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
    const std::uint32_t* texture_row = texture + static_cast<std::size_t>(y & 511) * 512;
    std::uint32_t* row = image + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; x += 512)
      std::memcpy(row + x, texture_row, static_cast<std::size_t>(std::min(512, width - x)) * sizeof(std::uint32_t));
  }
}

void ProjectShadows(app::System& system) { ShadowPass(system, false); }

void PaintShadowedBackground(app::System& system) { ShadowPass(system, true); }

}  // namespace varnel::render
