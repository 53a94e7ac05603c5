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
#include "decompiler/decompile_stretches.h"
#include "model/cell_geometry.h"
#include "model/rounding.h"

namespace sb {
namespace {

constexpr std::int64_t kMaxRouteLength = 1000000;
// While curves are read, the route plan may not pass this many points.
constexpr std::int64_t kMaxCurvePoint = 1000000;

std::int64_t cell_count_of(std::int64_t length) {
  return static_cast<std::int64_t>(
      round_half_even(in_cells(static_cast<double>(length + kRunOut))));
}

// A row of numbers.
RowEntry numbers_row(std::string keyword, std::initializer_list<std::int64_t> values) {
  RowEntry e{std::move(keyword), {}};
  for (std::int64_t v : values) e.fields.push_back(std::to_string(v));
  return e;
}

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

// The layer values of each cell, as an entry gives them.
template <typename Value>
std::vector<std::int64_t> layer_values(const std::vector<TrackCell>& track, Value value) {
  std::vector<std::int64_t> values;
  values.reserve(track.size());
  for (const TrackCell& c : track) values.push_back(value(c));
  return values;
}

template <typename Byte>
std::vector<std::uint8_t> layer_bytes(const std::vector<TrackCell>& track, Byte byte) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(track.size());
  for (const TrackCell& c : track) bytes.push_back(byte(c));
  return bytes;
}

// Whether a cell of this kind holds an object of the train file (generated points come with
// slow orders).
bool is_train_object(std::uint8_t kind) {
  switch (kind) {
    case kSignal:
    case kSlowOrderEnd:
    case kSlowOrderStart:
    case kWarningBoard:
    case kPreWarning:
    case kStationStop:
    case kAbbattimento:
    case kAbbattimentoNoValue:
      return true;
    default:
      return false;
  }
}

// An entry that stops the reading of the line file's body and places nothing: a signboard on
// a cell that a speed board or a signboard holds (fault 6), or else a curve keyword without a
// class (fault 103, read only with a route plan), or else a value that is not a number (25).
RowEntry body_stop_entry(const std::vector<TrackCell>& track, std::int64_t cell_count, bool route) {
  for (std::size_t n = 0; n < track.size(); ++n) {
    if (track[n].kind == kSpeedBoard || track[n].kind == kSignboard) {
      return {"indicatore cartello", {std::to_string(point_at(static_cast<std::int64_t>(n))), "?"}};
    }
  }
  const std::int64_t first = std::min<std::int64_t>(0, layer_chainage(cell_count - 2));
  if (route) return numbers_row("curva", {first, 0});
  return {"pendenza", {std::to_string(first), "x"}};
}

// An entry that stops the reading of the train file and places nothing: a signal on a cell
// that an object of either file holds (fault 16), or else a value that is not a number (25).
RowEntry train_stop_entry(const std::vector<TrackCell>& track, std::int64_t cell_count) {
  for (std::int64_t n = 0;
       n < std::min<std::int64_t>(static_cast<std::int64_t>(track.size()), cell_count); ++n) {
    const std::uint8_t kind = track[static_cast<std::size_t>(n)].kind;
    if (kind == kSpeedBoard || kind == kSignboard ||
        (is_train_object(kind) && kind != kAbbattimento)) {
      RowEntry e = numbers_row("segnale", {point_at(n)});
      for (int k = 0; k < 10; ++k) e.fields.emplace_back("0");
      return e;
    }
  }
  return {"velocita",
          {std::to_string(std::min<std::int64_t>(0, layer_chainage(cell_count - 2))), "x"}};
}

// An object that a station's stop took over: what the stop cell still shows of it.
struct Hidden {
  enum class What {
    kNothing,
    kSignal,
    kSpeedBoard,
    kSignboard,
    kSlowOrderStart
  } what = What::kNothing;
  std::int64_t code = 0;  // a signal's sx x 3 + dx
  std::int64_t slot = 0;  // a signboard's slot
};

// The mark codes that the observed marks in a signal's cells vote for, and how many cells
// its own code explains.
std::optional<std::int64_t> voted_code(const std::vector<TrackCell>& track, std::int64_t n,
                                       std::int16_t value4, std::int64_t own) {
  std::map<std::int64_t, int> votes;
  int own_votes = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::int64_t c = n - 2 * k;
    if (c < 0 || c >= static_cast<std::int64_t>(track.size())) continue;
    const std::uint8_t seen = track[static_cast<std::size_t>(c)].approach_mark;
    if (seen == signal_mark(own, k)) ++own_votes;
    if (const auto code = code_of_mark(seen, k); code && code_fits(*code, value4)) ++votes[*code];
  }
  std::optional<std::int64_t> best;
  int best_votes = own_votes;
  for (const auto& [code, count] : votes) {
    if (count > best_votes) {
      best = code;
      best_votes = count;
    }
  }
  return best;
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
  const StationRecord& scenario = stations[kScenarioSlot];
  const StationRecord& line_slot = stations[kLineSlot];

