// The Dot of the varnel_sse3 program: the SSE3 horizontal-add kernel.

#include "math/vector_ops.h"

namespace varnel::math {

float Dot(const Vec3& a, const Vec3& b) { return DotHorizontalAdd(a, b); }

}  // namespace varnel::math
