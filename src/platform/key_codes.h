// The key codes of key-down messages, in one place: Windows virtual-key codes, as both backends
// deliver them, the panel's hot keys name them and scripts spell them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel::vk {

inline constexpr std::uint16_t kBackspace = 0x08, kTab = 0x09, kReturn = 0x0D, kPause = 0x13, kEscape = 0x1B,
                               kSpace = 0x20, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24,
                               kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D,
                               kDelete = 0x2E, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDivide = 0x6F;
inline constexpr std::uint16_t kF1 = 0x70, kF2 = 0x71, kF3 = 0x72, kF4 = 0x73, kF5 = 0x74, kF6 = 0x75, kF7 = 0x76,
                               kF8 = 0x77, kF9 = 0x78, kF10 = 0x79, kF11 = 0x7A, kF12 = 0x7B;

// Letters are their capitals (0x41 'A' .. 0x5A 'Z'), digits their characters (0x30 .. 0x39).
constexpr std::uint16_t Letter(char c) { return static_cast<std::uint16_t>(c); }
constexpr std::uint16_t Digit(int d) { return static_cast<std::uint16_t>(0x30 + d); }
// F1 .. F12.
constexpr std::uint16_t Function(int n) { return static_cast<std::uint16_t>(kF1 + n - 1); }

// The code a script names: F1..F12, TAB, SPACE, PAUSE, ESCAPE, UP, ADD, SUBTRACT, a letter A..Z,
// or 0xNN (hexadecimal, at most 0xFF); nothing for any other name.
std::optional<std::uint32_t> CodeFromName(std::string_view name);

}  // namespace varnel::vk
