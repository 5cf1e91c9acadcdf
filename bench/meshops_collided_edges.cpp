// "Ma Coll Ed" (DetectCollidedEdges) and "Sm ins edg" (SmoothInsideEdges) on the built-in heart
// (43 070 faces) and on a self-intersecting object of 42 924 faces (two linked tori of 21 462
// faces each), through the FaceHierarchy and,
// as the baseline in the same run, through the plain loop over every face. When Embree is found
// at configure time, the same detection and smoothing with Embree as the candidate search (user
// geometry with the same widened boxes, the same exact test in the callbacks) run beside them.
//
//   meshops_collided_edges [benchmark flags]
//
// Counters: edges, collided (the marks found; equal across the searches), and for Embree
// mismatches against the hierarchy (0 when it gives the same results). ShadowRays/* compare the
// two on the shadow rays of the ray-cast picture (the search alone, from the three lights to
// every vertex of the object as the picture's view shows it).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/collided_edges.h"
#include "meshops/edge_list.h"
#include "meshops/face_hierarchy.h"
#include "meshops/refresh.h"
#include "meshops/segment_hits_triangle.h"
#include "meshops_objects.h"
#include "platform/workers.h"
#include "procedural/builtin_objects.h"

#ifdef VARNEL_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

using namespace varnel;

// Built on the first call and shared from then on, so the edge and shadow-ray benchmarks all work
// on the same object. 147 x 73 x 2 gives the 21 462 faces of one torus, and two of them 42 924.
const bench::Object& SelfIntersecting() {
  static const bench::Object o = test::LinkedTori(147, 73);
  return o;
}

// Puts the linked tori into the system's mesh with what the searches need. The load comes first
// because the edge list and the normals are derived from its faces, and the returned edge count
// must be stored, since the per-edge loops run up to it.
void Prepare(app::System& s) {
  bench::Load(s.mesh, s.memory, SelfIntersecting());
  s.mesh.edge_count = meshops::BuildEdgeList(s.mesh, s.services);
  meshops::ComputeFaceNormals(s.mesh, s.services);
}

// Prepares the mesh once and repeats the detection on it without restoring anything, unlike
// Smooth, whose command moves vertices. The counters are read after the loop and so describe the
// last iteration.
template <meshops::FaceSearch kSearch>
void Detect(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  Prepare(s);
  for (auto _ : state) meshops::DetectCollidedEdges(s.mesh, s.services, kSearch);
  state.counters["edges"] = s.mesh.edge_count;
  state.counters["collided"] = s.mesh.collided_edge_count;
}

template <meshops::FaceSearch kSearch>
void Smooth(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  Prepare(s);
  for (auto _ : state) {
    // Smoothing moves the vertices, so each iteration first gets the original positions back, off
    // the clock. Without this the second iteration would smooth an already smoothed object and the
    // iterations would time different work. The edge list and the normals from Prepare are not
    // rebuilt.
    state.PauseTiming();
    std::copy(SelfIntersecting().vertices.begin(), SelfIntersecting().vertices.end(), s.mesh.vertices.data());
    state.ResumeTiming();
    meshops::SmoothInsideEdges(s.mesh, s.services, kSearch);
  }
  state.counters["edges"] = s.mesh.edge_count;
}

// The built-in heart (43 070 faces: the thorn coil, whose tube crosses itself, and the heart with
// its cross), built and refreshed as "cur object" makes it.
void PrepareHeart(app::System& s) {
  // The build draws on s.rng, so a caller that wants a repeatable heart must set the generator's
  // state before calling.
  procedural::BuildHeartObject(s.mesh, s.memory, s.pipe, s.rng);
  meshops::RefreshDerived(s.mesh, s.services, {}, meshops::RefreshMode::Full);
}

template <meshops::FaceSearch kSearch>
void DetectHeart(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  // The fixed state is set before the build, so the hierarchy and all-faces runs get the same
  // heart and their edge and collided counters can be compared.
  s.rng.state = 1;
  PrepareHeart(s);
  for (auto _ : state) meshops::DetectCollidedEdges(s.mesh, s.services, kSearch);
  state.counters["edges"] = s.mesh.edge_count;
  state.counters["collided"] = s.mesh.collided_edge_count;
}

