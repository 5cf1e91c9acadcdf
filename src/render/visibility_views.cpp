// The visibility views: the inside faces and the front crop on the visibility raster, the
// inside vertices and the orientation repair on the probe raster.

#include "render/visibility_views.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numeric>
#include <utility>

#include "math/vector_ops.h"
#include "pixel/prepass_spans.h"
#include "platform/workers.h"
#include "raster/entry_mask.h"
#include "raster/face_corners.h"
#include "raster/visibility_raster.h"

namespace varnel::render {

namespace {

// ---- Shared ------------------------------------------------------------------------------

// The views without repeats (a view seen twice adds nothing to a union of flags), in the order
// of their angle keys. Returns their number.
std::size_t Distinct(platform::Memory& memory, const ViewAngles* views, std::size_t count, platform::Block<ViewAngles>& out) {
  platform::Block<std::uint32_t> keys = memory.ObtainElements<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i)
    keys[i] = std::uint32_t{views[i].a} << 16 | std::uint32_t{views[i].b} << 8 | views[i].c;
  std::sort(keys.data(), keys.data() + count);
  const std::size_t distinct = static_cast<std::size_t>(std::unique(keys.data(), keys.data() + count) - keys.data());
  out = memory.ObtainElements<ViewAngles>(distinct);
  for (std::size_t i = 0; i < distinct; ++i)
    out[i] = {static_cast<math::AngleIndex>(keys[i] >> 16), static_cast<math::AngleIndex>(keys[i] >> 8),
              static_cast<math::AngleIndex>(keys[i])};
  return distinct;
}

// A worker's rasters cost about as much to set up as a few views: a few views go to few workers.
constexpr std::size_t kViewsPerWorker = 8;

std::uint32_t WorkersFor(std::uint32_t asked, std::size_t views) {
  const std::size_t most = std::min<std::size_t>(platform::kMaxSpreadWorkers, views / kViewsPerWorker);
  return std::clamp<std::uint32_t>(asked, 1, static_cast<std::uint32_t>(std::max<std::size_t>(most, 1)));
}

// A step through the view indices that is coprime with their count (so it reaches each once)
// and near 0.618 of it: consecutive steps land far apart among the views.
std::size_t SpreadingStep(std::size_t count) {
  std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(count) * 0.618034));
  while (std::gcd(step, count) != 1) ++step;
  return step;
}

// Runs view(worker, index) for every view index, handed out one at a time to `workers`
// workers (each worker's state is its own; which views a worker gets does not matter). The
// views are listed with neighbouring angles together; they are handed out far apart instead, so
// that the first views the workers take see different sides and the fast passes' views after
// them have less left to decide.
template <class View>
void RunViews(platform::Services& services, std::uint32_t workers, std::size_t count, View&& view) {
  std::atomic<std::size_t> next{0};
  const std::size_t step = SpreadingStep(count);
  services.workers.Spread(
      [&](std::uint32_t worker) {
        for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed))
          view(worker, i * step % count);
      },
      workers);
}

// The fast passes' state of each worker: the items (faces or vertices) no view has decided
// yet, narrowed view by view, and the mask of the raster entries a view needs.
struct Undecided {
  std::array<platform::Block<std::uint32_t>, platform::kMaxSpreadWorkers> items;
  std::array<std::uint32_t, platform::kMaxSpreadWorkers> counts{};
  std::array<raster::EntryMask, platform::kMaxSpreadWorkers> needed;

  void Obtain(platform::Memory& memory, std::uint32_t workers, std::uint32_t item_count) {
    for (std::uint32_t w = 0; w < workers; ++w) {
      needed[w].Obtain(memory);
      items[w] = memory.ObtainElements<std::uint32_t>(item_count);
      for (std::uint32_t k = 0; k < item_count; ++k) items[w][k] = k;
      counts[w] = item_count;
    }
  }
};

// ---- Inside faces and the front crop -------------------------------------------------------

