/*
 * Builds the hover texts for the entries of a scenario file. Positions are turned into track cells
 * with the reader's rounding helpers, stations and curves are summed up, and the range check is
 * worded. Every function reads values through DocumentSyntax (`number_of`, `entry_place`) and
 * returns an empty string when a needed value was not read as a number, so the hover then shows
 * nothing rather than a wrong figure. Keyword rows are compared by spelling through `is`. Running
 * values search the syntax tree ahead for the next entry of the same keyword to find where they
 * stop.
 */
#include "lsp/position_hover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "model/cell_geometry.h"
#include "model/rounding.h"
#include "model/station_record.h"
#include "reader/reader_support.h"
#include "reader/route_geometry.h"

namespace sb {
namespace {

// The keyword table holds copies of the rows: a row is known by its spelling.
bool is(const Keyword& k, const Keyword& row) {
  return k.spelling == row.spelling;
}

// "cell 101, 5000 to 5050 m": a point object's cell and the stretch of route it stands for.
std::string point_text(std::int32_t n) {
  // The metres come from `cell_range`, so they follow the reader's layout of cell `n`.
  return "cell " + std::to_string(n) + ", " + cell_range(n);
}

// "cells 100 to 119, 5000 to 6000 m": cells of a running value, cell n from n x 50 on.
std::string stretch_text(std::int32_t first, std::int32_t last) {
  // The stretch ends at the chainage of the cell after `last`. For example, cells 100 to 119 give
  // 5000 to 6000 m.
  if (first == last) {
    return "cell " + std::to_string(first) + ", " + std::to_string(layer_chainage(first)) + " to " +
           std::to_string(layer_chainage(first + 1)) + " m";
  }
  return "cells " + std::to_string(first) + " to " + std::to_string(last) + ", " +
         std::to_string(layer_chainage(first)) + " to " + std::to_string(layer_chainage(last + 1)) +
         " m";
}

// The position of the next entry of row `k` after the entry whose keyword field is `after`.
std::optional<std::int32_t> next_position(const DocumentSyntax& syntax, std::size_t after,
                                          const Keyword& k) {
  const SyntaxTree& tree = syntax.tree();
  // Fields are scanned forward in file order, skipping those that are not keywords. The first
  // entry whose row matches decides the result: its first value, or nothing when that value is not
  // a number.
  for (std::size_t i = after + 1; i < tree.field_count(); ++i) {
    const SyntaxField f = tree.field(i);
    if (f.role != FieldRole::kKeyword) continue;
    const DocumentSyntax::EntryPlace next = syntax.entry_place(i);
    if (next.row != nullptr && is(*next.row, k)) return syntax.number_of(next, 1);
  }
  return std::nullopt;
}

// A running value (gradient, speed, adhesion) from its entry's cell up to the next entry's.
std::string running_text(const DocumentSyntax& syntax, std::size_t keyword, const Keyword& k,
                         std::int32_t p) {
  // A cell before the line's first holds nothing: the value then holds from cell 0.
  const std::int32_t first = std::max(stretch_cell(p), 0);
  // A negative cell from `stretch_cell` has been raised to 0.
  const std::string from = "Holds from cell " + std::to_string(first) + " (" +
                           std::to_string(layer_chainage(first)) + " m)";
  const std::optional<std::int32_t> next = next_position(syntax, keyword, k);
  // With no later entry of the same kind, the value runs to the end of the track table.
  if (!next) return from + " to the end of the track table.";
  const std::int32_t upto = stretch_cell(*next);
  // When the next entry lands in the same cell or earlier, no cell range can be given, so only the
  // next entry is named.
  if (upto <= first) return from + ", until the next \"" + std::string(k.spelling) + "\" entry.";
  // The next entry's own cell belongs to the next value. For example, first 100 and upto 120 give
  // cells 100 to 119.
  return "Holds over " + stretch_text(first, upto - 1) + ", up to the next \"" +
         std::string(k.spelling) + "\" entry.";
}

std::string metres(std::int64_t m) {
  return std::to_string(m) + " m";
}

// A station: where its platform lies, where the train stops, and how far the stations before
// and after it in the file stand.
std::string station_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry) {
  const std::optional<std::int32_t> p = syntax.number_of(entry, 1);
  const std::optional<std::int32_t> kind = syntax.number_of(entry, 2);
  const std::optional<std::int32_t> length = syntax.number_of(entry, 3);
  // Position, kind and length must all be numbers, and the kind must fit in a byte before the
  // cast. Otherwise the text is empty.
  if (!p || !kind || !length || *kind < 0 || *kind > 255) return {};
  const auto k = static_cast<std::uint8_t>(*kind);
  const std::optional<std::int32_t> extended = syntax.number_of(entry, 6);
  // A missing sixth value counts as 0, which is not extended.
  const PlatformSpan span = platform_span(k, *p, *length, extended.value_or(0) != 0);
  std::string text = "The platform runs from " + metres(span.start_m) + " to " +
                     metres(span.end_m) + " (" +
                     (is_terminus_kind(k)    ? "a terminus: it ends 150 m past the position"
                      : is_two_sided_kind(k) ? metres(*length) + " on each side of the position"
                                             : "centred on the position") +
                     ").";
  if (!marks_track(k)) {
    text += " A station of kind " + std::to_string(*kind) + " marks no track cell: no stop cell.";
  } else if (const double q = in_cells(static_cast<double>(span.end_m)) - 1; !(q > 1)) {
    text += " Its stop would fall at or before 50 m (fault 24).";
  } else if (const auto n = round_to_int32(q)) {
    text += " The train stops in " + point_text(*n) + ".";
  }
  // The neighbours in the file, as the reader takes the stations: in their order.
  const SyntaxTree& tree = syntax.tree();
  std::optional<std::int32_t> before;
  std::optional<std::int32_t> after;
  // Each keyword field of the file is visited in order. `before` ends as the last station ahead of
  // this entry and `after` as the first one past it. Stations without a numeric position are
  // skipped.
  for (std::size_t i = 0; i < tree.field_count(); ++i) {
    if (tree.field(i).role != FieldRole::kKeyword || i == entry.keyword) continue;
    const DocumentSyntax::EntryPlace other = syntax.entry_place(i);
    if (other.row == nullptr || !is(*other.row, kw::kStation)) continue;
    const std::optional<std::int32_t> q = syntax.number_of(other, 1);
    if (!q) continue;
    if (i < entry.keyword) before = q;
    if (i > entry.keyword && !after) after = q;
  }
  if (before) {
    // The subtraction is done in 64 bits so that positions far apart cannot overflow. For example,
    // p = 12000 with the station before at 9000 gives "3000 m after the station before it (at 9000
    // m)".
    text += "\n\n" + metres(std::int64_t{*p} - *before) + " after the station before it (at " +
            metres(*before) + ")";
    // A semicolon joins the sentence about the station after; without one, the text ends with a
    // full stop.
    text += after ? "; " : ".";
  } else if (after) {
    text += "\n\nThe first station; ";
  }
  if (after) {
    text += metres(std::int64_t{*after} - *p) + " before the station after it (at " +
            metres(*after) + ").";
  }
  return text;
}

// A curve: the side and class its keyword gives, and how far it turns the route.
std::string curve_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry) {
  const std::string_view written = syntax.text_of(syntax.tree().field(entry.keyword));
  const int digit = curve_class(written);
  // `curve_class` gives 0 when the keyword has no class digit, and the curvature is then not read.
  if (digit == 0) return "Holds no class digit 1 to 6: the curve is not read.";
  const double c = curve_curvature(written);
  // The radius is 1/|c|, rounded; a negative curvature is a left curve.
  const long radius = std::lround(1.0 / std::abs(c));
  std::string text = "A " + std::string(c < 0 ? "left" : "right") + " curve of class " +
                     std::to_string(digit) + ": a radius of " + std::to_string(radius) + " m.";
  const std::optional<std::int32_t> p = syntax.number_of(entry, 1);
  const std::optional<std::int32_t> n = syntax.number_of(entry, 2);
  if (p && n && *n > 0) {
    // The turn is the curvature times the length in radians, converted to degrees. For example, c
    // = 0.001 and n = 500 give 0.5 rad, printed as "28.6".
    const double degrees = std::abs(c) * *n * 180.0 / std::numbers::pi;
    char turn[32];
    std::snprintf(turn, sizeof turn, "%.1f", degrees);
    text += " From " + metres(*p) + " to " + metres(std::int64_t{*p} + *n) +
            " the route plan turns by " + turn + " degrees; the track cells hold nothing of it.";
  }
  return text;
}

}  // namespace

