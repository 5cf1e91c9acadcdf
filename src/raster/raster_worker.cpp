// The RasterWorker: culling, PackedPoints, the coarse rejection, the attribute preparation that
// the drawing model's prepare:: flags ask for, and the filler of each drawing model.

#include "raster/raster_worker.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

#include "raster/face_corners.h"
#include "raster/flat_filler.h"
#include "raster/float_depth_walker.h"
#include "raster/gouraud_filler.h"
#include "raster/line_fillers.h"
#include "raster/texture_modes.h"

namespace varnel::raster {

namespace {

namespace flag = prepare;

// Whether face f is culled: with culling on, only faces whose rotated normal z has its sign bit
// set are drawn, so -0.0 faces the viewer and +0.0 does not.
inline bool Culled(const RasterScene& s, std::uint32_t f) {
  return s.culling && !std::signbit(s.rotated_face_normals[f].z);
}

// The face's PackedPoints and depths, or false when the face is skipped: culled, holding an index
// outside the vertices (a deleted face), or without a row in [row_begin, row_end). The rows test is exact: a triangle draws rows min y ..
// max y - 1 only, so no face with pixels in the region is ever rejected.
inline bool LoadFace(const RasterScene& s, std::uint32_t f, int row_begin, int row_end, FaceCorners& out) {
  if (Culled(s, f) || !LoadCorners(s.faces[f], s.screen_vertices, s.vertex_count, out)) return false;
  const int y_lo = std::min({out.points[0].y, out.points[1].y, out.points[2].y});
  const int y_hi = std::max({out.points[0].y, out.points[1].y, out.points[2].y});
  return y_hi > row_begin && y_lo < row_end && y_lo < y_hi;
}

// The screen positions of face f's corners asked for (when f < end), a few faces before they are
// read: the faces come in order, their vertices from anywhere in the array.
inline void PrefetchCorners(const FrameScene& s, std::uint32_t f, std::uint32_t end) {
  if (f >= end) return;
  const mesh::Face& face = s.faces[f];
  if (FaceHeld(face, s.vertex_count))
    for (int k = 0; k < 3; ++k) _mm_prefetch(reinterpret_cast<const char*>(&s.screen_vertices[face.v[k]]), _MM_HINT_T0);
}

// The same for the ends of edge e.
inline void PrefetchEnds(const RasterScene& s, std::uint32_t e, std::uint32_t end) {
  if (e >= end) return;
  const mesh::Edge& edge = s.edge_list[e];
  if (edge.lower >= s.vertex_count || edge.higher >= s.vertex_count) return;
  _mm_prefetch(reinterpret_cast<const char*>(&s.screen_vertices[edge.lower]), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(&s.screen_vertices[edge.higher]), _MM_HINT_T0);
}

// The rows face f draws when held (its three ScreenVertices' rows), none for a face not held.
inline FaceRows HeldFaceRows(const FrameScene& s, std::uint32_t f) {
  const mesh::Face& face = s.faces[f];
  if (!FaceHeld(face, s.vertex_count)) return {};
  const std::int16_t y0 = RoundSaturate16(s.screen_vertices[face.v[0]].y);
  const std::int16_t y1 = RoundSaturate16(s.screen_vertices[face.v[1]].y);
  const std::int16_t y2 = RoundSaturate16(s.screen_vertices[face.v[2]].y);
  return {std::min({y0, y1, y2}), std::max({y0, y1, y2})};
}

inline std::uint32_t LightMapTexel(const RasterScene& s, std::uint32_t vertex) {
  return s.images->sphere_light_map[LightMapIndex(s.rotated_vertex_normals[vertex])];
}

// The attributes of the flags, for the fillers of the later drawing models.
PreparedFace Prepare(const RasterScene& s, std::uint8_t flags, std::uint32_t f, const FaceCorners& fc,
                     RasterRegion region) {
  const mesh::Face& face = s.faces[f];
  PreparedFace pf;
  pf.face_index = f;
  pf.region = region;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t i = face.v[k];
    pf.points[k] = fc.points[k];
    if (flags & flag::kFloatDepth)
      pf.float_depth[k] = fc.z[k];
    else
      pf.depth[k] = RoundSaturate16(fc.z[k]);
    if (flags & flag::kLightMapColours) pf.colours[k] = LightMapTexel(s, i);
    if (flags & flag::kEnvironmentCoords) pf.environment[k] = EnvironmentCoordsOf(s.rotated_vertex_normals[i]);
    if ((flags & flag::kTextureCoords) && s.texture_coords) pf.texture[k] = s.texture_coords[i];
    if (flags & flag::kVertexNormals) pf.normals[k] = s.rotated_vertex_normals[i];
  }
  if ((flags & flag::kLightMapColours) && !(flags & flag::kKeepColours))
    pf.flat_colour = FlatColour(pf.colours[0], pf.colours[1], pf.colours[2]);
  return pf;
}

// Fills the rows [row_begin, row_end) of the planes as the scene asks.
void ClearRows(const RasterScene& s, int row_begin, int row_end) {
  if (row_begin >= row_end) return;
  const std::size_t first = static_cast<std::size_t>(row_begin) * static_cast<std::size_t>(s.width);
  const std::size_t count = static_cast<std::size_t>(row_end - row_begin) * static_cast<std::size_t>(s.width);
  if (s.clear_colour) std::fill_n(s.color + first, count, s.colour_clear);
  if (s.clear_pick) std::fill_n(s.pick + first, count, kNothingPicked);
  if (s.clear_depth) {
    if (s.float_depth)
      std::fill_n(static_cast<float*>(s.depth) + first, count, kFloatDepthClear);
    else
      std::fill_n(static_cast<std::int32_t*>(s.depth) + first, count, kIntDepthClear);
  }
}

// Asks for the depth and colour lines of a face's rows within [row_begin, row_end), a few faces
// before the face is drawn: a small triangle's rows lie one picture row apart, each on lines of
// its own, and asking early overlaps what would otherwise be one wait per row. A face that draws
// nothing (FaceRows empty, also every deleted face) is not looked at.
inline void PrefetchFace(const RasterScene& s, std::uint32_t f, int row_begin, int row_end) {
  const FaceRows r = s.face_rows[f];
  const int first = std::max<int>(r.first, row_begin), end = std::min<int>({r.end, row_end, first + 32});
  if (first >= end) return;
  const mesh::Face& face = s.faces[f];
  const int x = std::clamp<int>(s.vertex_records[face.v[0]].point.x, 0, s.width - 1);
  const char* depth = static_cast<const char*>(s.depth);
  const char* color = reinterpret_cast<const char*>(s.color);
  for (int y = first; y < end; ++y) {
    const std::size_t offset =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)) * 4;
    _mm_prefetch(depth + offset, _MM_HINT_T0);
    _mm_prefetch(color + offset, _MM_HINT_T0);
  }
}