template <meshops::FaceSearch kSearch>
void SmoothHeart(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  s.rng.state = 1;
  PrepareHeart(s);
  // The heart exists only in the mesh store, so its positions are copied out here to be restored
  // before each iteration; Smooth can go back to the shared tori instead.
  const std::vector<math::Vec3> original(s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(original.begin(), original.end(), s.mesh.vertices.data());
    state.ResumeTiming();
    meshops::SmoothInsideEdges(s.mesh, s.services, kSearch);
  }
  state.counters["edges"] = s.mesh.edge_count;
}

BENCHMARK(DetectHeart<meshops::FaceSearch::Hierarchy>)
    ->Name("DetectCollidedEdges/hierarchy/heart")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DetectHeart<meshops::FaceSearch::AllFaces>)
    ->Name("DetectCollidedEdges/all_faces/heart")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(SmoothHeart<meshops::FaceSearch::Hierarchy>)
    ->Name("SmoothInsideEdges/hierarchy/heart")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SmoothHeart<meshops::FaceSearch::AllFaces>)
    ->Name("SmoothInsideEdges/all_faces/heart")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK(Detect<meshops::FaceSearch::Hierarchy>)
    ->Name("DetectCollidedEdges/hierarchy")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The iteration count is fixed and low because the work grows with edges times faces: the closed
// tori have 42 924 x 3 / 2 = 64 386 edges, which makes up to about 2.8 billion pairs per
// detection.
BENCHMARK(Detect<meshops::FaceSearch::AllFaces>)
    ->Name("DetectCollidedEdges/all_faces")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(Smooth<meshops::FaceSearch::Hierarchy>)
    ->Name("SmoothInsideEdges/hierarchy")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Smooth<meshops::FaceSearch::AllFaces>)
    ->Name("SmoothInsideEdges/all_faces")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BuildHierarchy(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  Prepare(s);
  meshops::FaceHierarchy h;
  // A null pointer keeps the whole build on the calling thread, so the two arguments time the same
  // build with and without the workers.
  platform::Workers* workers = state.range(0) != 0 ? &s.workers : nullptr;
  for (auto _ : state)
    h.Build(s.mesh.vertices.data(), s.mesh.vertex_count, s.mesh.faces.data(), s.mesh.face_count, s.memory, workers);
  state.counters["nodes"] = h.node_count();
}
// Arg 0: on the calling thread alone; 1: the lower subtrees on the four fan-out workers.
BENCHMARK(BuildHierarchy)->Name("FaceHierarchy/build")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The smoothing's search alone (the lowest face each edge hits, no moves), to set beside
// Embree's.
void HierarchyLowest(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  Prepare(s);
  const mesh::MeshStore& m = s.mesh;
  const std::uint32_t edge_count = m.edge_count;
  std::vector<std::uint32_t> first(edge_count);
  for (auto _ : state) {
    // A new hierarchy is built inside the timed loop, as EmbreeLowest builds its scene there, so
    // both times cover the build and the search.
    meshops::FaceHierarchy h;
    h.Build(m.vertices.data(), m.vertex_count, m.faces.data(), m.face_count, s.memory, &s.workers);
    s.services.workers.FanOut(
        [&](std::uint32_t parameter) {
          // Each worker takes a quarter of the edges and the last one also the remainder: of 10
          // edges, workers 0 to 2 take two each and worker 3 takes edges 6 to 9. The ranges do not
          // overlap, so the workers write to first without locking.
          const std::uint32_t w = parameter & 3u, quarter = edge_count / 4;
          const std::uint32_t end = w == 3 ? edge_count : (w + 1) * quarter;
          for (std::uint32_t e = w * quarter; e < end; ++e) {
            const mesh::Edge& edge = m.edge_list[e];
            // The segment runs from the edge's higher vertex to its lower one, the same direction
            // as in EdgeQueryOf, so both searches pose the same question.
            const math::Vec3 d = math::Subtract(m.vertices[edge.lower], m.vertices[edge.higher]);
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            const float inverse = 1.0f / length;
            const math::Vec3 dir{d.x * inverse, d.y * inverse, d.z * inverse};
            const math::Vec3& o = m.vertices[edge.higher];
            first[e] = h.LowestHit(o, dir, length, [&](std::uint32_t f) {
              const mesh::Face& face = m.faces[f];
              // Faces that use either end of the edge are refused, because they touch the edge at
              // that vertex and would otherwise count as hits.
              for (int k = 0; k < 3; ++k)
                if (face[k] == edge.lower || face[k] == edge.higher) return false;
              return meshops::SegmentHitsTriangle(dir, o, m.vertices[face[0]], m.vertices[face[1]], m.vertices[face[2]],
                                                  length, true)
                  .hit;
            });
          }
        },
        0);
  }
  // Nothing else reads the results, so this keeps the compiler from dropping the search.
  benchmark::DoNotOptimize(first.data());
  state.counters["edges"] = edge_count;
}
BENCHMARK(HierarchyLowest)->Name("SmoothInsideEdges_search/hierarchy")->Unit(benchmark::kMillisecond)->UseRealTime();

