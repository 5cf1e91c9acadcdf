// The memory budget in the program.

#include "app/memory_room.h"

#include <algorithm>
#include <cstdio>

#include "app/system.h"
#include "mesh/mesh_arrays.h"
#include "mesh/mesh_history.h"
#include "render/frame_geometry.h"

namespace varnel::app {

namespace {

// The largest object the MeshStore holds: 32-bit indices, compared as signed keys by the sorts.
constexpr std::uint64_t kLargestObjectCount = 0x7FFFFFFFu;

// The refresh's work areas per face and per vertex: measured with the Memory's peak on closed and
// open objects of a thousand to a million faces (some 46 bytes a face at most besides the arrays;
// tests/app/memory_room_test.cpp holds every growing command to its need), with a margin for what
// the measures did not reach. The frame's geometry for the object is counted on its own.
constexpr std::uint64_t kRefreshBytesPerFace = 64;
constexpr std::uint64_t kRefreshBytesPerVertex = 16;
// What the refresh needs whatever the size: the spare room of the blocks it obtains, the chunk
// table.
constexpr std::uint64_t kRefreshBytesFixed = std::uint64_t{4} << 20;

std::uint64_t Saturated(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
std::uint64_t Times(std::uint64_t count, std::uint64_t bytes) {
  return count > UINT64_MAX / bytes ? UINT64_MAX : count * bytes;
}

std::string CountText(std::uint64_t count) {
  if (count < 1000000) return std::to_string(count);
  char text[32];
  if (count < 10000000)
    std::snprintf(text, sizeof text, "%.1f M", static_cast<double>(count) / 1e6);
  else
    std::snprintf(text, sizeof text, "%.0f M", static_cast<double>(count) / 1e6);
  return text;
}

}  // namespace

void SetMemoryBudget(System& system, const platform::MemoryBudget& budget) {
  system.budget = budget;
  const std::uint64_t total = budget.total();
  system.memory.SetCap(total >= SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(total));
  system.history.SetBudget(total >= SIZE_MAX ? SIZE_MAX / 4 : static_cast<std::size_t>(total / 4));
}

std::uint64_t FreeMemory(const System& system) { return system.budget.Free(system.memory); }

std::uint64_t RefreshBytes(std::uint64_t vertices, std::uint64_t faces) {
  const std::uint64_t work =
      Saturated(Saturated(Times(faces, kRefreshBytesPerFace), Times(vertices, kRefreshBytesPerVertex)),
                kRefreshBytesFixed);
  return Saturated(work, render::ObjectGeometryBytes(vertices, faces));
}

Growth GrowthTo(std::uint64_t vertices, std::uint64_t faces, std::uint64_t work) {
  const std::uint64_t arrays = mesh::MeshArraysBytes(vertices, faces);
  return {vertices, faces, Saturated(Saturated(arrays, RefreshBytes(vertices, faces)), work)};
}

Growth RefreshTo(std::uint64_t vertices, std::uint64_t faces, std::uint64_t work) {
  return {vertices, faces, Saturated(RefreshBytes(vertices, faces), work)};
}

std::string NeedText(const Growth& growth, std::uint64_t available) {
  const bool too_many = std::max(growth.vertices, growth.faces) > kLargestObjectCount;
  const bool faces = growth.faces >= growth.vertices || growth.faces > kLargestObjectCount;
  const std::string counted = CountText(faces ? growth.faces : growth.vertices) + (faces ? " faces" : " vertices");
  if (too_many) return counted + " are more than an object can hold";
  return counted + " need " + platform::ByteSizeText(growth.bytes) + ", " + platform::ByteSizeText(available) + " free";
}

std::string RefusalText(std::string_view label, const Growth& growth, std::uint64_t available) {
  return "Not enough memory for " + std::string(label) + ": " + NeedText(growth, available);
}

bool RoomFor(System& system, std::uint64_t need, std::uint64_t released, std::uint64_t& available) {
  const std::uint64_t free = Saturated(FreeMemory(system), released);
  available = Saturated(free, system.history.bytes());
  if (need > available) return false;
  if (need > free) system.history.ReleaseOldest(static_cast<std::size_t>(std::min<std::uint64_t>(need - free, SIZE_MAX)));
  return true;
}

bool MakeRoomFor(System& system, std::string_view label, const Growth& growth, std::uint64_t copy_bytes) {
  std::uint64_t available = 0;
  const bool too_many = std::max(growth.vertices, growth.faces) > kLargestObjectCount;
  if (too_many || !RoomFor(system, growth.bytes, 0, available)) {
    ++system.memory_refusals;
    system.progress.Notice(RefusalText(label, growth, available));
    return false;
  }
  // Then, as far as the states can, room for the command's undo copy too.
  const std::uint64_t free = FreeMemory(system);
  const std::uint64_t wanted = Saturated(growth.bytes, copy_bytes);
  if (wanted > free) system.history.ReleaseOldest(static_cast<std::size_t>(std::min<std::uint64_t>(wanted - free, SIZE_MAX)));
  return true;
}

std::size_t MemoryRefusals(const System& system) { return system.memory_refusals; }

}  // namespace varnel::app