// Draws the record faces of `faces` whose rows reach into [row_begin, row_end), in their order,
// after clearing those rows as the scene asks.
template <class Items, class DrawFace>
void DrawRecordFaces(const RasterScene& s, const Items& faces, int row_begin, int row_end, DrawFace&& draw) {
  ClearRows(s, row_begin, row_end);
  const FaceRows* rows = s.face_rows;
  // The face, its rows and its records are asked for early (PrefetchListedFaces), and its picture
  // lines (from the records, arrived by then) kLinesAhead faces early.
  constexpr std::uint32_t kLinesAhead = 4;
  const auto count = static_cast<std::uint32_t>(faces.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    PrefetchListedFaces(s.faces, faces, i, s.vertex_count, s.vertex_records);
    if (i + kFaceAhead < count) _mm_prefetch(reinterpret_cast<const char*>(&rows[faces[i + kFaceAhead]]), _MM_HINT_T0);
    if (i + kLinesAhead < count) PrefetchFace(s, faces[i + kLinesAhead], row_begin, row_end);
    const std::uint32_t f = faces[i];
    // Exact: a face draws its rows first .. end - 1 only, so no face with pixels here is skipped.
    if (rows[f].first >= rows[f].end || rows[f].end <= row_begin || rows[f].first >= row_end) continue;
    const mesh::Face& face = s.faces[f];
    const VertexRecord* r[3] = {&s.vertex_records[face.v[0]], &s.vertex_records[face.v[1]],
                                &s.vertex_records[face.v[2]]};
    const PackedPoint points[3] = {r[0]->point, r[1]->point, r[2]->point};
    draw(r, points, row_begin, row_end);
  }
}

