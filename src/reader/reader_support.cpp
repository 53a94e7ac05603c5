/*
 * Implements the checked access and narrowing helpers declared in reader_support.h. The narrowing
 * and lookup helpers either return a value that fits its destination or throw ReadFailure, which
 * while_reading later places in the file. The diagnostic helpers record a fault on the scenario
 * through set_error and return the Diagnostic, so callers can rewrite its message or add fixes.
 * range_ok does both: it throws when no track table exists, and otherwise records
 * kBeyondTrackTable, folding later refusals from the same file under a per-file key.
 */
#include "reader/reader_support.h"

#include "model/cell_geometry.h"
#include "model/rounding.h"
#include "reader/read_failure.h"

namespace sb {

// Every path throws. A missing table is tested first, so any n on a table-less scenario gets the
// "no track yet" message; a negative n is reported at value 1, the position field, and any other n
// at the entry's keyword.
void no_track_cell(const Scenario& s, std::int64_t n) {
  if (!s.has_track_table()) {
    throw ReadFailure("there is no track yet: the line file gives no \"lunghezza percorso\"");
  }
  // A cell before the first is mostly a negative position: the entry's first value.
  if (n < 0) {
    throw ReadFailure::of_value(
        "the cell at " + cell_range(n) + " lies before the start of the line", 1);
  }
  throw ReadFailure("the cell at " + cell_range(n) + " lies beyond the end of the track at " +
                    std::to_string(layer_chainage(s.cell_count)) + " m (the route's " +
                    std::to_string(s.station_table[kTrainDataSlot].end_m) + " m and its " +
                    run_out_text() + ")");
}

Diagnostic& cell_taken(Scenario& s, Fault code, std::int64_t n, const std::string& what) {
  Diagnostic& d = set_error(s, code);
  d.message = what + " at " + cell_range(n) + " already holds an object";
  d.note("the cell holds " + origin_of(s, n), origin_spot(s, n));
  return d;
}

Diagnostic& value_fault(Scenario& s, Fault code, int value) {
  Diagnostic& d = set_error(s, code);
  d.where = value_spot(s.diagnostics.where, value);
  return d;
}

Diagnostic& value_fault(Scenario& s, Fault code, int value, std::int32_t position) {
  value_fault(s, code, value);
  set_error_position(s, position);
  return *s.diagnostics.last_fault();
}

void offer_multiples(Diagnostic& d, const SourceSpot& spot, std::int64_t v, std::int64_t step) {
  if (step <= 0) return;
  // Integer division truncates toward zero, so negative values take the second branch to round
  // down: v = 130, step = 50 gives 100 and 150; v = -130 gives -(179 / 50 * 50) = -150, so -150
  // and -100.
  const std::int64_t below = v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
  for (const std::int64_t meant : {below, below + step}) {
    auto edit = replace_field(spot, std::to_string(meant));
    // When replace_field yields no edit, offering stops; if the first multiple fails, neither fix
    // is offered.
    if (!edit) return;
    d.fix(one_edit_fix("Write " + std::to_string(meant) + " m", std::move(*edit), false));
  }
}

std::int32_t round_index(double q) {
  const auto r = round_to_int32(q);
  // round_to_int32 gives no value when the rounded result does not fit 32 bits; that becomes a
  // failure at the entry.
  if (!r) throw ReadFailure("a position lies outside the route");
  return *r;
}

std::int32_t point_cell(std::int32_t p) {
  return round_index(point_cell_fraction(p));
}

std::int32_t stretch_cell(std::int32_t p) {
  return round_index(in_cells(p));
}

std::uint8_t low8(std::int64_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
std::int16_t low16(std::int64_t v) {
  // Goes through uint16 so the low bits are kept as two's complement: low16(40000) is 40000 -
  // 65536 = -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

std::uint8_t fit_u8(std::int64_t v, const char* what) {
  if (v < 0 || v > 255) {
    // Reported at the field just read, unlike fit_i32, which reports at the entry's keyword.
    throw ReadFailure(std::string(what) + " " + std::to_string(v) + " does not fit 0 to 255",
                      ReadFailure::At::kField);
  }
  return static_cast<std::uint8_t>(v);
}

std::int16_t fit_i16(std::int64_t v, const char* what) {
  if (v < -32768 || v > 32767) {
    throw ReadFailure(std::string(what) + " " + std::to_string(v) + " does not fit -32768 to 32767",
                      ReadFailure::At::kField);
  }
  return static_cast<std::int16_t>(v);
}

std::int32_t fit_i32(std::int64_t v, const char* what) {
  if (v < INT32_MIN || v > INT32_MAX) {
    throw ReadFailure(std::string(what) + " " + std::to_string(v) + " does not fit 32 bits");
  }
  return static_cast<std::int32_t>(v);
}

std::string fit_name(std::string_view text, const char* what) {
  if (text.size() > kMaxNameBytes) {
    throw ReadFailure(std::string(what) + " of " + std::to_string(text.size()) +
                      " bytes is longer than the " + std::to_string(kMaxNameBytes) +
                      " bytes a name can hold");
  }
  return std::string(text);
}

bool range_ok(Scenario& s, std::int32_t p, int margin) {
  // no_track_cell throws here, because the table is missing and the test comes first.
  if (!s.has_track_table()) no_track_cell(s, 0);
  // With margin 100 on 100 cells, p = 4900 gives in_cells(5000) = 100, accepted; p = 4901 is
  // refused.
  if (in_cells(static_cast<double>(p) + margin) <= s.cell_count) return true;
  // Reading on, the entries of a file past the track table's end after the first are counted
  // on it: one route length or one shifted value puts them all there.
  const std::string key = "beyond-track-table " + s.diagnostics.where.file;
  // After the file's first refusal, folded counts this entry on that diagnostic, and only the
  // scenario's error code and position are updated.
  if (s.diagnostics.folded(key, "entry after it lies beyond the end of the track table",
                           "entries after it lie beyond the end of the track table")) {
    s.error_code = fault_number(Fault::kBeyondTrackTable);
    s.error_position = p;
    return false;
  }
  // The first refusal in a file gets its own diagnostic, pointing at value 1, the position.
  Diagnostic& d = value_fault(s, Fault::kBeyondTrackTable, 1, p);
  const ReadPosition& at = s.diagnostics.where;
  const std::string entry = at.in_entry ? "\"" + std::string(at.keyword) + "\"" : "the entry";
  d.message = entry + " lies beyond the end of the track table, which takes entries up to " +
              std::to_string(last_accepted_position(s.cell_count, margin)) + " m: the route's " +
              std::to_string(s.station_table[kTrainDataSlot].end_m) + " m and its " +
              run_out_text() + ", less " + std::to_string(margin) + " m";
  // Registers this diagnostic under the per-file key, so later refusals in the same file fold into
  // it.
  s.diagnostics.fold_into_last(key);
  return false;
}

}  // namespace sb
