// Checks shared by the object readers' fuzz targets.
#pragma once

#include <cstddef>
#include <span>

#include "mesh/mesh_store.h"

namespace varnel::fuzz {

// True when every index of every face is below the vertex count.
inline bool FacesIndexVertices(std::span<const Face> faces, std::size_t vertex_count) {
  for (const Face& f : faces)
    if (f[0] >= vertex_count || f[1] >= vertex_count || f[2] >= vertex_count) return false;
  return true;
}

}  // namespace varnel::fuzz