  // The general section. A route length that leaves the track another size than it has was
  // read after the one that made the track, and stopped the reading (too long, or no track).
  const std::int64_t length = data.end_m;
  line.route_length = length;
  std::vector<RowEntry> general_stop;
  bool general_stopped = false;
  if (cell_count_of(length) != cell_count &&
      (length > kMaxRouteLength || cell_count_of(length) < 0)) {
    line.route_length =
        route != nullptr ? route->steps.upper - kRunOut : layer_chainage(cell_count) - kRunOut;
    general_stop.push_back(numbers_row("lunghezza percorso", {length}));
    general_stopped = true;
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
    general_stop.push_back(numbers_row(
        without_codes ? "ripetizione segnali codici" : "ripetizione segnali 4 codici", {a, b}));
    general_stopped = true;
  } else {
    line.repetitions = {{digit, {a, b}}};
  }
  // A route plan that the reading never started.
  if (route != nullptr && !route->steps.started) general_stopped = true;
  auto chainage = chainage_entries(stations, !general_stopped);
  if (!chainage) {
    // Not in the order the reader puts them in: the reading stopped before it did.
    general_stopped = true;
    chainage = chainage_entries(stations, false);
  }
  line.chainage = *chainage;
  line.background = {scenario.start_m, scenario.position_m, scenario.end_m};
  d.has_route = route != nullptr;
  if (general_stopped) {
    if (general_stop.empty()) general_stop.push_back({"sfondo uno", {"x"}});
    line.general_stop = std::move(general_stop);
    out.stop = ReadingStop::kGeneral;
    return out;
  }

  // The body of the line file. A route plan that ends before the run-out's end was not run on
  // to it: the reading stopped in the body, and the train file was not read.
  bool body_stopped = route != nullptr && route->steps.reached < route->steps.upper - 1;
  if (route != nullptr) line.curves = curve_entries(route->steps, cell_count);
  line.stretches = stretch_entries(track, cell_count);

  // Stations, slot 1 onwards; signboards from slot 80 down.
  std::int64_t station_count = 0;
  while (station_count + 1 < kFirstSignboardSlot &&
         !(stations[static_cast<std::size_t>(station_count + 1)] == StationRecord{})) {
    ++station_count;
  }
  std::map<std::int64_t, std::int64_t> board_cells;  // slot, cell
  for (std::int64_t n = 0; n < cells; ++n) {
    if (cell(n).kind == kSignboard) board_cells.emplace(cell(n).value1, n);
  }
  std::int64_t lowest_board = kFirstSignboardSlot + 1;
  for (std::int64_t slot = station_count + 1; slot <= kFirstSignboardSlot; ++slot) {
    if (board_cells.contains(slot) ||
        !(stations[static_cast<std::size_t>(slot)] == StationRecord{})) {
      lowest_board = std::min(lowest_board, slot);
    }
  }
  for (const auto& [slot, n] : board_cells) lowest_board = std::min(lowest_board, slot);
  // A signboard with slot -1, the 82nd, was written before the reading stopped at it.
  if (lowest_board < 0) body_stopped = true;
  const std::int64_t signboards = kFirstSignboardSlot + 1 - lowest_board;

