// The object readers and writers on a torus of 43200 triangles (21600 vertices), against a
// baseline measured in the same run: one plain copy of the same file image (the memory floor of
// any reader). Bytes processed are the file image's size, so the figures compare as ratios.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tools/sample_objects.h"
#include "mesh/asc_reader.h"
#include "mesh/asc_writer.h"
#include "mesh/reader_3ds.h"
#include "mesh/writer_3ds.h"

namespace {

using namespace varnel;

// The torus of samples/torus.3ds.
const samples::Object& TheTorus() {
  // Built once, on the first call, and shared by reference afterwards. 180 x 120 gives the 21600
  // vertices, and two triangles for each give the 43200 faces.
  static const samples::Object torus = samples::Torus(180, 120, 200, 70);
  return torus;
}

// The length comes from image.size, not from the block that holds the bytes. The result owns its
// copy, so it stays valid after the image is gone.
std::vector<std::uint8_t> Bytes(const platform::FileImage& image) {
  return {image.bytes.data(), image.bytes.data() + image.size};
}
// The first call builds both files, whichever is asked for; later calls only pick one. The readers
// call it ahead of their loops, which keeps that work out of the timing.
const std::vector<std::uint8_t>& TorusFile(bool asc) {
  // Declared before the two vectors because their initialisers, run in this order, use it.
  static platform::Memory memory;
  static const std::vector<std::uint8_t> file3ds = Bytes(mesh::Object3dsImage(TheTorus().points, TheTorus().faces, memory));
  static const std::vector<std::uint8_t> fileasc = Bytes(mesh::AscObjectText(TheTorus().points, TheTorus().faces, memory));
  return asc ? fileasc : file3ds;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// state.range(0): 0 the 3DS file, 1 the ASC file.
void BM_CopyImageBaseline(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = TorusFile(state.range(0) == 1);
  std::vector<std::uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state, file.size());
}
// Two runs, one for each file, so that each format has its own floor to compare with.
BENCHMARK(BM_CopyImageBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CountAndRead3ds(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = TorusFile(false);
  // Sized from the torus and allocated once, so the loop times no allocation here; each pass reads
  // into the same arrays.
  std::vector<math::Vec3> vertices(TheTorus().points.size());
  std::vector<mesh::Face> faces(TheTorus().faces.size());
  for (auto _ : state) {
    // The count is not used for sizing, but passing it to DoNotOptimize keeps the call in the
    // timed work.
    benchmark::DoNotOptimize(mesh::Count3ds(file));
    benchmark::DoNotOptimize(mesh::Read3ds(file, vertices, faces));
    benchmark::ClobberMemory();
  }
  SetBytes(state, file.size());
}
BENCHMARK(BM_CountAndRead3ds)->Unit(benchmark::kMicrosecond);

void BM_CountAndReadAsc(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = TorusFile(true);
  // One element more than the torus has in each array: 21601 vertices and 43201 faces.
  std::vector<math::Vec3> vertices(TheTorus().points.size() + 1);
  std::vector<mesh::Face> faces(TheTorus().faces.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh::CountAsc(file));
    benchmark::DoNotOptimize(mesh::ReadAsc(file, vertices, faces));
    benchmark::ClobberMemory();
  }
  SetBytes(state, file.size());
}
BENCHMARK(BM_CountAndReadAsc)->Unit(benchmark::kMicrosecond);

void BM_Write3ds(benchmark::State& state) {
  platform::Memory memory;
  // The returned image is a temporary, so its release is timed along with the writing.
  for (auto _ : state) benchmark::DoNotOptimize(mesh::Object3dsImage(TheTorus().points, TheTorus().faces, memory));
  // TorusFile makes its file with the same call on the same torus, so its size stands for the
  // bytes written per pass.
  SetBytes(state, TorusFile(false).size());
}
BENCHMARK(BM_Write3ds)->Unit(benchmark::kMicrosecond);

void BM_WriteAsc(benchmark::State& state) {
  platform::Memory memory;
  for (auto _ : state) benchmark::DoNotOptimize(mesh::AscObjectText(TheTorus().points, TheTorus().faces, memory));
  SetBytes(state, TorusFile(true).size());
}
BENCHMARK(BM_WriteAsc)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
