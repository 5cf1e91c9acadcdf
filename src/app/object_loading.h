// Loading objects into the system: the start-up read, without which the system does not start,
// the append-or-replace load of the keys M and N and of files dropped on the window, and
// BuildCurrentObject for "cur object". Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mesh/mesh_store.h"

namespace varnel::app {

struct System;

// The start-up read: the file given on the command line, or the one chosen in the open-file
// dialog, read whole into the ObjectFileImage, with its ObjectFileKind (by content, else by the
// name's extension) and, for a glTF, the buffer files beside it. Returns only on success: a
// cancelled dialog ends the system with status 0; a file that cannot be read, or whose reader
// refuses it (no object of its format, one without a single triangle, one the MeshStore cannot
// hold: an empty file, a picture, random bytes, a lying header) or that with its object and
// their refresh would pass the memory budget (counted as a refusal), shows "Not an 3d object
// file or read error." and ends the system with status 1, standard error naming the file and the
// reason. Returns the object read (every array obtained, as ReadObjectMesh gives it), for
// BuildCurrentObject, so that the file is read once.
mesh::MeshStore ReadObjectFileAtStartup(System& system, const std::optional<std::string>& path);

// What a load gives: the counts of the object read, or why nothing was loaded.
struct LoadedObject {
  std::uint32_t vertices = 0;  // of the object read (for an append, the appended one's)
  std::uint32_t faces = 0;
  std::string failure;  // "NAME: REASON" when a file was refused; empty on success and when cancelled
  std::string reason;   // the REASON alone, for a caller that names the file its own way
  bool loaded() const { return vertices != 0 || faces != 0; }
};

// LoadObjectFile: asks for an object file (3DS, ASC, OBJ, STL, PLY, OFF, glTF) and appends its
// object to the current one (append) or replaces it; each object is fitted into the unit cube on
// its own. Returns the vertex and face counts read. On every failure (a cancelled dialog, a file
// that cannot be read, is not a regular file, whose reader refuses it or whose object would pass
// what the MeshStore holds, missing memory) it returns no counts, with the file's name and the
// reason unless the dialog was cancelled, and changes nothing: the current object, the
// ObjectFileImage and the ObjectFileKind stay as they were. On success the new file becomes the
// ObjectFileImage (with a glTF's buffer files), the derived arrays are obtained anew for the new
// counts (their contents are the caller's refresh to make), the analysis marks are cleared, since
// they describe the previous object, and what the reader skipped is said in the top band. The
// caller sets the NextObject and runs chunk detection and the refresh. Without a dialog program
// the message box says to drop the file on the window instead.
LoadedObject LoadObjectFile(System& system, bool append);
// The same load of a file named without the dialog (a file dropped on the window).
LoadedObject LoadObjectFileFrom(System& system, const std::string& path, bool append);

// The keys M (append) and N (replace), and object files dropped on the window: the load of a
// file (asked for with the dialog unless named), then the NextObject (the appended object, or
// none), its chunks and the refresh, "SelectedChunk" cleared and the statistics and panel
// redrawn; one undo step, "append object" or "replace object". Nothing changes when no object
// was loaded; a refused file is named in the top band with the reason ("Not loaded, the object
// stays: NAME: REASON", "Not appended, ..." for M).
void LoadObject(System& system, bool append, const std::optional<std::string>& path = std::nullopt);

// A file dropped on the window: an object (.3ds, .asc, .obj, .stl, .ply, .off, .gltf, .glb, as the
// object dialog's filters name them) replaces the current one as N does, or with Shift held is
// appended as M does; a texture (the texture dialog's filters) loads as X does; anything else
// changes nothing and the top band says why. Suffixes in either letter case.
void DropFile(System& system, const std::string& path, std::uint8_t modifiers);

// Clears the marks and the NextObject, redraws the statistics and the panel, then builds the
// heart, the tetrahedron or the object of the ObjectFileImage ("cur object") and refreshes what
// derives from it.
void BuildCurrentObject(System& system);
// The same at start-up, with the file's object as ReadObjectFileAtStartup read it.
void BuildCurrentObject(System& system, mesh::MeshStore&& read);

// ClearMeshMarks: the inside-vertex and collided-edge marks released and their buttons ("Mark in
// vr", "Ma Coll Ed") switched off.
void ClearMarks(System& system);
// The prelude of every command that makes a new object: the marks cleared (ClearMarks) and the
// NextObject forgotten (its counts 0), since both describe the object that goes.
void ForgetMarksAndNextObject(System& system);

}  // namespace varnel::app
