// The order in which the objects of the train file have to be read: stations in the order of
// their slots; wherever two objects write an approach mark into the same cell, the one whose
// mark stands there last; an object that a station's stop took over before that station.
// Where nothing decides, the built-in file's order: stations, slow orders, signals, points,
// each by position.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "decompiler/decompiled_entries.h"
#include "model/track_cell.h"

namespace sb {

struct OrderedObject {
  TrainItem item;
  std::int64_t position = 0;  // among objects of one kind, the lower first
  // The approach marks it writes: cell and mark.
  std::vector<std::pair<std::int64_t, std::uint8_t>> marks;
};

// `before` holds pairs (a, b): object a is read before object b. Objects caught in a cycle
// follow in the preferred order (the check then reports what differs).
std::vector<TrainItem> reading_order(const std::vector<OrderedObject>& objects,
                                     std::vector<std::pair<std::size_t, std::size_t>> before,
                                     const std::vector<TrackCell>& track);

// The cells where an approach mark stands that none of `objects` writes.
std::vector<std::int64_t> unexplained_marks(const std::vector<OrderedObject>& objects,
                                            const std::vector<TrackCell>& track);

}  // namespace sb