// Shadow rays as the ray-cast picture casts them: the object turned and scaled into a view of
// 1520 x 1008 pixels, a segment from each of the three start-up light positions to each vertex,
// stopping 1 short; the search answers whether any face blocks it.
struct ShadowRays {
  // The object's vertices in view coordinates. The faces still index them, because the transform
  // keeps the vertex order.
  std::vector<math::Vec3> positions;
  // Parallel arrays with one entry per ray, light by light: with V vertices, ray i goes from light
  // i / V to vertex i % V.
  std::vector<math::Vec3> origins, directions;
  std::vector<float> lengths;
  ShadowRays() {
    const bench::Object& o = SelfIntersecting();
    math::SinCosTable table;
    math::FillSinCosTable(table);
    math::Mat3 r = math::EulerMatrix(table, 20, 40, 0);
    math::ScaleMat3(r, 200.0f);
    positions.resize(o.vertices.size());
    math::TransformArray(r, o.vertices.data(), positions.data(), positions.size());
    // Half of 1520 and of 1008 is added to x and y, which moves the object's origin to the middle
    // of the view.
    for (math::Vec3& p : positions) p = {p.x + 760, p.y + 504, p.z};
    const math::Vec3 lights[3] = {{-1500, -1500, -500}, {-1092.3f, -1092.3f, -683.5f}, {-1907.7f, -1907.7f, -683.5f}};
    for (const math::Vec3& l : lights)
      for (const math::Vec3& p : positions) {
        const math::Vec3 v = math::Subtract(p, l);
        const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        origins.push_back(l);
        directions.push_back({v.x / d, v.y / d, v.z / d});
        // Ending 1 before the vertex keeps the faces that meet there from blocking their own
        // vertex; a distance of 2000 gives a segment of 1999.
        lengths.push_back(d - 1.0f);
      }
  }
};
// Built on the first call, which both shadow-ray benchmarks make before their timed loops, so they
// search the same rays and the setup is not measured.
const ShadowRays& Rays() {
  static const ShadowRays r;
  return r;
}

// The exact test shared by the hierarchy and Embree runs, so that only the candidate search
// differs. No face is left out by its vertices as in TestFace, since these rays start at a light.
// SegmentHitsTriangle takes the direction before the origin, the reverse of this function.
bool Blocks(const std::vector<math::Vec3>& positions, const mesh::Face& face, const math::Vec3& o, const math::Vec3& d, float length) {
  return meshops::SegmentHitsTriangle(d, o, positions[face[0]], positions[face[1]], positions[face[2]], length, true)
      .hit;
}

void HierarchyShadowRays(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  const ShadowRays& rays = Rays();
  const bench::Object& o = SelfIntersecting();
  const std::size_t n = rays.origins.size();
  // One byte per ray, not vector<bool>: the workers write neighbouring entries at the same time,
  // and packed bits would make them share bytes.
  std::vector<std::uint8_t> blocked(n);
  for (auto _ : state) {
    meshops::FaceHierarchy h;
    h.Build(rays.positions.data(), static_cast<std::uint32_t>(rays.positions.size()), o.faces.data(),
            static_cast<std::uint32_t>(o.faces.size()), s.memory, &s.workers);
    s.services.workers.FanOut(
        [&](std::uint32_t w) {
          // The share of w + 1 is where the next worker starts, so neighbouring ranges meet
          // without a gap or an overlap.
          for (std::size_t i = platform::FanOutShare(static_cast<std::uint32_t>(n), w);
               i < platform::FanOutShare(static_cast<std::uint32_t>(n), w + 1); ++i)
            blocked[i] = h.AnyHit(rays.origins[i], rays.directions[i], rays.lengths[i], [&](std::uint32_t f) {
              return Blocks(rays.positions, o.faces[f], rays.origins[i], rays.directions[i], rays.lengths[i]);
            });
        },
        0);
  }
  std::size_t count = 0;
  for (std::uint8_t x : blocked) count += x;
  state.counters["rays"] = static_cast<double>(n);
  state.counters["blocked"] = static_cast<double>(count);
}
BENCHMARK(HierarchyShadowRays)->Name("ShadowRays/hierarchy")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VARNEL_HAVE_EMBREE