template <class Items>
void DrawRecordMode(const RasterScene& s, const Items& faces, int row_begin, int row_end) {
  const IntCanvas canvas{s.color, static_cast<std::int32_t*>(s.depth), s.width, s.height};
  const FloatCanvas float_canvas{s.color, static_cast<float*>(s.depth), s.width, s.height};
  switch (s.fill.record) {
    case RecordFiller::SpotLight:  // the spot-light colours
    case RecordFiller::Gouraud:    // the light-map colours
      DrawRecordFaces(s, faces, row_begin, row_end,
                      [&](const VertexRecord*(&r)[3], const PackedPoint(&points)[3], int y0, int y1) {
                        const GouraudLanes lanes[3] = {LanesOfTexel(r[0]->colour, r[0]->depth),
                                                       LanesOfTexel(r[1]->colour, r[1]->depth),
                                                       LanesOfTexel(r[2]->colour, r[2]->depth)};
                        GouraudFiller(points, lanes, y0, y1, canvas);
                      });
      break;
    case RecordFiller::Flat:
      DrawRecordFaces(s, faces, row_begin, row_end,
                      [&](const VertexRecord*(&r)[3], const PackedPoint(&points)[3], int y0, int y1) {
                        const std::uint32_t colour = FlatColour(r[0]->colour, r[1]->colour, r[2]->colour) | 0xFF000000u;
                        const std::int16_t z[3] = {r[0]->depth, r[1]->depth, r[2]->depth};
                        FlatFiller(points, colour, z, y0, y1, canvas);
                      });
      break;
    case RecordFiller::FloatFlat:
      DrawRecordFaces(s, faces, row_begin, row_end,
                      [&](const VertexRecord*(&r)[3], const PackedPoint(&points)[3], int y0, int y1) {
                        const std::uint32_t colour = FlatColour(r[0]->colour, r[1]->colour, r[2]->colour) | 0xFF000000u;
                        const float z[3] = {r[0]->float_depth, r[1]->float_depth, r[2]->float_depth};
                        FloatFlatFiller(points, z, colour, y0, y1, float_canvas);
                      });
      break;
    default:
      break;
  }
}

// The faces of `faces` prepared by the model's flags, in their order, handed to its face filler.
template <class Items>
void DrawPrepared(const RasterScene& s, const Items& faces, RasterRegion region, int row_begin, int row_end,
                  FaceFiller filler) {
  const std::uint8_t flags = s.prepare;
  const auto count = static_cast<std::uint32_t>(faces.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t f = faces[i];
    FaceCorners fc;
    if (!LoadFace(s, f, row_begin, row_end, fc)) continue;
    filler(s, Prepare(s, flags, f, fc, region));
  }
}

bool InsideView(int x, int y, const RasterScene& s) { return x >= 0 && x < s.width && y >= 0 && y < s.height; }

math::Vec4 LightMapColourF(const RasterScene& s, std::uint32_t vertex) {
  const std::uint32_t t = LightMapTexel(s, vertex);
  return {static_cast<float>(t & 0xFFu), static_cast<float>((t >> 8) & 0xFFu), static_cast<float>((t >> 16) & 0xFFu),
          1.0f};
}

TexturedLineEnd LineEndOf(const math::Vec3& p, std::int16_t u, std::int16_t v) {
  return {RoundSaturate16(p.x), RoundSaturate16(p.y), RoundSaturate16(p.z), u, v};
}

