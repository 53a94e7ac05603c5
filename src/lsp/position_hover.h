// What the hover says of a position value: the track cells its entry takes, by the reader's
// own rounding, and the range check it must pass, in the author's terms and, once the scenario
// has been checked, with the line's own figures.
#pragma once

#include <string>

#include "lsp/document_syntax.h"
#include "lsp/scenario_check.h"

namespace sb {

// Where value `value` (from 1) of `entry` puts the entry on the track: "Lands in cell 101,
// 5000 to 5050 m." for a point object, the first and last cells for a stretch, the cells up
// to the next entry of its kind for a running value. Empty for a value that is no position or
// that was not read as a number.
std::string landing_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry,
                         int value);

// What an entry makes of its values, for the hover of its keyword: a station's platform, stop
// cell and neighbours, a curve's side, class and turn. Empty for the other entries.
std::string entry_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry);

// The range check of an entry's position, with the entry's margin (100 m, 800 m for a
// station): the last position the line takes and why, with its figure when `track` knows the
// line.
std::string range_check_text(const TrackExtent& track, int margin);

}  // namespace sb
