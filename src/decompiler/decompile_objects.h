// The point objects of the track recovered as entries: speed boards, signals, slow orders and
// the values packed into their cells.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "decompiler/decompiled_entries.h"
#include "model/track_cell.h"

namespace sb {

std::int64_t floor_div(std::int64_t a, std::int64_t b);
std::int64_t floor_mod(std::int64_t a, std::int64_t b);

// The chainage an entry gives for a point object in cell n, and for a running value or an
// "abbattimento" point that starts at cell n.
std::int64_t point_at(std::int64_t n);
std::int64_t layer_at(std::int64_t n);

// A speed board whose cell holds these values (its first value too, unless a station's stop
// took it over).
SpeedBoardEntry speed_board_entry(std::int64_t n, const TrackCell& c);

// A signal in cell n with the cell's values. `code` is sx x 3 + dx, when the approach marks
// tell it; otherwise the value 4 gives it. The signal's first value stays 0 when the cell is
// a station's stop (`hidden`), which took it over.
SignalEntry signal_entry(std::int64_t n, const TrackCell& c, std::optional<std::int64_t> code);

// The code sx x 3 + dx of a signal, as its entry gives it.
std::int64_t signal_code(const SignalEntry& e);
// The approach mark a signal of that code writes k cells pairs back (k = 1 to 4).
std::uint8_t signal_mark(std::int64_t code, int k);
// The code whose mark for k is `mark`, up to a multiple of 128 (nothing when none is).
std::optional<std::int64_t> code_of_mark(std::uint8_t mark, int k);
// Whether a signal of that code can have the value 4 `value4` (rapp x 10 + code, in 16 bits).
bool code_fits(std::int64_t code, std::int16_t value4);

// A slow order, and the cells it writes (for the order in which it has to be read).
struct RecoveredSlowOrder {
  SlowOrderEntry entry;
  std::vector<std::int64_t> cells;
  // The stop cell that took its start over, when one did.
  std::optional<std::int64_t> hidden_start;
};

// Every slow order whose start cell shows, and every one whose end shows without a start (a
// station's stop among `stops` took its start over): its end, its warning board and
// pre-warning cells (any of which may lie under a stop too).
std::vector<RecoveredSlowOrder> slow_order_entries(const std::vector<TrackCell>& track,
                                                   const std::set<std::int64_t>& stops);

}  // namespace sb
