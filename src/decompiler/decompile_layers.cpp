#include "decompiler/decompile_layers.h"

#include <algorithm>

#include "model/cell_geometry.h"

namespace sb {

std::int64_t written_cells(const std::vector<std::uint8_t>& bytes, std::int64_t cell_count,
                           bool tail) {
  std::int64_t written = 0;
  for (std::int64_t n = static_cast<std::int64_t>(bytes.size()); n-- > 0;) {
    if (bytes[static_cast<std::size_t>(n)] != 0) {
      written = n + 1;
      break;
    }
  }
  if (tail) written = std::max({written, cell_count - 2, std::int64_t{1}});
  return written;
}

std::vector<PlacedValue> layer_entries(const std::vector<std::int64_t>& values,
                                       std::int64_t written, const LayerShape& shape) {
  std::vector<PlacedValue> entries;
  // Entries may stand up to 100 m before the end of the track: cell `last` at the most.
  const std::int64_t last = shape.cell_count - 2;
  const std::int64_t last_position = layer_chainage(last);
  const auto value = [&](std::int64_t n) { return values[static_cast<std::size_t>(n)]; };
  // Cell 0: an entry at 0 (or before, on a track too short for 0) fills nothing and sets the
  // value the next fill starts with.
  if (written > 0 && (shape.first_entry_always || value(0) != shape.start)) {
    entries.push_back({std::min<std::int64_t>(0, last_position), value(0)});
  }
  if (last <= 0) {
    // No entry can fill a cell: the tail alone writes cell 0.
    return entries;
  }
  // One entry where the value changes, up to the last cell an entry reaches.
  const std::int64_t regular = std::min(written, last);
  for (std::int64_t n = 1; n < regular; ++n) {
    if (value(n) != value(n - 1)) entries.push_back({layer_chainage(n), value(n)});
  }
  if (written > last) {
    // The entry at the last position fills up to it; each entry after it at 50 m, behind the
    // cells already filled, fills one more cell with the value before it.
    entries.push_back({last_position, value(last)});
    for (std::int64_t n = last + 1; n < written; ++n) {
      entries.push_back({kCellLength, value(n)});
    }
    // The tail fills the last cell; without one, one more entry does.
    if (!shape.tail) entries.push_back({kCellLength, value(written - 1)});
  } else if (!shape.tail && written > 0) {
    // An entry at the first cell never written fills up to it.
    entries.push_back({layer_chainage(written), value(written - 1)});
  }
  return entries;
}

}  // namespace sb
