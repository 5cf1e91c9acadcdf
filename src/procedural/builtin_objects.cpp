// The built-in objects. Not built yet: the object stays as it was.

#include "procedural/builtin_objects.h"

namespace varnel::procedural {

void BuildHeartObject(MeshStore&, Memory&, LongPipe&, Rng16&) {}
void BuildTetrahedronObject(MeshStore&, Memory&) {}

}  // namespace varnel::procedural
