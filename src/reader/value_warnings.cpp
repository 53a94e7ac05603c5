/*
 * Checks values read from the scenario's files and records warnings at the spot of the offending
 * value in the current entry. Most checks compare a value with the range its stored field keeps.
 * Out of range, the warning tells what is stored instead, and an editor fix offers the nearest
 * value kept as written. Time checks offer the same time carried into hours and minutes.
 * Slow-order checks flag short or negative lengths, then, once all orders are read, overlaps and
 * the stations spanned. Small helpers format clock text and shortened lists for the messages.
 */
#include "reader/value_warnings.h"

#include <algorithm>
#include <cstdio>

#include "model/speed_board_packing.h"
#include "reader/reader_support.h"

namespace sb {
namespace {

constexpr int kShortestSlowOrder = 50;  // metres: a shorter one may end in its start cell

// Values are numbered from 1, with the position as value 1, so the value after the position is 2.
Diagnostic& warn_value(Scenario& s, Warning w, int value, std::string message) {
  return warn(s, w, std::move(message), value_spot(s.diagnostics.where, value));
}

// Offers, on `d`, to write `nearest` in place of value `value`: the nearest value that its
// field keeps as written. Only the editor offers it: the author may have meant another one.
void offer_nearest(Scenario& s, Diagnostic& d, int value, std::int64_t nearest) {
  // When the field's spot cannot be rewritten, the warning stands without a fix.
  auto edit = replace_field(value_spot(s.diagnostics.where, value), std::to_string(nearest));
  if (!edit) return;
  d.fix(one_edit_fix("Write " + std::to_string(nearest) + ", the nearest value stored as written",
                     std::move(*edit), false));
}

// Warns when v lies outside low to high. `stored` is what the field keeps and only goes into the
// message. The offer is v clamped into the range: 300 in a byte offers 255, and -40000 in a 16-bit
// field offers -32768.
void check_low_bits(Scenario& s, std::int64_t v, int value, const std::string& what,
                    std::int64_t low, std::int64_t high, std::int64_t stored, const char* field) {
  if (v >= low && v <= high) return;
  Diagnostic& d =
      warn_value(s, Warning::kValueWrapped, value,
                 what + " " + std::to_string(v) + " does not fit the " + field +
                     " it is stored in (" + std::to_string(low) + " to " + std::to_string(high) +
                     "): it keeps its low bits "
                     "and is stored as " +
                     std::to_string(stored));
  offer_nearest(s, d, value, std::clamp(v, low, high));
}

// "09:15:00" for a number of seconds (the hours may pass 23).
std::string clock_text(std::int64_t seconds) {
  // The sign is written once in front and the parts come from the magnitude, so -3700 gives
  // -01:01:40 and 90000 gives 25:00:00.
  const bool negative = seconds < 0;
  const std::int64_t t = negative ? -seconds : seconds;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld:%02lld", negative ? "-" : "",
                static_cast<long long>(t / 3600), static_cast<long long>(t / 60 % 60),
                static_cast<long long>(t % 60));
  return buffer;
}

// "the station at 800 m", "the stations at 800 m and 1600 m", "... 800 m, 1600 m and 3 more".
std::string listed(const std::vector<std::string>& items) {
  constexpr std::size_t kShown = 3;
  std::string out;
  // Up to four items are all named. From five on, three are named and the rest counted, so five
  // items give "a, b, c and 2 more".
  const std::size_t shown = items.size() > kShown + 1 ? kShown : items.size();
  for (std::size_t i = 0; i < shown; ++i) {
    // " and " joins only the last two items of a list shown in full; a cut list keeps commas, and
    // its " and" goes before the count.
    if (i > 0) out += i + 1 == shown && shown == items.size() ? " and " : ", ";
    out += items[i];
  }
  if (shown < items.size()) out += " and " + std::to_string(items.size() - shown) + " more";
  return out;
}

// Offers, on `d`, the same time written with its minutes and seconds carried into hours and
// minutes (9, 75, 0 as 10, 15, 0), when that is a time of day.
void offer_carried_time(Scenario& s, Diagnostic& d, const std::int64_t (&hms)[3], int first) {
  // Example: 9, 75, 0 totals 36900 s, giving 10, 15, 0, and only the hour and minutes fields are
  // edited. A negative total, or one of a whole day or more, gets no offer.
  const std::int64_t total = (hms[0] * 60 + hms[1]) * 60 + hms[2];
  if (total < 0 || total >= 24 * 3600) return;
  const std::int64_t carried[3] = {total / 3600, total / 60 % 60, total % 60};
  Fix f;
  f.message = "Write " + std::to_string(carried[0]) + ", " + std::to_string(carried[1]) + ", " +
              std::to_string(carried[2]) + ", the same time carried";
  for (int k = 0; k < 3; ++k) {
    if (carried[k] == hms[k]) continue;
    auto edit =
        replace_field(value_spot(s.diagnostics.where, first + k), std::to_string(carried[k]));
    // If any changed field cannot be rewritten, the whole offer is dropped, so a partly carried
    // time is never offered.
    if (!edit) return;
    f.edits.push_back(std::move(*edit));
  }
  if (!f.edits.empty()) d.fix(std::move(f));
}

}  // namespace

