// Recovering the entries of the two text files from the compiled files: what the compiler adds
// on its own (the stamped header values, protection points, approach marks, stop cells,
// mountain-side markers, the fills up to the run-out) is recognised and not written back as
// entries, and objects that a station's stop took over later are written before that station.
// Compiled files written after a fault that stopped the reading get, where the reading stopped,
// an entry that stops it there again.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "decompiler/decompile_curves.h"
#include "decompiler/decompiled_entries.h"
#include "model/station_record.h"
#include "model/track_cell.h"

namespace sb {

// The cells of the track table whose "abbattimento" point with the protection pass's value
// stands there as an author's entry, not as a point the pass added: the decompiler finds them
// by compiling its own entries and looking which such points the pass did not add.
using AuthorPoints = std::set<std::size_t>;

// Where the reading that wrote the compiled files stopped at a fault, if it did: in the line
// file's general section, in its body (the train file then was not read), or in the train file.
enum class ReadingStop { kNone, kGeneral, kBody, kTrain };

struct Recovery {
  DecompiledEntries entries;
  ReadingStop stop = ReadingStop::kNone;
  // Places that no entry gives back, in words.
  std::vector<std::string> notes;
};

// The entries of both files. `stations` holds the 87 slots, `track` at least the header cell
// 1; `route` is the route plan's steps, when there is a route matrix file.
Recovery recover_entries(const std::vector<TrackCell>& track,
                         const std::vector<StationRecord>& stations,
                         const AuthorPoints& author_points, const RecoveredRoute* route);

}  // namespace sb
