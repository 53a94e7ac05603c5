// Which points of the protection pass's value in a compiled track stood there as authors'
// "abbattimento" entries, and which the pass added. The pass is replayed over the track, each
// such point taken for one the pass added until that leads the pass to mark a cell where the
// track holds no such point; the choices are then gone back over, the latest first.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "model/track_cell.h"

namespace sb {

// The cells whose point of the pass's value is an author's. `track` is the compiled track with
// its header cell's stamped values taken off.
std::set<std::size_t> find_author_points(const std::vector<TrackCell>& track);

}  // namespace sb
