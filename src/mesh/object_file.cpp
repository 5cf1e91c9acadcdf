// Reading object files into the ObjectFileImage, and the append-or-replace load.

#include "mesh/object_file.h"

#include <algorithm>
#include <array>
#include <limits>

#include "app/startup.h"
#include "app/system.h"
#include "mesh/asc_reader.h"
#include "mesh/mesh_arrays.h"
#include "mesh/reader_3ds.h"
#include "meshops/refresh.h"

namespace varnel::mesh {

namespace {

constexpr std::array<platform::FileFilter, 3> kObjectFilters = {{
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
}};

constexpr int kReadErrorExitCode = 1;

// Hands the arrays of `fresh` to the MeshStore, releasing the ones they replace.
void TakeArrays(MeshStore& mesh, MeshStore& fresh) {
  ReleaseMeshArrays(mesh, false);
  mesh.vertex_count = fresh.vertex_count;
  mesh.face_count = fresh.face_count;
  mesh.vertices = std::move(fresh.vertices);
  mesh.faces = std::move(fresh.faces);
  mesh.edge_list = std::move(fresh.edge_list);
  mesh.face_normals = std::move(fresh.face_normals);
  mesh.rotated_face_normals = std::move(fresh.rotated_face_normals);
  mesh.vertex_normals = std::move(fresh.vertex_normals);
  mesh.rotated_vertex_normals = std::move(fresh.rotated_vertex_normals);
  mesh.screen_vertices = std::move(fresh.screen_vertices);
  mesh.texture_coords = std::move(fresh.texture_coords);
  mesh.float_texture_coords = std::move(fresh.float_texture_coords);
}

// The load itself; raises MemoryFailure, which the caller turns into a silent failure.
std::pair<std::uint32_t, std::uint32_t> Load(app::System& system, const std::string& path, bool append) {
  std::optional<platform::FileImage> image = platform::ReadWholeFile(system.memory, path);
  if (!image) return {0, 0};
  const std::uint8_t kind = ObjectKindOf(image->view());
  const ObjectScan scan = ScanObjectImage(image->view(), kind);
  if (!scan.usable()) return {0, 0};
  const std::uint32_t n = scan.counts.vertex_count, m = scan.counts.face_count;

  MeshStore& mesh = system.mesh;
  const std::uint32_t kept_vertices = append ? mesh.vertex_count : 0;
  const std::uint32_t kept_faces = append ? mesh.face_count : 0;
  constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
  if (n > kMaxCount - kept_vertices || m > kMaxCount - kept_faces) return {0, 0};

  // Everything is built aside; the current object is touched only once nothing can fail.
  MeshStore fresh;
  fresh.vertex_count = kept_vertices + n;
  fresh.face_count = kept_faces + m;
  AllocateMeshArrays(fresh, system.memory, 2);
  if (kept_vertices > 0) {
    std::copy_n(mesh.vertices.data(), kept_vertices, fresh.vertices.data());
    meshops::FitUnitCube(fresh.vertices.data(), kept_vertices);
  }
  if (kept_faces > 0) std::copy_n(mesh.faces.data(), kept_faces, fresh.faces.data());
  Vec3* new_vertices = fresh.vertices.data() + kept_vertices;
  Face* new_faces = fresh.faces.data() + kept_faces;
  const ObjectCounts read = ReadObjectImage(image->view(), kind, {new_vertices, n}, {new_faces, m});
  if (read != scan.counts) return {0, 0};
  meshops::FitUnitCube(new_vertices, n);
  for (std::uint32_t j = 0; j < m; ++j)
    for (int k = 0; k < 3; ++k) new_faces[j][k] += kept_vertices;

  TakeArrays(mesh, fresh);
  ClearMeshMarks(mesh, system.panel);
  system.files.object_file_image = std::move(*image);
  system.files.object_file_kind = kind;
  system.platform.RequestRepaint();
  return {n, m};
}

}  // namespace

std::uint8_t ObjectKindOf(std::span<const std::uint8_t> image) {
  return (image.size() >= 2 && image[0] == 0x4D && image[1] == 0x4D) ? kObjectKind3ds : kObjectKindAsc;
}

ObjectScan ScanObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind) {
  return kind == kObjectKind3ds ? Count3ds(image) : CountAsc(image);
}

ObjectCounts ReadObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind, std::span<Vec3> vertices,
                             std::span<Face> faces) {
  return kind == kObjectKind3ds ? Read3ds(image, vertices, faces) : ReadAsc(image, vertices, faces);
}

void ReadObjectFileAtStartup(app::System& system, const std::optional<std::string>& path) {
  std::optional<std::string> chosen = path;
  if (!chosen) chosen = system.platform.AskOpenFile(kObjectFilters, system.files.object_file_name);
  if (!chosen) app::ShutDown(system, 0);
  system.files.object_file_name = *chosen;
  std::optional<platform::FileImage> image = platform::ReadWholeFile(system.memory, *chosen);
  const std::uint8_t kind = image ? ObjectKindOf(image->view()) : kObjectKindAsc;
  if (!image || !ScanObjectImage(image->view(), kind).usable()) {
    system.platform.ShowError(kObjectReadError);
    app::ShutDown(system, kReadErrorExitCode);
  }
  system.files.object_file_image = std::move(*image);
  system.files.object_file_kind = kind;
  system.platform.RequestRepaint();
}

std::pair<std::uint32_t, std::uint32_t> LoadObjectFile(app::System& system, bool append) {
  const std::optional<std::string> chosen = system.platform.AskOpenFile(kObjectFilters, system.files.object_file_name);
  if (!chosen) return {0, 0};
  system.files.object_file_name = *chosen;
  try {
    return Load(system, *chosen, append);
  } catch (const MemoryFailure&) {
    return {0, 0};
  }
}

}  // namespace varnel::mesh