// The visibility passes of the views on `positions`; keeps the visible faces when there are any.
// Returns whether faces were removed.
bool KeepVisibleFaces(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, std::uint32_t worker_count,
                      ViewPass pass, const math::Vec3* positions, const ViewAngles* all_views, std::size_t view_count) {
  services.progress.Message("Remove inside faces ..");
  const std::uint32_t f_count = mesh.face_count, v_count = mesh.vertex_count;
  if (f_count == 0 || v_count == 0 || positions == nullptr) {
    services.progress.Clear();
    return false;
  }
  platform::Block<ViewAngles> views;
  const std::size_t distinct = Distinct(services.memory, all_views, view_count, views);
  const std::uint32_t workers = WorkersFor(worker_count, distinct);
  // Obtained here: workers never obtain memory.
  std::array<raster::VisibilityRaster, platform::kMaxSpreadWorkers> rasters;
  for (std::uint32_t w = 0; w < workers; ++w)
    rasters[w] = raster::ObtainVisibilityRaster(services.memory, v_count, f_count, pass == ViewPass::Plain);
  const mesh::Face* faces = mesh.faces.data();
  platform::Block<std::uint8_t> shared;
  std::uint8_t* visible = rasters[0].visible.data();
  if (pass == ViewPass::Plain) {
    RunViews(services, workers, distinct, [&](std::uint32_t w, std::size_t i) {
      const ViewAngles& v = views[i];
      raster::RenderVisibilityView(rasters[w], math::EulerMatrix(table, v.a, v.b, v.c), positions, faces);
    });
    for (std::uint32_t w = 1; w < workers; ++w)
      for (std::uint32_t f = 0; f < f_count; ++f) visible[f] |= rasters[w].visible[f];
  } else {
    shared = services.memory.ObtainElements<std::uint8_t>(f_count);
    visible = shared.data();
    Undecided undecided;
    undecided.Obtain(services.memory, workers, f_count);
    RunViews(services, workers, distinct, [&](std::uint32_t w, std::size_t i) {
      const ViewAngles& v = views[i];
      raster::RenderUndecidedView(rasters[w], undecided.needed[w], math::EulerMatrix(table, v.a, v.b, v.c), positions,
                                  faces, visible, undecided.items[w].data(), undecided.counts[w]);
    });
  }
  std::uint32_t kept = 0;
  for (std::uint32_t f = 0; f < f_count; ++f) kept += visible[f];
  const bool removed = kept != 0 && kept != f_count;
  if (removed) {
    std::uint32_t to = 0;
    for (std::uint32_t f = 0; f < f_count; ++f)
      if (visible[f]) mesh.faces[to++] = mesh.faces[f];
    mesh.face_count = kept;
  }
  services.progress.Clear();
  return removed;
}

// ---- The probe raster ------------------------------------------------------------------------

constexpr int kProbeSize = 1000;
constexpr float kProbeScale = 490.0f;
constexpr float kProbeCentre = 500.0f;
constexpr float kProbeClear = 6000.1f;
// The entries cleared before a render (beyond the 1000 rows the renders reach).
constexpr std::size_t kProbeCleared = 1040400;
// Reads are taken modulo 2^20 and reach two rows and two columns past that.
constexpr std::uint32_t kProbeIndexMask = (1u << 20) - 1;
constexpr std::size_t kProbeEntries = (std::size_t{1} << 20) + 2 * kProbeSize + 3;
constexpr float kVertexSlack = 0.0001f;
constexpr float kCentreSlack = 1.3f;
constexpr float kThird = 0.333332986f;  // slightly below one third
// An entry beside a face's centre this much behind the centre depth (or showing nothing) puts the
// centre on an outline of the picture: a depth step between one surface and what lies behind it.
constexpr float kOutlineStep = 16.0f;

// A vertex on the probe raster: row and column rounded (ties to even), the depth kept.
struct ProbeVertex {
  std::int32_t row = 0, column = 0;
  float z = 0;
  raster::PackedPoint point;
};

inline std::int32_t RoundToInt(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }

struct ProbeRaster {
  platform::Block<float> depth;  // kProbeEntries; entries from kProbeCleared on are never written
  platform::Block<math::Vec3> turned;  // the transformed copy of the vertices
  platform::Block<ProbeVertex> mapped;
  raster::TouchedBox touched;  // what the renders since the last clear can have written

  // Cleared as the renders need it; with `whole` false only the entries they cannot reach (the
  // views of ProbeView clear what they read).
  void Obtain(platform::Memory& memory, std::uint32_t vertex_count, bool whole = true) {
    depth = memory.ObtainElements<float>(kProbeEntries);
    turned = memory.ObtainElements<math::Vec3>(vertex_count);
    mapped = memory.ObtainElements<ProbeVertex>(vertex_count);
    const std::size_t from = whole ? 0 : std::size_t{kProbeSize} * kProbeSize;
    std::fill(depth.data() + from, depth.data() + kProbeCleared, kProbeClear);
  }

