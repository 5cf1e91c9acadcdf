// The per-pixel worker: the quarter, the target of the model's span, the fragment walk of depth
// peeling and the attribute walk of every face.

#include "pixel/pixel_worker.h"

#include "pixel/attribute_walker.h"
#include "pixel/fragment_walker.h"
#include "pixel/pixel_span_table.h"
#include "raster/face_corners.h"
#include "raster/raster_worker.h"

namespace varnel::pixel {

namespace {

PixelTarget TargetOf(const PixelScene& s, raster::RasterRegion quarter) {
  PixelTarget t;
  t.region = quarter;
  t.width = s.width;
  t.color = s.color;
  switch (s.reference) {
    case PixelReference::NearestDepth:
      t.nearest_depth = reinterpret_cast<const float*>(s.aux);
      break;
    case PixelReference::OwnDepth:
      t.own_depth = s.depth;
      break;
    case PixelReference::FourLayers:
      t.depth_layers = s.depth;
      break;
    case PixelReference::FragmentLists:
      t.layer_counts = s.layer_counts;
      t.fragment_first = s.aux;
      t.fragment_slots = s.fragments->slots;
      break;
  }
  t.texture = s.images->main_texture.data();
  t.lights = s.lights->table.data();
  return t;
}

// Where a scene without texture coordinates asks for them early.
constexpr mesh::TexCoordF kNoTextureCoords{};

// The faces of `faces`, in their order, drawn into each of the N regions (disjoint; a face's
// corners and attributes loaded once for all of them). For depth peeling, first every face's
// fragments into the regions' lists.
template <std::size_t N, class Faces>
void DrawRegions(const PixelScene& s, const std::array<raster::RasterRegion, N>& regions, const Faces& faces) {
  if (s.span == nullptr || s.faces == nullptr || s.screen_vertices == nullptr) return;
  const bool peeling = s.reference == PixelReference::FragmentLists;
  // A peeling frame without a fragment has no lists: nothing lies anywhere.
  if (peeling && (s.fragments == nullptr || s.fragments->count == 0)) return;
  const auto count = static_cast<std::uint32_t>(faces.size());
  if (peeling) {
    std::array<FragmentTarget, N> lists;
    for (std::size_t r = 0; r < N; ++r) lists[r] = {regions[r], s.width, s.layer_counts, s.aux, s.fragments->slots};
    for (std::uint32_t i = 0; i < count; ++i) {
      raster::PrefetchListedFaces(s.faces, faces, i, s.vertex_count, s.screen_vertices);
      raster::FaceCorners c;
      if (!raster::LoadCorners(s.faces[faces[i]], s.screen_vertices, s.vertex_count, c)) continue;
      for (std::size_t r = 0; r < N; ++r)
        if (FaceMayReach(c.points, regions[r])) FragmentWalker(c.points, c.z, lists[r]);
    }
  }
  std::array<PixelTarget, N> targets;
  for (std::size_t r = 0; r < N; ++r) targets[r] = TargetOf(s, regions[r]);
  for (std::uint32_t i = 0; i < count; ++i) {
    raster::PrefetchListedFaces(s.faces, faces, i, s.vertex_count, s.screen_vertices, s.rotated_vertex_normals,
                                s.float_texture_coords ? s.float_texture_coords : &kNoTextureCoords);
    const mesh::Face& face = s.faces[faces[i]];
    raster::FaceCorners c;
    if (!raster::LoadCorners(face, s.screen_vertices, s.vertex_count, c)) continue;
    // Most faces lie in another quarter: they cost only this test, before their attributes load.
    bool reaches[N];
    bool any = false;
    for (std::size_t r = 0; r < N; ++r) any |= reaches[r] = FaceMayReach(c.points, regions[r]);
    if (!any) continue;
    PixelEnd ends[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = face.v[k];
      const math::Vec3& n = s.rotated_vertex_normals[v];
      ends[k].normal = {n.x, n.y, n.z, 0.0f};
      if (s.float_texture_coords) {
        ends[k].u = s.float_texture_coords[v].u;
        ends[k].v = s.float_texture_coords[v].v;
      }
      ends[k].z = c.z[k];
    }
    for (std::size_t r = 0; r < N; ++r)
      if (reaches[r]) WalkSpanRows<walk::XStep::Rounded, PixelSpanRow>(c.points, ends, targets[r], s.span);
  }
}

}  // namespace

void PixelWorker(const PixelScene& s, std::uint32_t parameter) {
  const std::array<raster::RasterRegion, 1> quarter = {
      raster::RegionOf(raster::RegionShape::Quadrants, static_cast<int>(parameter & 3u), s.width, s.height)};
  DrawRegions(s, quarter, raster::EveryItem{s.face_count});
}

std::array<raster::RasterRegion, 2> PixelBandRegions(int width, int height, raster::RowRange rows) {
  std::array<raster::RasterRegion, 2> halves;
  for (int i = 0; i < 2; ++i) {
    halves[static_cast<std::size_t>(i)] = raster::RegionOf(raster::RegionShape::Quadrants, i, width, height);
    halves[static_cast<std::size_t>(i)].y_min = static_cast<std::int16_t>(rows.begin);
    halves[static_cast<std::size_t>(i)].y_max = static_cast<std::int16_t>(rows.end);
  }
  return halves;
}

void PixelBand(const PixelScene& s, raster::RowRange rows, std::span<const std::uint32_t> faces) {
  DrawRegions(s, PixelBandRegions(s.width, s.height, rows), faces);
}

}  // namespace varnel::pixel
