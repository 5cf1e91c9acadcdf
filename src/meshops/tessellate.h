// Tessellation: faces split into four by their edge midpoints, over the whole object, the
// texture area, the side facing the viewer, or where inside vertices meet collided edges. The
// commands that split run it in their sequence (app/split_sequence.h). Command thread.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

enum class SplitMode : std::uint8_t {
  Whole,         // "do triang.": every face that passes the area and side tests
  InsideVertex,  // "Tes TIV IE": faces with an inside vertex and a collided edge as well
};

struct TessellateOptions {
  SplitMode mode = SplitMode::Whole;
  // "Tes Wh/Tar" "tesA": only faces whose three corners lie between the TextureArea corners on
  // the screen (min <= p < max on x and on y, the corners in either order).
  bool area_only = false;
  math::PointF area_first, area_second;
  // "t&d wh|pos" "posi": only faces whose rotated face normal z has its sign bit set.
  bool positive_only = false;
  // The frame's geometry the split works on: ScreenVertices (V), RotatedFaceNormals (F, read
  // with positive_only), the ViewTransform they were made with and the ViewCentre added to them:
  // the new vertices go back to object space through both.
  std::span<const math::Vec3> screen_vertices;
  std::span<const math::Vec3> rotated_face_normals;
  math::Mat3 view_transform;
  std::int32_t view_centre_x = 0, view_centre_y = 0;
};

struct TessellateResult {
  bool replaced = false;           // Vertices and Faces were replaced
  std::uint32_t split_count = 0;   // faces split; F grew by three times this
};

// Tessellate: the new Vertices are the V screen_vertices, then the midpoint of every EdgeList
// record e as vertex V + e (all U of them, used or not); the new Faces are the F faces, where each
// face that passes the tests becomes (f0, m01, m20) in place and (m01, m12, m20), (m01, f1, m12),
// (m12, f2, m20) are appended in face order, all in the winding of the face they replace. A face
// with an edge missing from the EdgeList, or a corner not below V, is not split. Then every new
// vertex returns to object space: the view centre off x and y, times the inverse ViewTransform.
// Needs V screen_vertices, a usable EdgeList (EdgeListUsable), F rotated_face_normals with
// positive_only, both mark sets in inside-vertex mode, and an invertible view_transform; without
// them nothing changes. The derived arrays are stale afterwards. Raises MemoryFailure, with the
// object unchanged, when the new arrays cannot be obtained or V + U or 4F passes 2^31 - 1.
TessellateResult Tessellate(mesh::MeshStore& mesh, platform::Services& services, const TessellateOptions& options);

}  // namespace varnel::meshops
