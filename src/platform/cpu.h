// What the processor and the process may use: SSE4.2, the processor count and a time stamp.
#pragma once

#include <cstdint>

namespace varnel::platform {

// The processor's own report of SSE4.2.
bool HasSse42();
// The number of processors in the process's affinity mask (at least 1).
std::uint32_t ProcessorCount();
// The processor's time-stamp counter.
std::uint64_t ReadTimeStampCounter();
// Pins the calling thread to one processor when that processor exists; otherwise does nothing.
void PinCurrentThread(unsigned processor);

}  // namespace varnel::platform
