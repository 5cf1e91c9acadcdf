// The texture spans of entries 0..3 of the SpanFillerTable; their rules are the kernels of
// texture_span_kernels.h.

#include "raster/texture_spans.h"

#include "raster/texture_span_kernels.h"

namespace varnel::raster {

namespace {
template <class Kernel>
void SpanOf(const TextureSpanRow& row) {
  span_kernel::DrawSpan<Kernel>(*row.target, row.y, row.x_a, row.a, row.x_b, row.b);
}
}  // namespace

void PlainTextureSpan(const TextureSpanRow& row) { SpanOf<span_kernel::Plain>(row); }
void BumpEnvironmentSpan(const TextureSpanRow& row) { SpanOf<span_kernel::BumpEnvironment>(row); }
void BumpTextureSpan(const TextureSpanRow& row) { SpanOf<span_kernel::BumpTexture>(row); }
void DoubleTextureSpan(const TextureSpanRow& row) { SpanOf<span_kernel::DoubleTexture>(row); }

}  // namespace varnel::raster
