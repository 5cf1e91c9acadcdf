// The one triangle walk of the scanline fillers and walkers: the vertices sorted by y, the rows
// clipped, side A down the long edge (vertex 0 to 2) and side B down the upper edge (0 to 1) and
// then the lower one (1 to 2), one call of the row function per row. What an edge carries and
// how it steps is the filler's attribute policy; the walk is the same for all of them.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::raster {

// An attribute policy of the walk, all static:
//   Vertex                 what the caller gives per vertex besides its PackedPoint;
//   Edge EdgeOf(a, va, b, vb)   the per-row steps of the edge from a to b (b.y >= a.y). An edge
//                          with dy = 0 draws no rows: its steps are never used;
//   Side Start(e, p, vp, k)     the edge e from vertex p after k rows (0 <= k < dy), so that rows
//                          above the region cost one multiplication instead of k steps;
//   void Step(side, e)     the side one row further down;
//   End EndOf(side)        what the row hands its span for that side.
// Start and Step must give side at row y exactly as the filler's own arithmetic defines it
// (integer policies add their step per row; a policy may instead recompute start + k x step).
template <class P>
concept WalkPolicy = requires(PackedPoint p, const typename P::Vertex& v, const typename P::Edge& e,
                              typename P::Side& side, std::int32_t k) {
  { P::EdgeOf(p, v, p, v) } -> std::same_as<typename P::Edge>;
  { P::Start(e, p, v, k) } -> std::same_as<typename P::Side>;
  P::Step(side, e);
  { P::EndOf(side) } -> std::same_as<typename P::End>;
};

// Calls row(y, end_a, end_b) for each row y of the triangle inside [rows.begin, rows.end), top
// to bottom, side A on the long edge. Rows are top-inclusive and bottom-exclusive: row y2 is
// never handed over. The vertices are sorted by SortByY (equal y keep their order) carrying
// their attributes. rows must already lie on the canvas; the row function orders and clips its
// span. Forced inline into each filler: the row loops are the filler's own and the row function
// a direct call, never one through a pointer.
template <WalkPolicy Policy, class RowFn>
[[gnu::always_inline]] inline void WalkTriangle(const PackedPoint (&points)[3],
                                                const typename Policy::Vertex (&vertices)[3], RowRange rows,
                                                RowFn&& row) {
  using Vertex = typename Policy::Vertex;
  using Edge = typename Policy::Edge;
  using Side = typename Policy::Side;
  const VertexOrder order = SortByY(points);
  const PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  const Vertex& v0 = vertices[order.index[0]];
  const Vertex& v1 = vertices[order.index[1]];
  const Vertex& v2 = vertices[order.index[2]];
  const int top = std::max<int>(p0.y, rows.begin);
  const int bottom = std::min<int>(p2.y, rows.end);
  if (top >= bottom) return;

  const Edge long_edge = Policy::EdgeOf(p0, v0, p2, v2);
  Side a = Policy::Start(long_edge, p0, v0, top - p0.y);
  int y = top;
  // Rows y .. end - 1 with side B on the edge from p to q; the edge's steps are formed only when
  // it has rows to draw. Forced inline too, so that each half has its own row loop specialised
  // to its edge, as a hand-written filler has (a call per half costs more than the rows of a
  // small face).
  auto half = [&](int end, PackedPoint p, const Vertex& vp, PackedPoint q, const Vertex& vq)
      __attribute__((always_inline)) {
    const Edge edge = Policy::EdgeOf(p, vp, q, vq);
    Side b = Policy::Start(edge, p, vp, y - p.y);
    for (; y < end; ++y) {
      row(y, Policy::EndOf(a), Policy::EndOf(b));
      Policy::Step(a, long_edge);
      Policy::Step(b, edge);
    }
  };
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) half(middle, p0, v0, p1, v1);
  if (y < bottom) half(bottom, p1, v1, p2, v2);
}

// Edge formats shared by several policies.
namespace edge {
// Flat edges: r = trunc(65536 / dy); 22.10 x steps by r dx >> 6, depth x 256 by r dz >> 8.
inline std::int32_t Reciprocal16(std::int32_t dy) { return fixed::DivTruncFast(65536, dy); }
// Gouraud edges: r = trunc(32768 / dy); a 24.8 x or a lane x 256 steps by r d >> 7 per row.
inline std::int32_t Reciprocal15(std::int32_t dy) { return fixed::DivTruncFast(32768, dy); }
inline std::int32_t Step15(std::int32_t r15, std::int32_t d) { return fixed::MulShiftFloor(r15, d, 7); }
}  // namespace edge

}  // namespace varnel::raster
