// The frame's geometry: what a frame makes of the object and the procedural objects in the view
// (the object's screen positions and turned normals, the Bezier set's screen control points, the
// pipe editor's projection). It is kept apart from the object, so that the object and every undo
// state hold only what a file holds, and carries a stamp of what it was made from, so that a
// command between frames can tell whether it still shows the object as it is now.
//
// Made by the frame thread, in FrameRender (every frame) or MakeObjectGeometry (a command that
// needs it when no frame has drawn the object since it changed), with the geometry step's workers
// each writing its own share of the arrays; the other workers of a frame read them once they are
// made and write nothing to them.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "procedural/bezier_patches.h"
#include "procedural/long_pipe.h"

namespace varnel::render {

// ViewRotation = EulerMatrix of the ObjectAngles (x, then y, then z); ViewTransform = the same
// with all nine elements scaled by ZoomFactor.
struct ViewMatrices {
  math::Mat3 view_rotation;
  math::Mat3 view_transform;
};

// What the object's arrays were made from: the object as the shell counts its changes, and the
// view (the matrices, and the size whose centre (W/2, H/2) was added).
struct GeometryStamp {
  bool made = false;                 // false until made, and while a making is under way
  std::uint64_t object_version = 0;  // the shell's count of the object's changes
  ViewMatrices matrices;
  int view_width = 0;
  int view_height = 0;
};

struct FrameGeometry {
  // The object's arrays, indexed like its Vertices and Faces, made for V = vertex_count and
  // F = face_count (both 0 for an object the frame cannot draw). Each block holds its count and
  // the spare room of the object's arrays (mesh::kFaceArraySpareBytes, for the readers' 16-byte
  // loads and look-ahead), and is kept from frame to frame while it holds the counts; entries
  // past the count are not part of it.
  //   ScreenVertices: Vertices x ViewTransform, the handle edits of the NextObject or the chosen
  //     chunk and the mesh-edit drag applied, then centred: x and y in view pixels from the
  //     top-left corner, z the turned and zoomed depth (smaller nearer).
  //   RotatedVertexNormals, RotatedFaceNormals: the normals x ViewRotation (the NextObject's
  //     turned by the handles' rotation as well); towards the viewer, z has its sign bit set.
  platform::Block<math::Vec3> screen_vertices;
  platform::Block<math::Vec3> rotated_vertex_normals;
  platform::Block<math::Vec3> rotated_face_normals;
  std::uint32_t vertex_count = 0;
  std::uint32_t face_count = 0;
  GeometryStamp stamp;

  // The chosen Bezier set's ScreenControlPoints (made by the frames that show a set), and the
  // long-pipe editor's projection (made by every editor frame).
  procedural::ScreenControlPoints control_points;
  procedural::PipeProjection pipe;

  std::span<const math::Vec3> ScreenVertices() const { return {screen_vertices.data(), vertex_count}; }
  std::span<const math::Vec3> RotatedVertexNormals() const { return {rotated_vertex_normals.data(), vertex_count}; }
  std::span<const math::Vec3> RotatedFaceNormals() const { return {rotated_face_normals.data(), face_count}; }
};

// Whether the object's arrays show the object as it is now: made for this object version, for a
// view of this size, and for the object's V and F. Any thread that does not race the frame.
bool ObjectGeometryCurrent(const FrameGeometry& geometry, const mesh::MeshStore& mesh, std::uint64_t object_version,
                           int view_width, int view_height);

// The bytes the object's arrays take from the Memory (as Memory::Charge counts them) for an object
// of V vertices and F faces: what a frame obtains for an object larger than any before it.
// Counts past 32 bits are allowed.
std::uint64_t ObjectGeometryBytes(std::uint64_t vertices, std::uint64_t faces);

// Frame thread, before a making: the stamp withdrawn, the counts set to V and F (to 0, 0 when
// `drawable` is false) and the arrays obtained again where they do not hold them. Raises
// MemoryFailure (the counts then 0) when a block cannot be had.
void ReserveObjectGeometry(FrameGeometry& geometry, const mesh::MeshStore& mesh, bool drawable, platform::Memory& memory);

}  // namespace varnel::render
