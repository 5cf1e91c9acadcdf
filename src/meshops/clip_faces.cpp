// ClipFaces: the faces inside the screen area.

#include "meshops/clip_faces.h"

#include "meshops/screen_area.h"

namespace varnel::meshops {

bool ClipFaces(mesh::MeshStore& mesh, std::span<const math::Vec3> screen, math::PointF area_first, math::PointF area_second) {
  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count;
  if (screen.size() < v_count) return false;
  auto inside = [&](const mesh::Face& face) {
    for (int k = 0; k < 3; ++k) {
      // This test must precede the lookup, since screen is only known to hold V entries.
      if (face[k] >= v_count) return false;
      const math::Vec3& p = screen[face[k]];
      if (!InsideArea(p.x, p.y, area_first, area_second)) return false;
    }
    return true;
  };
  std::uint32_t kept = 0;
  // Counting before moving anything lets the all-or-none case return with Faces untouched.
  for (std::uint32_t f = 0; f < f_count; ++f) kept += inside(mesh.faces[f]);
  if (kept == f_count || kept == 0) return false;
  std::uint32_t to = 0;
  // Compacting in place works because `to` never passes f: if faces 0 and 2 of three stay, face 2
  // moves to slot 1.
  for (std::uint32_t f = 0; f < f_count; ++f)
    if (inside(mesh.faces[f])) mesh.faces[to++] = mesh.faces[f];
  mesh.face_count = kept;
  return true;
}

}  // namespace varnel::meshops
