// Object file images read into a fresh MeshStore: the choice of reader and the one place where
// an object's arrays are obtained, once its size is known.

#include "mesh/object_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "mesh/asc_reader.h"
#include "mesh/byte_cursor.h"
#include "mesh/gltf_reader.h"
#include "mesh/mesh_arrays.h"
#include "mesh/obj_reader.h"
#include "mesh/off_reader.h"
#include "mesh/ply_reader.h"
#include "mesh/reader_3ds.h"
#include "mesh/stl_reader.h"

namespace varnel::mesh {

namespace {

// Chooses the reader for an object file image and runs it into a fresh store. ObjectKindOf settles
// the kind, and ReadObjectSource hands the image to that kind's reader along with a placer, which
// is called once the counts are known. The placer of ReadObjectMesh checks the limit and obtains
// the arrays; the one of ScanObjectSource declines, so the work stops after counting. 3DS and ASC
// run as a scan and a read whose verdicts are turned into the same result type here.
bool Is3dsMainChunk(std::span<const std::uint8_t> image) {
  const ByteCursor cursor(image);
  // The size test stands first so that the peeks run only with six bytes present: a two-byte chunk
  // id, then at offset 2 the four-byte length.
  return image.size() >= 6 && cursor.PeekU16le() == kChunkMain && cursor.PeekU32le(2) == image.size();
}

std::uint8_t KindOfExtension(std::string_view path) {
  std::string suffix = std::filesystem::path(path).extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can give for bytes above 127.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  if (suffix == ".obj") return kObjectKindObj;
  if (suffix == ".stl") return kObjectKindStl;
  if (suffix == ".ply") return kObjectKindPly;
  if (suffix == ".off") return kObjectKindOff;
  if (suffix == ".gltf" || suffix == ".glb") return kObjectKindGltf;
  if (suffix == ".3ds") return kObjectKind3ds;
  // ASC doubles as "the extension decides nothing", so ObjectKindOf still tries the leading bytes
  // after it.
  return kObjectKindAsc;
}

}  // namespace

std::uint8_t ObjectKindOf(std::span<const std::uint8_t> image, std::string_view path) {
  // Content is asked before the extension, so a PLY image named part.obj is still read as PLY.
  if (Is3dsMainChunk(image)) return kObjectKind3ds;
  if (LooksLikeGlb(image) || LooksLikeGltfJson(image)) return kObjectKindGltf;
  if (LooksLikePly(image)) return kObjectKindPly;
  if (LooksLikeOff(image)) return kObjectKindOff;
  if (LooksLikeStl(image)) return kObjectKindStl;
  const std::uint8_t by_extension = KindOfExtension(path);
  if (by_extension != kObjectKindAsc) return by_extension;
  // A 3DS image whose main chunk length differs from its size fails the first test. Claiming it
  // here lets ReadObjectSource name that mismatch instead of calling it a bad ASC file.
  return (image.size() >= 2 && image[0] == 0x4D && image[1] == 0x4D) ? kObjectKind3ds : kObjectKindAsc;
}

std::string_view ObjectKindName(std::uint8_t kind) {
  switch (kind) {
    case kObjectKind3ds: return "3DS";
    case kObjectKindAsc: return "ASC";
    case kObjectKindObj: return "OBJ";
    case kObjectKindStl: return "STL";
    case kObjectKindPly: return "PLY";
    case kObjectKindOff: return "OFF";
    case kObjectKindGltf: return "glTF";
    default: return "unknown";
  }
}

ObjectScan ScanObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind) {
  return kind == kObjectKind3ds ? Count3ds(image) : CountAsc(image);
}

ObjectCounts ReadObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind, std::span<math::Vec3> vertices,
                             std::span<Face> faces) {
  return kind == kObjectKind3ds ? Read3ds(image, vertices, faces) : ReadAsc(image, vertices, faces);
}

