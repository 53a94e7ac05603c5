#include "decompiler/decompile_objects.h"

#include "model/cell_geometry.h"

namespace sb {
namespace {

// The warning board stands 1200 m, 24 cells, before the start of its slow order.
constexpr std::int64_t kWarningCells = 24;
constexpr int kPreWarningCells = 4;
// A slow order whose start lies beyond 1500 m has a warning board.
constexpr std::int64_t kFirstWarnedStart = 1500;
// 5 x 19661 = 1 (mod 32768): dividing by 5 in 16-bit arithmetic.
constexpr std::int64_t kInverseOfFive = 19661;

std::array<std::int64_t, 2> packed_pair(std::int64_t v, std::int64_t unit) {
  const std::int64_t high = floor_div(v, unit);
  return {high, v - high * unit};
}

// A speed board's packed pair, s x 20 + d / 5: the same speed on both sides where that gives
// the value (as boards are usually written), else d below 100.
std::array<std::int64_t, 2> speed_pair(std::int64_t v) {
  if (v * 5 % 101 == 0) {
    const std::int64_t both = v * 5 / 101;
    if (both % 5 == 0) return {both, both};
  }
  const auto pair = packed_pair(v, 20);
  return {pair[0], pair[1] * 5};
}

// rapp such that rapp x 10 + code gives value4 in 16 bits (code_fits holds): the plain
// quotient where there is one.
std::int64_t rapp_for(std::int64_t code, std::int16_t value4) {
  const std::int64_t d = std::int64_t{value4} - code;
  if (floor_mod(d, 10) == 0) return d / 10;
  std::int64_t rapp = floor_mod(floor_mod(d / 2, 32768) * kInverseOfFive, 32768);
  if (rapp >= 16384) rapp -= 32768;
  return rapp;
}

}  // namespace

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  return a - floor_div(a, b) * b;
}

std::int64_t point_at(std::int64_t n) {
  return point_chainage(n);
}

std::int64_t layer_at(std::int64_t n) {
  return layer_chainage(n);
}

SpeedBoardEntry speed_board_entry(std::int64_t n, const TrackCell& c) {
  SpeedBoardEntry e;
  e.position = point_at(n);
  const std::int16_t v[3] = {c.kind == kStationStop ? std::int16_t{0} : c.value1, c.value2,
                             c.value3};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto pair = speed_pair(v[k]);
    e.values[k] = pair[0];
    e.values[4 + k] = pair[1];
  }
  const auto stripes = packed_pair(c.value4, 10);
  e.values[3] = stripes[0];
  e.values[7] = stripes[1];
  return e;
}

std::uint8_t signal_mark(std::int64_t code, int k) {
  return static_cast<std::uint8_t>(floor_mod(code * 10 + k, 256));
}

std::optional<std::int64_t> code_of_mark(std::uint8_t mark, int k) {
  const std::int64_t m = floor_mod(std::int64_t{mark} - k, 256);
  if (m % 2 != 0) return std::nullopt;
  // 10 c = m (mod 256), so 5 c = m / 2 (mod 128), and 77 x 5 = 1 (mod 128).
  return floor_mod(m / 2 * 77, 128);
}

bool code_fits(std::int64_t code, std::int16_t value4) {
  return floor_mod(std::int64_t{value4} - code, 2) == 0;
}

std::int64_t signal_code(const SignalEntry& e) {
  return e.values[1] * 3 + e.values[6];
}

SignalEntry signal_entry(std::int64_t n, const TrackCell& c, std::optional<std::int64_t> code) {
  SignalEntry e;
  e.values[0] = point_at(n);
  std::int64_t sx_dx = floor_mod(c.value4, 10);
  if (code) {
    // Marks tell the code up to a multiple of 128: the one that leaves rapp a plain quotient,
    // where there is one.
    sx_dx = *code;
    for (std::int64_t j = 0; j < 5; ++j) {
      if (floor_mod(std::int64_t{c.value4} - (*code + 128 * j), 10) == 0) {
        sx_dx = *code + 128 * j;
        break;
      }
    }
  }
  // A signal time is written only for sx = 2; otherwise sx follows from the code where it
  // can, and is 0 where the code is not one of 0 to 8.
  const std::int64_t sx = c.signal_time != 0 ? 2 : (sx_dx >= 0 && sx_dx <= 8 ? sx_dx / 3 : 0);
  e.values[1] = sx;
  e.values[5] = rapp_for(sx_dx, c.value4);
  e.values[6] = sx_dx - sx * 3;
  const bool hidden = c.kind == kStationStop;
  const std::int16_t v[3] = {hidden ? std::int16_t{0} : c.value1, c.value2, c.value3};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto sd = packed_pair(v[k], 10);
    e.values[2 + k] = sd[0];
    e.values[7 + k] = sd[1];
  }
  const std::int64_t t = c.signal_time;
  // The reader turns 1 to 100 into 101; 256 more gives the same low byte untouched.
  e.values[10] = t == 0 || t > 100 ? t : t + 256;
  return e;
}

