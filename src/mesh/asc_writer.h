// The ASC text of "object.asc": one named object with its vertex and face lists, lines ending
// with CR LF, in the layout the ASC reader reads back.
#pragma once

#include <span>
#include <string>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

// The whole text for the points and faces, in a block obtained from memory that holds exactly
// the text (its size is measured first, so the block is always large enough, whatever the
// numbers). Raises MemoryFailure when the block cannot be obtained.
platform::FileImage AscObjectText(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory);

// A coordinate as the text writes it: '-' for a negative value, the integer part of |x|
// (truncated), '.', then 1 to 6 fraction digits, each the truncated integer part of the remaining
// fraction times 10, stopping after a digit that leaves no fraction (3.0 gives "3.0", 0.5 "0.5").
// Exact: every digit is the true truncated digit of the float's value, as extended-precision
// arithmetic on the float gives it. A NaN is written as 0 and an infinity as the largest float of
// its sign, so that the text always reads back.
std::string AscCoordinateText(float value);

}  // namespace varnel::mesh
