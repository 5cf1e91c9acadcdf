// The 3DS writer. The object is first cut into meshes that 16-bit counts and indices can hold;
// then every chunk length is known before a byte is written, and the file is assembled in one
// block of exactly its size.

#include "mesh/writer_3ds.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "mesh/byte_sink.h"
#include "mesh/reader_3ds.h"

namespace varnel::mesh {

namespace {

constexpr std::uint64_t kHeader = 6;
constexpr std::uint64_t kVersionChunkBytes = kHeader + 4;
constexpr std::uint32_t kUnassigned = 0;

// One mesh of the file: a run of `vertex_count` entries of the vertex order and a run of
// `face_count` local faces.
struct MeshGroup {
  std::uint64_t first_vertex = 0;
  std::uint32_t vertex_count = 0;
  std::uint64_t first_face = 0;
  std::uint32_t face_count = 0;
};

// The object cut into meshes: `order` lists the point index of every written vertex, mesh after
// mesh, and `local_faces` every written face in its mesh's numbering.
struct Partition {
  platform::Block<std::uint32_t> order;
  std::uint64_t order_count = 0;
  platform::Block<Face> local_faces;
  std::uint64_t face_count = 0;
  platform::Block<MeshGroup> groups;
  std::uint32_t group_count = 0;
  bool identity = false;  // one mesh: the points in order, the faces as they are
};

bool Writable(const Face& face, std::size_t point_count) {
  return face[0] < point_count && face[1] < point_count && face[2] < point_count;
}

Partition Cut(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory) {
  Partition cut;
  std::uint64_t writable = 0;
  for (const Face& face : faces) writable += Writable(face, points.size());
  if (points.size() <= kMax3dsMeshCount && writable <= kMax3dsMeshCount) {
    cut.identity = true;
    cut.groups = memory.ObtainElements<MeshGroup>(1);
    cut.groups[0] = {0, static_cast<std::uint32_t>(points.size()), 0, static_cast<std::uint32_t>(writable)};
    cut.group_count = 1;
    cut.face_count = writable;
    return cut;
  }
  // Every face adds at most 3 vertices and every unused point 1; each mesh but the last was
  // closed holding at least 65533 vertices or 65535 faces, which bounds the number of meshes.
  const std::uint64_t order_bound = 3 * writable + points.size();
  const std::uint64_t group_bound = order_bound / (kMax3dsMeshCount - 2) + writable / kMax3dsMeshCount + 2;
  cut.order = memory.ObtainElements<std::uint32_t>(order_bound);
  cut.local_faces = memory.ObtainElements<Face>(writable);
  cut.groups = memory.ObtainElements<MeshGroup>(group_bound);
  // stamp[p]: 1 + the last mesh that holds point p (0: none yet); local[p]: its index there.
  platform::Block<std::uint32_t> stamp = memory.ObtainElements<std::uint32_t>(points.size());
  platform::Block<std::uint32_t> local = memory.ObtainElements<std::uint32_t>(points.size());

  MeshGroup group;
  std::uint32_t mark = 1;
  const auto close = [&] {
    cut.groups[cut.group_count++] = group;
    group = MeshGroup{cut.order_count, 0, cut.face_count, 0};
    ++mark;
  };
  const auto take = [&](std::uint32_t p) {
    if (stamp[p] == mark) return local[p];
    stamp[p] = mark;
    local[p] = group.vertex_count++;
    cut.order[cut.order_count++] = p;
    return local[p];
  };
  for (const Face& face : faces) {
    if (!Writable(face, points.size())) continue;
    const std::uint32_t a = face[0], b = face[1], c = face[2];
    const std::uint32_t added = (stamp[a] != mark) + (b != a && stamp[b] != mark) + (c != a && c != b && stamp[c] != mark);
    if (group.vertex_count + added > kMax3dsMeshCount || group.face_count == kMax3dsMeshCount) close();
    Face renumbered;
    renumbered[0] = take(a);
    renumbered[1] = take(b);
    renumbered[2] = take(c);
    cut.local_faces[cut.face_count++] = renumbered;
    ++group.face_count;
  }
  for (std::uint32_t p = 0; p < points.size(); ++p) {
    if (stamp[p] != kUnassigned) continue;
    if (group.vertex_count == kMax3dsMeshCount) close();
    take(p);
  }
  if (group.vertex_count > 0 || group.face_count > 0 || cut.group_count == 0) close();
  return cut;
}

void MeshName(std::uint32_t group, char (&name)[24]) {
  std::snprintf(name, sizeof name, "Object%02u", static_cast<unsigned>(group + 1));
}

std::uint64_t PointChunkBytes(const MeshGroup& g) { return kHeader + 2 + 12ull * g.vertex_count; }
std::uint64_t FaceChunkBytes(const MeshGroup& g) { return kHeader + 2 + 8ull * g.face_count; }
std::uint64_t MeshChunkBytes(const MeshGroup& g) { return kHeader + PointChunkBytes(g) + FaceChunkBytes(g); }
std::uint64_t ObjectChunkBytes(const MeshGroup& g, std::uint32_t index) {
  char name[24];
  MeshName(index, name);
  return kHeader + std::strlen(name) + 1 + MeshChunkBytes(g);
}

// The 3DS records on the shared little-endian sink.
struct ChunkSink : ByteSink {
  // A face record: three 16-bit indices and edge flags of 0.
  void FaceRecord(const Face& face) {
    U16(face[0]);
    U16(face[1]);
    U16(face[2]);
    U16(0);
  }
  void Chunk(std::uint16_t id, std::uint64_t length) {
    U16(id);
    U32(length);
  }
};

}  // namespace

platform::FileImage Object3dsImage(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory) {
  const Partition cut = Cut(points, faces, memory);
  std::uint64_t editor = kHeader + kVersionChunkBytes;
  for (std::uint32_t g = 0; g < cut.group_count; ++g) editor += ObjectChunkBytes(cut.groups[g], g);
  const std::uint64_t total = kHeader + kVersionChunkBytes + editor;
  platform::FileImage image;
  if (total > std::numeric_limits<std::uint32_t>::max()) return image;

  image.bytes = memory.Obtain<std::uint8_t>(total);
  ChunkSink out{{image.bytes.data()}};
  out.Chunk(kChunkMain, total);
  out.Chunk(kChunkVersion, kVersionChunkBytes);
  out.U32(k3dsVersion);
  out.Chunk(kChunkEditor, editor);
  out.Chunk(kChunkMeshVersion, kVersionChunkBytes);
  out.U32(k3dsVersion);
  for (std::uint32_t g = 0; g < cut.group_count; ++g) {
    const MeshGroup& group = cut.groups[g];
    char name[24];
    MeshName(g, name);
    out.Chunk(kChunkNamedObject, ObjectChunkBytes(group, g));
    out.Bytes(name, std::strlen(name) + 1);
    out.Chunk(kChunkTriangleMesh, MeshChunkBytes(group));
    out.Chunk(kChunkPointList, PointChunkBytes(group));
    out.U16(group.vertex_count);
    for (std::uint64_t i = 0; i < group.vertex_count; ++i) {
      const math::Vec3& p = points[cut.identity ? i : cut.order[group.first_vertex + i]];
      out.F32(p.x);
      out.F32(p.y);
      out.F32(p.z);
    }
    out.Chunk(kChunkFaceList, FaceChunkBytes(group));
    out.U16(group.face_count);
    if (cut.identity) {
      for (const Face& face : faces)
        if (Writable(face, points.size())) out.FaceRecord(face);
    } else {
      for (std::uint64_t j = 0; j < group.face_count; ++j) out.FaceRecord(cut.local_faces[group.first_face + j]);
    }
  }
  image.size = out.size;
  return image;
}

}  // namespace varnel::mesh
