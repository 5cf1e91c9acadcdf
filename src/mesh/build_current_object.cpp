// BuildCurrentObject: the built-in objects, or the object of the ObjectFileImage.

#include "mesh/build_current_object.h"

#include "app/commands.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "mesh/mesh_arrays.h"
#include "mesh/object_file.h"
#include "meshops/refresh.h"
#include "procedural/builtin_objects.h"

namespace varnel::mesh {

namespace {

// The states of "cur object".
constexpr std::uint8_t kCurObjectFile = 0;
constexpr std::uint8_t kCurObjectHeart = 1;
constexpr std::uint8_t kCurObjectTetrahedron = 2;

}  // namespace

void BuildCurrentObject(app::System& system) {
  MeshStore& mesh = system.mesh;
  ClearMeshMarks(mesh, system.panel);
  mesh.next_object_vertex_count = 0;
  mesh.next_object_face_count = 0;
  app::DrawStatistics(system);
  app::DrawControlPanel(system, true);

  const std::uint8_t choice = system.panel.State(app::Button::CurObject);
  if (choice == kCurObjectHeart || choice == kCurObjectTetrahedron) {
    if (choice == kCurObjectHeart) {
      procedural::BuildHeartObject(mesh, system.memory, system.pipe, system.rng);
    } else {
      procedural::BuildTetrahedronObject(mesh, system.memory);
    }
    meshops::RefreshDerived(mesh, system.services, app::CurrentTextureMapping(system), 0);
    return;
  }
  static_assert(kCurObjectFile == 0);

  // The ObjectFileImage again: the object exactly as first read, without the disk.
  const std::span<const std::uint8_t> image = system.files.object_file_image.view();
  const std::uint8_t kind = system.files.object_file_kind;
  const ObjectScan scan = ScanObjectImage(image, kind);
  mesh.vertex_count = scan.counts.vertex_count;
  mesh.face_count = scan.counts.face_count;
  AllocateMeshArrays(mesh, system.memory, 1);
  // One element more than the counts: the ASC reader ends each array with an all-ones word, in
  // the spare room every Vertices and Faces block has.
  const ObjectCounts read = ReadObjectImage(image, kind, {mesh.vertices.data(), mesh.vertex_count + std::size_t{1}},
                                            {mesh.faces.data(), mesh.face_count + std::size_t{1}});
  mesh.vertex_count = read.vertex_count;
  mesh.face_count = read.face_count;
  meshops::RebuildDerived(mesh, system.services, app::CurrentTextureMapping(system));
}

}  // namespace varnel::mesh
