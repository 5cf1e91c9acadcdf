// The undo history's cost per command on closed tori of 32 000 and 10^6 faces, as the program
// holds them after a load (every array of the object, its chunk labels): the copy taken before a
// command and the comparison after it (the command changed nothing, so every byte is compared),
// with the bytes of one state as a counter. The baseline in the same run copies only the object's
// vertices and faces, the least a state can hold.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "mesh/mesh_history.h"
#include "meshops/refresh.h"
#include "meshops_objects.h"

namespace {

using namespace varnel;

void BM_VertexAndFaceCopyBaseline(benchmark::State& state) {
  const bench::Object o = bench::Torus(static_cast<std::uint32_t>(state.range(0)));
  std::vector<math::Vec3> vertices(o.vertices.size());
  std::vector<mesh::Face> faces(o.faces.size());
  for (auto _ : state) {
    std::memcpy(vertices.data(), o.vertices.data(), o.vertices.size() * sizeof(math::Vec3));
    std::memcpy(faces.data(), o.faces.data(), o.faces.size() * sizeof(mesh::Face));
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(faces.data());
  }
  state.counters["state_bytes"] = static_cast<double>(o.vertices.size() * sizeof(math::Vec3) + o.faces.size() * sizeof(mesh::Face));
}
BENCHMARK(BM_VertexAndFaceCopyBaseline)->Arg(32000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_UndoStateOfACommand(benchmark::State& state) {
  const bench::Object o = bench::Torus(static_cast<std::uint32_t>(state.range(0)));
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, o);
  meshops::RebuildDerived(s.mesh, s.services, meshops::TextureMapping{});
  mesh::MeshHistory history(std::size_t{1} << 40);
  for (auto _ : state) {
    history.Begin("command", s.mesh, s.memory);
    benchmark::DoNotOptimize(history.Commit(s.mesh));
  }
  state.counters["faces"] = s.mesh.face_count;
  state.counters["state_bytes"] = static_cast<double>(mesh::MeshStoreBytes(s.mesh));
}
BENCHMARK(BM_UndoStateOfACommand)->Arg(32000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
