// Loading objects: the start-up read, the M and N load, drops, and BuildCurrentObject.

#include "app/object_loading.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "app/exit_codes.h"
#include "app/file_requests.h"
#include "app/memory_room.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "app/texture_loading.h"
#include "app/undo.h"
#include "mesh/mesh_arrays.h"
#include "mesh/mesh_history.h"
#include "mesh/object_buffer_files.h"
#include "mesh/object_file.h"
#include "meshops/chunks.h"
#include "meshops/refresh.h"
#include "platform/files.h"
#include "procedural/builtin_objects.h"

namespace varnel::app {

namespace {

// One filter per suffix; the dialogs and the drops match them in either letter case.
constexpr std::array<platform::FileFilter, 9> kObjectFilters = {{
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"obj objects (*.obj)", "*.obj"},
    {"stl objects (*.stl)", "*.stl"},
    {"ply objects (*.ply)", "*.ply"},
    {"off objects (*.off)", "*.off"},
    {"gltf objects (*.gltf)", "*.gltf"},
    {"glb objects (*.glb)", "*.glb"},
    {"All files (*.*)", "*.*"},
}};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

LoadedObject Refused(const std::string& path, std::string_view reason) {
  return {0, 0, FileName(path) + ": " + std::string(reason), std::string(reason)};
}

// What to do on a desktop without a dialog program: for M and N, drop the file on the window
// (which can append, as the command line cannot); at start-up, name it on the command line.
std::string NoDialogForLoad(bool append) {
  const std::string files = SuffixAlternatives(FilterSuffixes(kObjectFilters));
  return NoDialogText(append ? "To append an object, drag its " + files + " file onto the window with Shift held."
                             : "To replace the object, drag a " + files + " file onto the window.");
}

// An object file read whole with the files its object needs (a glTF's buffer files), its kind
// decided; or why it cannot be had.
struct ObjectFile {
  platform::FileImage image;
  std::uint8_t kind = mesh::kObjectKindAsc;
  std::vector<platform::FileImage> buffers;
  std::string reason;  // empty when read
  mesh::ObjectSource Source() const { return {image.view(), kind, buffer_views}; }
  std::vector<std::span<const std::uint8_t>> buffer_views;
};

// Raises MemoryFailure when a block cannot be obtained.
ObjectFile ReadObjectFile(platform::Memory& memory, const std::string& path) {
  ObjectFile file;
  std::optional<platform::FileImage> image = platform::ReadWholeFile(memory, path);
  if (!image) {
    file.reason = platform::ReadFailureReason(path);
    return file;
  }
  file.image = std::move(*image);
  file.kind = mesh::ObjectKindOf(file.image.view(), path);
  mesh::BufferFilesRead buffers = mesh::ReadObjectBufferFiles(file.image.view(), file.kind, path, memory);
  if (!buffers.ok) {
    file.reason = buffers.reason;
    return file;
  }
  file.buffers = std::move(buffers.files);
  file.buffer_views = mesh::BufferFileViews(file.buffers);
  return file;
}

// The file becomes the ObjectFileImage, with its kind and buffer files.
void KeepObjectFile(System& system, ObjectFile& file) {
  system.files.object_file_image = std::move(file.image);
  system.files.object_file_kind = file.kind;
  system.files.object_file_buffers = std::move(file.buffers);
}

// Why a file's object was refused when a block for it could not be obtained.
constexpr std::string_view kNoRoomForObject = "not enough memory for its object";

// A file and its object are read within what is free now: one past it is refused, however large
// its file says it is, before the machine runs short.
std::size_t ReadRoom(const System& system) {
  const std::uint64_t free = FreeMemory(system);
  return free >= SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(free);
}

// The refresh that follows a read must fit too, once the arrays the new object replaces are gone:
// empty when it does, else the refusal's reason (the refusal counted).
std::string RefreshRefusal(System& system, const mesh::MeshStore& fresh) {
  const Growth refresh = RefreshTo(fresh.vertex_count, fresh.face_count);
  std::uint64_t available = 0;
  if (RoomFor(system, refresh.bytes, mesh::MeshStoreBytes(system.mesh), available)) return {};
  ++system.memory_refusals;
  return "not enough memory: " + NeedText(refresh, available);
}

// The load itself; raises MemoryFailure, which the caller turns into a refusal.
LoadedObject Load(System& system, const std::string& path, bool append) {
  ObjectFile file = ReadObjectFile(system.memory, path);
  if (!file.reason.empty()) return Refused(path, file.reason);
  mesh::MeshStore& current = system.mesh;
  // Everything is built aside; the current object is touched only once nothing can fail.
  mesh::ObjectMeshRead read = mesh::ReadObjectMesh(file.Source(), system.memory, append ? &current : nullptr);
  if (!read.mesh) return Refused(path, read.reason);
  std::optional<mesh::MeshStore>& fresh = read.mesh;
  if (const std::string refusal = RefreshRefusal(system, *fresh); !refusal.empty()) return Refused(path, refusal);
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
  KeepObjectFile(system, file);
  if (!read.notice.empty()) system.progress.Notice(FileName(path) + ": " + read.notice);
  system.platform.RequestRepaint();
  return {n, m, {}, {}};
}

// The refresh of what derives from a new object: the NextObject (the appended object, or none;
// the load cleared the marks), the chunks and the refresh, the selection dropped.
void RefreshLoaded(System& s, bool append, const LoadedObject& loaded) {
  s.mesh.next_object_vertex_count = append ? loaded.vertices : 0;
  s.mesh.next_object_face_count = append ? loaded.faces : 0;
  meshops::ChunkResult chunks = meshops::DetectChunks(s.mesh, s.services, meshops::ChunkForm::KeepIncidence);
  meshops::StoreChunkLabels(s.mesh, std::move(chunks.labels));
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::KeptIncidence, &chunks.incidence);
  s.edit.selected_chunk = -1;
  DrawStatistics(s);
  DrawControlPanel(s, true);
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

mesh::MeshStore ReadObjectFileAtStartup(System& system, const std::optional<std::string>& path) {
  std::optional<std::string> chosen = path;
  if (!chosen)
    chosen = system.platform.AskOpenFile(
        kObjectFilters, system.files.object_file_name,
        NoDialogText("Pass the file on the command line instead, for example: varnel samples/torus.3ds"));
  if (!chosen) ShutDown(system, 0);
  system.files.object_file_name = *chosen;
  // Within the budget as a load is: an object too large for it is a file that cannot be used.
  ObjectFile file;
  std::optional<mesh::MeshStore> object;
  try {
    const platform::RoomScope room(system.memory, ReadRoom(system));
    file = ReadObjectFile(system.memory, *chosen);
    if (file.reason.empty()) {
      mesh::ObjectMeshRead read = mesh::ReadObjectMesh(file.Source(), system.memory);
      if (read.mesh)
        object = std::move(read.mesh);
      else
        file.reason = read.reason;
    }
    if (object) file.reason = RefreshRefusal(system, *object);
  } catch (const platform::MemoryFailure&) {
    ++system.memory_refusals;
    file.reason = kNoRoomForObject;
  }
  if (!file.reason.empty()) {
    // The box keeps its one text; standard error also names the file and the reason.
    std::fprintf(stderr, "varnel: cannot read the object file %s: %s\n", chosen->c_str(), file.reason.c_str());
    system.platform.ShowError(mesh::kObjectReadError);
    ShutDown(system, kExitReadError);
  }
  KeepObjectFile(system, file);
  system.platform.RequestRepaint();
  return std::move(*object);
}

LoadedObject LoadObjectFile(System& system, bool append) {
  const std::optional<std::string> chosen =
      system.platform.AskOpenFile(kObjectFilters, system.files.object_file_name, NoDialogForLoad(append));
  if (!chosen) return {};
  return LoadObjectFileFrom(system, *chosen, append);
}

LoadedObject LoadObjectFileFrom(System& system, const std::string& path, bool append) {
  system.files.object_file_name = path;
  try {
    const platform::RoomScope room(system.memory, ReadRoom(system));
    return Load(system, path, append);
  } catch (const platform::MemoryFailure&) {
    ++system.memory_refusals;
    return Refused(path, kNoRoomForObject);
  }
}

void LoadObject(System& system, bool append, const std::optional<std::string>& path) {
  BeginObjectChange(system, append ? "append object" : "replace object");
  const LoadedObject loaded = path ? LoadObjectFileFrom(system, *path, append) : LoadObjectFile(system, append);
  if (loaded.loaded()) {
    system.file_object = {loaded.vertices, loaded.faces};
    RefreshLoaded(system, append, loaded);
  } else if (!loaded.failure.empty()) {
    system.progress.Notice((append ? "Not appended, the object stays: " : "Not loaded, the object stays: ") +
                           loaded.failure);
  }
  CommitObjectChange(system);
}

void DropFile(System& system, const std::string& path, std::uint8_t modifiers) {
  const std::string suffix = LowerSuffix(path);
  const std::vector<std::string> objects = FilterSuffixes(kObjectFilters);
  const std::vector<std::string> textures = FilterSuffixes(TextureFileFilters());
  const auto among = [&suffix](const std::vector<std::string>& suffixes) {
    return std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end();
  };
  if (among(objects)) {
    LoadObject(system, (modifiers & platform::kShiftHeld) != 0, path);
  } else if (among(textures)) {
    LoadTextureFileFrom(system, path);
  } else {
    system.progress.Notice("Not an object (" + SuffixList(objects) + ") or texture (" + SuffixList(textures) +
                           "): " + FileName(path));
  }
}

namespace {

// BuildCurrentObject; the file's object is read from the ObjectFileImage unless given.
void BuildObject(System& system, mesh::MeshStore* read) {
  mesh::MeshStore& mesh = system.mesh;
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
  if (read != nullptr) {
    mesh::TakeMeshArrays(mesh, *read);
  } else {
    const std::vector<std::span<const std::uint8_t>> buffers = mesh::BufferFileViews(system.files.object_file_buffers);
    std::optional<mesh::MeshStore> fresh =
        mesh::ReadObjectMesh({system.files.object_file_image.view(), system.files.object_file_kind, buffers},
                             system.memory)
            .mesh;
    // The image was found usable when it was read, so the read gives its object; should it not,
    // the object is left empty rather than half read.
    mesh::MeshStore empty;
    mesh::TakeMeshArrays(mesh, fresh ? *fresh : empty);
  }
  system.file_object = {mesh.vertex_count, mesh.face_count};
  meshops::RebuildDerived(mesh, system.services, CurrentTextureMapping(system));
}

}  // namespace

void BuildCurrentObject(System& system) { BuildObject(system, nullptr); }

void BuildCurrentObject(System& system, mesh::MeshStore&& read) { BuildObject(system, &read); }

}  // namespace varnel::app
