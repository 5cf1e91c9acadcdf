// The statistics block and the fatal memory exit.

#include "app/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/exit_codes.h"
#include "app/handle_canvas.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/text.h"
#include "meshops/mesh_report.h"

namespace varnel::app {

namespace {

// Turns the counts in the mesh store and the edit state into placed texts, and paints them into
// the panel bitmap unless the block and the edit handles match what was last drawn. FiguresOf
// decides which figures exist, StatisticsBlock gives them their places, and DrawStatistics
// compares the result with the copy kept in the display. ReportLines separately formats a mesh
// report as text pairs. FatalMemoryError shows its message, waits and shuts the program down.
constexpr int kStatisticsTop = kPanelButtonRows;
constexpr int kStatisticsRows = kHandleCanvasTop - kStatisticsTop;

}  // namespace

StatisticsFigures FiguresOf(const System& system) {
  const mesh::MeshStore& mesh = system.mesh;
  StatisticsFigures f;
  f.unique_edges = mesh.edge_count;
  f.faces = mesh.face_count;
  f.vertices = mesh.vertex_count;
  // The marks decide, not the count: with marks present and nothing collided the pair shows 0. The
  // chunks below also need a count other than 0.
  if (mesh.collided_edge_marks) f.collided_edges = mesh.collided_edge_count;
  if (mesh.chunk_ids && mesh.chunk_count != 0) f.chunks = mesh.chunk_count;
  if (mesh.inside_vertex_marks) f.inside_vertices = mesh.inside_vertex_count;
  // -1 means that no chunk is picked. It is tested before the cast, which would turn it into
  // 4294967295.
  if (system.edit.selected_chunk != -1) f.selected_chunk = static_cast<std::uint32_t>(system.edit.selected_chunk);
  return f;
}

std::vector<StatisticsText> StatisticsBlock(const System& system) {
  // Built every frame to see whether the block changed: written out pair by pair, with each label
  // made into a string only when its pair is shown.
  const StatisticsFigures f = FiguresOf(system);
  std::vector<StatisticsText> block = {
      {5, 2, "Unique edges:"}, {5, 19, std::to_string(f.unique_edges)},
      {5, 36, "Faces:"},       {5, 53, std::to_string(f.faces)},
      {5, 70, "Vertices:"},    {5, 87, std::to_string(f.vertices)},
  };
  if (f.collided_edges) {
    block.push_back({5, 104, "Collided edges:"});
    block.push_back({5, 121, std::to_string(*f.collided_edges)});
  }
  if (f.chunks) {
    block.push_back({200, 0, "Separate chunks number:"});
    block.push_back({200, 18, std::to_string(*f.chunks)});
  }
  if (f.inside_vertices) {
    block.push_back({200, 34, "Inside vertices number:"});
    block.push_back({200, 51, std::to_string(*f.inside_vertices)});
  }
  if (f.selected_chunk) {
    // At 8 pixels a character these 25 characters fill x = 200 to 399, the panel's last column.
    // DrawPanelText does not clip, so a longer label would run on into the next pixel row.
    block.push_back({200, 68, "Current edition particle:"});
    block.push_back({200, 85, std::to_string(*f.selected_chunk)});
  }
  return block;
}

namespace {

template <class T>
std::string Count(const std::optional<T>& value) {
  return value ? std::to_string(*value) : "-";
}
std::string YesNo(const std::optional<bool>& value) { return value ? (*value ? "yes" : "no") : "-"; }
// At least seven significant digits, without an exponent for the sizes objects have.
std::string Measure(const std::optional<double>& value) {
  if (!value) return "-";
  char text[64];
  const double magnitude = std::abs(*value);
  if (magnitude >= 1 && magnitude < 1e15) {
    // The digits before the point: 1234.5 has 4, which leaves 3 decimals and gives "1234.500".
    // From 7 digits up no decimals are left.
    const int whole = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    std::snprintf(text, sizeof text, "%.*f", std::max(0, 7 - whole), *value);
  } else {
    // Zero, magnitudes below 1 and those from 1e15 up are printed here, so 0.5 gives "0.5".
    std::snprintf(text, sizeof text, "%.7g", *value);
  }
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReportLines(const meshops::MeshReport& r) {
  return {
      {"Boundary edges:", std::to_string(r.boundary_edges)},
      {"Holes:", Count(r.holes)},
      {"Non-manifold edges:", std::to_string(r.non_manifold_edges)},
      {"Non-manifold vertices:", std::to_string(r.non_manifold_vertices)},
      {"Watertight:", YesNo(r.watertight)},
      {"Oriented:", YesNo(r.oriented)},
      {"Euler characteristic:", std::to_string(r.euler_characteristic)},
      {"Genus:", Count(r.genus)},
      {"Surface area:", Measure(r.surface_area)},
      {"Volume:", Measure(r.volume)},
      {"Duplicate faces:", std::to_string(r.duplicate_faces)},
      {"Degenerate faces:", std::to_string(r.degenerate_faces)},
  };
}

void DrawStatistics(System& system) {
  Display& display = system.display;
  std::vector<StatisticsText> block = StatisticsBlock(system);
  if (block == display.statistics_drawn && display.handles_drawn == system.edit.edit_handles) return;
  std::uint32_t* area = display.panel_bitmap.data() + kStatisticsTop * kPanelWidth;
  // The text is drawn transparent: without this clearing, the pixels of the old numbers would show
  // through the new ones.
  std::fill_n(area, kPanelWidth * kStatisticsRows, 0u);
  for (const StatisticsText& t : block) DrawPanelText(t.text, t.x, t.y, area, kPanelWidth);
  display.statistics_drawn = std::move(block);
  DrawHandleCanvas(system);
}

void FatalMemoryError(System& system) {
  system.platform.ShowError("Memory fail.");
  system.platform.Sleep(500);
  ShutDown(system, kExitMemory);
}

}  // namespace varnel::app
