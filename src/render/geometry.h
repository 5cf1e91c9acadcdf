// Camera, object transform and projection: the per-frame matrices, the geometry in whole or in parts,
// the centring step, the NextObject and chunk edits of the EditHandles, the mesh-edit drag and
// the planar shadow of mode 0. The projection is orthographic: no division, no clipping; depth
// is the rotated and scaled z, smaller nearer.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "raster/raster_types.h"
#include "render/frame_input.h"

namespace varnel::render {

// The matrices of the view's ObjectAngles and ZoomFactor (ViewMatrices, frame_geometry.h).
ViewMatrices BuildViewMatrices(const math::SinCosTable& table, const ViewState& view);

// What the EditHandles' displacements (dX, dY from each handle's default) ask of this frame:
// scale K = (1 + (dY3 + dX5)/200, 1 + (dY3 + dY5)/200, 1 + dY3/200), offset D = (2 dX1, 2 dY1,
// 2 dY2), rotation R4 = EulerMatrix(x angle dY4, y angle dX4, z angle 0), angles modulo 256.
struct HandleEdits {
  math::Vec3 scale{1, 1, 1};  // K
  math::Vec3 offset;          // D
  math::Mat3 rotation;        // R4
};
HandleEdits DeriveHandleEdits(const math::SinCosTable& table, const procedural::EditState& edit);

// What the geometry workers read and the arrays of the frame's geometry they write (each its own
// ranges of them), made on the frame thread: everything a worker needs is obtained before the
// workers start.
struct GeometryScene {
  const math::Vec3* vertices = nullptr;
  math::Vec3* screen_vertices = nullptr;
  std::uint32_t vertex_count = 0;
  const math::Vec3* vertex_normals = nullptr;
  math::Vec3* rotated_vertex_normals = nullptr;
  const math::Vec3* face_normals = nullptr;
  math::Vec3* rotated_face_normals = nullptr;
  std::uint32_t face_count = 0;
  std::uint32_t next_first_vertex = 0;  // the NextObject: the vertices and faces from here on
  std::uint32_t next_first_face = 0;
  ViewMatrices matrices;
  HandleEdits edits;
  procedural::HandleTarget target = procedural::HandleTarget::Off;  // "NextM edit"
  // The selected chunk's vertices, each once in the order its faces reach them (listed on the
  // frame thread when "NextM edit" is "chun" and the chunk exists), and its deformation: the
  // chunk's centre and the bending profile, applied when `deform` is set.
  std::span<const std::uint32_t> chunk_vertices;
  bool deform = false;
  math::Vec3 chunk_centre;
  float zoom = 1;
  const math::Vec3* profile = nullptr;  // 80 points
  // The control points turn too, into control_points, when bezier is set.
  const procedural::BezierPatches* bezier = nullptr;
  procedural::ScreenControlPoints* control_points = nullptr;
  float centre_x = 0, centre_y = 0;  // (W/2, H/2)
  // The positions were centred as they were transformed (no drag to apply first, no deformation
  // after): the centring of FinishObjectGeometry is done.
  bool centred = false;
};

// The scene of the frame's geometry, on the arrays of frame.geometry (which must hold V and F:
// ReserveObjectGeometry); lists the chunk's vertices into the frame's scratch (raises
// MemoryFailure when it cannot). Frame thread.
GeometryScene GeometrySceneOf(const FrameInput& frame, const ViewMatrices& matrices, const HandleEdits& edits);

// ScreenVertices = Vertices x ViewTransform (and the Bezier control points),
// then the NextObject rotation ("NextM edit" "Nx.o") or the chunk deformation ("chun" with a
// selected chunk) or the NextObject scale. Writes ScreenVertices (and ScreenControlPoints) only.
void TransformVertices(const GeometryScene& scene);
// The part of TransformVertices that each vertex takes alone, for the vertices begin .. end - 1
// (end held to the vertex count): the transform and the NextObject's rotation and scale (not the
// control points, not the chunk deformation, which follows the whole transform). Disjoint ranges
// may run at once; each element gets the operations TransformVertices gives it.
void TransformVertexRange(const GeometryScene& scene, std::uint32_t begin, std::uint32_t end);
// RotatedVertexNormals and RotatedFaceNormals = the normals x ViewRotation;
// the NextObject's rotated normals are turned by R4 as well, whatever "NextM edit" says.
void RotateNormals(const GeometryScene& scene);
// RotateNormals in parts: the vertex normals (all, or begin .. end - 1); the face normals begin ..
// end - 1 (ends held to the counts). Disjoint ranges may be rotated at once, on different
// threads, each element by the same operations as in RotateNormals.
void RotateVertexNormals(const GeometryScene& scene);
void RotateVertexNormals(const GeometryScene& scene, std::uint32_t begin, std::uint32_t end);
void RotateFaceNormals(const GeometryScene& scene, std::uint32_t begin, std::uint32_t end);
// ScreenControlPoints = ControlPoints x ViewTransform + (centre_x, centre_y, 0), for the chosen
// set's control points; the transform is kept beside them for the control-point drag.
void TransformControlPoints(const procedural::BezierPatches& patches, procedural::ScreenControlPoints& out,
                            const math::Mat3& view_transform, float centre_x, float centre_y);
// Frame thread: the mesh-edit drag, DragNow - DragStart added to the x and y of the selected
// vertex ("edit mesh." "vert", EditSelection - 1), face ("face", EditSelection) or EdgeList entry
// ("edge", EditSelection - 1). A selection outside the arrays moves nothing.
void ApplyEditDrag(const FrameInput& frame);
// Frame thread: (W/2, H/2, 0) added to every screen position, plus D for the NextObject, or else
// D for the selected chunk's vertices (once each) when "NextM edit" is "chun".
void CentreScreenVertices(const FrameInput& frame, const GeometryScene& scene);
// CentreScreenVertices in parts: what each vertex takes alone, for the vertices begin .. end - 1
// (the centre, and D for the NextObject's), disjoint ranges at once on any threads; then, once
// every range is done, on the frame thread, D for the selected chunk's vertices.
void CentreVertexRange(const GeometryScene& scene, std::uint32_t begin, std::uint32_t end);
void CentreChunkVertices(const FrameInput& frame, const GeometryScene& scene);

// The shadow point of an un-centred screen position p for the light at light_position and the
// ShadowDirection q: dir = (p - light) normalised, S = (p . q) dir + (dir . q) p, and the point
// (round(S.x) + centre_x, round(S.y) + centre_y), saturated.
raster::PackedPoint ShadowPoint(const math::Vec3& p, const math::Vec3& light_position, const math::Vec3& q, int centre_x, int centre_y);
// Frame thread, mode 0, on the un-centred ScreenVertices (of frame.geometry) after the background
// is painted: every face's shadow triangle darkens the ColorBuffer once per pixel through the
// ShadowMask.
// Runs on the four fan-out workers, each on its own quarter of the rows (the same picture as one
// pass over the view); raises MemoryFailure when the shadow points cannot be had.
void ProjectShadows(const FrameInput& frame);
// The shadowed background of mode 0, whole, in one pass over the rows: the ShadowMask cleared,
// the MainTexture background (PaintTextureRows of every row) and ProjectShadows, each worker doing
// all three for its quarter of the rows while they are in its cache. The same planes as the three
// in turn.
void PaintShadowedBackground(const FrameInput& frame);

// The background rows row_begin .. row_end - 1 of mode 0: pixel (x, y) of the width-wide image
// becomes the MainTexture texel in column x mod 512, row y mod 512.
void PaintTextureRows(std::uint32_t* image, int width, int row_begin, int row_end, const std::uint32_t* texture);

}  // namespace varnel::render
