// Thumbnails: `varnel --thumbnail SIZE INPUT OUTPUT.png` draws the object of INPUT fitted and lit
// ("Gouraud Shading", turned an eighth about y and a sixteenth about x) into a SIZE x SIZE PNG,
// without a window, the panel or a dialog, for file managers' previews.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/client_surface.h"

namespace varnel::app {

struct System;

// The thumbnail's picture on a system that has not been started: the view laid out as size x
// size (rounded up to a multiple of 4, the layout's step), the lights and the object of `input`
// read and refreshed, one frame rendered. Returns the picture (the middle size x size of the
// view, rows system.layout.view_width apart), or nothing with the reason in error when the file
// holds no object the system reads. Raises MemoryFailure.
std::optional<platform::ImageView> DrawThumbnail(System& system, int size, const std::string& input, std::string& error);

// The whole command: returns 0 when OUTPUT was written, else 1 with the reason on standard error
// and no OUTPUT file (an earlier file of that name is left as it was).
int RunThumbnail(int size, const std::string& input, const std::string& output, std::optional<std::uint32_t> threads);

}  // namespace varnel::app
