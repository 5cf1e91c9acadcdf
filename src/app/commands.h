// The command table: what each button runs once the message that pressed it has been handled.
// Option-only buttons have no command; their state is read where it matters.
#pragma once

#include <cstdint>

#include <optional>

#include "app/memory_room.h"
#include "meshops/refresh.h"

namespace varnel::app {

struct System;

// RunPendingCommand: when PendingCommand names a button with a command, runs it (the button's
// state is already the new one); then sets PendingCommand to 0. Main thread, between frames;
// a MemoryFailure raised by a command passes through to the fatal exit.
void RunPendingCommand(System& system);

// Whether the command of the button with this id is marked as changing the object (it then gets
// an undo step).
bool ChangesObject(std::uint16_t id);

// Whether the button with this id has a command (false for option-only buttons and for ids
// outside 1..67: the two pages).
bool HasCommand(std::uint16_t id);

// What the command of the button with this id will need when it grows the object (the command
// then runs only when that fits the memory budget); nothing for the other commands.
std::optional<Growth> CommandGrowth(const System& system, std::uint16_t id);

// The texture-coordinate settings in force: the state of "tex. mapp." and the texture scale.
meshops::TextureMapping CurrentTextureMapping(const System& system);

}  // namespace varnel::app
