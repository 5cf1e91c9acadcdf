// Face normals, and vertex normals from the vertex-face incidence on four workers.

#include <cmath>

#include "meshops/refresh.h"

namespace varnel::meshops {
namespace {

// Faces below this count are too few to be worth the workers.
constexpr std::uint32_t kThreadedFromFaces = 7;
constexpr math::Vec3 kUndefinedNormal{0.0f, 0.0f, 1.0f};

// v scaled to unit length (an exact reciprocal square root), or `fallback` when v has no usable
// length.
inline math::Vec3 UnitOr(const math::Vec3& v, const math::Vec3& fallback) {
  const float length2 = v.x * v.x + v.y * v.y + v.z * v.z;
  if (!(length2 > 0) || !std::isfinite(length2)) return fallback;
  const float s = 1.0f / std::sqrt(length2);
  return {v.x * s, v.y * s, v.z * s};
}

inline void Add(math::Vec3& sum, const math::Vec3& v) {
  sum.x += v.x;
  sum.y += v.y;
  sum.z += v.z;
}

// The normal of one vertex: one term per face corner at v, in incidence order.
math::Vec3 VertexNormal(const mesh::MeshStore& mesh, const VertexFaceIncidence& incidence, std::uint32_t v) {
  math::Vec3 sum;
  std::uint32_t terms = 0;
  const std::uint32_t first = v < incidence.vertex_count ? incidence.first[v] : VertexFaceIncidence::kNoPair;
  if (first != VertexFaceIncidence::kNoPair) {
    for (std::uint32_t k = first; k < incidence.pair_count && incidence.pairs[k].key == v; ++k) {
      Add(sum, mesh.face_normals[incidence.pairs[k].value]);
      ++terms;
    }
  } else {
    for (std::uint32_t f = 0; f < mesh.face_count; ++f)
      for (int c = 0; c < 3; ++c)
        if (mesh.faces[f][c] == v) {
          Add(sum, mesh.face_normals[f]);
          ++terms;
        }
  }
  if (terms == 0) return kUndefinedNormal;
  const float mean = 1.0f / static_cast<float>(terms);
  return UnitOr({sum.x * mean, sum.y * mean, sum.z * mean}, kUndefinedNormal);
}

}  // namespace

void ComputeFaceNormals(mesh::MeshStore& mesh, platform::Services& services) {
  services.progress.Message("Calculating normals ..");
  for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
    const mesh::Face& face = mesh.faces[f];
    const math::Vec3& a = mesh.vertices[face[0]];
    const math::Vec3& b = mesh.vertices[face[1]];
    const math::Vec3& c = mesh.vertices[face[2]];
    const math::Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const math::Vec3 e2{c.x - b.x, c.y - b.y, c.z - b.z};
    const math::Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    mesh.face_normals[f] = UnitOr(n, math::Vec3{});
  }
  services.progress.Clear();
}

void ComputeVertexNormals(mesh::MeshStore& mesh, platform::Services& services, VertexFaceIncidence& incidence) {
  services.progress.Message("Calculating normals ..");
  const std::uint32_t v_count = mesh.vertex_count;
  const std::uint32_t quarter = v_count / 4;
  // Worker k writes vertices k q .. (k + 1) q - 1 only; worker 3 also the last V mod 4.
  const auto work = [&mesh, &incidence, v_count, quarter](std::uint32_t parameter) {
    const std::uint32_t k = parameter & 3u;
    const std::uint32_t begin = k * quarter;
    const std::uint32_t end = k == 3 ? v_count : begin + quarter;
    for (std::uint32_t v = begin; v < end; ++v) mesh.vertex_normals[v] = VertexNormal(mesh, incidence, v);
  };
  if (mesh.face_count >= kThreadedFromFaces) {
    services.workers.FanOut(work, 0);
  } else {
    for (std::uint32_t k = 0; k < 4; ++k) work(k);
  }
  incidence.reset();
  services.progress.Clear();
}

}  // namespace varnel::meshops
