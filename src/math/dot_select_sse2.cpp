// The Dot of the varnel program: the shuffle-and-add kernel, for any SSE2 processor.

#include "math/vector_ops.h"

namespace varnel::math {

float Dot(const Vec3& a, const Vec3& b) { return DotShuffle(a, b); }

}  // namespace varnel::math