void check_gradient(Scenario& s, std::int64_t g, int value) {
  // The byte holds the gradient plus 100; a gradient fits exactly when this round trip through the
  // low byte gives it back unchanged.
  const std::int64_t stored = std::int64_t{low8(g + 100)} - 100;
  if (stored == g) return;
  Diagnostic& d =
      warn_value(s, Warning::kValueWrapped, value,
                 "the gradient " + std::to_string(g) +
                     " does not fit the byte it is stored in, as the gradient plus 100 (-100 to "
                     "155): it keeps its low bits and is stored as " +
                     std::to_string(stored));
  offer_nearest(s, d, value, std::clamp<std::int64_t>(g, -100, 155));
}

void check_low8(Scenario& s, std::int64_t v, int value, const std::string& what) {
  check_low_bits(s, v, value, what, 0, 255, low8(v), "byte");
}

void check_low16(Scenario& s, std::int64_t v, int value, const std::string& what) {
  check_low_bits(s, v, value, what, -32768, 32767, low16(v), "16-bit field");
}

void check_mountain_type(Scenario& s, std::int64_t t, int value) {
  // Types above 10 carry markers and have 10 taken off before the byte test, so 265 fits as type
  // 255 while 266 does not. A negative type is offered 0, any too-large one 265.
  const std::int64_t type = t > 10 ? t - 10 : t;
  if (type >= 0 && type <= 255) return;
  Diagnostic& d = warn_value(
      s, Warning::kValueWrapped, value,
      "the mountain-side type " + std::to_string(t) +
          " does not fit the byte it is stored in (0 to 255, or 11 to 265 for a type with "
          "markers): it keeps its low bits and is stored as type " +
          std::to_string(low8(type)));
  offer_nearest(s, d, value, t < 0 ? 0 : 265);
}

void check_range(Scenario& s, std::int64_t v, int value, std::int64_t low, std::int64_t high,
                 const std::string& what, const std::string& why, const char* unit) {
  if (v >= low && v <= high) return;
  warn_value(s, Warning::kValueRange, value,
             what + " " + std::to_string(v) + unit + " is outside " + std::to_string(low) + " to " +
                 std::to_string(high) + unit + ": " + why);
}

// v[0..2] and v[4..6] are the paired s-side and d-side speeds, and v[3] and v[7] the stripe
// counts; value numbers run one above the index, hence 2 + k and 6 + k.
void check_speed_board(Scenario& s, const std::int32_t (&v)[8]) {
  bool all_zero = true;
  for (int k = 0; k < 3; ++k) {
    const std::int32_t s_side = v[k];
    const std::int32_t d_side = v[4 + k];
    all_zero = all_zero && s_side == 0 && d_side == 0;
    const auto packed = pack_speeds(s_side, d_side);
    if (!packed) continue;  // the reading fails on it, with its own message
    const SpeedPair back = unpack_speeds(*packed);
    const auto told = [&](int value, std::int32_t written, int read_back, const char* side) {
      if (written == read_back) return;
      Diagnostic& d = warn_value(
          s, Warning::kValueWrapped, value,
          "the speed board's " + std::string(side) + "-side speed " + std::to_string(written) +
              " km/h comes back as " + std::to_string(read_back) +
              " km/h: its packed value keeps multiples of 5 from 0 to 495 km/h");
      // Offers the written speed clamped to 0..495 and rounded to the nearest multiple of 5: 82
      // offers 80, 83 offers 85, and 600 offers 495.
      const std::int64_t w = std::clamp<std::int64_t>(written, 0, 495);
      offer_nearest(s, d, value, (w + 2) / 5 * 5);
    };
    told(2 + k, s_side, back.s_kmh, "s");
    told(6 + k, d_side, back.d_kmh, "d");
  }
  const std::string why =
      "the stripes of both sides are packed as s-side stripes x 10 + d-side stripes, and only "
      "0 to 9 come back as written";
  check_range(s, v[3], 5, 0, 9, "the s-side stripe count", why);
  check_range(s, v[7], 9, 0, 9, "the d-side stripe count", why);
  // The all-zero warning needs all six speeds at 0; the stripe counts do not enter into it.
  if (all_zero) {
    warn(s, Warning::kZeroSpeedBoard,
         "every speed of the speed board is 0 km/h: the board shows no speed at all; its values "
         "after the position are three s-side speeds, the s-side stripes, three d-side speeds "
         "and the d-side stripes");
  }
}

