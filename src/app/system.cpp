// The system object.

#include "app/system.h"

namespace varnel::app {

// Wires the subsystems together: progress takes display and layout, services takes progress, so
// the header must declare them in that order.
System::System(platform::Platform& platform_in)
    : platform(platform_in),
      progress(platform_in, display, layout),
      services{memory, progress, workers} {}

std::unique_ptr<System> MakeSystem(platform::Platform& platform) { return std::make_unique<System>(platform); }

}  // namespace varnel::app
