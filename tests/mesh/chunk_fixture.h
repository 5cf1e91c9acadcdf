// Test fixtures for 3DS images: chunks built from their contents with true lengths (or a length
// given on purpose), and a check that a chunk tree is well formed.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "mesh/reader_3ds.h"

namespace varnel::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutF32(Bytes& b, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(b, bits);
}
inline std::uint32_t GetU32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A chunk: identifier, length (the true one unless given), contents.
inline Bytes Chunk(std::uint16_t id, const Bytes& contents, std::optional<std::uint32_t> length = std::nullopt) {
  Bytes out;
  PutU16(out, id);
  PutU32(out, length.value_or(static_cast<std::uint32_t>(contents.size() + 6)));
  out.insert(out.end(), contents.begin(), contents.end());
  return out;
}

inline Bytes Name(const std::string& name) {
  Bytes out(name.begin(), name.end());
  out.push_back(0);
  return out;
}

inline Bytes PointList(const std::vector<math::Vec3>& points) {
  Bytes out;
  PutU16(out, static_cast<std::uint32_t>(points.size()));
  for (const math::Vec3& p : points) {
    PutF32(out, p.x);
    PutF32(out, p.y);
    PutF32(out, p.z);
  }
  return Chunk(mesh::kChunkPointList, out);
}

inline Bytes FaceList(const std::vector<mesh::Face>& faces, const Bytes& sub_chunks = {}) {
  Bytes out;
  PutU16(out, static_cast<std::uint32_t>(faces.size()));
  for (const mesh::Face& f : faces) {
    PutU16(out, f[0]);
    PutU16(out, f[1]);
    PutU16(out, f[2]);
    PutU16(out, 7);  // edge flags, ignored
  }
  out.insert(out.end(), sub_chunks.begin(), sub_chunks.end());
  return Chunk(mesh::kChunkFaceList, out);
}

// A named object holding one triangle mesh.
inline Bytes NamedMesh(const std::string& name, const std::vector<math::Vec3>& points, const std::vector<mesh::Face>& faces) {
  return Chunk(mesh::kChunkNamedObject,
               Cat({Name(name), Chunk(mesh::kChunkTriangleMesh, Cat({PointList(points), FaceList(faces)}))}));
}

// The main chunk (true length) around the editor chunk around the objects.
inline Bytes MainFile(const Bytes& objects) {
  return Chunk(mesh::kChunkMain, Chunk(mesh::kChunkEditor, objects));
}

// True when every chunk of a container (main, editor, named object after its name, triangle mesh)
// is at least 6 bytes long and its children tile its contents exactly.
inline bool WellFormed(const Bytes& b, std::size_t begin, std::size_t end) {
  std::size_t at = begin;
  while (at < end) {
    if (end - at < 6) return false;
    const std::uint32_t id = b[at] | b[at + 1] << 8;
    const std::uint32_t length = GetU32(b, at + 2);
    if (length < 6 || length > end - at) return false;
    std::size_t contents = at + 6;
    if (id == mesh::kChunkNamedObject) {
      while (contents < at + length && b[contents] != 0) ++contents;
      if (contents == at + length) return false;
      ++contents;
    }
    const bool container = id == mesh::kChunkMain || id == mesh::kChunkEditor || id == mesh::kChunkNamedObject ||
                           id == mesh::kChunkTriangleMesh;
    if (container && !WellFormed(b, contents, at + length)) return false;
    at += length;
  }
  return at == end;
}

// Little fixtures. The cube: 8 corners of the unit cube, 12 outward triangles.
//
//      6-----7        vertex i = (i & 1, (i >> 1) & 1, (i >> 2) & 1)
//     /|    /|
//    4-----5 |
//    | 2---|-3
//    |/    |/
//    0-----1
inline std::vector<math::Vec3> CubePoints() {
  std::vector<math::Vec3> p;
  for (int i = 0; i < 8; ++i) p.push_back({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
  return p;
}
inline std::vector<mesh::Face> CubeFaces() {
  return {mesh::Face{{0, 2, 1}}, mesh::Face{{1, 2, 3}}, mesh::Face{{4, 5, 6}}, mesh::Face{{5, 7, 6}}, mesh::Face{{0, 1, 4}}, mesh::Face{{1, 5, 4}},
          mesh::Face{{2, 6, 3}}, mesh::Face{{3, 6, 7}}, mesh::Face{{0, 4, 2}}, mesh::Face{{2, 4, 6}}, mesh::Face{{1, 3, 5}}, mesh::Face{{3, 7, 5}}};
}
// The tetrahedron: 4 vertices, 4 faces.
inline std::vector<math::Vec3> TetraPoints() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }
inline std::vector<mesh::Face> TetraFaces() {
  return {mesh::Face{{0, 2, 1}}, mesh::Face{{0, 1, 3}}, mesh::Face{{0, 3, 2}}, mesh::Face{{1, 2, 3}}};
}

}  // namespace varnel::test
