// The entries that stop a reading where the reading of compiled files written after a fault
// stopped, without placing anything.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "decompiler/decompiled_entries.h"
#include "model/track_cell.h"

namespace sb {

// A row of numbers.
RowEntry numbers_row(std::string keyword, std::initializer_list<std::int64_t> values);

// Whether a cell of this kind holds an object of the train file (generated points come with
// slow orders).
bool is_train_object(std::uint8_t kind);

// An entry that stops the reading of the line file's body: a signboard on a cell that a speed
// board or a signboard holds (fault 6), or else a curve keyword without a class (fault 103,
// read only with a route plan), or else a value that is not a number (25).
RowEntry body_stop_entry(const std::vector<TrackCell>& track, std::int64_t cell_count, bool route);

// An entry that stops the reading of the train file: a signal on a cell that an object of
// either file holds (fault 16), or else a value that is not a number (25).
RowEntry train_stop_entry(const std::vector<TrackCell>& track, std::int64_t cell_count);

}  // namespace sb
