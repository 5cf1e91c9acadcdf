// The Bezier patch objects. Not built yet: no set is ever chosen.

#include "procedural/bezier_patches.h"

namespace varnel::procedural {

void ConvertPatchIndexTables(BezierPatches&) {}

}  // namespace varnel::procedural