void check_time_of_day(Scenario& s, const std::int64_t (&hms)[3], int first,
                       const std::string& what, bool as_seconds) {
  static constexpr const char* kParts[] = {"hour", "minutes", "seconds"};
  static constexpr std::int64_t kLimits[] = {24, 60, 60};
  // Only the first part out of range is warned, then the check returns, so 24, 75, 0 warns only at
  // the hour, while the carried-time offer still looks at all three parts.
  for (int k = 0; k < 3; ++k) {
    if (hms[k] >= 0 && hms[k] < kLimits[k]) continue;
    std::string message = what + " has the " + kParts[k] + " " + std::to_string(hms[k]) +
                          ", outside 0 to " + std::to_string(kLimits[k] - 1);
    // The three parts are added up as seconds, so 9, 75, 0 is reported as stored as 10:15:00.
    if (as_seconds) {
      message += ": it is stored as " + clock_text((hms[0] * 60 + hms[1]) * 60 + hms[2]) +
                 " after the day's start";
    } else {
      message += ": the simulator's clock starts at a time that does not exist";
    }
    Diagnostic& d = warn_value(s, Warning::kTimeOfDay, first + k, std::move(message));
    offer_carried_time(s, d, hms, first);
    return;
  }
}

void check_slow_order_length(Scenario& s, std::int32_t start, std::int32_t length) {
  // Lengths under 50 m warn at the third value. A negative length gets the end-before-start
  // wording, and 0 to 49 the start-cell wording.
  if (length >= kShortestSlowOrder) return;
  std::string message = "the slow order at " + std::to_string(start) + " m has the length " +
                        std::to_string(length) + " m: ";
  if (length < 0) {
    message += "its end is placed before its start";
  } else {
    message += "it may end in its own start cell, and then the track after it has no end to it";
  }
  message += "; the third value is the slow order's length in metres, at least " +
             std::to_string(kShortestSlowOrder) + ", not its end";
  warn_value(s, Warning::kSlowOrderLength, 3, std::move(message));
}

void check_slow_order_spans(Scenario& s, const std::vector<SlowOrderRead>& orders,
                            std::int32_t stations) {
  // Orders under 50 m take no part here, neither as subject nor as partner, since
  // check_slow_order_length has warned on them.
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const SlowOrderRead& o = orders[i];
    if (o.length < kShortestSlowOrder) continue;  // told already
    const std::int64_t end = std::int64_t{o.start} + o.length;
    std::vector<std::string> across;
    for (std::size_t j = 0; j < orders.size(); ++j) {
      const SlowOrderRead& other = orders[j];
      if (j == i || other.length < kShortestSlowOrder) continue;
      // Spans are closed at both ends, so an order starting exactly where another ends counts as
      // overlapping.
      const std::int64_t other_end = std::int64_t{other.start} + other.length;
      // Each overlap is told once, at the later of the two entries.
      if (j > i || other.start > end || o.start > other_end) continue;
      across.push_back("the slow order at " + std::to_string(other.start) + " m (line " +
                       std::to_string(other.line) + ")");
    }
    std::vector<std::string> passed;
    // Stations come from slots 1 to `stations`, kept below kStationSlots, and count only when
    // strictly inside the span, not at its start or end.
    for (std::int32_t slot = 1; slot <= stations && slot < kStationSlots; ++slot) {
      const std::int32_t p = s.station_table[static_cast<std::size_t>(slot)].position_m;
      if (p > o.start && p < end) passed.push_back(std::to_string(p) + " m");
    }
    // This guesses that the third value was written as an end: it must exceed the start and the
    // span must pass a station. Example: start 800 with length 1600 runs to 2400; a station at
    // 1200 leads to an offer of 800 m, from 800 to 1600.
    const bool end_for_length = o.length > o.start && !passed.empty();
    // A single passed station, with no overlap and no end guess, raises no warning; two or more
    // passed stations always do.
    if (across.empty() && passed.size() < 2 && !end_for_length) continue;
    if (!passed.empty()) {
      across.push_back(std::string(passed.size() == 1 ? "the station at " : "the stations at ") +
                       listed(passed));
    }
    std::string message = "the slow order at " + std::to_string(o.start) + " m with the length " +
                          std::to_string(o.length) + " m runs to " + std::to_string(end) +
                          " m, across " + listed(across);
    if (end_for_length) {
      message += ": the third value is its length in metres, not its end (as an end, " +
                 std::to_string(o.length) + " m would make it " +
                 std::to_string(o.length - o.start) + " m long)";
    }
    // The warning uses the length spot saved with each order, since this check runs only after all
    // orders are read.
    Diagnostic& d = warn(s, Warning::kSlowOrderSpan, std::move(message), o.length_spot);
    if (end_for_length) {
      const std::int32_t meant = o.length - o.start;
      if (auto edit = replace_field(o.length_spot, std::to_string(meant))) {
        d.fix(one_edit_fix("Write the length " + std::to_string(meant) + " m, from " +
                               std::to_string(o.start) + " m to " + std::to_string(o.length) + " m",
                           std::move(*edit), false));
      }
    }
  }
}

}  // namespace sb
