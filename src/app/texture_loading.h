// The X command: a texture file asked for, read and converted into the MainTexture.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"

namespace varnel::app {

struct System;

// Asks for a file (raw, bmp or all files, offering the last TextureFileName). A cancelled dialog
// changes nothing; without a dialog program the message box says to drop the file on the window.
// Otherwise the previous TextureFileImage is released and the file read into a new one; a file
// that cannot be read (or is not a regular file) shows "Not an RAW 512X512 file or read error."
// and leaves the texture unchanged and no image held. A read file requests a repaint and is
// converted with ConvertTextureImage; a picture it cannot use changes nothing. Both refusals are
// named in the top band with the reason ("Texture not loaded, the texture stays: NAME: REASON").
// The light maps and the bump map are not rebuilt. Raises MemoryFailure when the image's block
// cannot be obtained. Main thread only.
void LoadTextureFile(System& system);
// The same read and conversion of a file named without the dialog (a file dropped on the window).
void LoadTextureFileFrom(System& system, const std::string& path);

// The filters of the texture dialog: the raw and BMP files, then all files.
std::span<const platform::FileFilter> TextureFileFilters();

}  // namespace varnel::app
