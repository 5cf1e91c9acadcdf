// The statistics as JSON members, from the same state the block is drawn from.

#include "app/statistics_json.h"

#include <array>
#include <optional>

#include "app/statistics.h"
#include "app/system.h"
#include "meshops/mesh_report.h"

namespace varnel::app {

namespace {

// The members in their order; the report comes last.
constexpr std::array<const char*, 7> kCountKeys = {"vertices", "faces", "unique_edges", "chunks",
                                                   "collided_edges", "inside_vertices", "selected_chunk"};

// The figures that may be undefined go through Optional, the same ones that ReportLines can show
// as a dash; the others are plain numbers.
std::string ReportJson(const meshops::MeshReport& r) {
  platform::JsonObject o;
  o.Number("boundary_edges", r.boundary_edges)
      .Optional("holes", r.holes)
      .Number("non_manifold_edges", r.non_manifold_edges)
      .Number("non_manifold_vertices", r.non_manifold_vertices)
      .Optional("watertight", r.watertight)
      .Optional("oriented", r.oriented)
      .Number("euler_characteristic", r.euler_characteristic)
      .Optional("genus", r.genus)
      .Number("surface_area", r.surface_area)
      .Optional("volume", r.volume)
      .Number("duplicate_faces", r.duplicate_faces)
      .Number("degenerate_faces", r.degenerate_faces);
  return o.Text();
}

}  // namespace

void AddStatisticsMembers(platform::JsonObject& object, const System& system) {
  const StatisticsFigures f = FiguresOf(system);
  // Paired with kCountKeys by index alone. All the values have one type, so a changed order would
  // still compile and put figures under the wrong names. The three plain counts become filled
  // optionals: an object without faces gives 0, not null.
  const std::array<std::optional<std::uint32_t>, kCountKeys.size()> counts = {
      f.vertices, f.faces, f.unique_edges, f.chunks, f.collided_edges, f.inside_vertices, f.selected_chunk};
  for (std::size_t i = 0; i < kCountKeys.size(); ++i) object.Optional(kCountKeys[i], counts[i]);
  // The report is finished as an object of its own and put in as ready JSON text, nested under its
  // key.
  if (system.report)
    object.Raw("report", ReportJson(*system.report));
  else
    object.Null("report");
}

// Takes its names from the same key list as AddStatisticsMembers, so a key added there also
// appears here, in the same place.
void AddNullStatisticsMembers(platform::JsonObject& object) {
  for (const char* key : kCountKeys) object.Null(key);
  object.Null("report");
}

std::string StatisticsJson(const System& system) {
  platform::JsonObject object;
  AddStatisticsMembers(object, system);
  return object.Text();
}

}  // namespace varnel::app