// The same per-edge work as the command's workers, with Embree finding the candidates.
struct EdgeQuery {
  RTCIntersectContext context;  // first, so that Embree's pointer is ours
  const mesh::MeshStore* mesh = nullptr;
  // The edge's lower and higher vertex; TestFace refuses faces that use either.
  std::uint32_t a = 0, b = 0;
  math::Vec3 origin, direction;
  float length = 0;
  // The lowest face hit so far. It starts at kNoFace, which is also the answer when nothing is
  // hit, and Intersect only ever lowers it.
  std::uint32_t best = meshops::FaceHierarchy::kNoFace;
  float t = 0;
};

// The exact test behind Embree's callbacks, also used for the check against the hierarchy. It
// gives an empty result for a face that touches the edge's ends or has an index outside the
// vertices, and it looks at all three indices before reading any position.
meshops::TriangleHit TestFace(const EdgeQuery& q, std::uint32_t f) {
  const mesh::MeshStore& m = *q.mesh;
  const mesh::Face& face = m.faces[f];
  for (int k = 0; k < 3; ++k)
    if (face[k] == q.a || face[k] == q.b || face[k] >= m.vertex_count) return {};
  return meshops::SegmentHitsTriangle(q.direction, q.origin, m.vertices[face[0]], m.vertices[face[1]],
                                      m.vertices[face[2]], q.length, true);
}

// The geometry's user data. Embree keeps only the pointer, so this and the mesh it points to must
// stay in place for as long as the scene is in use.
struct EmbreeFaces {
  const mesh::MeshStore* mesh = nullptr;
  float absolute = 0;
};

// Embree calls this for each face while the scene is committed, possibly from several threads; it
// only reads the shared data and writes its own output box.
void Bounds(const RTCBoundsFunctionArguments* args) {
  const auto* g = static_cast<const EmbreeFaces*>(args->geometryUserPtr);
  meshops::FaceBox box;
  RTCBounds* out = args->bounds_o;
  if (!meshops::WidenedFaceBox(g->mesh->vertices.data(), g->mesh->vertex_count, g->mesh->faces[args->primID],
                               g->absolute, box)) {
    // An empty box: Embree leaves the primitive out.
    out->lower_x = out->lower_y = out->lower_z = 1.0f;
    out->upper_x = out->upper_y = out->upper_z = -1.0f;
    return;
  }
  out->lower_x = box.lo[0];
  out->lower_y = box.lo[1];
  out->lower_z = box.lo[2];
  out->upper_x = box.hi[0];
  out->upper_y = box.hi[1];
  out->upper_z = box.hi[2];
}

// Lowest hit: every candidate is tested, the ray is never shortened.
void Intersect(const RTCIntersectFunctionNArguments* args) {
  // The context is the first member of EdgeQuery, so its address is also the query's. This is how
  // the callback reaches the state of the edge being searched.
  auto* q = reinterpret_cast<EdgeQuery*>(args->context);
  // A single ray is traced, so entry 0 is the only one. A candidate that cannot lower the answer
  // is dropped before the exact test: with best at 12, face 40 returns here.
  if (!args->valid[0] || args->primID >= q->best) return;
  const meshops::TriangleHit h = TestFace(*q, args->primID);
  if (h.hit) {
    // The ray's tfar is left alone on purpose. The lowest index is wanted, not the nearest face,
    // and a shortened ray could miss a face farther along with a lower index.
    q->best = args->primID;
    q->t = h.t;
  }
}

// Any hit: the first hit ends the query.
void Occluded(const RTCOccludedFunctionNArguments* args) {
  auto* q = reinterpret_cast<EdgeQuery*>(args->context);
  if (!args->valid[0]) return;
  // A tfar of minus infinity is how an Embree occlusion callback reports a hit; the callers then
  // read tfar < 0 as blocked.
  if (TestFace(*q, args->primID).hit) RTCRayN_tfar(args->ray, args->N, 0) = -std::numeric_limits<float>::infinity();
}

