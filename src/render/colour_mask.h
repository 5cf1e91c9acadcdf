// The overlays of one colour drawn through a byte mask of the view: the normals, the collided
// edges and the inside-vertex marks. Their elements are marked in the mask (the scattered writes
// stay within a plane a quarter of the picture's size, and the order of the elements cannot
// change the picture), then the marked pixels are coloured tile by tile of rows, each picture
// line written once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "render/frame_input.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// The overlays of one colour: the face or vertex normals and the collided edges (segments), and
// the inside-vertex marks (3 x 3 squares) of the vertices InsideVertexMarks does not mark as seen
// from outside; with what they are drawn from (the view's size and the mesh's arrays) as the
// frame's overlays take them.
enum class OneColourKind : std::uint8_t { FaceNormals, VertexNormals, CollidedEdges, InsideVertices };
struct OneColourSource {
  OneColourKind kind = OneColourKind::FaceNormals;
  int width = 0, height = 0;
  std::span<const math::Vec3> screen, normals;
  std::span<const mesh::Face> faces;
  std::span<const mesh::Edge> edges;
  std::span<const std::uint8_t> marks;
  // The elements drawn: faces, vertices or edges.
  std::size_t Count() const;
  std::uint32_t Colour() const;
  bool Segments() const { return kind != OneColourKind::InsideVertices; }
};
// The placing step of the segments, out[i] for the elements begin .. end - 1.
void PlaceSegments(const OneColourSource& source, std::span<PlacedSegment> out, std::size_t begin, std::size_t end);
// The frame's normals of that kind (none for Off), collided edges and inside-vertex marks (none
// without marks).
std::optional<OneColourSource> NormalsSource(const FrameInput& frame, NormalsOverlay kind);
std::optional<OneColourSource> CollidedEdgesSource(const FrameInput& frame);
std::optional<OneColourSource> InsideVerticesSource(const FrameInput& frame);

// The mask is cleared in pieces of this many bytes: piece c is bytes c kMaskClearBytes ..
// (c + 1) kMaskClearBytes - 1 (the last held to the view).
inline constexpr std::size_t kMaskClearBytes = 64 * 1024;

// An overlay of one colour in two steps, the first beside other work when there is some that
// leaves processors idle (the raster pass). First, by whichever workers take the pieces: the mask
// cleared piece by piece, then, once it is clear, ranges of elements placed and their pixels
// marked in it (segments by LineRunMask, the pixels of LineRun). Then, on the frame's workers,
// what is not marked yet, and the marked pixels coloured tile by tile of kOverlayTileRows rows. The
// plan is made on the frame thread (PlanColourMask obtains the scratch: the mask's block, and for
// segments the placed segments' block). A worker takes a piece by next_clear and counts it done in
// cleared, a range by next_range and marked, a tile by next_tile.
struct ColourMaskPlan {
  OneColourSource source;
  std::span<PlacedSegment> items;
  std::uint8_t* mask = nullptr;
  std::uint32_t clears = 0, ranges = 0;
  std::atomic<std::uint32_t> next_clear{0}, cleared{0}, next_range{0}, marked{0};
  std::atomic<int> next_tile{0};
};
void PlanColourMask(const FrameInput& frame, const OneColourSource& source, platform::Block<std::uint8_t>& mask,
                    platform::Block<std::uint8_t>* segment_items, ColourMaskPlan& plan);
// Takes pieces until none is left: clears, then (once every clear is done) ranges. Any workers.
// It may return while pieces other workers took are still being cleared or marked.
void MarkColourMask(ColourMaskPlan& plan);
// Frame thread: the rest of the marking, then, once every piece is cleared and every range
// marked by whichever worker took it, the colouring, on the frame's workers.
void FillColourMask(const FrameInput& frame, ColourMaskPlan& plan);

}  // namespace varnel::render
