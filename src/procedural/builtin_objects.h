// The built-in objects of "cur object": the heart with a cross inside its thorn coil, and the
// tetrahedron. Each replaces the MeshStore's vertices and faces (the caller refreshes).
#pragma once

#include "math/rng16.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "procedural/long_pipe.h"

namespace varnel::procedural {

// The heart; its thorn coil is swept along pipe control points 1..200, which it overwrites, with
// a jitter drawn from rng. Raises MemoryFailure when the arrays cannot be obtained.
void BuildHeartObject(MeshStore& mesh, Memory& memory, LongPipe& pipe, Rng16& rng);
// The tetrahedron: 4 vertices, 4 faces.
void BuildTetrahedronObject(MeshStore& mesh, Memory& memory);

}  // namespace varnel::procedural