  // The probe mapping: R scaled by 490 applied to every vertex, then 500 added to each coordinate.
  void Map(const math::Mat3& rotation, const math::Vec3* positions, std::uint32_t vertex_count) {
    math::Mat3 m = rotation;
    math::ScaleMat3(m, kProbeScale);
    math::TransformArray(m, positions, turned.data(), vertex_count);
    for (std::uint32_t i = 0; i < vertex_count; ++i) {
      const math::Vec3& p = turned[i];
      const float x = p.x + kProbeCentre, y = p.y + kProbeCentre;
      mapped[i] = {RoundToInt(y), RoundToInt(x), p.z + kProbeCentre, raster::PackPoint(x, y)};
    }
  }

  // The faces for which chosen(f) is true, in face order, each covered entry keeping the nearest
  // depth; the depth buffer must be clear.
  template <class Chosen>
  void Render(const mesh::Face* faces, std::uint32_t face_count, std::uint32_t vertex_count, Chosen&& chosen) {
    constexpr raster::PrepassExtent kExtent{kProbeSize, kProbeSize};
    for (std::uint32_t f = 0; f < face_count; ++f) {
      raster::FaceCorners c;
      if (!raster::FaceHeld(faces[f], vertex_count) || !chosen(f)) continue;
      raster::LoadCorners(faces[f], mapped.data(), vertex_count, c);
      pixel::NearestDepthWalker(c.points, c.z, depth.data(), kExtent);
      for (const raster::PackedPoint p : c.points) touched.Add(p);
    }
  }

  // Back to the cleared state: only the pixels the renders could touch were written.
  void Clear() {
    const raster::TouchedBox::Clipped box = touched.Clip(kProbeSize);
    for (int y = box.row_begin; y < box.row_end; ++y)
      std::fill(depth.data() + static_cast<std::size_t>(y) * kProbeSize + box.column_begin,
                depth.data() + static_cast<std::size_t>(y) * kProbeSize + box.column_end, kProbeClear);
    touched = {};
  }

  // The vertex test: one of the nine entries at rows y - 1 .. y + 1 and columns x - 1 .. x + 1
  // (the upper left entry's index taken modulo 2^20) within the slack of the vertex depth.
  bool VertexSeen(const ProbeVertex& v) const {
    const std::uint32_t corner =
        (static_cast<std::uint32_t>(v.row - 1) * kProbeSize + static_cast<std::uint32_t>(v.column - 1)) &
        kProbeIndexMask;
    const float* d = depth.data() + corner;
    for (int dy = 0; dy < 3; ++dy, d += kProbeSize)
      for (int dx = 0; dx < 3; ++dx)
        if (d[dx] - kVertexSlack < v.z && v.z <= d[dx] + kVertexSlack) return true;
    return false;
  }

  // A face's centre entry (row and column of its rounded corners) and centre depth.
  struct Centre {
    std::uint32_t row = 0, column = 0;
    float z = 0;
  };
  Centre CentreOf(const mesh::Face& face) const {
    const ProbeVertex& a = mapped[face[0]];
    const ProbeVertex& b = mapped[face[1]];
    const ProbeVertex& c = mapped[face[2]];
    // A third by the multiplier 0x55555555 (rounded down, and one less for exact multiples of 3).
    auto third = [](std::int32_t p, std::int32_t q, std::int32_t r) {
      const std::uint32_t sum =
          static_cast<std::uint32_t>(p) + static_cast<std::uint32_t>(q) + static_cast<std::uint32_t>(r);
      return static_cast<std::uint32_t>((std::uint64_t{sum} * 0x55555555u) >> 32);
    };
    return {third(a.row, b.row, c.row), third(a.column, b.column, c.column), (a.z + b.z + c.z) * kThird};
  }

  // The face test: the depth at the face's centre pixel within 1.3 of its centre depth.
  bool CentreVisible(const mesh::Face& face) const {
    const Centre centre = CentreOf(face);
    const float d = depth[(centre.row * kProbeSize + centre.column) & kProbeIndexMask];
    return centre.z - kCentreSlack < d && d <= centre.z + kCentreSlack;
  }