// Owns a device and a scene over one mesh for a single timed iteration. The geometry holds the
// address of the faces member, so an object of this type must not be copied or moved.
struct EmbreeScene {
  RTCDevice device = nullptr;
  RTCScene scene = nullptr;
  EmbreeFaces faces;
  EmbreeScene(const mesh::MeshStore& mesh) {
    // Four threads for Embree's build, to match the four fan-out workers of the hierarchy.
    device = rtcNewDevice("threads=4");
    faces.mesh = &mesh;
    // Must be set before the scene is committed, because Bounds reads it from there.
    faces.absolute = meshops::AbsoluteWidening(mesh.vertices.data(), mesh.vertex_count);
    scene = rtcNewScene(device);
    // Asks Embree for its more careful traversal, so that rays passing close to a box's border do
    // not lose candidates.
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(g, mesh.face_count);
    rtcSetGeometryUserData(g, &faces);
    rtcSetGeometryBoundsFunction(g, Bounds, nullptr);
    rtcSetGeometryIntersectFunction(g, Intersect);
    rtcSetGeometryOccludedFunction(g, Occluded);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    // The scene took its own reference when the geometry was attached, so ours can go; the
    // geometry lives until the scene is released.
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
  }
  ~EmbreeScene() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
};

// Fills the query for edge e, or returns false when the edge has no usable segment: an end outside
// the vertices, or a length that is zero or not finite. Callers then skip the search and keep the
// result they set beforehand, unmarked or kNoFace.
bool EdgeQueryOf(const mesh::MeshStore& m, std::uint32_t e, EdgeQuery& q) {
  const mesh::Edge& edge = m.edge_list[e];
  if (edge.lower >= m.vertex_count || edge.higher >= m.vertex_count) return false;
  q.mesh = &m;
  q.a = edge.lower;
  q.b = edge.higher;
  const math::Vec3 d = math::Subtract(m.vertices[q.a], m.vertices[q.b]);
  q.length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The negated comparison catches a NaN as well as zero, and the second test an infinite length;
  // past this line the division gives a usable direction.
  if (!(q.length > 0.0f) || !std::isfinite(q.length)) return false;
  const float inverse = 1.0f / q.length;
  // From vertex b towards a: with b at the origin and a at (3, 4, 0), the length is 5 and the
  // direction (0.6, 0.8, 0).
  q.origin = m.vertices[q.b];
  q.direction = {d.x * inverse, d.y * inverse, d.z * inverse};
  return true;
}

RTCRay RayOf(const EdgeQuery& q) {
  RTCRay r{};
  r.org_x = q.origin.x;
  r.org_y = q.origin.y;
  r.org_z = q.origin.z;
  r.dir_x = q.direction.x;
  r.dir_y = q.direction.y;
  r.dir_z = q.direction.z;
  r.tnear = 0.0f;
  // A millionth longer than the edge, so that rounding does not drop a candidate at its very end.
  // The exact test still uses the true length, so the slack adds no hits.
  r.tfar = q.length * 1.000001f;
  r.mask = 0xFFFFFFFFu;
  r.flags = 0;
  return r;
}

