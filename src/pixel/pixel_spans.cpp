// The six pixel spans in scalar lanes: the reference of the SSE4.1 spans, and the spans of a
// processor without SSE4.1.

#include "pixel/pixel_spans.h"

#include "pixel/lanes_scalar.h"
#include "pixel/pixel_span_kernels.h"

namespace varnel::pixel::scalar {

void PhongSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, Phong>(row); }
void TexturedPhongSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, TexturedPhong>(row); }
void GlassSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, Glass>(row); }
void TexturedGlassSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, TexturedGlass>(row); }
void WeightedLayerSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, WeightedLayer>(row); }
void PeeledLayerSpan(const PixelSpanRow& row) { DrawPixelSpan<F4, PeeledLayer>(row); }

}  // namespace varnel::pixel::scalar