  // Whether the eight entries around the face's centre all show a surface no more than
  // kOutlineStep behind the centre depth: the centre is then inside the picture, not on one of
  // its outlines.
  bool CentreInsidePicture(const mesh::Face& face) const {
    const Centre centre = CentreOf(face);
    for (std::uint32_t dy = 0; dy < 3; ++dy)
      for (std::uint32_t dx = 0; dx < 3; ++dx) {
        const std::uint32_t entry = ((centre.row + dy - 1) * kProbeSize + centre.column + dx - 1) & kProbeIndexMask;
        if (!(depth[entry] <= centre.z + kOutlineStep)) return false;
      }
    return true;
  }
};

// The seen flags the workers share, a byte per vertex: set once, never cleared (relaxed: a
// worker that misses another's mark only tests that vertex again).
bool SeenNow(std::uint8_t& flag) { return std::atomic_ref<std::uint8_t>(flag).load(std::memory_order_relaxed) != 0; }
void MarkSeen(std::uint8_t& flag) { std::atomic_ref<std::uint8_t>(flag).store(1, std::memory_order_relaxed); }

// Calls each(row, column) for the entries a vertex test reads that a render can write (those
// below the 1000 rows the renders reach; the others keep what they held before every view).
template <class Each>
void ForEachRead(const ProbeVertex& v, Each&& each) {
  const std::uint32_t corner =
      (static_cast<std::uint32_t>(v.row - 1) * kProbeSize + static_cast<std::uint32_t>(v.column - 1)) &
      kProbeIndexMask;
  for (std::uint32_t dy = 0; dy < 3; ++dy)
    for (std::uint32_t dx = 0; dx < 3; ++dx)
      if (const std::uint32_t entry = corner + dy * kProbeSize + dx; entry < std::uint32_t{kProbeSize} * kProbeSize)
        each(static_cast<int>(entry / kProbeSize), static_cast<int>(entry % kProbeSize));
}

// One view of MarkInsideVertices. The seen flags only ever gain vertices, so a view only has to
// test the vertices not seen before it (`undecided`, count of them; narrowed here), and only
// the depths those tests read have to be right: they are marked in `needed` and cleared, and
// every face that can write one of them is drawn on their rows, in face order, so each holds
// what the render of every face gives it. The vertices a view marks are those the plain view marks,
// less some already marked. The other entries are left as they come (no view reads an entry
// it did not clear). `needed` comes and goes clear.
void ProbeView(ProbeRaster& r, raster::EntryMask& needed, const math::Mat3& rotation, const math::Vec3* positions,
               std::uint32_t v_count, const mesh::Face* faces, std::uint32_t f_count, std::uint8_t* seen,
               std::uint32_t* undecided, std::uint32_t& count) {
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!SeenNow(seen[undecided[i]])) undecided[kept++] = undecided[i];
  count = kept;
  if (count == 0) return;  // every vertex seen: no view can add one
  r.Map(rotation, positions, v_count);
  float* depth = r.depth.data();
  for (std::uint32_t i = 0; i < count; ++i)
    ForEachRead(r.mapped[undecided[i]], [&](int y, int x) {
      needed.Mark(y, x);
      depth[static_cast<std::size_t>(y) * kProbeSize + static_cast<std::size_t>(x)] = kProbeClear;
    });
  constexpr raster::PrepassExtent kExtent{kProbeSize, kProbeSize};
  for (std::uint32_t f = 0; f < f_count; ++f) {
    raster::FaceCorners c;
    if (!raster::LoadCorners(faces[f], r.mapped.data(), v_count, c)) continue;
    raster::FaceReach reach;
    int first = 0, last = 0;
    if (!raster::ReachOf(c.points[0], c.points[1], c.points[2], reach) || !needed.MarkedRows(reach, first, last))
      continue;
    pixel::NearestDepthWalkerRows(c.points, c.z, depth, kExtent, first, last + 1);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const ProbeVertex& v = r.mapped[undecided[i]];
    if (r.VertexSeen(v)) MarkSeen(seen[undecided[i]]);
    ForEachRead(v, [&](int y, int x) { needed.ClearBlockOf(y, x); });
  }
}

