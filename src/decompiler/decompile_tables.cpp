#include "decompiler/decompile_tables.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "compiler/protection.h"
#include "decompiler/decompile_general.h"
#include "decompiler/decompile_layers.h"
#include "decompiler/decompile_objects.h"
#include "decompiler/decompile_order.h"
#include "decompiler/decompile_stops.h"
#include "decompiler/decompile_stretches.h"
#include "decompiler/decompile_takeover.h"
#include "model/cell_geometry.h"

namespace sb {
namespace {

// While curves are read, the route plan may not pass this many points.
constexpr std::int64_t kMaxCurvePoint = 1000000;

// The curve entries of the route plan's turns. A turn that starts where another ends, or at
// the start of the plan, has no straight part: its position may then stand anywhere before
// it, which keeps it within the positions the track takes.
std::vector<CurveEntry> curve_entries(const RouteSteps& steps, std::int64_t cell_count) {
  const std::int64_t last_position = layer_chainage(cell_count - 2);
  std::vector<CurveEntry> curves;
  for (std::size_t k = 0; k < steps.runs.size(); ++k) {
    const RouteRun& r = steps.runs[k];
    if (!r.curved) continue;
    const bool follows_turn = k > 0 && steps.runs[k - 1].curved;
    std::int64_t p = r.first - 1;
    if (p > last_position && (follows_turn || k == 0)) p = last_position;
    curves.push_back({p, r.last - p, curve_class_of(r.c), r.c < 0});
  }
  return curves;
}

// One byte of every cell, and the value an entry gives for it.
template <typename Byte>
std::vector<std::uint8_t> layer_bytes(const std::vector<TrackCell>& track, Byte byte) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(track.size());
  for (const TrackCell& c : track) bytes.push_back(byte(c));
  return bytes;
}
std::vector<std::int64_t> layer_values(const std::vector<std::uint8_t>& bytes, std::int64_t scale,
                                       std::int64_t offset) {
  std::vector<std::int64_t> values;
  values.reserve(bytes.size());
  for (std::uint8_t b : bytes) values.push_back(std::int64_t{b} * scale + offset);
  return values;
}

// Stations fill slots 1 onwards: the slots up to the first empty one (a station is never
// an empty slot).
std::int64_t station_count(const std::vector<StationRecord>& stations) {
  std::int64_t count = 0;
  while (count + 1 < kFirstSignboardSlot &&
         !(stations[static_cast<std::size_t>(count + 1)] == StationRecord{})) {
    ++count;
  }
  return count;
}

}  // namespace

