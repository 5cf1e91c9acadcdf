// Loading objects: the start-up read, the M and N load and BuildCurrentObject.

#include "app/object_loading.h"

#include <array>
#include <cstdio>

#include "app/commands.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "mesh/mesh_arrays.h"
#include "mesh/object_file.h"
#include "meshops/refresh.h"
#include "platform/files.h"
#include "procedural/builtin_objects.h"

namespace varnel::app {

namespace {

constexpr std::array<platform::FileFilter, 3> kObjectFilters = {{
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
}};

constexpr int kReadErrorExitCode = 1;

// The load itself; raises MemoryFailure, which the caller turns into a silent failure.
std::pair<std::uint32_t, std::uint32_t> Load(System& system, const std::string& path, bool append) {
  std::optional<platform::FileImage> image = platform::ReadWholeFile(system.memory, path);
  if (!image) return {0, 0};
  const std::uint8_t kind = mesh::ObjectKindOf(image->view());
  MeshStore& current = system.mesh;
  // Everything is built aside; the current object is touched only once nothing can fail.
  std::optional<MeshStore> fresh = mesh::ReadObjectMesh(image->view(), kind, system.memory, append ? &current : nullptr);
  if (!fresh) return {0, 0};
  const std::uint32_t kept_vertices = append ? current.vertex_count : 0;
  const std::uint32_t kept_faces = append ? current.face_count : 0;
  const std::uint32_t n = fresh->vertex_count - kept_vertices, m = fresh->face_count - kept_faces;
  // An appended object is fitted on its own beside the kept one; the object's units stay those of
  // the kept one.
  if (append) fresh->file_units = current.file_units;
  if (kept_vertices > 0) {
    const meshops::FitResult kept_fit = meshops::FitUnitCube(fresh->vertices.data(), kept_vertices);
    fresh->file_units.ComposeFit(kept_fit.centre, kept_fit.scale);
  }
  const meshops::FitResult fit = meshops::FitUnitCube(fresh->vertices.data() + kept_vertices, n);
  if (!append) fresh->file_units.ComposeFit(fit.centre, fit.scale);

  mesh::TakeMeshArrays(current, *fresh);
  ClearMarks(system);
  system.files.object_file_image = std::move(*image);
  system.files.object_file_kind = kind;
  system.platform.RequestRepaint();
  return {n, m};
}

}  // namespace

void ClearMarks(System& system) {
  mesh::ClearMeshMarks(system.mesh);
  system.panel.SetOn(Button::MarkInVr, false);
  system.panel.SetOn(Button::MaCollEd, false);
}

void ReadObjectFileAtStartup(System& system, const std::optional<std::string>& path) {
  std::optional<std::string> chosen = path;
  if (!chosen) chosen = system.platform.AskOpenFile(kObjectFilters, system.files.object_file_name);
  if (!chosen) ShutDown(system, 0);
  system.files.object_file_name = *chosen;
  std::optional<platform::FileImage> image = platform::ReadWholeFile(system.memory, *chosen);
  const std::uint8_t kind = image ? mesh::ObjectKindOf(image->view()) : kObjectKindAsc;
  if (!image || !mesh::ScanObjectImage(image->view(), kind).usable()) {
    // The box keeps its one text; standard error also names the file and the reason.
    const std::string reason = image ? "it holds no 3DS or ASC object" : platform::ReadFailureReason(*chosen);
    std::fprintf(stderr, "varnel: cannot read the object file %s: %s\n", chosen->c_str(), reason.c_str());
    system.platform.ShowError(mesh::kObjectReadError);
    ShutDown(system, kReadErrorExitCode);
  }
  system.files.object_file_image = std::move(*image);
  system.files.object_file_kind = kind;
  system.platform.RequestRepaint();
}

std::pair<std::uint32_t, std::uint32_t> LoadObjectFile(System& system, bool append) {
  const std::optional<std::string> chosen = system.platform.AskOpenFile(kObjectFilters, system.files.object_file_name);
  if (!chosen) return {0, 0};
  return LoadObjectFileFrom(system, *chosen, append);
}

std::pair<std::uint32_t, std::uint32_t> LoadObjectFileFrom(System& system, const std::string& path, bool append) {
  system.files.object_file_name = path;
  try {
    return Load(system, path, append);
  } catch (const MemoryFailure&) {
    return {0, 0};
  }
}

void BuildCurrentObject(System& system) {
  MeshStore& mesh = system.mesh;
  ClearMarks(system);
  mesh.next_object_vertex_count = 0;
  mesh.next_object_face_count = 0;
  DrawStatistics(system);
  DrawControlPanel(system, true);

  switch (Option<CurrentObject>(system.panel)) {
    case CurrentObject::Heart:
      procedural::BuildHeartObject(mesh, system.memory, system.pipe, system.rng);
      meshops::RefreshDerived(mesh, system.services, CurrentTextureMapping(system), meshops::RefreshMode::Full);
      return;
    case CurrentObject::Tetrahedron:
      procedural::BuildTetrahedronObject(mesh, system.memory);
      meshops::RefreshDerived(mesh, system.services, CurrentTextureMapping(system), meshops::RefreshMode::Full);
      return;
    case CurrentObject::File:
      break;
  }
  // The ObjectFileImage again: the object exactly as first read, without the disk. The old
  // arrays go first, so that a large object is never held twice.
  mesh::ReleaseMeshArrays(mesh, false);
  std::optional<MeshStore> fresh = mesh::ReadObjectMesh(system.files.object_file_image.view(),
                                                        system.files.object_file_kind, system.memory);
  // The image was found usable when it was read, so the read gives its object; should it not,
  // the object is left empty rather than half read.
  MeshStore empty;
  mesh::TakeMeshArrays(mesh, fresh ? *fresh : empty);
  meshops::RebuildDerived(mesh, system.services, CurrentTextureMapping(system));
}

}  // namespace varnel::app
