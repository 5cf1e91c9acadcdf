// The window's screenshot key: the client area as a PNG file named by the date and time.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/client_surface.h"

namespace varnel::platform {

// "varnel-YYYY-MM-DD-HHMMSS.png" for the local time `now`.
std::string ScreenshotName(std::time_t now);
// Writes the surface into `directory` under ScreenshotName(now); when a file of that name is
// there already (a second screenshot within the same second), "-2", "-3", ... is added before
// ".png", so that no screenshot replaces another. Returns the path written, or nothing when the
// file cannot be written.
std::optional<std::string> WriteScreenshot(const ClientSurface& surface, const std::string& directory, std::time_t now);

}  // namespace varnel::platform
