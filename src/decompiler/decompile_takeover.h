// What a station's stop took over. A stop cell is written whatever the cell held, and keeps
// that object's values but the first: a signal leaves its signal time and its approach marks,
// a speed board its values, a slow order's cell its second and third values; a signboard
// leaves only its slot in the station file. Each is written before that station, on the stop's
// cell.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "decompiler/decompile_objects.h"
#include "model/track_cell.h"

namespace sb {

struct TakenOver {
  enum class What {
    kNothing,
    kSignal,
    kSpeedBoard,
    kSignboard,
    kSlowOrderCell
  } what = What::kNothing;
  std::int64_t code = 0;  // a signal's sx x 3 + dx
  std::int64_t slot = 0;  // a signboard's slot
};

using Marks = std::vector<std::pair<std::int64_t, std::uint8_t>>;

struct Takeovers {
  std::map<std::int64_t, TakenOver> at;               // by stop cell
  std::map<std::int64_t, std::int64_t> signal_codes;  // of each signal that shows, by its cell
};

// `stops` holds each stop cell with its station's index into `station_marks`, the approach
// marks of the stations; `slow_orders` those found, whose starts a stop may have taken over.
// The signals' codes (sx x 3 + dx) are those their approach marks tell, where their values
// wrapped.
Takeovers find_takeovers(const std::vector<TrackCell>& track,
                         const std::map<std::int64_t, std::size_t>& stops,
                         const std::vector<Marks>& station_marks,
                         const std::vector<RecoveredSlowOrder>& slow_orders);

// The cell of each signboard of slots `lowest` to 80, in the order they are read (slot 80
// first): the cell that names the slot, or a stop cell that took over nothing else (taken in
// `takeovers`). A slot without either is said in `notes`.
std::vector<std::pair<std::int64_t, std::int64_t>> signboard_cells(
    const std::map<std::int64_t, std::int64_t>& named, std::int64_t lowest,
    const std::map<std::int64_t, std::size_t>& stops, Takeovers& takeovers,
    std::vector<std::string>& notes);

}  // namespace sb
