// The object writers. (Placeholder until the file formats land.)

#include "mesh/object_writers.h"

namespace varnel::mesh {

void WriteAscObject(const MeshStore&, Memory&) {}
void Write3dsObject(const MeshStore&, Memory&) {}
void WriteChunkFile(const MeshStore&) {}

}  // namespace varnel::mesh
