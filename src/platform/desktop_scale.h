// The integer scale a desktop asks for on a screen of many pixels per inch: GDK_SCALE, else
// QT_SCALE_FACTOR, else the X resource Xft.dpi over 96 (rounded), else 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel::platform {

// The largest scale the program lays itself out for.
inline constexpr int kLargestScale = 8;

// The Xft.dpi value of an X resource database's text (as `xrdb -query` prints it:
// "Xft.dpi:\t192" on a line of its own); nothing when absent or not a positive number.
std::optional<double> XftDpiOf(std::string_view resources);
// The scale from the environment's GDK_SCALE and QT_SCALE_FACTOR values (null when unset) and the
// Xft.dpi, in that order of preference: a positive value rounded to the nearest integer, held to
// 1 .. largest; 1 when none is given.
int ScaleOfDesktop(const char* gdk_scale, const char* qt_scale_factor, std::optional<double> xft_dpi, int largest);
// The X server's resource database of $DISPLAY, read through the X library when it can be
// loaded (the program does not link it); nothing without one.
std::optional<std::string> XResourceDatabase();

}  // namespace varnel::platform
