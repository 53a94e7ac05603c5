// The mountain-side stretches of a track: the type of every cell and the markers of the marked
// stretches. Stretches that overlap leave runs of types whose markers need not start where the
// run starts; a run whose markers do is one entry, and other markers are placed first by
// stretches of their own, which the runs then paint over.
#pragma once

#include <cstdint>
#include <vector>

#include "decompiler/decompiled_entries.h"
#include "model/track_cell.h"

namespace sb {

// The entries, in reading order. `track` is the compiled track (its kinds tell the markers
// apart from cells that other objects took later).
std::vector<StretchEntry> stretch_entries(const std::vector<TrackCell>& track,
                                          std::int64_t cell_count);

}  // namespace sb
