// The memory budget at work in the program: its set-up, the room a command that grows the object
// asks for before it obtains anything (the undo history giving way first), and the refusals.
// Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory_budget.h"

namespace varnel::app {

struct System;

// The budget becomes the Memory's cap (an obtain past it fails as a refused allocation does) and
// a quarter of it the undo history's.
void SetMemoryBudget(System& system, const platform::MemoryBudget& budget);

// What may still be obtained now (MemoryBudget::Free).
std::uint64_t FreeMemory(const System& system);

// The most the refresh of an object of V vertices and F faces obtains beside its arrays (the edge
// records and their sort, the chunks' incidence and its sort, the face order of the chunk sort),
// with the frame's arrays for the object.
std::uint64_t RefreshBytes(std::uint64_t vertices, std::uint64_t faces);

// What a command that grows the object will need: the counts of its result and the most it
// obtains on the way beyond what is held before it.
struct Growth {
  std::uint64_t vertices = 0, faces = 0;
  std::uint64_t bytes = 0;
};
// A command that makes a new object of these counts: its arrays, its refresh and `work` bytes of
// its own (the arrays of the object it replaces are counted as held until the end).
Growth GrowthTo(std::uint64_t vertices, std::uint64_t faces, std::uint64_t work = 0);
// A command that keeps the object's arrays and refreshes it at (at most) these counts, with `work`
// bytes of its own.
Growth RefreshTo(std::uint64_t vertices, std::uint64_t faces, std::uint64_t work = 0);

// What a refusal says of the need: "N faces need X, Y free" (counts past a million as "412 M"),
// or, for counts past the largest object, "N faces are more than an object can hold".
std::string NeedText(const Growth& growth, std::uint64_t available);
// The refusal of a command that needs more than can be had: "Not enough memory for LABEL: " and
// the NeedText.
std::string RefusalText(std::string_view label, const Growth& growth, std::uint64_t available);

// Whether `need` bytes fit what is free now, with `released` bytes the operation gives back on
// the way (the arrays it replaces) and the undo history's states, which give way oldest first,
// as far as needed and only when that is enough. `available` gets all that could be had.
bool RoomFor(System& system, std::uint64_t need, std::uint64_t released, std::uint64_t& available);

// Before a command that grows the object (or a load whose object is read): true when the growth
// fits what is free, the oldest undo states given up first as far as needed, the copy its undo
// step takes (`copy_bytes`) included where it can be. When even every state given up would not
// make room, nothing changes (the history included), the top band shows RefusalText, the refusal
// is counted and false is returned.
bool MakeRoomFor(System& system, std::string_view label, const Growth& growth, std::uint64_t copy_bytes);

// The refusals so far, for batch runs: a refused command leaves the object as it was and the run
// goes on, so the exit status does not show it.
std::size_t MemoryRefusals(const System& system);

}  // namespace varnel::app