// The plain view: every face drawn, every vertex not yet seen tested.
void PlainProbeView(ProbeRaster& r, const math::Mat3& rotation, const math::Vec3* positions, std::uint32_t v_count,
                    const mesh::Face* faces, std::uint32_t f_count, std::uint8_t* seen) {
  r.Map(rotation, positions, v_count);
  r.Render(faces, f_count, v_count, [](std::uint32_t) { return true; });
  for (std::uint32_t k = 0; k < v_count; ++k)
    if (!SeenNow(seen[k]) && r.VertexSeen(r.mapped[k])) MarkSeen(seen[k]);
  r.Clear();
}

// The probe views of worker i of n: a = i k .. (i + 1) k inclusive in steps of 24, k = floor(256 / n).
template <class Each>
void ForEachProbeView(std::uint32_t n, Each&& each) {
  const std::uint32_t k = 256 / n;
  for (std::uint32_t i = 0; i < n; ++i)
    for (std::uint32_t a = i * k; a <= (i + 1) * k; a += 24)
      for (std::uint32_t b = 0; b <= 240; b += 24)
        for (std::uint32_t c = 0; c <= 240; c += 24)
          each(ViewAngles{static_cast<math::AngleIndex>(a), static_cast<math::AngleIndex>(b), static_cast<math::AngleIndex>(c)});
}

std::uint32_t ProbeWorkers(std::uint32_t processor_count) { return std::clamp<std::uint32_t>(processor_count, 1, 15); }

}  // namespace

void RemoveInsideFacesViews(ViewAngles (&views)[972]) {
  std::size_t i = 0;
  for (std::uint32_t w = 0; w < 4; ++w)
    for (std::uint32_t a = 64 * w; a <= 64 * w + 64; a += 32)
      for (std::uint32_t b = 0; b <= 256; b += 32)
        for (std::uint32_t c = 0; c <= 256; c += 32)
          views[i++] = {static_cast<math::AngleIndex>(a), static_cast<math::AngleIndex>(b), static_cast<math::AngleIndex>(c)};
}

void CropFrontViews(ViewAngles (&views)[27]) {
  constexpr int kSteps[3] = {-17, -1, 15};
  std::size_t i = 0;
  for (int a : kSteps)
    for (int b : kSteps)
      for (int c : kSteps)
        views[i++] = {static_cast<math::AngleIndex>(a & 255), static_cast<math::AngleIndex>(b & 255),
                      static_cast<math::AngleIndex>(c & 255)};
}

bool RemoveInsideFaces(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, std::uint32_t worker_count,
                       ViewPass pass) {
  ViewAngles views[972];
  RemoveInsideFacesViews(views);
  return KeepVisibleFaces(mesh, services, table, worker_count, pass, mesh.vertices.data(), views, 972);
}

bool CropFront(mesh::MeshStore& mesh, platform::Services& services, std::span<const math::Vec3> positions, const math::SinCosTable& table,
               std::uint32_t worker_count, ViewPass pass) {
  ViewAngles views[27];
  CropFrontViews(views);
  const math::Vec3* source = positions.size() >= mesh.vertex_count ? positions.data() : nullptr;
  return KeepVisibleFaces(mesh, services, table, worker_count, pass, source, views, 27);
}

std::uint32_t MarkInsideVerticesViewCount(std::uint32_t processor_count) {
  std::uint32_t count = 0;
  ForEachProbeView(ProbeWorkers(processor_count), [&](const ViewAngles&) { ++count; });
  return count;
}

