// Displacement: the texture as a height map, every chosen vertex pushed out along its normal.
// Runs on the command thread.
#pragma once

#include <cstdint>
#include <span>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// The displacement settings: the MainTexture (512 x 512 texels, blue in the lowest byte), the
// factor ("dsp factor": 5800 at start-up, then 3400 x 2^(state + 1)), the colour key ("set t. col":
// 0x00FFFFFF "whit", 0 "blck") and "t&d wh|pos" on "posi" with the frame's RotatedVertexNormals.
struct DisplaceOptions {
  const std::uint32_t* texture = nullptr;
  std::int32_t factor = 5800;
  std::uint32_t colour_key = 0x00FFFFFF;
  bool positive_only = false;
  std::span<const math::Vec3> rotated_vertex_normals;  // V, read with positive_only
};

// Displace ("Making displacement .."): for each vertex, the texel at (v x 512 + u) modulo 262144
// of its TextureCoords (u and v as unsigned 16-bit numbers). A texel whose low 24 bits equal the
// key leaves the vertex; so does, with positive_only, a rotated_vertex_normals z whose
// sign bit is clear (a vertex turned away from the viewer). Any other vertex moves by
// (blue + green + red) / factor times its VertexNormal. Needs TextureCoords and VertexNormals for
// V (and V rotated_vertex_normals with positive_only), a texture and a non-zero factor; without them
// nothing moves. Returns the number of vertices moved; allocates nothing.
std::uint32_t Displace(mesh::MeshStore& mesh, platform::Services& services, const DisplaceOptions& options);

}  // namespace varnel::meshops
