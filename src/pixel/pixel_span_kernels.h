// The six pixel spans written once over a lane type F (lanes_scalar.h or lanes_sse41.h, included
// first): the common frame (order, clip, steps) and each model's visibility test and shading.
// pixel_spans.cpp instantiates them with the scalar lanes, pixel_spans_sse41.cpp with the SSE4.1
// lanes; both draw the same bytes. Internal linkage, as the lane types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/pixel_spans.h"
#include "pixel/shading_kernels.h"

namespace varnel::pixel {
namespace {

// r lies at the surface of depth z: z - t < r <= z + t (never for a depth that is not a number).
inline bool NearSurface(float z, float r, float t) { return z - t < r && r <= z + t; }

inline constexpr float kNearPhong = 1.0f;  // PhongSpan and GlassSpan
inline constexpr float kNearLayer = 1.1f;  // the textured glass and the layered spans

// The bilinear texel at (u, v), each held to 0..510 first (not a number gives 510), so the four
// texels around it lie inside the 512 x 512 texture.
template <class F>
inline F SampleBilinear(const std::uint32_t* texture, float u, float v) {
  u = u < 510.0f ? u : 510.0f;
  u = u > 0.0f ? u : 0.0f;
  v = v < 510.0f ? v : 510.0f;
  v = v > 0.0f ? v : 0.0f;
  const int iu = static_cast<int>(u), iv = static_cast<int>(v);
  const float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
  const std::uint32_t* t = texture + static_cast<std::size_t>(iv) * mesh::kTextureSize + static_cast<std::size_t>(iu);
  const float gu = 1.0f - fu, gv = 1.0f - fv;
  return ((F::Texel(t[0]) * F::Splat(gu * gv) + F::Texel(t[1]) * F::Splat(fu * gv)) +
          F::Texel(t[mesh::kTextureSize]) * F::Splat(gu * fv)) +
         F::Texel(t[mesh::kTextureSize + 1]) * F::Splat(fu * fv);
}

// What a model's pixel gets: the target, the lights, the pixel's index and its attributes.
template <class F>
struct PixelAt {
  const PixelTarget& target;
  const LoadedLights<F>& lights;
  std::size_t p;
  F normal;  // interpolated, not unit
  float u, v, z;
};

// 15: the nearest surface only, every light times the base colour, d not clamped.
struct Phong {
  template <class F>
  static void Pixel(const PixelAt<F>& px) {
    const PixelTarget& t = px.target;
    if (!NearSurface(px.z, t.nearest_depth[px.p], kNearPhong)) return;
    const F base = F::Load(t.base_colour);
    const LoadedLights<F>& l = px.lights;
    const Facing<F> f = FacingOf(l, px.normal);
    const F acc = Brightest(f.d, Pow8(f.d), [&](int i, F d, F d8) {
      return AtMost(65535.0f, ((d * l.diffuse[i] + l.ambient[i]) + d8 * l.specular[i]) * base);
    });
    t.color[px.p] = PackRoundedOver256(acc);
  }
};

// 16: its own depth test, the texture lit by the positive diffuse and a sharp highlight.
struct TexturedPhong {
  template <class F>
  static void Pixel(const PixelAt<F>& px) {
    const PixelTarget& t = px.target;
    float& depth = t.own_depth[px.p];
    if (!(px.z < depth)) return;
    depth = px.z;
    const LoadedLights<F>& l = px.lights;
    const F d = Positive(FacingOf(l, px.normal).d);
    F acc = Brightest(d, Pow16(d), [&](int i, F dp, F dp16) { return dp * l.diffuse[i] + dp16 * l.specular[i]; });
    acc = Min(acc, F::Splat(255.0f));
    t.color[px.p] = PackRoundedOver256(acc * SampleBilinear<F>(t.texture, px.u, px.v));
  }
};

// 17: every surface adds its light; the nearest only its highlight, the hidden ones their
// diffuse and ambient light, seen through it.
struct Glass {
  template <class F>
  static void Pixel(const PixelAt<F>& px) {
    const PixelTarget& t = px.target;
    const bool nearest = NearSurface(px.z, t.nearest_depth[px.p], kNearPhong);
    const LoadedLights<F>& l = px.lights;
    const F d = FacingOf(l, px.normal).d;
    const F acc =
        nearest ? Brightest(d, Pow8(d), [&](int i, F, F d8) { return AtMost(255.0f, d8 * l.specular[i]); })
                : Brightest(d, d, [&](int i, F di, F) { return AtMost(255.0f, di * l.diffuse[i] + l.ambient[i]); });
    t.color[px.p] = AddSaturate(t.color[px.p], PackRounded(acc));
  }
};

// The texture times the light held at 255, times a weight, added: the additive textured models.
template <class F>
inline void AddTextured(const PixelAt<F>& px, F acc, float weight) {
  const PixelTarget& t = px.target;
  acc = Min(acc, F::Splat(255.0f));
  const F lit = acc * SampleBilinear<F>(t.texture, px.u, px.v);
  t.color[px.p] = AddSaturate(t.color[px.p], PackRoundedOver256(AtMost(65535.0f, lit * F::Splat(weight))));
}

// The light of a hidden surface in the textured models: d+ D + A.
template <class F>
inline F HiddenLight(const LoadedLights<F>& l, F d) {
  d = Positive(d);
  return Brightest(d, d, [&](int i, F dp, F) { return dp * l.diffuse[i] + l.ambient[i]; });
}

// 18: every surface adds its textured light; the nearest its sharp highlight and ambient light.
struct TexturedGlass {
  template <class F>
  static void Pixel(const PixelAt<F>& px) {
    const PixelTarget& t = px.target;
    const bool nearest = NearSurface(px.z, t.nearest_depth[px.p], kNearLayer);
    const LoadedLights<F>& l = px.lights;
    const F d = FacingOf(l, px.normal).d;
    const F acc = nearest ? Brightest(d, Pow16(d), [&](int i, F, F d16) { return d16 * l.specular[i] + l.ambient[i]; })
                          : HiddenLight(l, d);
    // Without a weight: acc x texel is at most 255 x 255, so the 65535 limit changes nothing.
    AddTextured(px, acc, 1.0f);
  }
};

// 19: every surface adds its textured light weighted by its place among the pixel's four layers.
struct WeightedLayer {
  template <class F>
  static void Pixel(const PixelAt<F>& px) {
    const float* layers = px.target.depth_layers + 4 * px.p;
    int position = 4;
    for (int i = 0; i < 4; ++i) {
      if (NearSurface(px.z, layers[i], kNearLayer)) {
        position = i;
        break;
      }
    }
    const LoadedLights<F>& l = px.lights;
    const F d = FacingOf(l, px.normal).d;
    const F acc = position == 0
                      ? Brightest(d, Pow8(d), [&](int i, F, F d8) { return d8 * l.specular[i] + l.ambient[i]; })
                      : Brightest(d, d, [&](int i, F di, F) { return di * l.diffuse[i] + l.ambient[i]; });
    AddTextured(px, acc, kLayerWeights[position]);
  }
};

// 20: every surface among the pixel's ten nearest adds its textured light weighted by its place
// in the pixel's fragment list.
struct PeeledLayer {
  template <class F>
  static void Pixel(const PixelAt<F>& px) {
    const PixelTarget& t = px.target;
    const int count = t.layer_counts[px.p];
    const std::uint32_t first = t.fragment_first[px.p];
    if (count == 0 || first == 0) return;
    const float* slots = t.fragment_slots + (first - 1);
    const int searched = count < kPeelSearchSlots ? count : kPeelSearchSlots;
    int position = -1;
    for (int k = 0; k < searched; ++k) {
      if (NearSurface(px.z, slots[k], kNearLayer)) {
        position = k;
        break;
      }
    }
    if (position < 0) {
      if (count >= kPeelSearchSlots) return;  // behind the ten nearest
      position = count;
    }
    const LoadedLights<F>& l = px.lights;
    const F d = FacingOf(l, px.normal).d;
    const F acc = position == 0 ? Brightest(d, Pow16(d), [&](int i, F, F d16) { return d16 * l.specular[i]; })
                                : HiddenLight(l, d);
    AddTextured(px, acc, kLayerWeights[position < 6 ? position : 6]);
  }
};

// A pixel span: the common frame, then the model's pixel for each column.
template <class F, class Model>
void DrawPixelSpan(const PixelSpanRow& row) {
  const PixelTarget& t = *row.target;
  const LoadedLights<F> lights(t.lights);
  const std::size_t row_start = static_cast<std::size_t>(row.y) * static_cast<std::size_t>(t.width);
  StepRow<F>(t.region, row.y, row.x_a, &row.a, row.x_b, &row.b, [&](int x, F n, float u, float v, float z) {
    Model::Pixel(PixelAt<F>{t, lights, row_start + static_cast<std::size_t>(x), n, u, v, z});
  });
}

}  // namespace
}  // namespace varnel::pixel
