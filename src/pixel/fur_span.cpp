// The FurSpan in scalar lanes: the reference of the SSE4.1 span.

#include "pixel/fur_span.h"

#include "pixel/fur_span_kernels.h"
#include "pixel/lanes_scalar.h"

namespace varnel::pixel::scalar {

void FurSpan(const FurSpanRow& row) { DrawFurSpan<F4>(row); }

}  // namespace varnel::pixel::scalar
