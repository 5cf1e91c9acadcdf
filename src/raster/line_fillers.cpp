// The line drawers. Not built yet: each draws nothing.

#include "raster/line_fillers.h"

namespace varnel::raster {

void LineRun(int, int, int, int, std::uint32_t, std::uint32_t*, int) {}
void LineRunBounded(int, int, int, int, std::uint32_t, std::uint32_t*, int, int) {}
void ShadedLine(int, int, const Vec4&, int, int, const Vec4&, std::uint32_t*, int) {}
void TexturedLine(const TexturedLineEnd&, const TexturedLineEnd&, std::uint32_t*, std::int32_t*, int, int,
                  const std::uint32_t*) {}

}  // namespace varnel::raster
