#include "decompiler/decompile_general.h"

#include <algorithm>
#include <limits>

#include "model/cell_geometry.h"
#include "model/rounding.h"
#include "model/scenario.h"
#include "reader/operations.h"

namespace sb {
namespace {

using Triple = std::array<std::int32_t, 3>;

constexpr std::int64_t kMinimumSpacing = 350;  // metres between two platforms
constexpr std::int64_t kStationMargin = 800;   // a station lies this far before the track's end
constexpr std::int64_t kChainageShift = 100;   // added to a second value whose third is 1
constexpr std::int64_t kMaxRouteLength = 1000000;

std::int64_t cell_count_of(std::int64_t length) {
  return static_cast<std::int64_t>(
      round_half_even(in_cells(static_cast<double>(length + kRunOut))));
}

}  // namespace

std::optional<std::array<std::array<std::int64_t, 3>, 3>> chainage_entries(
    const std::vector<StationRecord>& stations, bool ordered) {
  std::array<Triple, 3> stored;  // slots 81, 82, 83
  std::array<Triple, 3> raw;
  for (std::size_t k = 0; k < 3; ++k) {
    const StationRecord& r = stations[static_cast<std::size_t>(kChainageThreeSlot) + k];
    stored[k] = {r.start_m, r.end_m, r.position_m};
    raw[k] = stored[k];
    const std::int64_t second = std::int64_t{raw[k][1]} - kChainageShift;
    if (ordered && raw[k][2] == 1 && second >= std::numeric_limits<std::int32_t>::min()) {
      raw[k][1] = static_cast<std::int32_t>(second);
    }
  }
  // LineEntries keeps "uno", "due", "tre"; `order` gives the triples read as "tre", "due",
  // "uno" (slots 81, 82, 83 before the reader orders them).
  const auto entries = [&](const std::array<int, 3>& order) {
    std::array<std::array<std::int64_t, 3>, 3> out{};
    for (std::size_t k = 0; k < 3; ++k) {
      const Triple& t = raw[static_cast<std::size_t>(order[k])];
      out[2 - k] = {t[0], t[1], t[2]};
    }
    return out;
  };
  std::array<int, 3> order = {0, 1, 2};
  if (!ordered) return entries(order);
  // Each assignment of the triples to "tre", "due" and "uno" is tried, the stored order first.
  do {
    Scenario s;
    for (std::size_t k = 0; k < 3; ++k) {
      StationRecord& r = s.station_table[static_cast<std::size_t>(kChainageThreeSlot) + k];
      const Triple& t = raw[static_cast<std::size_t>(order[k])];
      r.start_m = t[0];
      r.end_m = t[1];
      r.position_m = t[2];
    }
    try {
      progressive_ordina(s);
    } catch (const std::exception&) {
      continue;  // a second value pushed beyond 32 bits: not what the reader read
    }
    bool same = true;
    for (std::size_t k = 0; k < 3; ++k) {
      const StationRecord& r = s.station_table[static_cast<std::size_t>(kChainageThreeSlot) + k];
      same = same && Triple{r.start_m, r.end_m, r.position_m} == stored[k];
    }
    if (same) return entries(order);
  } while (std::next_permutation(order.begin(), order.end()));
  return std::nullopt;
}

bool general_entries(const std::vector<StationRecord>& stations, std::int64_t cell_count,
                     const RouteSteps* steps, LineEntries& line) {
  const StationRecord& data = stations[kTrainDataSlot];
  const StationRecord& scenario = stations[kScenarioSlot];
  const StationRecord& line_slot = stations[kLineSlot];
  // A route length that leaves the track another size than it has was read after the one that
  // made the track, and stopped the reading (too long, or no track at all).
  const std::int64_t length = data.end_m;
  line.route_length = length;
  std::vector<RowEntry> stop;
  bool stopped = false;
  if (cell_count_of(length) != cell_count &&
      (length > kMaxRouteLength || cell_count_of(length) < 0)) {
    line.route_length =
        steps != nullptr ? steps->upper - kRunOut : layer_chainage(cell_count) - kRunOut;
    stop.push_back({"lunghezza percorso", {std::to_string(length)}});
    stopped = true;
  }
  // "ripetizione segnali": its values are stored before they are checked, and its code
  // afterwards; values the reader refuses, or a code without values, stopped the reading.
  const std::int64_t a = line_slot.start_m, b = line_slot.end_m, codes = line_slot.position_m;
  const char digit = codes == 9 ? '9' : '4';
  if (!on_cell_boundary(a) || !on_cell_boundary(b) || (b != 0) != (codes != 0)) {
    line.repetitions.clear();
    // The code was set by an entry read before the one that stopped the reading.
    if (codes != 0) line.repetitions.push_back({digit, {0, kCellLength}});
    const bool without_codes = on_cell_boundary(a) && on_cell_boundary(b);
    stop.push_back({without_codes ? "ripetizione segnali codici" : "ripetizione segnali 4 codici",
                    {std::to_string(a), std::to_string(b)}});
    stopped = true;
  } else {
    line.repetitions = {{digit, {a, b}}};
  }
  // A route plan that the reading never started.
  if (steps != nullptr && !steps->started) stopped = true;
  auto chainage = chainage_entries(stations, !stopped);
  if (!chainage) {
    // Not in the order the reader puts them in: the reading stopped before it did.
    stopped = true;
    chainage = chainage_entries(stations, false);
  }
  line.chainage = *chainage;
  line.background = {scenario.start_m, scenario.position_m, scenario.end_m};
  // Without an entry that the slots name, a value that is not a number stops it.
  if (stopped && stop.empty()) stop.push_back({"sfondo uno", {"x"}});
  line.general_stop = std::move(stop);
  return stopped;
}

StationEntry station_entry(const StationRecord& r, std::size_t slot) {
  StationEntry e;
  const std::int64_t p = r.position_m;
  const bool centred = !is_terminus_kind(r.kind) && !is_two_sided_kind(r.kind);
  const std::int64_t length = centred ? 2 * (p - r.start_m) : p - r.start_m;
  // The first station's value 6 is cleared after it has lengthened the platform by 50 m.
  std::int64_t param_c = r.param_c;
  if (slot == 1 && centred && std::int64_t{r.end_m} - p - length / 2 == kCellLength) param_c = 1;
  const std::int64_t t = r.time_s;
  e.values = {p,         r.kind,    length,        r.param_a, r.param_b, param_c,
              r.param_d, r.param_e, r.param_f,     r.param_g, r.param_h, r.param_i,
              r.param_j, t / 3600,  t % 3600 / 60, t % 60};
  e.name = r.name;
  return e;
}

std::optional<std::int64_t> stop_cell(const StationRecord& r) {
  if (!marks_track(r.kind)) return std::nullopt;
  const double q = in_cells(r.end_m) - 1;
  if (!(q > 1)) return std::nullopt;
  return static_cast<std::int64_t>(round_half_even(q));
}

std::vector<std::pair<std::int64_t, std::uint8_t>> station_marks(const StationRecord& r) {
  std::vector<std::pair<std::int64_t, std::uint8_t>> marks;
  if (!marks_track(r.kind) || is_terminus_kind(r.kind)) return marks;
  for (int k = 1; k <= 4; ++k) {
    const double q = in_cells(r.end_m) - k - 1;
    if (q > 1) {
      marks.emplace_back(static_cast<std::int64_t>(round_half_even(q)),
                         static_cast<std::uint8_t>(80 + k));
    }
  }
  return marks;
}

int station_fault(const StationRecord& r, std::size_t slot, const StationRecord* previous,
                  std::int64_t signboards, std::int64_t cell_count) {
  for (const auto& [cell, mark] : station_marks(r)) {
    if (cell > cell_count) return 25;
  }
  if (marks_track(r.kind)) {
    const auto stop = stop_cell(r);
    if (!stop) return 24;
    if (*stop > cell_count) return 25;
  }
  if (previous != nullptr && std::int64_t{r.start_m} - kMinimumSpacing < previous->end_m) {
    return 22;
  }
  if (static_cast<std::int64_t>(slot) + 1 >= kFirstSignboardSlot - signboards) return 10;
  return 0;
}

std::optional<RowEntry> stopped_station_entry(const StationRecord& r) {
  const std::int64_t p = r.position_m;
  std::vector<std::int64_t> values(16, 0);
  values[0] = p;
  const auto row = [&values]() {
    RowEntry e{"stazione", {}};
    for (std::int64_t v : values) e.fields.push_back(std::to_string(v));
    e.fields.emplace_back();  // the name
    return e;
  };
  // Off the 50 m grid: only the position was read (fault 8).
  if (!on_cell_boundary(p)) return row();
  if (r.start_m != 0 || r.end_m != 0 || p == 0) return std::nullopt;
  // A station at p != 0 always has a platform end: the entry stopped before it. The values
  // stored, in reading order (the platform length, which is not stored, after the kind).
  const std::int64_t stored[] = {r.kind,    r.param_a, r.param_b, r.param_c, r.param_d, r.param_e,
                                 r.param_f, r.param_g, r.param_h, r.param_i, r.param_j, r.time_s};
  const std::size_t where[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const bool wide[] = {false, false, false, false, true, true, false, true, true, true, false};
  std::size_t last = 0;  // the values stored that are not 0, up to this one
  for (std::size_t k = 0; k < std::size(stored); ++k) {
    if (stored[k] != 0) last = k + 1;
  }
  if (!r.name.empty()) return std::nullopt;
  for (std::size_t k = 0; k < last && k < 11; ++k) values[where[k]] = stored[k];
  if (last <= 1) {
    // The kind at most: the platform length is no multiple of 100 (fault 9).
    values[2] = kCellLength;
  } else if (last < 11) {
    // The next value does not fit its field (fault 25).
    values[where[last]] = wide[last] ? 40000 : 256;
  } else if (last == 11) {
    // The stop time does not fit 32 bits (fault 25).
    values[13] = 1000000;
  } else {
    return std::nullopt;
  }
  return row();
}

bool beyond_station_range(const StationRecord& r, std::int64_t cell_count) {
  return static_cast<double>(std::int64_t{r.position_m} + kStationMargin) / kCellLength >
         static_cast<double>(cell_count);
}

}  // namespace sb
