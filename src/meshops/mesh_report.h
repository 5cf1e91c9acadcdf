// The mesh report: how closed, manifold and consistently wound the object is, its Euler
// characteristic and genus, its area and volume, and its duplicate and degenerate faces. The
// topology is that of the surface (vertices at one position are one vertex).
#pragma once

#include <cstdint>
#include <optional>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// The figures as numbers; a figure that is not defined for the object is empty.
struct MeshReport {
  std::uint32_t faces = 0;
  std::uint32_t vertices = 0;  // positions used by a face
  std::uint32_t edges = 0;     // distinct edges between two positions
  std::uint32_t components = 0;  // sets of faces connected through edges
  std::uint32_t boundary_edges = 0;      // edges of one face
  std::optional<std::uint32_t> holes;    // boundary loops; empty with a non-manifold edge or vertex
  std::uint32_t non_manifold_edges = 0;  // edges of three faces or more
  std::uint32_t non_manifold_vertices = 0;  // positions whose faces form more than one fan
  std::optional<bool> watertight;  // no boundary and no non-manifold edge; empty without faces
  std::optional<bool> oriented;    // every inner edge used once in each direction; empty without faces
  std::int64_t euler_characteristic = 0;  // vertices - edges + faces
  // For a watertight, oriented object in one component without non-manifold vertices.
  std::optional<std::int64_t> genus;
  double surface_area = 0;       // in the units asked for
  std::optional<double> volume;  // signed-tetrahedra sum, for a watertight, oriented object
  std::uint32_t duplicate_faces = 0;   // faces on the same three positions as an earlier face
  std::uint32_t degenerate_faces = 0;  // faces of zero area
};

// Measures the object. Lengths are multiplied by length_scale (areas by its square, volumes by
// its cube), so that the figures come in the units of the object's file. Shows "Mesh report .."
// while it runs; uses up to worker_count workers. Every face index must be below V. Raises
// MemoryFailure when its work areas cannot be obtained; the object is never changed.
MeshReport MeasureMesh(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count,
                       double length_scale = 1.0);

}  // namespace varnel::meshops
