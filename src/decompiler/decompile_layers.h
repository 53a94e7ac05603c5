// The entries of a running value ("pendenza", "velocita", "aderenza"): the reader gives each
// entry's value to the cells from its position on, up to the next entry's, and fills the last
// value on to the run-out once the file is read. An entry at or before the cells already filled
// still fills one more, which is how the cells past the last position an entry may take are
// reached.
#pragma once

#include <cstdint>
#include <vector>

#include "decompiler/decompiled_entries.h"

namespace sb {

struct LayerShape {
  std::int64_t cell_count = 0;  // the track's last cell index
  // Whether the reader fills the last value on after the entries (false: the reading stopped
  // before the end of its file, and the entries have to fill every cell themselves).
  bool tail = true;
  // The value the reader holds before the first entry; an entry for cell 0 is written when the
  // first value differs from it, or always when `first_entry_always`.
  std::int64_t start = 0;
  bool first_entry_always = false;
};

// The cells [0, written) hold `values` (the value of an entry that gives each cell its byte);
// the cells after them were never written. With a tail, `written` is at least the cells the
// tail reaches (cell_count - 2, and 1). Returns the entries, in reading order.
std::vector<PlacedValue> layer_entries(const std::vector<std::int64_t>& values,
                                       std::int64_t written, const LayerShape& shape);

// The cells a layer of these bytes has written at least: past the last non-zero one, and with
// a tail up to where the tail fills (a written zero and one never written are the same byte).
std::int64_t written_cells(const std::vector<std::uint8_t>& bytes, std::int64_t cell_count,
                           bool tail);

}  // namespace sb