  // The station entries; the last one may be where the reading stopped.
  bool train_stopped = false, pass_ended = false;
  std::vector<std::size_t> station_slots;
  for (std::int64_t slot = 1; slot <= station_count; ++slot) {
    const StationRecord& r = stations[static_cast<std::size_t>(slot)];
    if (slot == station_count) {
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
  }

  // Stop cells, and what each took over: a signal (which alone leaves a signal time, or
  // approach marks that nothing else explains), a speed board (values nothing else explains),
  // or, where nothing shows, a signboard whose slot no cell names.
  std::map<std::int64_t, std::size_t> stop_owner;  // stop cell, index into the stations
  for (std::size_t k = 0; k < station_slots.size(); ++k) {
    const auto stop = stop_cell(stations[station_slots[k]]);
    if (stop && *stop < cells && cell(*stop).kind == kStationStop) stop_owner.emplace(*stop, k);
  }
  std::set<std::int64_t> stops;
  for (const auto& [n, k] : stop_owner) stops.insert(n);
  std::vector<RecoveredSlowOrder> slow_orders = slow_order_entries(track, stops);
  std::map<std::int64_t, Hidden> hidden;
  for (const RecoveredSlowOrder& r : slow_orders) {
    if (r.hidden_start) hidden[*r.hidden_start] = {Hidden::What::kSlowOrderStart, 0, 0};
  }
  for (const auto& [n, k] : stop_owner) {
    const TrackCell& c = cell(n);
    if (hidden.contains(n)) continue;
    if (c.signal_time != 0) {
      hidden[n] = {Hidden::What::kSignal, floor_mod(c.value4, 10), 0};
    } else if (c.value2 != 0 || c.value3 != 0 || c.value4 != 0) {
      hidden[n] = {Hidden::What::kSpeedBoard, 0, 0};
    }
  }
  std::vector<std::int64_t> signal_cells;
  for (std::int64_t n = 0; n < cells; ++n) {
    if (cell(n).kind == kSignal) signal_cells.push_back(n);
  }
  std::map<std::int64_t, std::int64_t> codes_of;  // signal cell, code
  for (std::int64_t n : signal_cells) codes_of[n] = floor_mod(cell(n).value4, 10);
  const auto mark_objects = [&]() {
    std::vector<OrderedObject> objects;
    for (std::size_t k = 0; k < station_slots.size(); ++k) {
      objects.push_back(
          {{TrainItem::Kind::kStation, k}, 0, station_marks(stations[station_slots[k]])});
    }
    const auto signal_object = [&](std::int64_t n, std::int64_t code) {
      OrderedObject o{{TrainItem::Kind::kSignal, 0}, n, {}};
      for (int k = 1; k <= 4; ++k) {
        if (n - 2 * k >= 0) o.marks.emplace_back(n - 2 * k, signal_mark(code, k));
      }
      return o;
    };
    for (const auto& [n, code] : codes_of) objects.push_back(signal_object(n, code));
    for (const auto& [n, h] : hidden) {
      if (h.what == Hidden::What::kSignal) objects.push_back(signal_object(n, h.code));
    }
    return objects;
  };
  // Approach marks that no object explains: a signal under a stop, or a signal whose values
  // wrapped in their fields, wrote them.
  for (int round = 0; round < 2; ++round) {
    const std::vector<std::int64_t> unexplained = unexplained_marks(mark_objects(), track);
    if (unexplained.empty()) break;
    for (const auto& [n, k] : stop_owner) {
      Hidden& h = hidden[n];
      if (h.what == Hidden::What::kSignal || h.what == Hidden::What::kSlowOrderStart) continue;
      const TrackCell& c = cell(n);
      const std::int64_t own = floor_mod(c.value4, 10);
      bool explains = false;
      for (int j = 1; j <= 4; ++j) {
        const std::int64_t m = n - 2 * j;
        if (m >= 0 && std::binary_search(unexplained.begin(), unexplained.end(), m)) {
          explains = explains || code_of_mark(cell(m).approach_mark, j).has_value();
        }
      }
      if (!explains) continue;
      h = {Hidden::What::kSignal, voted_code(track, n, c.value4, -1).value_or(own), 0};
    }
    for (auto& [n, code] : codes_of) {
      if (const auto better = voted_code(track, n, cell(n).value4, code)) code = *better;
    }
    for (auto& [n, h] : hidden) {
      if (h.what != Hidden::What::kSignal) continue;
      if (const auto better = voted_code(track, n, cell(n).value4, h.code)) h.code = *better;
    }
  }
  // Signboards whose slot no cell names stood on a stop cell that nothing else took.
  std::vector<std::pair<std::int64_t, std::int64_t>> boards;  // slot, cell
  for (const auto& [slot, n] : board_cells) boards.emplace_back(slot, n);
  {
    auto free_stop = stop_owner.begin();
    for (std::int64_t slot = kFirstSignboardSlot; slot >= lowest_board && slot >= 0; --slot) {
      if (board_cells.contains(slot)) continue;
      while (free_stop != stop_owner.end() &&
             hidden[free_stop->first].what != Hidden::What::kNothing) {
        ++free_stop;
      }
      if (free_stop == stop_owner.end()) {
        out.notes.push_back("the station file's slot " + std::to_string(slot) +
                            " holds a signboard whose cell a station's stop took over, and no "
                            "other stop is left to take it over again");
        continue;
      }
      hidden[free_stop->first] = {Hidden::What::kSignboard, 0, slot};
      boards.emplace_back(slot, free_stop->first);
    }
  }
  // Signboards take slots 80, 79, ... in the order they are read.
  std::sort(boards.begin(), boards.end(),
            [](const auto& x, const auto& y) { return x.first > y.first; });
  for (const auto& [slot, n] : boards) {
    const auto index = static_cast<std::size_t>(slot);
    line.signboards.push_back(
        {point_at(n), slot >= 0 && index < stations.size() ? stations[index].name : std::string()});
  }
  for (std::int64_t n = 0; n < cells; ++n) {
    const bool under_stop = hidden.contains(n) && hidden.at(n).what == Hidden::What::kSpeedBoard;
    if (cell(n).kind == kSpeedBoard || under_stop) {
      line.speed_boards.push_back(speed_board_entry(n, cell(n)));
    }
  }

  // Where the fills stopped short of the run-out: a fill that ran writes every cell up to
  // cell_count - 3. A line file whose gradients stop short while the train file gave the track
  // nothing tells a reading that stopped in the body; a train file whose speeds and adhesions
  // both stop short after they wrote something, one that stopped in the train file.
  const auto gradient_bytes = layer_bytes(track, [](const TrackCell& c) { return c.gradient; });
  const auto speed_bytes = layer_bytes(track, [](const TrackCell& c) { return c.speed_limit; });
  const auto adhesion_bytes = layer_bytes(track, [](const TrackCell& c) { return c.adhesion; });
  const auto short_of_run_out = [&](const std::vector<std::uint8_t>& bytes) {
    return cell_count - 2 >= 1 && written_cells(bytes, cell_count, false) < cell_count - 2;
  };
  // (Lists that wrote nothing at all say nothing: a train file may give both the value 0.)
  const bool lists_short = short_of_run_out(speed_bytes) && short_of_run_out(adhesion_bytes) &&
                           written_cells(speed_bytes, cell_count, false) +
                                   written_cells(adhesion_bytes, cell_count, false) >
                               0;
  bool train_empty = station_count == 0 && data.start_m == 0 && data.position_m == 0 &&
                     line_slot.param_d == 0 && line_slot.param_g == 0 && line_slot.param_h == 0 &&
                     line_slot.param_i == 0 && written_cells(speed_bytes, cell_count, false) == 0 &&
                     written_cells(adhesion_bytes, cell_count, false) == 0;
  for (std::int64_t n = 0; n < cells && train_empty; ++n) {
    train_empty = !is_train_object(cell(n).kind);
  }
  if (train_empty && short_of_run_out(gradient_bytes)) body_stopped = true;
  if (!body_stopped && lists_short && !train_stopped) {
    train_stopped = true;
    train.stop.push_back(train_stop_entry(track, cell_count));
  }

  // Gradients: up to where the reader's fills reached.
  line.gradients = layer_entries(
      layer_values(track, [](const TrackCell& c) { return std::int64_t{c.gradient} - 100; }),
      written_cells(gradient_bytes, cell_count, !body_stopped), {cell_count, !body_stopped, 0});
  if (body_stopped) {
    out.stop = ReadingStop::kBody;
    const std::int64_t reached = route != nullptr ? route->steps.reached : 0;
    if (route != nullptr && reached - 1 == kMaxCurvePoint) {
      // The curves ran the plan up to the most points they may: the last one ran on past it.
      if (!line.curves.empty() &&
          line.curves.back().position + line.curves.back().length == kMaxCurvePoint) {
        ++line.curves.back().length;
      } else {
        line.body_stop.push_back(numbers_row("curvad1", {kMaxCurvePoint, 1}));
      }
    } else if (lowest_board >= 0) {
      // (The 82nd signboard, which has no slot, stops the reading by itself.)
      line.body_stop.push_back(body_stop_entry(track, cell_count, route != nullptr));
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
  train.speed = layer_entries(
      layer_values(track, [](const TrackCell& c) { return std::int64_t{c.speed_limit} * 5; }),
      written_cells(layer_bytes(track, [](const TrackCell& c) { return c.speed_limit; }),
                    cell_count, fills),
      lists);
  train.adhesion = layer_entries(
      layer_values(track, [](const TrackCell& c) { return std::int64_t{c.adhesion}; }),
      written_cells(layer_bytes(track, [](const TrackCell& c) { return c.adhesion; }), cell_count,
                    fills),
      lists);

  // The objects and the order they are read in.
  std::vector<OrderedObject> objects;
  std::vector<std::pair<std::size_t, std::size_t>> before;
  for (std::size_t k = 0; k < train.stations.size(); ++k) {
    objects.push_back({{TrainItem::Kind::kStation, k},
                       static_cast<std::int64_t>(k),
                       station_marks(stations[station_slots[k]])});
    if (k > 0) before.emplace_back(k - 1, k);
  }
  const auto taken_by = [&](std::int64_t n) -> std::optional<std::size_t> {
    const auto it = stop_owner.find(n);
    if (it == stop_owner.end()) return std::nullopt;
    return it->second;
  };
  for (RecoveredSlowOrder& r : slow_orders) {
    const std::size_t at = objects.size();
    objects.push_back(
        {{TrainItem::Kind::kSlowOrder, train.slow_orders.size()}, r.entry.values[0], {}});
    train.slow_orders.push_back(r.entry);
    for (std::int64_t n : r.cells) {
      if (const auto station = taken_by(n)) before.emplace_back(at, *station);
    }
  }
  const auto add_signal = [&](std::int64_t n, std::optional<std::int64_t> code) {
    const SignalEntry e = signal_entry(n, cell(n), code);
    OrderedObject o{{TrainItem::Kind::kSignal, train.signals.size()}, e.values[0], {}};
    for (int k = 1; k <= 4; ++k) {
      if (n - 2 * k >= 0) o.marks.emplace_back(n - 2 * k, signal_mark(signal_code(e), k));
    }
    if (const auto station = taken_by(n)) before.emplace_back(objects.size(), *station);
    objects.push_back(std::move(o));
    train.signals.push_back(e);
  };
  for (const auto& [n, code] : codes_of) add_signal(n, code);
  for (const auto& [n, h] : hidden) {
    if (h.what == Hidden::What::kSignal) add_signal(n, h.code);
  }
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
  // A station whose reading stopped the train file's is read last.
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
