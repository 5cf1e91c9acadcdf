// The FurSpan in SSE4.1 lanes, the span of the fur model (offered only on processors with
// SSE4.2). Built with -msse4.1; called only where the processor has it.

#include "pixel/fur_span.h"
#include "pixel/fur_span_kernels.h"
#include "pixel/lanes_sse41.h"

namespace varnel::pixel {

void FurSpan(const FurSpanRow& row) { DrawFurSpan<F4>(row); }

}  // namespace varnel::pixel
