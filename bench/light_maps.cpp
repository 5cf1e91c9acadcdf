// The 512 x 512 builders of lights and textures, against two baselines measured in the same run:
// a plain fill of one 512 x 512 image (the memory floor) and the sphere map built the plain way,
// with the scalar LightRamp per light and texel.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "mesh/texture_file.h"
#include "procedural/lights.h"

namespace {

using namespace varnel;

// Default lights taken through both normalising passes, the records before the table. The three
// benchmarks that read lights all start from this state and call it before their timed loops, so
// the passes are not measured.
procedural::Lights StartUpLights() {
  procedural::Lights lights;
  procedural::NormaliseLightRecords(lights);
  procedural::NormaliseLightTable(lights);
  return lights;
}

// One item is one texel, so the reported items per second are texels per second and compare
// directly across benchmarks. It is called after the loop, when iterations() holds the final
// count.
void SetTexels(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * mesh::kTexels);
}

void BM_FillImageBaseline(benchmark::State& state) {
  auto images = std::make_unique<procedural::TextureImages>();
  std::uint32_t v = 0;
  for (auto _ : state) {
    // The value changes with each iteration, so no fill repeats the one before, and ClobberMemory
    // makes the compiler treat the writes as seen.
    std::fill(images->environment_map.begin(), images->environment_map.end(), ++v);
    benchmark::ClobberMemory();
  }
  SetTexels(state);
}
BENCHMARK(BM_FillImageBaseline)->Unit(benchmark::kMillisecond);

void BM_SphereLightMapScalarBaseline(benchmark::State& state) {
  const procedural::Lights lights = StartUpLights();
  auto images = std::make_unique<procedural::TextureImages>();
  for (auto _ : state) {
    for (int r = 0; r < mesh::kTextureSize; ++r)
      for (int c = 0; c < mesh::kTextureSize; ++c) {
        // Maps 0..511 to -1..255/256, with texel 256 at 0; column 384 gives 0.5.
        const float x = (c - 256) / 256.0f, y = (r - 256) / 256.0f;
        // The absolute value keeps the root real outside the unit disc: at row 0, column 0 the sum
        // less 1 is 1, so z is -1 and not a NaN.
        const float z = -std::sqrt(std::fabs(x * x + y * y - 1.0f));
        std::uint32_t colour = 0;
        for (const procedural::LightRecord& l : lights.records) {
          const float d = l.direction.x * x + l.direction.y * y + l.direction.z * z;
          // The test is a negated range so that a NaN is skipped too, along with lights behind the
          // surface and a d of 1 or more.
          if (!(d >= 0.0f && d < 1.0f)) continue;
          const std::uint32_t ramp = procedural::LightRamp(l, d);
          // Takes the larger value of each byte on its own; the masks stop one channel from
          // deciding another. 0x00102030 with a ramp of 0x00300510 becomes 0x00302030.
          for (int k = 0; k < 32; k += 8)
            colour = std::max(colour & (0xFFu << k), ramp & (0xFFu << k)) | (colour & ~(0xFFu << k));
        }
        // The top byte is forced to FF whatever the ramps held, so a texel that no light reaches
        // is 0xFF000000.
        images->sphere_light_map[r * mesh::kTextureSize + c] = colour | 0xFF000000u;
      }
    benchmark::ClobberMemory();
  }
  SetTexels(state);
}
BENCHMARK(BM_SphereLightMapScalarBaseline)->Unit(benchmark::kMillisecond);

// Times build(images), once per iteration, on images that start out zero.
template <class Build>
void TimeBuilder(benchmark::State& state, Build build) {
  auto images = std::make_unique<procedural::TextureImages>();
  for (auto _ : state) {
    build(*images);
    benchmark::ClobberMemory();
  }
  SetTexels(state);
}

void BM_BuildSphereLightMap(benchmark::State& state) {
  const procedural::Lights lights = StartUpLights();
  TimeBuilder(state, [&](procedural::TextureImages& images) { procedural::BuildSphereLightMap(lights, images); });
}
BENCHMARK(BM_BuildSphereLightMap)->Unit(benchmark::kMillisecond);

void BM_BuildEnvironmentMap(benchmark::State& state) {
  const procedural::Lights lights = StartUpLights();
  TimeBuilder(state, [&](procedural::TextureImages& images) { procedural::BuildEnvironmentMap(lights, images); });
}
BENCHMARK(BM_BuildEnvironmentMap)->Unit(benchmark::kMillisecond);

// state.range(0): the "bumps" state, 0 "rand", 1 "tex".
void BM_BuildBumpMap(benchmark::State& state) {
  auto images = std::make_unique<procedural::TextureImages>();
  procedural::MakeXorTexture(*images);
  // Seeded with 1 outside the loop, so each run of the benchmark begins from the same generator
  // state.
  math::Rng16 rng{1};
  for (auto _ : state) {
    procedural::BuildBumpMap(*images, rng, static_cast<procedural::BumpSource>(state.range(0)));
    benchmark::ClobberMemory();
  }
  SetTexels(state);
}
BENCHMARK(BM_BuildBumpMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MakeXorTexture(benchmark::State& state) { TimeBuilder(state, procedural::MakeXorTexture); }
BENCHMARK(BM_MakeXorTexture)->Unit(benchmark::kMillisecond);

// A 512 x 512 24-bit BMP and a raw file of the same pixels.
void BM_ConvertTextureImage(benchmark::State& state) {
  const bool bmp = state.range(0) == 1;
  // 786432 is 512 x 512 x 3 bytes of pixels; the BMP has 54 header bytes before them.
  std::vector<std::uint8_t> image(bmp ? 54 + 786432 : 786432);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13);
  if (bmp) {
    // Little-endian BMP fields: the pixel offset 54 at byte 10, the info size 40 at 14, width and
    // height at 18 and 22 (0, 2 is 2 x 256 = 512), one plane at 26 and 24 bits at 28. It must be
    // copied after the pattern fill, which would overwrite it.
    const std::uint8_t header[30] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                     0, 2, 0, 0, 0, 2, 0, 0, 1, 0, 24, 0};
    std::copy(std::begin(header), std::end(header), image.begin());
  }
  auto images = std::make_unique<procedural::TextureImages>();
  for (auto _ : state) {
    mesh::ConvertTextureImage(image, images->main_texture);
    benchmark::ClobberMemory();
  }
  SetTexels(state);
}
BENCHMARK(BM_ConvertTextureImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
