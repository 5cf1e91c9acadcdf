// The mesh-edit markers.

#include "render/edit_overlay.h"

#include <algorithm>
#include <cmath>

namespace varnel::render {

namespace {

// The box of the vertex and face markers: 5 <= c < W - 4 (x) or H - 4 (y).
inline bool InsideElementBox(const OverlayPlanes& planes, ScreenPixel p) {
  return p.x >= 5 && p.x < planes.width - 4 && p.y >= 5 && p.y < planes.height - 4;
}

// The box of the edge markers: 6 <= c <= W - 4 (x) or H - 4 (y).
inline bool InsideEdgeBox(const OverlayPlanes& planes, ScreenPixel p) {
  return p.x >= 6 && p.x <= planes.width - 4 && p.y >= 6 && p.y <= planes.height - 4;
}

void VertexMarkers(const OverlayPlanes& planes, bool culling, const EditMarkerMesh& mesh) {
  const std::size_t count = culling ? std::min(mesh.screen.size(), mesh.rotated_vertex_normals.size()) : mesh.screen.size();
  for (std::size_t v = 0; v < count; ++v) {
    // Only the vertices turned toward the viewer: -0.0 counts as turned toward it.
    if (culling && !std::signbit(mesh.rotated_vertex_normals[v].z)) continue;
    const ScreenPixel p = RoundPixel(mesh.screen[v].x, mesh.screen[v].y);
    if (InsideElementBox(planes, p)) DrawPickSquare(planes, p.x, p.y, kEditMarkerColour, static_cast<std::uint32_t>(v));
  }
}

void FaceMarkers(const OverlayPlanes& planes, const EditMarkerMesh& mesh) {
  const std::size_t vertex_count = mesh.screen.size();
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const Face& face = mesh.faces[f];
    if (!FaceWithin(face, vertex_count)) continue;
    const Vec3 &a = mesh.screen[face.v[0]], &b = mesh.screen[face.v[1]], &c = mesh.screen[face.v[2]];
    const ScreenPixel p = RoundPixel((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f);
    if (InsideElementBox(planes, p)) DrawPickSquare(planes, p.x, p.y, kEditMarkerColour, static_cast<std::uint32_t>(f));
  }
}

void EdgeMarkers(const OverlayPlanes& planes, const EditMarkerMesh& mesh) {
  const std::size_t vertex_count = mesh.screen.size();
  for (std::size_t e = 0; e < mesh.edge_list.size(); ++e) {
    const Edge& edge = mesh.edge_list[e];
    if (edge.lower >= vertex_count || edge.higher >= vertex_count) continue;
    const Vec3 &a = mesh.screen[edge.lower], &b = mesh.screen[edge.higher];
    const ScreenPixel p = RoundPixel((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
    if (InsideEdgeBox(planes, p)) DrawPickSquare(planes, p.x, p.y, kEditMarkerColour, static_cast<std::uint32_t>(e));
  }
}

}  // namespace

void DrawEditMarkers(const OverlayPlanes& planes, EditMode mode, bool culling, const EditMarkerMesh& mesh) {
  switch (mode) {
    case EditMode::Vertices: VertexMarkers(planes, culling, mesh); break;
    case EditMode::Faces: FaceMarkers(planes, mesh); break;
    case EditMode::Edges: EdgeMarkers(planes, mesh); break;
    case EditMode::Off: break;
  }
}

void DrawEditMarkers(const FrameInput& frame) {
  const MeshStore& m = frame.mesh;
  if (frame.options.edit_mode == EditMode::Off || !m.screen_vertices.holds(m.vertex_count)) return;
  const EditMarkerMesh mesh{HeldSpan(m.screen_vertices, m.vertex_count), HeldSpan(m.rotated_vertex_normals, m.vertex_count),
                            HeldSpan(m.faces, m.face_count), HeldSpan(m.edge_list, m.edge_count)};
  DrawInBands(frame.workers, OverlayPlanesOf(frame.planes), [&](const OverlayPlanes& band) {
    DrawEditMarkers(band, frame.options.edit_mode, frame.options.culling, mesh);
  });
}

}  // namespace varnel::render
