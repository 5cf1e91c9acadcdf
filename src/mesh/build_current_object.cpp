// BuildCurrentObject. (First version: the marks and the panel; the readers and builders follow.)

#include "mesh/build_current_object.h"

#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "mesh/mesh_arrays.h"

namespace varnel::mesh {

void BuildCurrentObject(app::System& system) {
  ClearMeshMarks(system.mesh, system.panel);
  system.mesh.next_object_vertex_count = 0;
  system.mesh.next_object_face_count = 0;
  app::DrawStatistics(system);
  app::DrawControlPanel(system, true);
}

}  // namespace varnel::mesh
