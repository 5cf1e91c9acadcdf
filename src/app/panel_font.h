// The built-in 8 x 16 panel font in the code page 437 layout.
#pragma once

#include <array>
#include <cstdint>

namespace varnel::app {

// Glyph c, row r (0..15): bit 7 - k is the pixel in column k.
extern const std::array<std::array<std::uint8_t, 16>, 256> kPanelFont;

}  // namespace varnel::app