// The pixels of the edges of `edges`, in their order, on the rows row_begin .. row_end - 1, as
// the whole lines have them there: an edge whose rows miss the band is let go before its ends
// are looked up.
template <class Items>
void DrawLines(const RasterScene& s, const Items& edges, int row_begin, int row_end) {
  const auto count = static_cast<std::uint32_t>(edges.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    // A band's listed edges lie anywhere in the list, their ends anywhere in the positions: each
    // is asked for a few edges early. A walk of every edge reads them in order and is left to the
    // processor's own prefetch, which asking again only slows.
    if constexpr (!std::is_same_v<Items, EveryItem>) {
      if (i + kFaceAhead < count)
        _mm_prefetch(reinterpret_cast<const char*>(&s.edge_list[edges[i + kFaceAhead]]), _MM_HINT_T0);
      if (i + kCornersAhead < count) PrefetchEnds(s, edges[i + kCornersAhead], s.edge_count);
    }
    const std::uint32_t e = edges[i];
    const std::uint32_t a = s.edge_list[e].lower, b = s.edge_list[e].higher;
    if (a >= s.vertex_count || b >= s.vertex_count) continue;
    const math::Vec3& pa = s.screen_vertices[a];
    const math::Vec3& pb = s.screen_vertices[b];
    const int y0 = RoundSaturate16(pa.y), y1 = RoundSaturate16(pb.y);
    if (std::max(y0, y1) < row_begin || std::min(y0, y1) >= row_end) continue;
    const int x0 = RoundSaturate16(pa.x), x1 = RoundSaturate16(pb.x);
    switch (s.fill.line) {
      case LineFiller::Shaded:
        if (s.culling && !(s.rotated_vertex_normals[a].z < 0.0f)) break;
        if (!InsideView(x0, y0, s) || !InsideView(x1, y1, s)) break;
        ShadedLineRows(x0, y0, LightMapColourF(s, a), x1, y1, LightMapColourF(s, b), s.color, s.width, row_begin,
                       row_end);
        break;
      case LineFiller::EnvironmentTextured: {
        // Environment coordinates of the endpoints' normals, rounded (not truncated as in faces).
        const math::Vec3& na = s.rotated_vertex_normals[a];
        const math::Vec3& nb = s.rotated_vertex_normals[b];
        const TexturedLineEnd ea =
            LineEndOf(pa, RoundSaturate16(255.0f * na.x + 255.0f), RoundSaturate16(255.0f * na.y + 255.0f));
        const TexturedLineEnd eb =
            LineEndOf(pb, RoundSaturate16(255.0f * nb.x + 255.0f), RoundSaturate16(255.0f * nb.y + 255.0f));
        TexturedLineRows(ea, eb, s.color, static_cast<std::int32_t*>(s.depth), s.width, s.height,
                         s.images->environment_map.data(), row_begin, row_end);
        break;
      }
      case LineFiller::Textured: {
        const mesh::TexCoord16 ta = s.texture_coords ? s.texture_coords[a] : mesh::TexCoord16{};
        const mesh::TexCoord16 tb = s.texture_coords ? s.texture_coords[b] : mesh::TexCoord16{};
        TexturedLineRows(LineEndOf(pa, ta.u, ta.v), LineEndOf(pb, tb.u, tb.v), s.color,
                         static_cast<std::int32_t*>(s.depth), s.width, s.height, s.images->main_texture.data(),
                         row_begin, row_end);
        break;
      }
      case LineFiller::Simple:
        if (!InsideView(x0, y0, s) || !InsideView(x1, y1, s)) break;
        if (InsideLineBox(x0, y0, x1, y1, s.width, s.height))
          LineRunRows(x0, y0, x1, y1, 0x0000FF00u, s.color, s.width, row_begin, row_end);
        break;
      default:
        break;
    }
  }
}

void DrawNodes(const RasterScene& s) {
  for (std::uint32_t i = 0; i < s.vertex_count; ++i) {
    const int x = RoundSaturate16(s.screen_vertices[i].x), y = RoundSaturate16(s.screen_vertices[i].y);
    if (InsideView(x, y, s)) s.color[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + x] = 0xFFFFFFFFu;
  }
}

}  // namespace