std::string entry_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry) {
  // An entry without a row or without a keyword field gets no text.
  if (entry.row == nullptr || entry.keyword == SyntaxTree::kNone) return {};
  if (is(*entry.row, kw::kStation)) return station_text(syntax, entry);
  if (is(*entry.row, kw::kCurve)) return curve_text(syntax, entry);
  return {};
}

std::string landing_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry,
                         int index) {
  if (entry.row == nullptr) return {};
  const Keyword& k = *entry.row;
  const std::optional<std::int32_t> p = syntax.number_of(entry, 1);
  // Both the position (value 1) and the length (value 3) of a slow order show where it starts and
  // ends.
  if (is(k, kw::kSlowOrder) && (index == 1 || index == 3)) {
    // From the start cell round(x / 50 + 1) to the end cell round((x + l) / 50 + 1).
    if (!p) return {};
    std::string text = "The slow order starts in " + point_text(point_cell(*p));
    if (const std::optional<std::int32_t> l = syntax.number_of(entry, 3)) {
      // Without a length, the hover of value 1 shows the start alone, while the hover of value 3
      // gives nothing.
      const double end = point_cell_fraction(static_cast<double>(*p) + *l);
      text += " and ends in " + point_text(round_index(end));
    } else if (index == 3) {
      return {};
    }
    return text + ".";
  }
  if (is(k, kw::kMountainSide) && (index == 1 || index == 2)) {
    // Cells round(start / 50) to round(end / 50 - 1).
    const std::optional<std::int32_t> end = syntax.number_of(entry, 2);
    if (!p || !end) return {};
    const std::int32_t first = stretch_cell(*p);
    // Start and end are rounded on their own. For example, 5000 and 6000 give cells 100 to 119.
    const std::int32_t last = round_index(in_cells(*end) - 1);
    if (last < first) return "The stretch covers no cell: its end is not past its start.";
    return "The stretch covers " + stretch_text(first, last) + ".";
  }
  // The remaining kinds have a position only in value 1.
  if (index != 1 || !p) return {};
  if (is(k, kw::kGradient) || is(k, kw::kSpeed) || is(k, kw::kAdhesion)) {
    return running_text(syntax, entry.keyword, k, *p);
  }
  if (is(k, kw::kAbbattimentoPoint)) {
    // The cell is taken with `stretch_cell`, not `point_cell` as for a signal.
    return "Lands in " + point_text(stretch_cell(*p)) + ", one cell before a signal at " +
           std::to_string(*p) + " m.";
  }
  if (is(k, kw::kSignal) || is(k, kw::kSpeedBoard) || is(k, kw::kSignboard)) {
    return "Lands in " + point_text(point_cell(*p)) + ".";
  }
  return {};
}

std::string range_check_text(const TrackExtent& track, int margin_m) {
  const std::string margin = std::to_string(margin_m) + " m";
  // When the line's track is not known (no cells), the rule is stated without figures.
  if (track.cells <= 0) {
    return "up to " + margin + " before the end of the track table, which covers the route " +
           "length and its " + run_out_text() + " (beyond it, fault 15 ends the reading)";
  }
  // With the track known, the last accepted position is given as a figure, computed from the cell
  // count and the margin.
  return "up to " + std::to_string(last_accepted_position(track.cells, margin_m)) +
         " m: the route's " + std::to_string(track.route_m) + " m and its " + run_out_text() +
         ", less " + margin + " (beyond it, fault 15 ends the reading)";
}

}  // namespace sb
