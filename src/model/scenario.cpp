/*
 * Implements the scenario's naming, fault and warning recording, and per-cell origin records, all
 * kept on the one Scenario. set_error stores a fault's number in error_code and adds a diagnostic
 * at the reader's current spot; set_error_position then lends its position to that last fault.
 * record_origin turns the reader's current field or entry span into a file number, line, 1-based
 * column and width. origin_spot and origin_of read those records back. File names are listed once
 * in diagnostics.files, and an origin keeps index + 1 so that 0 means no file.
 */
#include "model/scenario.h"

#include <algorithm>

#include "model/code_page.h"

namespace sb {
namespace {

std::string stored_form(const std::string& name) {
  SingleByteText text = to_single_byte(name);
  return text.unmappable ? name : std::move(text.bytes);
}

// The index + 1 of `file` in the list of files that origins refer to.
std::uint32_t file_number(Diagnostics& d, const std::string& file) {
  // A linear search, so a file is listed once and keeps its number. With files {"a", "b"}, "b"
  // gives 2 and a new "c" is appended and gives 3.
  for (std::size_t k = 0; k < d.files.size(); ++k) {
    if (d.files[k] == file) return static_cast<std::uint32_t>(k + 1);
  }
  d.files.push_back(file);
  return static_cast<std::uint32_t>(d.files.size());
}

}  // namespace

void set_names(Scenario& s, std::string scenario, std::string line) {
  // The stored forms are made first, because `scenario` and `line` are moved from just after.
  s.stored_scenario_name = stored_form(scenario);
  s.stored_line_name = stored_form(line);
  s.scenario_name = std::move(scenario);
  s.line_name = std::move(line);
}

Diagnostic& set_error(Scenario& s, Fault fault) {
  s.error_code = fault_number(fault);
  Diagnostic d;
  d.code = fault_number(fault);
  // The fault is placed at the reader's current position in the file it is reading.
  d.where = current_spot(s.diagnostics.where);
  return s.diagnostics.add(std::move(d));
}

void set_error_position(Scenario& s, std::int32_t position) {
  s.error_position = position;
  // error_position is overwritten on every call, but only the last fault is touched, and only when
  // it has no position yet.
  Diagnostic* last = s.diagnostics.last_fault();
  if (last != nullptr && !last->position) last->position = position;
}

Diagnostic& set_error(Scenario& s, Fault fault, std::int32_t position) {
  set_error(s, fault);
  set_error_position(s, position);
  // The last fault here is the one set_error just added.
  return *s.diagnostics.last_fault();
}

Diagnostic& warn(Scenario& s, Warning w, std::string message) {
  return warn(s, w, std::move(message), current_spot(s.diagnostics.where));
}

Diagnostic& warn(Scenario& s, Warning w, std::string message, SourceSpot spot) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.warning = w;
  d.message = std::move(message);
  d.where = std::move(spot);
  return s.diagnostics.add(std::move(d));
}

std::size_t blocking_diagnostics(const Scenario& s) {
  const Diagnostics& d = s.diagnostics;
  // With 2 faults and 3 warnings this gives 5 when warnings count as faults, else 2.
  return d.faults() + (s.warnings_are_faults ? d.warnings() : 0);
}

void record_origin(Scenario& s, std::int64_t n, const char* what, std::int32_t position) {
  // A cell outside the track table is ignored, so no origin is recorded before the route length is
  // read. A later entry for the same cell overwrites the record.
  if (!s.has_cell(n)) return;
  const ReadPosition& at = s.diagnostics.where;
  CellOrigin& o = s.cell_origin[n];
  o.file = at.file.empty() ? 0 : file_number(s.diagnostics, at.file);
  // Inside an entry, the whole entry's span is recorded rather than the single field.
  const FieldSpan& span = at.in_entry ? at.entry : at.field;
  o.line = span.line;
  // If the span is unusable, column and width keep their earlier values. Example: line_start 100,
  // start 104, end 110 gives column 5 and width 6, each capped at INT32_MAX.
  if (span.line > 0 && span.start >= span.line_start && span.end >= span.start) {
    o.column = static_cast<std::int32_t>(
        std::min<std::size_t>(span.start - span.line_start + 1, INT32_MAX));
    o.width = static_cast<std::int32_t>(std::min<std::size_t>(span.end - span.start, INT32_MAX));
  }
  o.position = position;
  o.what = what;
}

const CellOrigin* origin_record(const Scenario& s, std::int64_t n) {
  const auto it = s.cell_origin.find(n);
  return it == s.cell_origin.end() ? nullptr : &it->second;
}

SourceSpot origin_spot(const Scenario& s, std::int64_t n) {
  SourceSpot spot;
  const CellOrigin* found = origin_record(s, n);
  if (found == nullptr) return spot;
  const CellOrigin& o = *found;
  // An origin read without a file, or with a number past the list, yields an empty spot.
  if (o.file == 0 || o.file > s.diagnostics.files.size()) return spot;
  spot.file = s.diagnostics.files[o.file - 1];
  spot.line = o.line;
  spot.column = o.column;
  spot.width = o.width;
  return spot;
}

std::string origin_of(const Scenario& s, std::int64_t n) {
  const CellOrigin* found = origin_record(s, n);
  // Example: what "a signal", position 5800 gives "a signal at 5800 m".
  if (found == nullptr || found->what[0] == '\0') return "an object";
  const CellOrigin& o = *found;
  return std::string(o.what) + " at " + std::to_string(o.position) + " m";
}

}  // namespace sb