void PrepareVertexRecords(const RasterScene& s, VertexRecord* records, std::uint32_t begin, std::uint32_t end) {
  const bool spot_light = s.fill.record == RecordFiller::SpotLight;
  // Nearly every light-map texel lies on a line of its own in the 1 MB map: the line of a vertex
  // a few places ahead is asked for early, so that the misses overlap instead of following each
  // other.
  constexpr std::uint32_t kAhead = 16;
  const std::uint32_t* map = spot_light ? nullptr : s.images->sphere_light_map.data();
  for (std::uint32_t v = begin; v < end; ++v) {
    if (!spot_light && v + kAhead < end)
      _mm_prefetch(reinterpret_cast<const char*>(map + LightMapIndex(s.rotated_vertex_normals[v + kAhead])),
                   _MM_HINT_T0);
    const math::Vec3& p = s.screen_vertices[v];
    VertexRecord& r = records[v];
    r.point = PackPoint(p);
    r.depth = RoundSaturate16(p.z);
    r.float_depth = p.z;
    if (spot_light) {
      const GouraudLanes l = SpotLightLanes(*s.light0, s.light0_position, p, s.rotated_vertex_normals[v], r.depth);
      r.colour = static_cast<std::uint32_t>(l.blue) | static_cast<std::uint32_t>(l.green) << 8 |
                 static_cast<std::uint32_t>(l.red) << 16;
    } else {
      r.colour = map[LightMapIndex(s.rotated_vertex_normals[v])];
    }
  }
}

void PrepareFaceRows(const RasterScene& s, FaceRows* rows, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t f = begin; f < end; ++f) {
    PrefetchCorners(s, f + kCornersAhead, end);
    rows[f] = Culled(s, f) ? FaceRows{} : HeldFaceRows(s, f);
  }
}

void PrepareHeldFaceRows(const FrameScene& s, FaceRows* rows, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t f = begin; f < end; ++f) {
    PrefetchCorners(s, f + kCornersAhead, end);
    rows[f] = HeldFaceRows(s, f);
  }
}

void PrepareEdgeRows(const RasterScene& s, FaceRows* rows, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t e = begin; e < end; ++e) {
    PrefetchEnds(s, e + kCornersAhead, end);
    const std::uint32_t a = s.edge_list[e].lower, b = s.edge_list[e].higher;
    rows[e] = {};
    if (a >= s.vertex_count || b >= s.vertex_count) continue;
    const std::int16_t y0 = RoundSaturate16(s.screen_vertices[a].y), y1 = RoundSaturate16(s.screen_vertices[b].y);
    // A line reaches the rows of both its ends: past the view's last row, one more is as good as
    // the true end, and keeps the end within 16 bits.
    const int last = std::min<int>(std::max(y0, y1), s.height);
    rows[e] = {std::min(y0, y1), static_cast<std::int16_t>(last + 1)};
  }
}

namespace {

template <class Items>
void DrawBand(const RasterScene& s, RowRange rows, const Items& items) {
  rows = ClipRows(rows.begin, rows.end, s.height);
  if (rows.begin >= rows.end) return;
  const RasterPath path = s.fill.path;
  const bool records = path == RasterPath::VertexRecords;
  // Without the records, or faces to draw, the rows are only cleared.
  if (!s.screen_vertices || (records && (!s.vertex_records || !s.face_rows || !s.faces)) ||
      (path != RasterPath::Edges && !s.faces) || (path == RasterPath::Edges && !s.edge_list)) {
    ClearRows(s, rows.begin, rows.end);
    return;
  }
  switch (path) {
    case RasterPath::VertexRecords:
      DrawRecordMode(s, items, rows.begin, rows.end);  // clears the band as its walk begins
      break;
    case RasterPath::PreparedFaces: {
      ClearRows(s, rows.begin, rows.end);
      const RasterRegion region{static_cast<std::int16_t>(rows.begin), static_cast<std::int16_t>(rows.end), 0,
                                static_cast<std::int16_t>(s.width)};
      if (s.fill.face) DrawPrepared(s, items, region, rows.begin, rows.end, s.fill.face);
      break;
    }
    case RasterPath::Edges:
      ClearRows(s, rows.begin, rows.end);
      DrawLines(s, items, rows.begin, rows.end);
      break;
    default:
      ClearRows(s, rows.begin, rows.end);
      break;
  }
}

}  // namespace

void RasterBand(const RasterScene& s, RowRange rows, std::span<const std::uint32_t> items) { DrawBand(s, rows, items); }