Recovery recover_entries(const std::vector<TrackCell>& stored_track,
                         const std::vector<StationRecord>& stations,
                         const AuthorPoints& author_points, const RecoveredRoute* route) {
  Recovery out;
  DecompiledEntries& d = out.entries;
  LineEntries& line = d.line;
  TrainEntries& train = d.train;
  // The header cell's first two values are the stamped marker and code.
  std::vector<TrackCell> track = stored_track;
  if (track.size() > 1) track[1].value1 = track[1].value2 = 0;
  const auto cells = static_cast<std::int64_t>(track.size());
  const std::int64_t cell_count = cells - 1;
  const auto cell = [&](std::int64_t n) -> const TrackCell& {
    return track[static_cast<std::size_t>(n)];
  };
  const StationRecord& data = stations[kTrainDataSlot];
  const StationRecord& line_slot = stations[kLineSlot];
  const RouteSteps* steps = route != nullptr ? &route->steps : nullptr;
  d.has_route = route != nullptr;
  if (general_entries(stations, cell_count, steps, line)) {
    out.stop = ReadingStop::kGeneral;
    return out;
  }

  // The body of the line file. A route plan that ends before the run-out's end was not run on
  // to it: the reading stopped in the body, and the train file was not read.
  bool body_stopped = steps != nullptr && steps->reached < steps->upper - 1;
  if (steps != nullptr) line.curves = curve_entries(*steps, cell_count);
  line.stretches = stretch_entries(track, cell_count);

  // Stations from slot 1; signboards from slot 80 down, to the lowest slot a signboard's cell
  // names or that holds something above the stations.
  const std::int64_t stations_read = station_count(stations);
  std::map<std::int64_t, std::int64_t> board_cells;  // slot, cell
  for (std::int64_t n = 0; n < cells; ++n) {
    if (cell(n).kind == kSignboard) board_cells.emplace(cell(n).value1, n);
  }
  std::int64_t lowest_board = kFirstSignboardSlot + 1;
  for (std::int64_t slot = stations_read + 1; slot <= kFirstSignboardSlot; ++slot) {
    if (!(stations[static_cast<std::size_t>(slot)] == StationRecord{})) {
      lowest_board = std::min(lowest_board, slot);
    }
  }
  for (const auto& [slot, n] : board_cells) lowest_board = std::min(lowest_board, slot);
  // A signboard with slot -1, the 82nd, was written before the reading stopped at it.
  if (lowest_board < 0) body_stopped = true;
  const std::int64_t signboards = kFirstSignboardSlot + 1 - lowest_board;

  // The station entries; the last one may be where the reading stopped: one half read, or
  // one that the reader refuses.
  bool train_stopped = false, pass_ended = false;
  std::vector<std::size_t> station_slots;
  std::vector<Marks> marks_of_stations;
  for (std::int64_t slot = 1; slot <= stations_read; ++slot) {
    const StationRecord& r = stations[static_cast<std::size_t>(slot)];
    if (slot == stations_read) {
      if (const auto row = stopped_station_entry(r)) {
        train.stop.push_back(*row);
        train_stopped = true;
        pass_ended = beyond_station_range(r, cell_count);
        break;
      }
      const StationRecord* previous =
          slot > 1 ? &stations[static_cast<std::size_t>(slot - 1)] : nullptr;
      train_stopped =
          station_fault(r, static_cast<std::size_t>(slot), previous, signboards, cell_count) != 0;
    }
    train.stations.push_back(station_entry(r, static_cast<std::size_t>(slot)));
    station_slots.push_back(static_cast<std::size_t>(slot));
    marks_of_stations.push_back(station_marks(r));
  }

  // The stops, and what they took over.
  std::map<std::int64_t, std::size_t> stops;  // stop cell, index of its station
  std::set<std::int64_t> stop_cells;
  for (std::size_t k = 0; k < station_slots.size(); ++k) {
    const auto stop = stop_cell(stations[station_slots[k]]);
    if (stop && *stop < cells && cell(*stop).kind == kStationStop) {
      stops.emplace(*stop, k);
      stop_cells.insert(*stop);
    }
  }
  const std::vector<RecoveredSlowOrder> slow_orders = slow_order_entries(track, stop_cells);
  Takeovers takeovers = find_takeovers(track, stops, marks_of_stations, slow_orders);
  for (const auto& [slot, n] :
       signboard_cells(board_cells, lowest_board, stops, takeovers, out.notes)) {
    const auto index = static_cast<std::size_t>(slot);
    line.signboards.push_back(
        {point_at(n), slot >= 0 && index < stations.size() ? stations[index].name : std::string()});
  }
  for (std::int64_t n = 0; n < cells; ++n) {
    const auto taken = takeovers.at.find(n);
    if (cell(n).kind == kSpeedBoard ||
        (taken != takeovers.at.end() && taken->second.what == TakenOver::What::kSpeedBoard)) {
      line.speed_boards.push_back(speed_board_entry(n, cell(n)));
    }
  }

  // Where the fills stopped short of the run-out: a fill that ran writes every cell up to
  // cell_count - 3. A line file whose gradients stop short while the train file gave the track
  // nothing tells a reading that stopped in the body; a train file whose speeds and adhesions
  // both stop short after they wrote something, one that stopped in the train file.
  const auto gradients = layer_bytes(track, [](const TrackCell& c) { return c.gradient; });
  const auto speeds = layer_bytes(track, [](const TrackCell& c) { return c.speed_limit; });
  const auto adhesions = layer_bytes(track, [](const TrackCell& c) { return c.adhesion; });
  const auto written = [&](const std::vector<std::uint8_t>& bytes) {
    return written_cells(bytes, cell_count, false);
  };
  const auto short_of_run_out = [&](const std::vector<std::uint8_t>& bytes) {
    return cell_count - 2 >= 1 && written(bytes) < cell_count - 2;
  };
  bool train_empty = stations_read == 0 && data.start_m == 0 && data.position_m == 0 &&
                     line_slot.param_d == 0 && line_slot.param_g == 0 && line_slot.param_h == 0 &&
                     line_slot.param_i == 0 && written(speeds) == 0 && written(adhesions) == 0;
  for (std::int64_t n = 0; n < cells && train_empty; ++n) {
    train_empty = !is_train_object(cell(n).kind);
  }
  if (train_empty && short_of_run_out(gradients)) body_stopped = true;
  // (Lists that wrote nothing at all say nothing: a train file may give both the value 0.)
  if (!body_stopped && !train_stopped && short_of_run_out(speeds) && short_of_run_out(adhesions) &&
      written(speeds) + written(adhesions) > 0) {
    train_stopped = true;
    train.stop.push_back(train_stop_entry(track, cell_count));
  }

  // Gradients: up to where the reader's fills reached.
  line.gradients = layer_entries(layer_values(gradients, 1, -100),
                                 written_cells(gradients, cell_count, !body_stopped),
                                 {cell_count, !body_stopped, 0});
  if (body_stopped) {
    out.stop = ReadingStop::kBody;
    if (steps != nullptr && steps->reached - 1 == kMaxCurvePoint) {
      // The curves ran the plan up to the most points they may: the last one ran on past it.
      if (!line.curves.empty() &&
          line.curves.back().position + line.curves.back().length == kMaxCurvePoint) {
        ++line.curves.back().length;
      } else {
        line.body_stop.push_back(numbers_row("curvad1", {kMaxCurvePoint, 1}));
      }
    } else if (lowest_board >= 0) {
      // (The 82nd signboard, which has no slot, stops the reading by itself.)
      line.body_stop.push_back(body_stop_entry(track, cell_count, steps != nullptr));
    }
    return out;
  }

  // The train file.
  train.cars = data.position_m;
  train.braked_mass = data.start_m;
  train.sand = line_slot.param_d;
  train.clock = {line_slot.param_g, line_slot.param_h, line_slot.param_i};
  const bool fills = !train_stopped || pass_ended;
  if (train_stopped) out.stop = ReadingStop::kTrain;
  const LayerShape lists{cell_count, fills, 0, true};
  train.speed =
      layer_entries(layer_values(speeds, 5, 0), written_cells(speeds, cell_count, fills), lists);
  train.adhesion = layer_entries(layer_values(adhesions, 1, 0),
                                 written_cells(adhesions, cell_count, fills), lists);

  // The objects and the order they are read in.
  std::vector<OrderedObject> objects;
  std::vector<std::pair<std::size_t, std::size_t>> before;
  for (std::size_t k = 0; k < train.stations.size(); ++k) {
    objects.push_back(
        {{TrainItem::Kind::kStation, k}, static_cast<std::int64_t>(k), marks_of_stations[k]});
    if (k > 0) before.emplace_back(k - 1, k);
  }
  // An object is read before the station whose stop took it over.
  const auto before_stop = [&](std::size_t object, std::int64_t n) {
    if (const auto it = stops.find(n); it != stops.end()) before.emplace_back(object, it->second);
  };
  for (const RecoveredSlowOrder& r : slow_orders) {
    const std::size_t at = objects.size();
    objects.push_back(
        {{TrainItem::Kind::kSlowOrder, train.slow_orders.size()}, r.entry.values[0], {}});
    train.slow_orders.push_back(r.entry);
    for (std::int64_t n : r.cells) before_stop(at, n);
  }
  const auto add_signal = [&](std::int64_t n, std::int64_t code) {
    const SignalEntry e = signal_entry(n, cell(n), code);
    OrderedObject o{{TrainItem::Kind::kSignal, train.signals.size()}, e.values[0], {}};
    for (int k = 1; k <= 4; ++k) {
      if (n - 2 * k >= 0) o.marks.emplace_back(n - 2 * k, signal_mark(signal_code(e), k));
    }
    before_stop(objects.size(), n);
    objects.push_back(std::move(o));
    train.signals.push_back(e);
  };
  for (const auto& [n, code] : takeovers.signal_codes) add_signal(n, code);
  for (const auto& [n, taken] : takeovers.at) {
    if (taken.what == TakenOver::What::kSignal) add_signal(n, taken.code);
  }
  // "abbattimento" points: those of the protection pass's value that the pass did not add, and
  // all others (cell 0 the pass never takes).
  for (std::int64_t n = 0; n < cells; ++n) {
    const TrackCell& c = cell(n);
    const bool author =
        c.kind == kAbbattimentoNoValue ||
        (c.kind == kAbbattimento && (c.value1 != kGeneratedPointValue || n == 0 ||
                                     author_points.contains(static_cast<std::size_t>(n))));
    if (!author) continue;
    const std::int64_t w =
        c.kind == kAbbattimentoNoValue ? 0 : (c.value1 > 0 ? c.value1 : c.value1 + 65536);
    objects.push_back({{TrainItem::Kind::kPoint, train.abbattimenti.size()}, layer_at(n), {}});
    train.abbattimenti.push_back({layer_at(n), w});
  }
  // A station that the reader refuses is read last: the reading stopped there.
  if (train_stopped && train.stop.empty() && !train.stations.empty()) {
    const std::size_t last = train.stations.size() - 1;
    for (std::size_t k = 0; k < objects.size(); ++k) {
      if (k != last) before.emplace_back(k, last);
    }
  }
  train.order = reading_order(objects, std::move(before), track);
  return out;
}

}  // namespace sb
