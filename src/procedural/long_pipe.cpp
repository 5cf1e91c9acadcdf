// The long pipe. Not built yet: the path stays at the origin.

#include "procedural/long_pipe.h"

namespace varnel::procedural {

void MakePipeRing(LongPipe&, std::uint8_t) {}

}  // namespace varnel::procedural
