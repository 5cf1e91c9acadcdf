// The interchange-format readers on generated files of a torus of 1 000 000 triangles (500 000
// vertices): binary PLY, binary STL and OBJ, each read the way a load reads it (ReadObjectMesh:
// the reader and the object's arrays, before the refresh), beside two baselines from the same
// run: one plain copy of the file image (the memory floor of any reader) and, where Debian's
// libassimp-dev was found at build time, assimp reading the same bytes from memory (the peer;
// with aiProcess_JoinIdenticalVertices for STL, which welds as Varnel's reader does).
//
//   build/release/bench/object_interchange --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tools/sample_objects.h"
#include "mesh/object_file.h"

#ifdef VARNEL_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

namespace {

using namespace varnel;

enum Format : int { kPlyBinary = 0, kStlBinary = 1, kObjText = 2 };
constexpr const char* kHints[] = {"ply", "stl", "obj"};

const samples::Object& TheTorus() {
  static const samples::Object torus = samples::Torus(1000, 500, 200, 70);
  return torus;
}

void Put(std::vector<std::uint8_t>& b, const void* data, std::size_t n) {
  const std::size_t at = b.size();
  b.resize(at + n);
  std::memcpy(b.data() + at, data, n);
}

std::vector<std::uint8_t> MakePly() {
  const samples::Object& t = TheTorus();
  const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(t.points.size()) +
                             "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                             std::to_string(t.faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
  std::vector<std::uint8_t> b(header.begin(), header.end());
  for (const math::Vec3& p : t.points) Put(b, &p, 12);
  for (const mesh::Face& f : t.faces) {
    b.push_back(3);
    Put(b, f.v, 12);
  }
  return b;
}

std::vector<std::uint8_t> MakeStl() {
  const samples::Object& t = TheTorus();
  std::vector<std::uint8_t> b(80, 0);
  const auto n = static_cast<std::uint32_t>(t.faces.size());
  Put(b, &n, 4);
  for (const mesh::Face& f : t.faces) {
    const float normal[3] = {0, 0, 1};
    Put(b, normal, 12);
    for (int k = 0; k < 3; ++k) Put(b, &t.points[f[k]], 12);
    b.push_back(0);
    b.push_back(0);
  }
  return b;
}

std::vector<std::uint8_t> MakeObj() {
  const samples::Object& t = TheTorus();
  std::string text;
  char line[96];
  for (const math::Vec3& p : t.points) {
    const int n = std::snprintf(line, sizeof line, "v %.6g %.6g %.6g\n", p.x, p.y, p.z);
    text.append(line, static_cast<std::size_t>(n));
  }
  for (const mesh::Face& f : t.faces) {
    const int n = std::snprintf(line, sizeof line, "f %u %u %u\n", f[0] + 1, f[1] + 1, f[2] + 1);
    text.append(line, static_cast<std::size_t>(n));
  }
  return {text.begin(), text.end()};
}

const std::vector<std::uint8_t>& File(int format) {
  static const std::vector<std::uint8_t> files[] = {MakePly(), MakeStl(), MakeObj()};
  return files[format];
}

void SetCounters(benchmark::State& state, int format) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File(format).size()));
  state.SetLabel(kHints[format]);
}

void BM_CopyImageBaseline(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = File(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::ClobberMemory();
  }
  SetCounters(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CopyImageBaseline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The load's read: the kind from the content (and the extension), the reader, the fresh
// MeshStore's arrays.
void BM_ReadObjectMesh(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t>& file = File(format);
  const std::uint8_t kind = mesh::ObjectKindOf(file, std::string("torus.") + kHints[format]);
  platform::Memory memory;
  for (auto _ : state) {
    mesh::ObjectMeshRead read = mesh::ReadObjectMesh(mesh::ObjectSource{file, kind, {}}, memory);
    if (!read.mesh || read.mesh->face_count != TheTorus().faces.size()) state.SkipWithError(read.reason.c_str());
    benchmark::DoNotOptimize(read.mesh->vertices.data());
  }
  SetCounters(state, format);
}
BENCHMARK(BM_ReadObjectMesh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VARNEL_HAVE_ASSIMP
void BM_AssimpReadFromMemory(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t>& file = File(format);
  const unsigned flags = format == kStlBinary ? static_cast<unsigned>(aiProcess_JoinIdenticalVertices) : 0u;
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(), flags, kHints[format]);
    if (!scene || scene->mNumMeshes == 0) state.SkipWithError(importer.GetErrorString());
    benchmark::DoNotOptimize(scene);
  }
  SetCounters(state, format);
}
BENCHMARK(BM_AssimpReadFromMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
