/*
 * Works out what each station's stop cell took over, and which cell each signboard stands on.
 * find_takeovers first claims the stops that lie on a slow order's cells. It then reads each other
 * stop's leftover values as a signal or a speed board, and collects the codes of the signals still
 * on the track. In up to two rounds it turns stops into signals where approach marks remain that
 * no station or signal explains, and re-votes every signal's code from its marks. signboard_cells
 * then gives each unnamed signboard slot a stop that took over nothing, so it must run after
 * find_takeovers on the same Takeovers.
 */
#include "decompiler/decompile_takeover.h"

#include <algorithm>
#include <optional>

#include "decompiler/decompile_order.h"
#include "model/station_record.h"

namespace sb {
namespace {

// The code that the approach marks in a signal's cells vote for, when more of them do than
// for `own`.
std::optional<std::int64_t> voted_code(const std::vector<TrackCell>& track, std::int64_t n,
                                       std::int16_t value4, std::int64_t own) {
  // Votes come from the four approach cells n-2, n-4, n-6 and n-8, skipping cells off either end
  // of the track. A mark counts for `own` when it equals own's mark at that distance. Separately,
  // it counts for each code it decodes to that fits value4.
  std::map<std::int64_t, int> votes;
  int own_votes = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::int64_t c = n - 2 * k;
    if (c < 0 || c >= static_cast<std::int64_t>(track.size())) continue;
    const std::uint8_t seen = track[static_cast<std::size_t>(c)].approach_mark;
    if (seen == signal_mark(own, k)) ++own_votes;
    if (const auto code = code_of_mark(seen, k); code && code_fits(*code, value4)) ++votes[*code];
  }
  // A code wins only with strictly more votes than `own` and than any code met before it. On a tie
  // the smaller code, met first in the map, stays. A tie with `own` returns nothing, so the caller
  // keeps its code.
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

// The marks sit at n-2, n-4, n-6 and n-8, as many as stay at or after cell 0; the index is left at
// 0.
OrderedObject signal_object(std::int64_t n, std::int64_t code) {
  OrderedObject o{{TrainItem::Kind::kSignal, 0}, n, {}};
  for (int k = 1; k <= 4; ++k) {
    if (n - 2 * k >= 0) o.marks.emplace_back(n - 2 * k, signal_mark(code, k));
  }
  return o;
}

}  // namespace

Takeovers find_takeovers(const std::vector<TrackCell>& track,
                         const std::map<std::int64_t, std::size_t>& stops,
                         const std::vector<Marks>& station_marks,
                         const std::vector<RecoveredSlowOrder>& slow_orders) {
  Takeovers t;
  const auto cell = [&](std::int64_t n) -> const TrackCell& {
    return track[static_cast<std::size_t>(n)];
  };
  // A slow order's cells (its start, end, warning board or pre-warning cells) keep their values
  // under a stop: the slow order writes them again before the station.
  for (const RecoveredSlowOrder& r : slow_orders) {
    // Slow orders are handled first, so the check at the next loop leaves these stops as
    // slow-order cells whatever values they hold.
    for (std::int64_t n : r.cells) {
      if (stops.contains(n)) t.at[n] = {TakenOver::What::kSlowOrderCell, 0, 0};
    }
  }
  // A signal time is a signal's alone; other values, a speed board's (which places them and
  // nothing else).
  for (const auto& [n, station] : stops) {
    const TrackCell& c = cell(n);
    // A stop with no signal time and values 2 to 4 all zero gets no entry here.
    if (t.at.contains(n)) continue;
    if (c.signal_time != 0) {
      // floor_mod keeps the code in 0..9 even for a negative value4, e.g. -3 gives 7.
      t.at[n] = {TakenOver::What::kSignal, floor_mod(c.value4, 10), 0};
    } else if (c.value2 != 0 || c.value3 != 0 || c.value4 != 0) {
      t.at[n] = {TakenOver::What::kSpeedBoard, 0, 0};
    }
  }
  for (std::size_t n = 0; n < track.size(); ++n) {
    if (track[n].kind == kSignal) {
      t.signal_codes[static_cast<std::int64_t>(n)] = floor_mod(track[n].value4, 10);
    }
  }
  // The objects are rebuilt each round, so stops turned into signals in an earlier round count as
  // explaining their marks. Station objects carry position 0 and only their marks.
  const auto mark_objects = [&]() {
    std::vector<OrderedObject> objects;
    for (std::size_t k = 0; k < station_marks.size(); ++k) {
      objects.push_back({{TrainItem::Kind::kStation, k}, 0, station_marks[k]});
    }
    for (const auto& [n, code] : t.signal_codes) objects.push_back(signal_object(n, code));
    for (const auto& [n, h] : t.at) {
      if (h.what == TakenOver::What::kSignal) objects.push_back(signal_object(n, h.code));
    }
    return objects;
  };
  // Approach marks that no object explains: a signal under a stop, or a signal whose values
  // wrapped in their fields, wrote them.
  for (int round = 0; round < 2; ++round) {
    // The binary_search below needs this list sorted.
    const std::vector<std::int64_t> unexplained = unexplained_marks(mark_objects(), track);
    if (unexplained.empty()) break;
    for (const auto& [n, station] : stops) {
      // operator[] adds a kNothing entry for a stop not yet in the map, so after one round every
      // stop has an entry. A speed-board stop can still become a signal here.
      TakenOver& h = t.at[n];
      if (h.what == TakenOver::What::kSignal || h.what == TakenOver::What::kSlowOrderCell) {
        continue;
      }
      bool explains = false;
      for (int k = 1; k <= 4; ++k) {
        const std::int64_t m = n - 2 * k;
        if (m >= 0 && std::binary_search(unexplained.begin(), unexplained.end(), m)) {
          explains = explains || code_of_mark(cell(m).approach_mark, k).has_value();
        }
      }
      // A stop becomes a signal only when an unexplained mark 2, 4, 6 or 8 cells behind it decodes
      // to a code at that distance.
      if (!explains) continue;
      const std::int64_t own = floor_mod(cell(n).value4, 10);
      // The code comes from the marks' vote, with -1 passed as own; with no winning code it falls
      // back to value4 mod 10.
      h = {TakenOver::What::kSignal, voted_code(track, n, cell(n).value4, -1).value_or(own), 0};
    }
    for (auto& [n, code] : t.signal_codes) {
      if (const auto better = voted_code(track, n, cell(n).value4, code)) code = *better;
    }
    for (auto& [n, h] : t.at) {
      if (h.what != TakenOver::What::kSignal) continue;
      if (const auto better = voted_code(track, n, cell(n).value4, h.code)) h.code = *better;
    }
  }
  return t;
}

std::vector<std::pair<std::int64_t, std::int64_t>> signboard_cells(
    const std::map<std::int64_t, std::int64_t>& named, std::int64_t lowest,
    const std::map<std::int64_t, std::size_t>& stops, Takeovers& takeovers,
    std::vector<std::string>& notes) {
  // Named slots go in as they are, including any below 0. The loop below hands out stops only to
  // slots from kFirstSignboardSlot down to the larger of lowest and 0.
  std::vector<std::pair<std::int64_t, std::int64_t>> boards(named.begin(), named.end());
  // Stops are walked once, in rising cell order, so the highest unnamed slot gets the lowest free
  // stop. For example, with named {78: 40}, lowest 77, and stops 10 (a speed board) and 25: slot
  // 80 gets cell 25, slots 79 and 77 get notes, and the result is (80,25), (78,40).
  auto free_stop = stops.begin();
  for (std::int64_t slot = kFirstSignboardSlot; slot >= lowest && slot >= 0; --slot) {
    if (named.contains(slot)) continue;
    while (free_stop != stops.end() &&
           takeovers.at[free_stop->first].what != TakenOver::What::kNothing) {
      ++free_stop;
    }
    if (free_stop == stops.end()) {
      notes.push_back("the station file's slot " + std::to_string(slot) +
                      " holds a signboard whose cell a station's stop took over, and no other "
                      "stop is left to take it over again");
      // That slot then has no pair in the result.
      continue;
    }
    takeovers.at[free_stop->first] = {TakenOver::What::kSignboard, 0, slot};
    boards.emplace_back(slot, free_stop->first);
  }
  // Signboards take slots 80, 79, ... in the order they are read.
  std::sort(boards.begin(), boards.end(),
            [](const auto& x, const auto& y) { return x.first > y.first; });
  return boards;
}

}  // namespace sb