std::vector<RecoveredSlowOrder> slow_order_entries(const std::vector<TrackCell>& track,
                                                   const std::set<std::int64_t>& stops) {
  std::vector<RecoveredSlowOrder> out;
  const auto size = static_cast<std::int64_t>(track.size());
  const auto cell = [&](std::int64_t n) -> const TrackCell& {
    return track[static_cast<std::size_t>(n)];
  };
  std::vector<bool> end_used(track.size(), false);
  std::vector<bool> claimed(track.size(), false);  // pre-warning cells that a start took

  // A slow order: its start cell n and the values there (a stop may hold them), and the end
  // cell when it is known.
  struct Order {
    std::int64_t n = 0;
    TrackCell start;
    std::int64_t end = -1;
    bool warned = false;
    bool board_shows = false;
    std::int64_t pre = -1;  // the pre-warning cell next to the board
    bool numbered = false;  // their second values count 1 to 4: the second speed is not 0
  };
  std::vector<Order> orders;
  const auto order_at = [&](std::int64_t n, const TrackCell& start, std::int64_t end) {
    Order o{n, start, end};
    // A start beyond cell 31 lies beyond 1500 m: it has its warning board; at cell 31 only a
    // start just past 1500 m has one.
    const std::int64_t w = n - kWarningCells;
    o.board_shows = w >= 0 && cell(w).kind == kWarningBoard && cell(w).value1 == start.value1 &&
                    cell(w).value2 == start.value2;
    o.warned =
        point_at(n) > kFirstWarnedStart || (point_at(n) == kFirstWarnedStart && o.board_shows);
    return o;
  };
  // The pre-warning cells lie 25 cells before the start, or 26 for a start 25 m before a cell
  // boundary (the rounding then puts the start one cell on and the cells one back); a stop
  // may have taken some of them over later. Each start takes four cells that no other start
  // took, 25 cells back first for all of them.
  const auto take_pre_warning = [&](Order& o, std::int64_t back) {
    const std::int64_t n = o.n;
    if (!o.warned || o.pre >= 0 || n - back - (kPreWarningCells - 1) < 0) return;
    if (back == 26 && (n % 2 != 0 || point_at(n) <= kFirstWarnedStart + 25)) return;
    bool all = true, seen = false, counted = true;
    for (int k = 0; k < kPreWarningCells; ++k) {
      const std::int64_t c = n - back - k;
      const TrackCell& p = cell(c);
      if (claimed[static_cast<std::size_t>(c)]) {
        all = false;
      } else if (p.kind == kPreWarning && p.value1 == k + 1) {
        seen = true;
        counted = counted && p.value2 == k + 1;
      } else if (p.kind != kStationStop) {
        all = false;
      }
    }
    if (!all || !seen) return;
    o.pre = n - back;
    o.numbered = counted;
    for (int k = 0; k < kPreWarningCells; ++k) claimed[static_cast<std::size_t>(o.pre - k)] = true;
  };
  const auto take_pre_warnings = [&](std::size_t from) {
    for (std::int64_t back : {std::int64_t{25}, std::int64_t{26}}) {
      for (std::size_t k = from; k < orders.size(); ++k) take_pre_warning(orders[k], back);
    }
  };
  // Its end is the first free end of the same values after it; an order whose length was
  // written negative ends before it, at the nearest such end before it. Without one, the end
  // fell into the start's cell, or into the warning board's cell, which then keeps the end's
  // third value.
  const auto find_end = [&](Order& o) {
    const TrackCell& start = o.start;
    const auto ends_it = [&](std::int64_t c) {
      const TrackCell& e = cell(c);
      return e.kind == kSlowOrderEnd && !end_used[static_cast<std::size_t>(c)] &&
             e.value1 == start.value1 && e.value2 == start.value2 && e.value3 == start.value3;
    };
    for (std::int64_t c = o.n + 1; c < size && o.end < 0; ++c) {
      if (ends_it(c)) o.end = c;
    }
    for (std::int64_t c = o.n - 1; c >= 0 && o.end < 0; --c) {
      if (ends_it(c)) o.end = c;
    }
    const std::int64_t w = o.n - kWarningCells;
    if (o.end >= 0) {
      end_used[static_cast<std::size_t>(o.end)] = true;
    } else if (o.warned && o.board_shows && start.value3 != 0 && cell(w).value3 == start.value3) {
      o.end = w;
    } else {
      o.end = o.n;
    }
  };
  const auto entry = [&](const Order& o) {
    std::int64_t x = point_at(o.n);
    if (o.pre >= 0 && o.pre == o.n - 26) {
      x = layer_at(o.n) - 75;
    } else if (o.warned && x == kFirstWarnedStart) {
      x = kFirstWarnedStart + 10;
    }
    const TrackCell& start = o.start;
    const std::int64_t second = start.value2 != 0 ? start.value2 : (o.numbered ? 65536 : 0);
    RecoveredSlowOrder r;
    r.entry.values = {x,     start.value1, point_at(o.end) - x, start.value3, o.pre >= 0 ? 1 : 0,
                      second};
    r.cells = {o.n, o.end};
    if (o.warned) r.cells.push_back(o.n - kWarningCells);
    for (int k = 0; o.pre >= 0 && k < kPreWarningCells; ++k) r.cells.push_back(o.pre - k);
    return r;
  };

  for (std::int64_t n = 0; n < size; ++n) {
    if (cell(n).kind == kSlowOrderStart) orders.push_back(order_at(n, cell(n), -1));
  }
  take_pre_warnings(0);
  for (Order& o : orders) find_end(o);
  // An end without its start: a station's stop took the start over, and keeps its second and
  // third values. The nearest such stop before the end, else after it. (Its warning board, if
  // it has one, is then its own.)
  const std::size_t visible = orders.size();
  std::set<std::int64_t> taken;
  for (std::int64_t e = 0; e < size; ++e) {
    if (cell(e).kind != kSlowOrderEnd || end_used[static_cast<std::size_t>(e)]) continue;
    std::int64_t found = -1;
    const auto fits = [&](std::int64_t s) {
      return s != e && !taken.contains(s) && cell(s).value2 == cell(e).value2 &&
             cell(s).value3 == cell(e).value3;
    };
    for (auto it = stops.lower_bound(e); it != stops.begin() && found < 0;) {
      --it;
      if (fits(*it)) found = *it;
    }
    for (auto it = stops.upper_bound(e); it != stops.end() && found < 0; ++it) {
      if (fits(*it)) found = *it;
    }
    if (found < 0) continue;
    taken.insert(found);
    end_used[static_cast<std::size_t>(e)] = true;
    TrackCell start = cell(found);
    start.value1 = cell(e).value1;
    orders.push_back(order_at(found, start, e));
  }
  // A warning board without its start: the stop 24 cells on took the start over (and its end
  // too, when the end fell into the start's cell).
  std::vector<bool> warned_cell(track.size(), false);
  for (const Order& o : orders) {
    if (o.warned) warned_cell[static_cast<std::size_t>(o.n - kWarningCells)] = true;
  }
  for (std::int64_t w = 0; w + kWarningCells < size; ++w) {
    const std::int64_t n = w + kWarningCells;
    if (cell(w).kind != kWarningBoard || warned_cell[static_cast<std::size_t>(w)] ||
        !stops.contains(n) || taken.contains(n) || cell(n).value2 != cell(w).value2) {
      continue;
    }
    taken.insert(n);
    TrackCell start = cell(n);
    start.value1 = cell(w).value1;
    Order o = order_at(n, start, -1);
    find_end(o);
    orders.push_back(o);
  }
  take_pre_warnings(visible);
  for (std::size_t k = 0; k < orders.size(); ++k) {
    out.push_back(entry(orders[k]));
    if (k >= visible) out.back().hidden_start = orders[k].n;
  }
  return out;
}

}  // namespace sb