MeshReadResult ReadObjectSource(const ObjectSource& source, platform::Memory& memory, const MeshPlacer& place) {
  switch (source.kind) {
    case kObjectKindObj: return ReadObj(source.image, place);
    case kObjectKindStl: return ReadStl(source.image, memory, place);
    case kObjectKindPly: return ReadPly(source.image, place);
    case kObjectKindOff: return ReadOff(source.image, place);
    case kObjectKindGltf: return ReadGltf(source.image, source.buffer_files, memory, place);
    default: break;
  }
  // The switch has taken the other known kinds by now; whatever is not 3DS is scanned as ASC.
  const ObjectScan scan = ScanObjectImage(source.image, source.kind);
  if (!scan.usable()) {
    if (source.kind == kObjectKind3ds) {
      if (scan.is_object) return ReadFailure("its 3DS meshes hold no face");
      const bool main_chunk = source.image.size() >= 2 && source.image[0] == 0x4D && source.image[1] == 0x4D;
      return ReadFailure(main_chunk ? "its 3DS main chunk is not as long as the file" : "it is not a 3DS file");
    }
    return ReadFailure(scan.is_object ? "its ASC object has no face" : "it holds no 3DS or ASC object");
  }
  if (std::string problem = CountsProblem(scan.counts.vertex_count, scan.counts.face_count); !problem.empty())
    return ReadFailure(problem);
  MeshReadResult result;
  result.ok = true;
  result.counts = scan.counts;
  const std::optional<MeshSpans> out = place(scan.counts);
  // Declining is not a failure: the result stays ok and carries the counts, which is what a scan
  // wants.
  if (!out) return result;
  // The arrays were sized from the scan, so a data pass that wrote other counts would leave the
  // store's counts untrue.
  if (ReadObjectImage(source.image, source.kind, out->vertices, out->faces) != scan.counts)
    return ReadFailure("its two reading passes disagree");
  return result;
}

MeshReadResult ScanObjectSource(const ObjectSource& source, platform::Memory& memory) {
  return ReadObjectSource(source, memory, [](ObjectCounts) { return std::optional<MeshSpans>(); });
}

ObjectMeshRead ReadObjectMesh(const ObjectSource& source, platform::Memory& memory, const MeshStore* kept,
                              std::uint32_t max_count) {
  const std::uint32_t kept_vertices = kept ? kept->vertex_count : 0;
  const std::uint32_t kept_faces = kept ? kept->face_count : 0;
  ObjectMeshRead read;
  MeshStore fresh;
  std::string too_large;
  // The one place where an object's size is known before its arrays are obtained.
  const MeshPlacer place = [&](ObjectCounts counts) -> std::optional<MeshSpans> {
    // The sums are 64-bit because 32-bit ones could wrap below the limit: 4,000,000,000 +
    // 500,000,000 would become 205,032,704.
    const std::uint64_t v = std::uint64_t{kept_vertices} + counts.vertex_count;
    const std::uint64_t f = std::uint64_t{kept_faces} + counts.face_count;
    if (v > max_count || f > max_count) {
      too_large = (kept ? "with the current object it would have " : "it has ") + std::to_string(v) + " vertices and " +
                  std::to_string(f) + " faces, more than the " + std::to_string(max_count) + " an object can hold";
      return std::nullopt;
    }
    fresh.vertex_count = static_cast<std::uint32_t>(v);
    fresh.face_count = static_cast<std::uint32_t>(f);
    AllocateMeshArrays(fresh, memory, MeshAllocation::Fresh);
    // Without `kept` both kept counts are 0, so the null pointer is never followed.
    if (kept_vertices > 0) std::copy_n(kept->vertices.data(), kept_vertices, fresh.vertices.data());
    if (kept_faces > 0) std::copy_n(kept->faces.data(), kept_faces, fresh.faces.data());
    // One element more than the counts: the ASC reader ends each array with an all-ones word,
    // in the spare room every Vertices and Faces block has.
    return MeshSpans{{fresh.vertices.data() + kept_vertices, counts.vertex_count + std::size_t{1}},
                     {fresh.faces.data() + kept_faces, counts.face_count + std::size_t{1}}};
  };
  const MeshReadResult result = ReadObjectSource(source, memory, place);
  if (!result.ok) {
    read.reason = result.reason;
    return read;
  }
  // A refused size arrives here with result.ok true, so this test must come before `fresh`, still
  // without arrays, is used.
  if (!too_large.empty()) {
    read.reason = too_large;
    return read;
  }
  read.notice = result.notice;
  // The file's indices start at its own first vertex. After 8 kept vertices, its face (0, 1, 2)
  // becomes (8, 9, 10); the kept faces lie before new_faces and stay as copied.
  Face* new_faces = fresh.faces.data() + kept_faces;
  if (kept_vertices > 0)
    for (std::uint32_t j = 0; j < result.counts.face_count; ++j)
      for (int k = 0; k < 3; ++k) new_faces[j][k] += kept_vertices;
  read.mesh = std::move(fresh);
  return read;
}

std::optional<MeshStore> ReadObjectMesh(std::span<const std::uint8_t> image, std::uint8_t kind, platform::Memory& memory,
                                        const MeshStore* kept) {
  // The reader's notice is dropped along with the reason, and the size limit is the default one.
  return ReadObjectMesh(ObjectSource{image, kind, {}}, memory, kept).mesh;
}

}  // namespace varnel::mesh
