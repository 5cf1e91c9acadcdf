// Test support: the window messages a test hands to the window procedure.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace varnel::test {

// A mouse message of the kind at client point (x, y).
inline platform::Message MouseMessage(platform::MessageKind kind, int x, int y) {
  platform::Message m{kind};
  m.x = x;
  m.y = y;
  return m;
}

// A key-down message with its modifier bits.
inline platform::Message KeyMessage(std::uint32_t key, std::uint8_t modifiers = 0) {
  platform::Message m{platform::MessageKind::KeyDown};
  m.key = key;
  m.modifiers = modifiers;
  return m;
}

}  // namespace varnel::test
