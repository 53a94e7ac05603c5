// The general sections of both files and the stations, recovered from the station file's
// slots.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "decompiler/decompile_curves.h"
#include "decompiler/decompiled_entries.h"
#include "model/station_record.h"

namespace sb {

// The entries of the line file's general section, from the station file's slots 81 to 86 and
// the track's last cell `cell_count`; `steps` are the route plan's, when there is one. Returns
// whether the reading stopped in the general section: at a route length refused after the one
// that made the track (which the track and route plan then give), at a signal repetition it
// refused, before it put the chainages in order, or before it started the route plan. The
// section then ends with the entry that stops it again.
bool general_entries(const std::vector<StationRecord>& stations, std::int64_t cell_count,
                     const RouteSteps* steps, LineEntries& line);

// The three "progressiva chilometrica" entries: those that the reader puts into the order the
// station file holds, or, when the reading stopped in the general section before it put them
// in order (`ordered` false), the slots as they are. Nothing when no entries give the slots.
std::optional<std::array<std::array<std::int64_t, 3>, 3>> chainage_entries(
    const std::vector<StationRecord>& stations, bool ordered);

// The "stazione" entry of the station in `slot` (slot 1 is the first station: its values 5 and
// 6 were cleared after they were read).
StationEntry station_entry(const StationRecord& r, std::size_t slot);

// The fault the station in `slot` (the last read) makes when it is read, with `signboards`
// signboards in the line file and `previous` the station before it (nullptr for the first):
// the table full (10), a platform too close (22), a stop too early (24), a stop or an approach
// mark past the track's last cell `cell_count` (25); 0 for none.
int station_fault(const StationRecord& r, std::size_t slot, const StationRecord* previous,
                  std::int64_t signboards, std::int64_t cell_count);

// A station slot that holds only what a station entry stores before the fault that stopped its
// reading: the entry that stops there again, or nothing when the slot can be a whole station.
std::optional<RowEntry> stopped_station_entry(const StationRecord& r);

// Whether a station lies beyond the last position the track takes for one (fault 15, which
// ends the train file's reading but lets the reader fill the speeds and adhesions on).
bool beyond_station_range(const StationRecord& r, std::int64_t cell_count);

// The stop cell and the approach marks of a station (nothing for kinds that mark no cell).
std::optional<std::int64_t> stop_cell(const StationRecord& r);
std::vector<std::pair<std::int64_t, std::uint8_t>> station_marks(const StationRecord& r);

}  // namespace sb
