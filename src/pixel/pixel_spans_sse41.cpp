// The six pixel spans in SSE4.1 lanes (byte widening and packs): the spans of the models
// lit per pixel, which are offered only on processors with SSE4.2. Built with -msse4.1; called
// only where the processor has it.

#include "pixel/lanes_sse41.h"
#include "pixel/pixel_span_kernels.h"
#include "pixel/pixel_spans.h"

namespace varnel::pixel {

void PhongSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, Phong>(row); }
void TexturedPhongSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, TexturedPhong>(row); }
void GlassSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, Glass>(row); }
void TexturedGlassSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, TexturedGlass>(row); }
void WeightedLayerSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, WeightedLayer>(row); }
void PeeledLayerSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, PeeledLayer>(row); }

}  // namespace varnel::pixel
