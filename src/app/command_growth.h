// What each command that makes the object larger, or builds a new one, will need: the counts of
// its result and its own work areas, known before it obtains anything (MakeRoomFor). Main thread.
#pragma once

#include <optional>

#include "app/memory_room.h"

namespace varnel::app {

struct System;

// The need of a command, or nothing when it will not change the object (it then runs as usual).
using GrowthEstimate = std::optional<Growth> (*)(const System& system);

// "do triang." and "Tes TIV IE": V + U vertices and 4F faces at most, and for a split of only some
// faces the face array that closes the cracks between split and unsplit faces on the way.
std::optional<Growth> SplitGrowth(const System& system);
std::optional<Growth> InsideVertexSplitGrowth(const System& system);
// "make serie": 2V and 2F.
std::optional<Growth> SeriesGrowth(const System& system);
// "Rm cracks": up to two faces more per edge.
std::optional<Growth> CrackGrowth(const System& system);
// The commands that keep the counts but refresh the object ("do displ.", the repairs of the second
// page): the object's own refresh.
std::optional<Growth> RefreshGrowth(const System& system);
// The objects built anew: "cur object" (the file's object as last built or loaded, the heart,
// the tetrahedron), "bezier sr." (a patch set, or "cur object" when off) and "Long pipe" ("calc":
// the tube; "off": "cur object"; "edit" builds nothing).
std::optional<Growth> CurrentObjectGrowth(const System& system);
std::optional<Growth> BezierGrowth(const System& system);
std::optional<Growth> LongPipeGrowth(const System& system);

}  // namespace varnel::app
