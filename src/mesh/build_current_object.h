// BuildCurrentObject: the current object rebuilt from the "cur object" choice.
#pragma once

namespace varnel::app {
struct System;
}

namespace varnel::mesh {

// Clears the marks and the NextObject, redraws the statistics and the panel, then builds the
// heart, the tetrahedron or the object of the ObjectFileImage and refreshes what derives from it.
void BuildCurrentObject(app::System& system);

}  // namespace varnel::mesh