void EmbreeDetect(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  Prepare(s);
  const mesh::MeshStore& m = s.mesh;
  const std::uint32_t edge_count = m.edge_count;
  std::vector<std::uint8_t> marked(edge_count);
  for (auto _ : state) {
    EmbreeScene scene(m);
    s.services.workers.FanOut(
        [&](std::uint32_t parameter) {
          const std::uint32_t w = parameter & 3u, quarter = edge_count / 4;
          const std::uint32_t end = w == 3 ? edge_count : (w + 1) * quarter;
          for (std::uint32_t e = w * quarter; e < end; ++e) {
            EdgeQuery q;
            // Cleared before the skip below, so an edge without a usable segment counts as not
            // collided.
            marked[e] = 0;
            if (!EdgeQueryOf(m, e, q)) continue;
            rtcInitIntersectContext(&q.context);
            RTCRay ray = RayOf(q);
            rtcOccluded1(scene.scene, &q.context, &ray);
            marked[e] = ray.tfar < 0.0f;
          }
        },
        0);
  }
  // The same marks as the hierarchy's?
  meshops::DetectCollidedEdges(s.mesh, s.services, meshops::FaceSearch::Hierarchy);
  // The check runs after the timed loop, on the marks of the last iteration.
  std::uint32_t mismatches = 0, collided = 0;
  for (std::uint32_t e = 0; e < edge_count; ++e) {
    // The marks are packed eight to a byte, lowest bit first: edge 13 is bit 5 of byte 1.
    const bool ours = (m.collided_edge_marks[e / 8] >> (e % 8)) & 1u;
    mismatches += ours != (marked[e] != 0);
    collided += marked[e];
  }
  state.counters["edges"] = edge_count;
  state.counters["collided"] = collided;
  state.counters["mismatches"] = mismatches;
}
BENCHMARK(EmbreeDetect)->Name("DetectCollidedEdges/embree")->Unit(benchmark::kMillisecond)->UseRealTime();

void EmbreeLowest(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  Prepare(s);
  const mesh::MeshStore& m = s.mesh;
  const std::uint32_t edge_count = m.edge_count;
  std::vector<std::uint32_t> first(edge_count);
  for (auto _ : state) {
    EmbreeScene scene(m);
    s.services.workers.FanOut(
        [&](std::uint32_t parameter) {
          const std::uint32_t w = parameter & 3u, quarter = edge_count / 4;
          const std::uint32_t end = w == 3 ? edge_count : (w + 1) * quarter;
          for (std::uint32_t e = w * quarter; e < end; ++e) {
            EdgeQuery q;
            first[e] = meshops::FaceHierarchy::kNoFace;
            if (!EdgeQueryOf(m, e, q)) continue;
            rtcInitIntersectContext(&q.context);
            RTCRayHit rh{};
            rh.ray = RayOf(q);
            // Embree expects the geometry ID to be invalid before an intersection query. The
            // answer itself is taken from q.best, which the callback fills, and not from this hit
            // record.
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene.scene, &q.context, &rh);
            first[e] = q.best;
          }
        },
        0);
  }
  // The same first faces as the hierarchy's?
  meshops::FaceHierarchy h;
  // Built without workers, since this check is outside the timed loop.
  h.Build(m.vertices.data(), m.vertex_count, m.faces.data(), m.face_count, s.memory);
  std::uint32_t mismatches = 0;
  for (std::uint32_t e = 0; e < edge_count; ++e) {
    EdgeQuery q;
    std::uint32_t ours = meshops::FaceHierarchy::kNoFace;
    // The check uses the same EdgeQueryOf and TestFace as the Embree run, so a mismatch points to
    // the candidate search and not to the exact test.
    if (EdgeQueryOf(m, e, q))
      ours = h.LowestHit(q.origin, q.direction, q.length, [&](std::uint32_t f) { return TestFace(q, f).hit; });
    mismatches += ours != first[e];
  }
  state.counters["edges"] = edge_count;
  state.counters["mismatches"] = mismatches;
}
BENCHMARK(EmbreeLowest)->Name("SmoothInsideEdges_search/embree")->Unit(benchmark::kMillisecond)->UseRealTime();

// The shadow-ray form of EdgeQuery, again with the context first for the cast in the callback. It
// keeps no best face, because only a yes or no is asked.
struct RayQuery {
  RTCIntersectContext context;
  const std::vector<math::Vec3>* positions = nullptr;
  const std::vector<mesh::Face>* faces = nullptr;
  math::Vec3 origin, direction;
  float length = 0;
};
// User data like EmbreeFaces, but over plain vectors: the positions are the ones turned into the
// view, which are not in a mesh store.
struct RayFaces {
  const std::vector<math::Vec3>* positions = nullptr;
  const std::vector<mesh::Face>* faces = nullptr;
  float absolute = 0;
};
void RayBounds(const RTCBoundsFunctionArguments* args) {
  const auto* g = static_cast<const RayFaces*>(args->geometryUserPtr);
  meshops::FaceBox box;
  RTCBounds* out = args->bounds_o;
  if (!meshops::WidenedFaceBox(g->positions->data(), static_cast<std::uint32_t>(g->positions->size()),
                               (*g->faces)[args->primID], g->absolute, box)) {
    // Lower bounds above the upper ones mark the box as empty, so Embree leaves this face out, as
    // in Bounds.
    out->lower_x = out->lower_y = out->lower_z = 1.0f;
    out->upper_x = out->upper_y = out->upper_z = -1.0f;
    return;
  }
  out->lower_x = box.lo[0];
  out->lower_y = box.lo[1];
  out->lower_z = box.lo[2];
  out->upper_x = box.hi[0];
  out->upper_y = box.hi[1];
  out->upper_z = box.hi[2];
}
void RayOccluded(const RTCOccludedFunctionNArguments* args) {
  auto* q = reinterpret_cast<RayQuery*>(args->context);
  if (!args->valid[0]) return;
  if (Blocks(*q->positions, (*q->faces)[args->primID], q->origin, q->direction, q->length))
    RTCRayN_tfar(args->ray, args->N, 0) = -std::numeric_limits<float>::infinity();
}
// Empty because this benchmark traces with rtcOccluded1 alone, which calls the occluded function
// instead.
void RayIntersect(const RTCIntersectFunctionNArguments*) {}

