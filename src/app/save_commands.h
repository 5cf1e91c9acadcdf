// What the program writes into the output folder: the object saved by extension (`save PATH`,
// Ctrl+Shift+S), "save obj."'s three files and the Ctrl+S screenshot. Main thread only.
#pragma once

#include <string>

namespace varnel::app {

struct System;

// Saves the object to the path (relative: in the output folder) in the format of its extension
// (.obj, .ply, .stl, .asc, .3ds), the whole file or nothing. The top band says where it went or
// why nothing was saved; the empty string is returned on success, else that reason. A block that
// cannot be obtained fails the save, not the program.
std::string SaveObjectTo(System& system, const std::string& path);
// Ctrl+Shift+S: the desktop's save dialog (the formats as filters), proposing the object file's
// name with ".obj" in the output folder, then SaveObjectTo the path chosen. A cancelled dialog
// changes nothing; without a dialog program a message box says how to save instead.
void SaveObjectWithDialog(System& system);
// "save obj.": "object.asc", "object.3ds" and, after chunk detection, "chunks.bin" in the output
// folder, from the object as last drawn; the top band says which were written and where.
void SaveObjectFiles(System& system);
// Ctrl+S: the client area as shown, as "varnel-DATE-TIME.png" in the output folder.
void TakeScreenshot(System& system);

}  // namespace varnel::app
