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

// The faces a walk visits, in order: every face, or a band's list.
struct EveryFace {
  std::uint32_t count;
  std::uint32_t size() const { return count; }
  std::uint32_t operator[](std::uint32_t i) const { return i; }
};

template <class Faces>
void DrawRegion(const PixelScene& s, const raster::RasterRegion& quarter, const Faces& faces) {
  if (s.span == nullptr || s.faces == nullptr || s.screen_vertices == nullptr) return;
  const bool peeling = s.reference == PixelReference::FragmentLists;
  // A peeling frame without a fragment has no lists: nothing lies anywhere.
  if (peeling && (s.fragments == nullptr || s.fragments->count == 0)) return;
  const auto count = static_cast<std::uint32_t>(faces.size());
  if (peeling) {
    const FragmentTarget lists{quarter, s.width, s.layer_counts, s.aux, s.fragments->slots};
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t f = faces[i];
      raster::FaceCorners c;
      if (!raster::LoadCorners(s.faces[f], s.screen_vertices, s.vertex_count, c)) continue;
      if (!FaceMayReach(c.points, quarter)) continue;
      FragmentWalker(c.points, c.z, lists);
    }
  }
  const PixelTarget target = TargetOf(s, quarter);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t f = faces[i];
    const Face& face = s.faces[f];
    raster::FaceCorners c;
    if (!raster::LoadCorners(face, s.screen_vertices, s.vertex_count, c)) continue;
    // Most faces lie in another quarter: they cost only this test, before their attributes load.
    if (!FaceMayReach(c.points, quarter)) continue;
    PixelEnd ends[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = face.v[k];
      const Vec3& n = s.rotated_vertex_normals[v];
      ends[k].normal = {n.x, n.y, n.z, 0.0f};
      if (s.float_texture_coords) {
        ends[k].u = s.float_texture_coords[v].u;
        ends[k].v = s.float_texture_coords[v].v;
      }
      ends[k].z = c.z[k];
    }
    AttributeWalker(c.points, ends, s.span, target);
  }
}

}  // namespace

void PixelWorker(const PixelScene& s, std::uint32_t parameter) {
  DrawRegion(s, raster::RegionOf(raster::RegionShape::Quadrants, static_cast<int>(parameter & 3u), s.width, s.height),
             EveryFace{s.face_count});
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

void PixelRegion(const PixelScene& s, const raster::RasterRegion& region, std::span<const std::uint32_t> faces) {
  DrawRegion(s, region, faces);
}

}  // namespace varnel::pixel