void EmbreeShadowRays(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  const ShadowRays& rays = Rays();
  const bench::Object& o = SelfIntersecting();
  const std::size_t n = rays.origins.size();
  std::vector<std::uint8_t> blocked(n);
  // Declared outside the loop, so it outlives each scene that points to it.
  RayFaces faces{&rays.positions, &o.faces,
                 meshops::AbsoluteWidening(rays.positions.data(), static_cast<std::uint32_t>(rays.positions.size()))};
  for (auto _ : state) {
    // The device and the scene are made anew in each iteration, so the time covers build and
    // search, as it does in HierarchyShadowRays.
    RTCDevice device = rtcNewDevice("threads=4");
    RTCScene scene = rtcNewScene(device);
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(g, static_cast<unsigned>(o.faces.size()));
    rtcSetGeometryUserData(g, &faces);
    rtcSetGeometryBoundsFunction(g, RayBounds, nullptr);
    rtcSetGeometryIntersectFunction(g, RayIntersect);
    rtcSetGeometryOccludedFunction(g, RayOccluded);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
    s.services.workers.FanOut(
        [&](std::uint32_t w) {
          for (std::size_t i = platform::FanOutShare(static_cast<std::uint32_t>(n), w);
               i < platform::FanOutShare(static_cast<std::uint32_t>(n), w + 1); ++i) {
            RayQuery q;
            rtcInitIntersectContext(&q.context);
            q.positions = &rays.positions;
            q.faces = &o.faces;
            q.origin = rays.origins[i];
            q.direction = rays.directions[i];
            q.length = rays.lengths[i];
            RTCRay r{};
            r.org_x = q.origin.x;
            r.org_y = q.origin.y;
            r.org_z = q.origin.z;
            r.dir_x = q.direction.x;
            r.dir_y = q.direction.y;
            r.dir_z = q.direction.z;
            r.tnear = 0.0f;
            // The same slack as in RayOf; Blocks still tests against the true length.
            r.tfar = q.length * 1.000001f;
            r.mask = 0xFFFFFFFFu;
            rtcOccluded1(scene, &q.context, &r);
            blocked[i] = r.tfar < 0.0f;
          }
        },
        0);
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
  // The same answers as the hierarchy's?
  meshops::FaceHierarchy h;
  h.Build(rays.positions.data(), static_cast<std::uint32_t>(rays.positions.size()), o.faces.data(),
          static_cast<std::uint32_t>(o.faces.size()), s.memory);
  std::size_t count = 0, mismatches = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool ours = h.AnyHit(rays.origins[i], rays.directions[i], rays.lengths[i], [&](std::uint32_t f) {
      return Blocks(rays.positions, o.faces[f], rays.origins[i], rays.directions[i], rays.lengths[i]);
    });
    // Counts the rays on which the two searches disagree, with Blocks as the exact test on both
    // sides.
    mismatches += ours != (blocked[i] != 0);
    count += blocked[i];
  }
  state.counters["rays"] = static_cast<double>(n);
  state.counters["blocked"] = static_cast<double>(count);
  state.counters["mismatches"] = static_cast<double>(mismatches);
}
BENCHMARK(EmbreeShadowRays)->Name("ShadowRays/embree")->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

BENCHMARK_MAIN();
