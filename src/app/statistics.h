// The statistics block under the buttons and the fatal memory exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel::meshops {
struct MeshReport;
}

namespace varnel::app {

struct System;

// One label or number of the statistics block at its position in the statistics area
// (rows 450..589 of the PanelBitmap).
struct StatisticsText {
  int x = 0;
  int y = 0;
  std::string text;
  friend bool operator==(const StatisticsText&, const StatisticsText&) = default;
};

// The figures the block shows; a pair the block does not show is empty.
struct StatisticsFigures {
  std::uint32_t unique_edges = 0;
  std::uint32_t faces = 0;
  std::uint32_t vertices = 0;
  std::optional<std::uint32_t> collided_edges;   // after "Ma Coll Ed"
  std::optional<std::uint32_t> chunks;           // after chunk detection found some
  std::optional<std::uint32_t> inside_vertices;  // after "Mark in vr"
  std::optional<std::uint32_t> selected_chunk;   // while a chunk is picked
};
StatisticsFigures FiguresOf(const System& system);

// The label and number pairs shown for the current object, label first: the edges, faces and
// vertices always; the collided edges, chunks, inside vertices and selected chunk when they exist.
std::vector<StatisticsText> StatisticsBlock(const System& system);
// The report as label and value pairs, "-" for a figure that is not defined.
std::vector<std::pair<std::string, std::string>> ReportLines(const meshops::MeshReport& report);
// Clears the statistics area, draws the block and redraws the handle canvas, unless the PanelBitmap
// already shows this block and these handles. Does not blit.
void DrawStatistics(System& system);
// "Memory fail.", half a second, the window closed, the process ended.
[[noreturn]] void FatalMemoryError(System& system);

}  // namespace varnel::app