void RasterBand(const RasterScene& s, RowRange rows) {
  DrawBand(s, rows, EveryItem{s.fill.path == RasterPath::Edges ? s.edge_count : s.face_count});
}

PreparedFace PrepareFace(const RasterScene& s, std::uint8_t flags, std::uint32_t f, RasterRegion region) {
  // The caller's face is held; one that is not gets corners at 0 rather than a read past the
  // vertices.
  FaceCorners fc;
  LoadCorners(s.faces[f], s.screen_vertices, s.vertex_count, fc);
  return Prepare(s, flags, f, fc, region);
}

RasterRegion RegionOf(RegionShape shape, int index, int width, int height) {
  const auto w = static_cast<std::int16_t>(width), h = static_cast<std::int16_t>(height);
  const auto half_w = static_cast<std::int16_t>(width / 2), half_h = static_cast<std::int16_t>(height / 2);
  switch (shape) {
    case RegionShape::Bands: {
      const auto y_min = static_cast<std::int16_t>(index * half_h);
      return {y_min, static_cast<std::int16_t>(y_min + half_h), 0, w};
    }
    case RegionShape::WholeView:
      return {0, h, 0, w};
    case RegionShape::Quadrants: {
      const int i = index & 3;
      const auto y_min = static_cast<std::int16_t>((i >> 1) * half_h);
      const auto x_min = static_cast<std::int16_t>((i & 1) * half_w);
      return {y_min, static_cast<std::int16_t>(y_min + half_h), x_min, static_cast<std::int16_t>(x_min + half_w)};
    }
    case RegionShape::RowQuarters: {
      const int i = index & 3;
      return {static_cast<std::int16_t>(i * height / 4), static_cast<std::int16_t>((i + 1) * height / 4), 0, w};
    }
  }
  return {};
}

void RasterWorker(const RasterScene& s, std::uint32_t parameter) {
  const int index = static_cast<int>(parameter & 3u);
  const RasterPath path = s.fill.path;
  if (path == RasterPath::None) return;
  if (s.region_shape == RegionShape::WholeView) {
    if (index != 0) return;
    if (path == RasterPath::Nodes) {
      DrawNodes(s);
    } else if (path == RasterPath::Edges && s.edge_list) {
      DrawLines(s, EveryItem{s.edge_count}, 0, s.height);
    }
    return;
  }
  if (s.region_shape == RegionShape::RowQuarters) {
    // The lines: the quarter's planes cleared as the scene asks, then its rows of every edge.
    const RasterRegion region = RegionOf(s.region_shape, index, s.width, s.height);
    const RowRange rows = ClipRows(region.y_min, region.y_max, s.height);
    ClearRows(s, rows.begin, rows.end);
    if (path == RasterPath::Edges && s.edge_list && s.screen_vertices)
      DrawLines(s, EveryItem{s.edge_count}, rows.begin, rows.end);
    return;
  }
  const RasterRegion region = RegionOf(s.region_shape, index, s.width, s.height);
  const RowRange rows = ClipRows(region.y_min, region.y_max, s.height);
  if (rows.begin >= rows.end) return;
  const bool records = path == RasterPath::VertexRecords;
  if (records && (!s.vertex_records || !s.face_rows || !s.faces)) {
    ClearRows(s, rows.begin, rows.end);
    return;
  }
  // The prepared-face models clear their band here, while its rows are about to be drawn; the
  // record models clear it as their walk begins (DrawRecordFaces).
  if (!records) ClearRows(s, rows.begin, rows.end);
  if (!s.faces || !s.screen_vertices || s.face_count == 0) return;
  if (records) {
    DrawRecordMode(s, EveryItem{s.face_count}, rows.begin, rows.end);
  } else if (path == RasterPath::PreparedFaces && s.fill.face) {
    DrawPrepared(s, EveryItem{s.face_count}, region, rows.begin, rows.end, s.fill.face);
  }
}

void RasterRows(const RasterScene& s, RowRange rows) {
  if (s.fill.path == RasterPath::PreparedFaces) RasterBand(s, rows);
}

}  // namespace varnel::raster