void MarkInsideVertices(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, std::uint32_t processor_count,
                        std::uint32_t worker_count, ViewPass pass) {
  services.progress.Message("Mark inside vertices ..");
  const std::uint32_t n = ProbeWorkers(processor_count);
  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count;
  platform::Block<ViewAngles> listed = services.memory.ObtainElements<ViewAngles>(MarkInsideVerticesViewCount(n));
  std::size_t listed_count = 0;
  ForEachProbeView(n, [&](const ViewAngles& v) { listed[listed_count++] = v; });
  platform::Block<ViewAngles> views;
  const std::size_t distinct = Distinct(services.memory, listed.data(), listed_count, views);
  const std::uint32_t workers = WorkersFor(worker_count != 0 ? worker_count : n, distinct);

  platform::Block<std::uint8_t> seen = services.memory.ObtainElements<std::uint8_t>(v_count);
  std::array<ProbeRaster, platform::kMaxSpreadWorkers> rasters;
  for (std::uint32_t w = 0; w < workers; ++w) rasters[w].Obtain(services.memory, v_count, pass == ViewPass::Plain);
  Undecided undecided;
  if (pass == ViewPass::Fast) undecided.Obtain(services.memory, workers, v_count);
  const math::Vec3* positions = mesh.vertices.data();
  const mesh::Face* faces = mesh.faces.data();
  // The fast views draw the faces in the order of their lowest corner: neighbours on the
  // surface, whose rows share the depth buffer's lines. A depth entry keeps the nearest depth
  // whatever the order of the faces (only the sign of a zero can differ, which no vertex test
  // tells apart), so the marks are those of face order.
  platform::Block<mesh::Face> ordered;
  if (pass == ViewPass::Fast) {
    ordered = services.memory.ObtainElements<mesh::Face>(f_count);
    std::copy(faces, faces + f_count, ordered.data());
    auto lowest = [](const mesh::Face& f) { return std::min({f[0], f[1], f[2]}); };
    std::sort(ordered.data(), ordered.data() + f_count,
              [&](const mesh::Face& a, const mesh::Face& b) { return lowest(a) < lowest(b); });
    faces = ordered.data();
  }
  RunViews(services, workers, distinct, [&](std::uint32_t w, std::size_t i) {
    const ViewAngles& v = views[i];
    const math::Mat3 rotation = math::EulerMatrix(table, v.a, v.b, v.c);
    if (pass == ViewPass::Plain)
      PlainProbeView(rasters[w], rotation, positions, v_count, faces, f_count, seen.data());
    else
      ProbeView(rasters[w], undecided.needed[w], rotation, positions, v_count, faces, f_count, seen.data(),
                undecided.items[w].data(), undecided.counts[w]);
  });

  platform::Block<std::uint8_t> marks = services.memory.ObtainElements<std::uint8_t>((v_count + 7) / 8 + 32);
  std::uint32_t seen_count = 0;
  for (std::uint32_t k = 0; k < v_count; ++k) {
    if (!seen[k]) continue;
    marks[k / 8] = static_cast<std::uint8_t>(marks[k / 8] | 1u << (k % 8));
    ++seen_count;
  }
  mesh.inside_vertex_marks = std::move(marks);
  mesh.inside_vertex_count = v_count - seen_count;
  services.progress.Clear();
}

std::uint32_t FixOrientation(mesh::MeshStore& mesh, platform::Services& services, const math::SinCosTable& table, ViewAngles view) {
  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count;
  if (f_count == 0 || !mesh.face_normals.holds(f_count)) return 0;
  const math::Mat3 rotation = math::EulerMatrix(table, view.a, view.b, view.c);
  platform::Block<math::Vec3> turned_normals = services.memory.ObtainElements<math::Vec3>(f_count);
  math::TransformArray(rotation, mesh.face_normals.data(), turned_normals.data(), f_count);
  ProbeRaster r;
  r.Obtain(services.memory, v_count);
  r.Map(rotation, mesh.vertices.data(), v_count);
  platform::Block<std::uint8_t> was_visible = services.memory.ObtainElements<std::uint8_t>(f_count);
  mesh::Face* faces = mesh.faces.data();

  // Pass 0: every face. A face whose centre lies on an outline is not judged from this view: the
  // probe's corners are whole entries, so along an outline a face seen almost edge-on and pointing
  // away can stick out past the faces turned towards the viewer beside it (or in front of a
  // farther surface), and it would be turned round although nothing is wrong with it. Another
  // view, in which its centre is inside the picture, judges it.
  r.Render(faces, f_count, v_count, [](std::uint32_t) { return true; });
  for (std::uint32_t f = 0; f < f_count; ++f)
    was_visible[f] = raster::FaceHeld(faces[f], v_count) && r.CentreVisible(faces[f]) && r.CentreInsidePicture(faces[f]);
  r.Clear();
  // Pass 1: only the faces turned towards the viewer. A face seen before that is not seen now
  // was the visible surface while pointing away.
  r.Render(faces, f_count, v_count, [&](std::uint32_t f) { return std::signbit(turned_normals[f].z); });
  std::uint32_t turned = 0;
  for (std::uint32_t f = 0; f < f_count; ++f) {
    if (!was_visible[f] || r.CentreVisible(faces[f])) continue;
    std::swap(faces[f][0], faces[f][1]);
    ++turned;
  }
  return turned;
}

}  // namespace varnel::render
