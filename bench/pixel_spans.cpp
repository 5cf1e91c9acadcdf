// The per-pixel spans alone: rows of 1024 pixels of one face, every pixel visible and shaded (the
// dearest case of each model), the SSE4.1 span beside its scalar reference in the same run; and
// the FurSpan with the start-up layers. Counter: pixels per second.
//
//   pixel_spans [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "math/rng16.h"
#include "pixel/fur.h"
#include "pixel/fur_span.h"
#include "pixel/pixel_span_table.h"
#include "procedural/lights.h"

namespace {

using namespace varnel;
using namespace varnel::pixel;

constexpr int kWidth = 1024, kRows = 256;
constexpr float kFar = 60000.1f;

struct Planes {
  std::vector<std::uint32_t> color = std::vector<std::uint32_t>(kWidth * kRows, 0u);
  std::vector<float> nearest = std::vector<float>(kWidth * kRows, 5.0f);
  std::vector<float> own = std::vector<float>(kWidth * kRows, kFar);
  std::vector<float> layers = std::vector<float>(4 * kWidth * kRows, kFar);
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(kWidth * kRows, 3);
  std::vector<std::uint32_t> first = std::vector<std::uint32_t>(kWidth * kRows);
  std::vector<float> slots = std::vector<float>(3 * kWidth * kRows);
  std::vector<std::uint32_t> texture = std::vector<std::uint32_t>(mesh::kTexels);
  procedural::Lights lights;

  Planes() {
    procedural::NormaliseLightTable(lights);
    for (std::size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<std::uint32_t>(i * 2654435761u);
    for (std::size_t p = 0; p < first.size(); ++p) {
      layers[4 * p] = 5.0f;
      first[p] = static_cast<std::uint32_t>(3 * p + 1);
      slots[3 * p] = 5.0f;
      slots[3 * p + 1] = 9.0f;
      slots[3 * p + 2] = 13.0f;
    }
  }
  PixelTarget Target() {
    PixelTarget t;
    t.region = {0, kRows, 0, kWidth};
    t.width = kWidth;
    t.color = color.data();
    t.nearest_depth = nearest.data();
    t.own_depth = own.data();
    t.depth_layers = layers.data();
    t.layer_counts = counts.data();
    t.fragment_first = first.data();
    t.fragment_slots = slots.data();
    t.texture = texture.data();
    t.lights = lights.table.data();
    return t;
  }
};

// A face across the whole row: the normal turns from left to right, the texture runs diagonally.
PixelSpanRow RowOf(int y, float z, const PixelTarget& t) {
  PixelSpanRow r;
  r.y = y;
  r.x_a = 0;
  r.x_b = kWidth;
  r.a = {{-0.6f, -0.3f + 0.002f * y, -0.7f, 0}, 3.0f, 2.0f + y, z};
  r.b = {{0.5f, 0.4f - 0.002f * y, -0.8f, 0}, 480.0f, 300.0f + y, z};
  r.target = &t;
  return r;
}

void BM_PixelSpan(benchmark::State& state) {
  const int model = static_cast<int>(state.range(0));
  const bool sse41 = state.range(1) != 0;
  if (sse41 && !__builtin_cpu_supports("sse4.1")) {
    state.SkipWithError("no SSE4.1 here");
    return;
  }
  const PixelSpanEntry& entry = kPixelSpanTable[static_cast<std::size_t>(model)];
  const PixelSpan span = sse41 ? entry.sse41 : entry.scalar;
  Planes planes;
  const PixelTarget t = planes.Target();
  // Mode 16 tests its own depth: each pass draws a little nearer than the one before, so every
  // pixel passes; the others lie at the reference depth 5.
  float own_z = 1000.0f;
  for (auto _ : state) {
    const float z = model == 1 ? (own_z -= 0.01f) : 5.0f;
    for (int y = 0; y < kRows; ++y) span(RowOf(y, z, t));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kRows);
  state.SetLabel(std::string(entry.name) + (sse41 ? " sse4.1" : " scalar"));
}
BENCHMARK(BM_PixelSpan)
    ->ArgNames({"model", "sse41"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_FurSpan(benchmark::State& state) {
  const bool sse41 = state.range(0) != 0;
  if (sse41 && !__builtin_cpu_supports("sse4.1")) {
    state.SkipWithError("no SSE4.1 here");
    return;
  }
  Planes planes;
  std::vector<std::uint8_t> layers(kFurLayerCount * kFurLayerBytes);
  math::Rng16 rng{};
  MakeFurLayers(layers, rng);
  const FurTarget t{{0, kRows, 0, kWidth}, kWidth, planes.color.data(), planes.own.data(), layers.data(),
                    planes.lights.table.data()};
  float z = 1000.0f;
  for (auto _ : state) {
    // Each pass nearer than the one before: every surface pixel is drawn with its strands.
    z -= 0.5f;
    for (int y = 0; y < kRows; ++y) {
      const PixelSpanRow r = RowOf(y, z, PixelTarget{});
      FurSpanRow f;
      f.y = y;
      f.x_a = r.x_a;
      f.x_b = r.x_b;
      f.a = r.a;
      f.b = r.b;
      f.target = &t;
      (sse41 ? FurSpan : scalar::FurSpan)(f);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kRows);
  state.SetLabel(sse41 ? "FurSpan sse4.1" : "FurSpan scalar");
}
BENCHMARK(BM_FurSpan)->ArgName("sse41")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
