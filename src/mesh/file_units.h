// The map from an object's file units to the fitted object space the MeshStore holds, kept with
// the object: every fit into the unit cube, and every command that takes the view's positions
// back as the object, composes its own step into it, so that areas, volumes and written files
// can come in the file's units again.
#pragma once

#include <array>

#include "math/vec.h"

namespace varnel::mesh {

// fitted = file x linear + offset (points as row vectors), where linear is a rotation times
// `scale` (fitted units per file unit).
struct FileUnits {
  std::array<double, 9> linear{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
  std::array<double, 3> offset{0, 0, 0};
  double scale = 1;
  friend bool operator==(const FileUnits&, const FileUnits&) = default;

  // The fit p' = (p - centre) x factor after the map.
  void ComposeFit(const math::Vec3& centre, double factor) {
    for (double& m : linear) m *= factor;
    offset = {(offset[0] - centre.x) * factor, (offset[1] - centre.y) * factor, (offset[2] - centre.z) * factor};
    scale *= factor;
  }
  // The step p' = p x m + translation after the map, m a rotation times m_scale.
  void ComposeTransform(const math::Mat3& m, double m_scale, const math::Vec3& translation) {
    std::array<double, 9> l{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) l[3 * r + c] += linear[3 * r + k] * m.m[3 * k + c];
    linear = l;
    const std::array<double, 3> o = offset;
    for (int c = 0; c < 3; ++c)
      offset[c] = o[0] * m.m[c] + o[1] * m.m[3 + c] + o[2] * m.m[6 + c] + (c == 0 ? translation.x : c == 1 ? translation.y : translation.z);
    scale *= m_scale;
  }
  // File units per fitted unit: lengths measured on the fitted object times this are file lengths.
  double FileLength() const { return 1 / scale; }
};

}  // namespace varnel::mesh
