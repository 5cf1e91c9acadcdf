// The system object.

#include "app/system.h"

#include "app/memory_room.h"

namespace varnel::app {

// Hands progress and services the system's own members, which must be declared before them;
// MakeSystem sets the memory budget once the system is built.
System::System(platform::Platform& platform_in)
    : platform(platform_in),
      progress(platform_in, display, layout),
      services{memory, progress, workers} {}

std::unique_ptr<System> MakeSystem(platform::Platform& platform) {
  std::unique_ptr<System> system = std::make_unique<System>(platform);
  SetMemoryBudget(*system, platform::MemoryBudget::OfSystem());
  return system;
}

}  // namespace varnel::app
