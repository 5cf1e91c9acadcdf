// The mesh-edit markers: placed element by element, then drawn tile by tile.

#include "render/edit_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnel::render {

namespace {

// The box of the vertex and face markers: 5 <= c < W - 4 (x) or H - 4 (y).
inline bool InsideElementBox(int width, int height, ScreenPixel p) {
  // A marker reaches from x - 3 to x + 2, so this box keeps it two pixels clear of the view's
  // edges: x = 5 starts at column 2, and x = W - 5 ends at W - 3.
  return p.x >= 5 && p.x < width - 4 && p.y >= 5 && p.y < height - 4;
}

// The box of the edge markers: 6 <= c <= W - 4 (x) or H - 4 (y).
inline bool InsideEdgeBox(int width, int height, ScreenPixel p) {
  return p.x >= 6 && p.x <= width - 4 && p.y >= 6 && p.y <= height - 4;
}

// Callers test the box first, so the narrowing to 16 bits only meets positions inside the view.
inline PlacedMarker Marker(ScreenPixel p, std::size_t index) {
  return {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), kEditMarkerColour,
          static_cast<std::uint32_t>(index)};
}

}  // namespace

// The count includes elements that will get no marker, because PlaceEditMarkers writes one slot
// per element at the element's own index.
std::size_t EditMarkerCount(procedural::EditMode mode, const EditMarkerMesh& mesh) {
  switch (mode) {
    case procedural::EditMode::Vertices: return mesh.screen.size();
    case procedural::EditMode::Faces: return mesh.faces.size();
    case procedural::EditMode::Edges: return mesh.edge_list.size();
    case procedural::EditMode::Off: break;
  }
  return 0;
}

void PlaceEditMarkers(int width, int height, procedural::EditMode mode, bool culling, const EditMarkerMesh& mesh,
                      std::span<PlacedMarker> out, std::size_t begin, std::size_t end) {
  const std::size_t vertex_count = mesh.screen.size();
  for (std::size_t i = begin; i < end; ++i) {
    // The slot is reset first, so an element skipped by any break below leaves an empty marker.
    // Each call writes only out[begin .. end - 1], so separate ranges can be placed at the same
    // time.
    out[i] = {};
    switch (mode) {
      // With culling on, a vertex that has no rotated normal is skipped; with it off, the normals
      // are not read at all.
      case procedural::EditMode::Vertices: {
        // Only the vertices turned toward the viewer: -0.0 counts as turned toward it.
        if (culling && (i >= mesh.rotated_vertex_normals.size() || !std::signbit(mesh.rotated_vertex_normals[i].z)))
          break;
        const ScreenPixel p = RoundPixel(mesh.screen[i].x, mesh.screen[i].y);
        if (InsideElementBox(width, height, p)) out[i] = Marker(p, i);
        break;
      }
      case procedural::EditMode::Faces: {
        const mesh::Face& face = mesh.faces[i];
        // This must come before the corner lookups below, which index the screen positions
        // unchecked.
        if (!raster::FaceHeld(face, vertex_count)) break;
        const math::Vec3 &a = mesh.screen[face.v[0]], &b = mesh.screen[face.v[1]], &c = mesh.screen[face.v[2]];
        // The centroid is taken from the projected corners: x of 10, 20 and 33 gives 63 / 3 = 21.
        const ScreenPixel p = RoundPixel((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f);
        if (InsideElementBox(width, height, p)) out[i] = Marker(p, i);
        break;
      }
      case procedural::EditMode::Edges: {
        const mesh::Edge& edge = mesh.edge_list[i];
        if (edge.lower >= vertex_count || edge.higher >= vertex_count) break;
        const math::Vec3 &a = mesh.screen[edge.lower], &b = mesh.screen[edge.higher];
        const ScreenPixel p = RoundPixel((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
        if (InsideEdgeBox(width, height, p)) out[i] = Marker(p, i);
        break;
      }
      case procedural::EditMode::Off:
        break;
    }
  }
}

void DrawEditMarkers(const OverlayPlanes& planes, procedural::EditMode mode, bool culling, const EditMarkerMesh& mesh) {
  std::vector<PlacedMarker> items(EditMarkerCount(mode, mesh));
  PlaceEditMarkers(planes.width, planes.height, mode, culling, mesh, items, 0, items.size());
  DrawPlacedMarkers(planes, items);
}

bool PlanEditMarkers(const FrameInput& frame, EditMarkerPlan& plan) {
  const mesh::MeshStore& m = frame.mesh;
  EditMarkerSource& source = plan.source;
  source.mode = frame.options.edit_mode;
  const FrameGeometry& g = frame.geometry;
  // Differing vertex counts mean the geometry was not made for this mesh, so its positions could
  // not be paired with the mesh's faces and edges.
  if (source.mode == procedural::EditMode::Off || g.vertex_count != m.vertex_count || g.vertex_count == 0) return false;
  // The source holds views, not copies: the geometry and mesh arrays must stay in place and
  // unchanged until the markers are drawn.
  source.mesh = {g.ScreenVertices(), g.RotatedVertexNormals(), HeldSpan(m.faces, m.face_count),
                 HeldSpan(m.edge_list, m.edge_count)};
  source.culling = frame.options.culling;
  source.width = frame.planes.width;
  source.height = frame.planes.height;
  FrameScratch& scratch = frame.scratch;
  PlanMarkers(frame, {scratch.edit_marker_items, scratch.edit_marker_lists, scratch.edit_marker_starts}, plan);
  return true;
}

void DrawEditMarkers(const FrameInput& frame, EditMarkerPlan& plan) { DrawMarkerTiles(frame, plan, kNoTileStart); }

void DrawEditMarkers(const FrameInput& frame) {
  EditMarkerPlan plan;
  if (PlanEditMarkers(frame, plan)) DrawEditMarkers(frame, plan);
}

}  // namespace varnel::render
