// The statistics block's figures, and the mesh report's while it is shown, as JSON: the script
// line `stats json` and every batch run's line.
#pragma once

#include <string>

#include "platform/json_text.h"

namespace varnel::app {

struct System;

// Adds "vertices", "faces", "unique_edges", "chunks", "collided_edges", "inside_vertices",
// "selected_chunk" (numbers; null for a pair the block does not show) and "report" (an object of
// the report's figures while it is shown, else null).
void AddStatisticsMembers(platform::JsonObject& object, const System& system);
// The same members, every one null: a run that left no object to describe.
void AddNullStatisticsMembers(platform::JsonObject& object);
// `stats json`: the members as one object.
std::string StatisticsJson(const System& system);

}  // namespace varnel::app
