// Saving the object, "save obj." and the screenshot key, all into the output folder.

#include "app/save_commands.h"

#include <ctime>
#include <utility>

#include "app/file_requests.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/system.h"
#include "mesh/object_export.h"
#include "mesh/object_writers.h"
#include "platform/screenshot.h"

namespace varnel::app {

namespace {

// The part after the last slash, or the whole path without one: "out/a.obj" gives "a.obj". A path
// that ends in a slash gives the empty string.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder part of a path, never empty: "a.obj" gives ".", "/a.obj" gives "/" and "out/a.obj"
// gives "out". The root needs its own case, since cutting at position 0 would leave nothing.
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void SaveObjectWithDialog(System& s) {
  static constexpr platform::FileFilter kSaveFilters[] = {
      {"Wavefront OBJ (*.obj)", "*.obj"},   {"PLY, binary (*.ply)", "*.ply"},     {"STL, binary (*.stl)", "*.stl"},
      {"3D Studio ASCII (*.asc)", "*.asc"}, {"3D Studio (*.3ds)", "*.3ds"},
  };
  std::string stem = FileName(s.files.object_file_name);
  if (Option<CurrentObject>(s.panel) != CurrentObject::File || stem.empty()) stem = "object";
  // Only the last extension goes: "part.v2.obj" becomes "part.v2". A dot at position 0 is kept,
  // because cutting there would leave an empty name in front of ".obj".
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  const std::string proposed = FolderForMessages(s.output) + "/" + stem + ".obj";
  const std::optional<std::string> chosen = s.platform.AskSaveFile(
      kSaveFilters, proposed, NoDialogText("To save the object, run a script with a line save PATH (--script FILE)."));
  if (chosen) SaveObjectTo(s, *chosen);
}

std::string SaveObjectTo(System& s, const std::string& path) {
  // Resolved once, so that the file written, the one recorded and the one named in the notice are
  // the same.
  const std::string target = OutputPath(s.output, path);
  std::string reason;
  try {
    reason = mesh::SaveObject(s.mesh, target, s.memory);
  } catch (const platform::MemoryFailure&) {
    // Nothing was written, and the object is whole: the session goes on.
    reason = "not enough memory for the file";
  }
  if (reason.empty()) {
    RecordWritten(s.output, target);
    // The folder named is the target's own, not the output folder, since an absolute path may lead
    // elsewhere.
    s.progress.Notice("Saved " + FileName(target) + " in " + FolderForMessages({ParentOf(target), {}}));
  } else {
    s.progress.Notice("Not saved: " + FileName(target) + ": " + reason);
  }
  // The reason goes to the caller as well as to the top band: a script's "save" line fails when it
  // is not empty.
  return reason;
}

// The object as last drawn, made again first when it changed since. The top band says which files
// were written and where, and which could not be.
void SaveObjectFiles(System& s) {
  // The span only views the frame geometry's vertices. Nothing may rebuild that geometry until
  // both writers that take it are done.
  const std::span<const math::Vec3> drawn = CurrentFrameGeometry(s).ScreenVertices();
  const std::string asc = OutputPath(s.output, mesh::kAscObjectFileName);
  const std::string tds = OutputPath(s.output, mesh::k3dsObjectFileName);
  const std::string chunks = OutputPath(s.output, mesh::kChunkFileName);
  // The writers run here, in list order, while the array is being initialised. All three have
  // finished before an outcome is looked at, so a failed file does not keep the later ones from
  // being written.
  const std::pair<const char*, std::pair<std::string, mesh::WriteResult>> results[] = {
      {mesh::kAscObjectFileName, {asc, mesh::WriteAscObject(s.mesh, drawn, s.memory, asc)}},
      {mesh::k3dsObjectFileName, {tds, mesh::Write3dsObject(s.mesh, drawn, s.memory, tds)}},
      {mesh::kChunkFileName, {chunks, mesh::WriteChunkFile(s.mesh, chunks)}},
  };
  std::string written, failed;
  for (const auto& [name, outcome] : results) {
    const auto& [path, result] = outcome;
    if (result == mesh::WriteResult::Written) RecordWritten(s.output, path);
    std::string& list = result == mesh::WriteResult::Written ? written : failed;
    // A file with nothing to write enters neither list. With both object files written and no
    // chunks to write, failed stays empty and the notice reads "Saved object.asc, object.3ds in"
    // and the folder.
    if (result != mesh::WriteResult::NothingToWrite) list += (list.empty() ? "" : ", ") + std::string(name);
  }
  const std::string directory = FolderForMessages(s.output);
  if (failed.empty())
    s.progress.Notice("Saved " + written + " in " + directory);
  else
    s.progress.Notice("Not saved: " + failed + (written.empty() ? "" : "; saved " + written) + " in " + directory);
}

void TakeScreenshot(System& s) {
  const std::optional<std::string> path = platform::WriteScreenshot(s.platform.Surface(), s.output.directory, std::time(nullptr));
  const std::string directory = FolderForMessages(s.output);
  // WriteScreenshot chooses the file name itself, so the name to record and show is known only
  // from the path it returns.
  if (path) {
    RecordWritten(s.output, *path);
    s.progress.Notice("Screenshot " + FileName(*path) + " in " + directory);
  } else {
    s.progress.Notice("Screenshot not written in " + directory);
  }
}

}  // namespace varnel::app
