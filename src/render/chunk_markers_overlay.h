// The chunk markers of "Show chunk": a pickable marker at every face centroid in its chunk's
// colour, with the chunk id as identifier, so that a click picks the chunk. The colours come
// from the system's generator, which is left as the last face's colour leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "math/rng16.h"
#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "render/frame_input.h"
#include "render/marker_plan.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// The colour of chunk c's markers, from the generator: its state set to c rotated right by 2;
// a = rng(lo = that state, hi = (65536 - state) rotated right by 3); b = rng(lo = the new state
// with its bytes exchanged, hi = 255); colour = (a mod 65536) x 256 + b mod 256, modulo 2^24.
// The generator is left as the second draw leaves it.
std::uint32_t ChunkMarkerColour(math::Rng16& rng, std::uint16_t chunk);
// Chunk markers: the PickBuffer cleared, then for every face a pickable Marker at its centroid
// (p0 + p1 + p2) x 0.333333 in its chunk's colour with the chunk id as identifier. chunk_ids
// holds one id per face; faces holding an index outside the screen vertices are skipped. The
// colours come from generators of the routine's own; the result is the state the system's
// generator is to be left in, the one the last face's colour leaves (none without faces).
std::optional<std::uint16_t> DrawChunkMarkers(const OverlayPlanes& planes, std::span<const math::Vec3> screen,
                                              std::span<const mesh::Face> faces, std::span<const std::uint16_t> chunk_ids);
// Its placing step, out[f] for the faces begin .. end - 1 of a width x height view (the
// PickBuffer is cleared by the drawing).
void PlaceChunkMarkers(int width, int height, std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                       std::span<const std::uint16_t> chunk_ids, std::span<PlacedMarker> out, std::size_t begin,
                       std::size_t end);
// The generator state the chunk markers leave: the last face's colour's, none without faces.
std::optional<std::uint16_t> ChunkMarkerEndState(std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                                                 std::span<const std::uint16_t> chunk_ids);

// The frame's chunk markers as a MarkerPlan (in the overlays' own scratch), when there are chunks
// and ChunkIds: PlanChunkMarkers (frame thread, false with nothing planned when there are no
// markers to draw), PlaceMarkerRanges (any workers, beside other work), DrawChunkMarkers(frame,
// plan) (frame thread). The PickBuffer is taken to hold no identifier but the control points'
// before them.
struct ChunkMarkerSource {
  std::span<const math::Vec3> screen;
  std::span<const mesh::Face> faces;
  std::span<const std::uint16_t> ids;
  int width = 0, height = 0;
  std::size_t Count() const { return faces.size(); }
  void Place(std::span<PlacedMarker> out, std::size_t begin, std::size_t end) const {
    PlaceChunkMarkers(width, height, screen, faces, ids, out, begin, end);
  }
};
using ChunkMarkerPlan = MarkerPlan<ChunkMarkerSource>;
bool PlanChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan);
void DrawChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan);

}  // namespace varnel::render
