// The overlays of one colour: their sources in the frame, the mask's clear and marking, and the
// colouring of the marked pixels.

#include "render/colour_mask.h"

#include <algorithm>
#include <cstring>

#include "raster/line_fillers.h"
#include "render/collided_edges_overlay.h"
#include "render/inside_vertices_overlay.h"
#include "render/normals_overlay.h"

namespace varnel::render {

namespace {

// The elements of an overlay of one colour are placed and marked in ranges of this many.
constexpr std::size_t kSegmentRange = 1024;

// A bit array with all the bytes it holds.
std::span<const std::uint8_t> Marks(const platform::Block<std::uint8_t>& marks) { return {marks.data(), marks.capacity()}; }

// The rows of tile t of a view's mask and picture: t kOverlayTileRows .. (t + 1) kOverlayTileRows - 1.
std::size_t TileStart(int t, int height, std::size_t width) {
  return static_cast<std::size_t>(std::min(t * kOverlayTileRows, height)) * width;
}

// A source of the kind on the frame's view and screen positions.
OneColourSource SourceOf(const FrameInput& frame, OneColourKind kind) {
  OneColourSource s;
  s.kind = kind;
  s.width = frame.planes.width;
  s.height = frame.planes.height;
  s.screen = frame.geometry.ScreenVertices();
  return s;
}

}  // namespace

std::size_t OneColourSource::Count() const {
  switch (kind) {
    case OneColourKind::FaceNormals: return faces.size();
    case OneColourKind::VertexNormals: return screen.size();
    case OneColourKind::CollidedEdges: return edges.size();
    case OneColourKind::InsideVertices: return std::min(screen.size(), marks.size() * 8);
  }
  return 0;
}

std::uint32_t OneColourSource::Colour() const {
  switch (kind) {
    case OneColourKind::FaceNormals:
    case OneColourKind::VertexNormals: return kNormalColour;
    case OneColourKind::CollidedEdges: return kNetColour;
    case OneColourKind::InsideVertices: return kInsideVertexColour;
  }
  return 0;
}

void PlaceSegments(const OneColourSource& s, std::span<PlacedSegment> out, std::size_t begin, std::size_t end) {
  switch (s.kind) {
    case OneColourKind::FaceNormals: PlaceFaceNormals(s.width, s.height, s.screen, s.faces, s.normals, out, begin, end); break;
    case OneColourKind::VertexNormals: PlaceVertexNormals(s.width, s.height, s.screen, s.normals, out, begin, end); break;
    case OneColourKind::CollidedEdges: PlaceCollidedEdges(s.width, s.height, s.screen, s.edges, s.marks, out, begin, end); break;
    case OneColourKind::InsideVertices: break;
  }
}

std::optional<OneColourSource> NormalsSource(const FrameInput& frame, NormalsOverlay kind) {
  const mesh::MeshStore& m = frame.mesh;
  if (kind == NormalsOverlay::Faces) {
    OneColourSource s = SourceOf(frame, OneColourKind::FaceNormals);
    s.faces = HeldSpan(m.faces, m.face_count);
    s.normals = frame.geometry.RotatedFaceNormals();
    return s;
  }
  if (kind == NormalsOverlay::Vertices) {
    OneColourSource s = SourceOf(frame, OneColourKind::VertexNormals);
    s.normals = frame.geometry.RotatedVertexNormals();
    return s;
  }
  return std::nullopt;
}

std::optional<OneColourSource> CollidedEdgesSource(const FrameInput& frame) {
  const mesh::MeshStore& m = frame.mesh;
  if (!m.collided_edge_marks) return std::nullopt;
  OneColourSource s = SourceOf(frame, OneColourKind::CollidedEdges);
  s.edges = HeldSpan(m.edge_list, m.edge_count);
  s.marks = Marks(m.collided_edge_marks);
  return s;
}

std::optional<OneColourSource> InsideVerticesSource(const FrameInput& frame) {
  const mesh::MeshStore& m = frame.mesh;
  if (!m.inside_vertex_marks) return std::nullopt;
  OneColourSource s = SourceOf(frame, OneColourKind::InsideVertices);
  s.marks = Marks(m.inside_vertex_marks);
  return s;
}

void PlanColourMask(const FrameInput& frame, const OneColourSource& source, platform::Block<std::uint8_t>& mask,
                    platform::Block<std::uint8_t>* segment_items, ColourMaskPlan& plan) {
  plan.source = source;
  // Segments without a block for their placing are not drawn.
  const std::size_t count = source.Segments() && !segment_items ? 0 : source.Count();
  if (source.Segments() && segment_items)
    plan.items = {ScratchFor<PlacedSegment>(*segment_items, frame.memory, count), count};
  const std::size_t bytes = frame.planes.Size();
  plan.mask = ScratchFor<std::uint8_t>(mask, frame.memory, bytes);
  plan.clears = static_cast<std::uint32_t>((bytes + kMaskClearBytes - 1) / kMaskClearBytes);
  plan.ranges = static_cast<std::uint32_t>((count + kSegmentRange - 1) / kSegmentRange);
}

void MarkColourMask(ColourMaskPlan& plan) {
  const OneColourSource& source = plan.source;
  const std::size_t bytes = static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height);
  for (std::uint32_t c = plan.next_clear.fetch_add(1, std::memory_order_relaxed); c < plan.clears;
       c = plan.next_clear.fetch_add(1, std::memory_order_relaxed)) {
    const std::size_t begin = c * kMaskClearBytes;
    std::memset(plan.mask + begin, 0, std::min(bytes - begin, kMaskClearBytes));
    plan.cleared.fetch_add(1, std::memory_order_release);
  }
  // A worker finding every range taken leaves at once (the colouring waits for the clears
  // itself); the others mark only into a clear mask.
  if (plan.next_range.load(std::memory_order_relaxed) >= plan.ranges) return;
  AwaitCount(plan.cleared, plan.clears);
  const std::size_t count = source.Segments() ? plan.items.size() : source.Count();
  for (std::uint32_t r = plan.next_range.fetch_add(1, std::memory_order_relaxed); r < plan.ranges;
       r = plan.next_range.fetch_add(1, std::memory_order_relaxed)) {
    const std::size_t begin = r * kSegmentRange, end = std::min(count, begin + kSegmentRange);
    if (source.Segments()) {
      PlaceSegments(source, plan.items, begin, end);
      for (std::size_t i = begin; i < end; ++i) {
        const PlacedSegment& s = plan.items[i];
        if (s.x0 != kSkipped) raster::LineRunMask(s.x0, s.y0, s.x1, s.y1, plan.mask, source.width);
      }
    } else {
      MarkInsideVertices(source.width, source.height, source.screen, source.marks, plan.mask, begin, end);
    }
    plan.marked.fetch_add(1, std::memory_order_release);
  }
}

void FillColourMask(const FrameInput& frame, ColourMaskPlan& plan) {
  const int height = plan.source.height;
  const int tiles = (height + kOverlayTileRows - 1) / kOverlayTileRows;
  const auto width = static_cast<std::size_t>(plan.source.width);
  const std::uint32_t colour = plan.source.Colour();
  std::uint32_t* const color = frame.planes.color;
  frame.workers.Spread(
      [&](std::uint32_t) {
        MarkColourMask(plan);
        // The colouring reads every byte of the mask: it starts once every piece is clear (with no
        // range to mark, nothing else orders it after the clears of the other workers) and every
        // range is marked.
        AwaitCount(plan.cleared, plan.clears);
        AwaitCount(plan.marked, plan.ranges);
        for (int t = plan.next_tile.fetch_add(1, std::memory_order_relaxed); t < tiles;
             t = plan.next_tile.fetch_add(1, std::memory_order_relaxed)) {
          const std::size_t first = TileStart(t, height, width), end = TileStart(t + 1, height, width);
          raster::FillMarked(plan.mask + first, color + first, end - first, colour);
        }
      },
      OverlayBandCount(frame.workers));
}

}  // namespace varnel::render
