// Loading objects: the start-up read, the M and N load, drops, and BuildCurrentObject.

#include "app/object_loading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <span>

#include "app/commands.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "app/texture_loading.h"
#include "app/undo.h"
#include "mesh/mesh_arrays.h"
#include "mesh/object_file.h"
#include "meshops/chunks.h"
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

// The load and the refresh of what derives from the new object.
void LoadAndRefresh(System& s, bool append, const std::optional<std::string>& path) {
  const auto [vertices, faces] = path ? LoadObjectFileFrom(s, *path, append) : LoadObjectFile(s, append);
  if (vertices == 0 && faces == 0) return;
  // The load cleared the marks; the NextObject is the appended object, or none.
  s.mesh.next_object_vertex_count = append ? vertices : 0;
  s.mesh.next_object_face_count = append ? faces : 0;
  meshops::ChunkResult chunks = meshops::DetectChunks(s.mesh, s.services, meshops::ChunkForm::KeepIncidence);
  meshops::StoreChunkLabels(s.mesh, std::move(chunks.labels));
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::KeptIncidence, &chunks.incidence);
  s.edit.selected_chunk = -1;
  DrawStatistics(s);
  DrawControlPanel(s, true);
}

// The suffix of a file name in lower case (".3ds"), empty without one.
std::string LowerSuffix(const std::string& path) {
  std::string suffix = std::filesystem::path(path).extension().string();
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  return suffix;
}

// The "*.ext" patterns of a dialog's filters, the catch-all "*.*" aside, as suffixes (".ext").
std::vector<std::string> FilterSuffixes(std::span<const platform::FileFilter> filters) {
  std::vector<std::string> suffixes;
  for (const platform::FileFilter& f : filters)
    if (f.pattern != "*.*" && f.pattern.starts_with("*.")) suffixes.emplace_back(f.pattern.substr(1));
  return suffixes;
}

bool Among(const std::vector<std::string>& suffixes, const std::string& suffix) {
  return std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end();
}

// ".3ds, .asc"
std::string Listed(const std::vector<std::string>& suffixes) {
  std::string text;
  for (const std::string& s : suffixes) text += (text.empty() ? "" : ", ") + s;
  return text;
}

}  // namespace

void ClearMarks(System& system) {
  mesh::ClearMeshMarks(system.mesh);
  system.panel.SetOn(Button::MarkInVr, false);
  system.panel.SetOn(Button::MaCollEd, false);
}

void ForgetMarksAndNextObject(System& system) {
  ClearMarks(system);
  system.mesh.next_object_vertex_count = 0;
  system.mesh.next_object_face_count = 0;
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

void LoadObject(System& system, bool append, const std::optional<std::string>& path) {
  BeginObjectChange(system, append ? "append object" : "replace object");
  LoadAndRefresh(system, append, path);
  CommitObjectChange(system);
}

void DropFile(System& system, const std::string& path, std::uint8_t modifiers) {
  const std::string suffix = LowerSuffix(path);
  const std::vector<std::string> objects = FilterSuffixes(kObjectFilters);
  const std::vector<std::string> textures = FilterSuffixes(TextureFileFilters());
  if (Among(objects, suffix)) {
    LoadObject(system, (modifiers & platform::kShiftHeld) != 0, path);
  } else if (Among(textures, suffix)) {
    LoadTextureFileFrom(system, path);
  } else {
    system.progress.Notice("Not an object (" + Listed(objects) + ") or texture (" + Listed(textures) +
                           "): " + std::filesystem::path(path).filename().string());
  }
}

void BuildCurrentObject(System& system) {
  MeshStore& mesh = system.mesh;
  ForgetMarksAndNextObject(system);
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
