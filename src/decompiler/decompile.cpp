#include "decompiler/decompile.h"

#include <bit>
#include <cstdio>
#include <unordered_map>

#include "compiler/memory_build.h"
#include "decompiler/decompile_protection.h"
#include "decompiler/decompile_tables.h"
#include "decompiler/decompile_text.h"
#include "format/record_layout.h"
#include "model/cell_geometry.h"
#include "model/file_names.h"
#include "model/warnings.h"
#include "report/diagnostics.h"

namespace sb {
namespace {

// A warning as decompile prints it: its words and its name in brackets, as a reader warning is.
std::string named_warning(std::string text, Warning w) {
  return std::move(text) + " [" + std::string(warning_name(w)) + "]";
}

// More places than this are summed up in one last warning.
constexpr std::size_t kMostWarnings = 12;

std::string slot_name(std::size_t slot) {
  return "slot " + std::to_string(slot);
}

std::string cell_name(std::size_t n) {
  return "cell " + std::to_string(n) + " (" + cell_range(static_cast<std::int64_t>(n)) + ")";
}

// Walks both lists up to the shorter length; each field that differs in an unequal record becomes
// one line naming the file, the record, the field, the stored value and the rebuilt value. Once
// `out` holds `limit` lines, further differences only raise `more`. `out` and `more` are shared
// across calls, so the station file's lines count against the track file's limit. Example: with
// limit 1 and two differing fields, the first is kept and `more` becomes 1.
template <typename Record, typename Layout>
void compare_records(const std::vector<Record>& stored, const std::vector<Record>& built,
                     const Layout& layout, const char* file, std::string (*record)(std::size_t),
                     std::vector<std::string>& out, std::size_t& more, std::size_t limit) {
  const std::size_t n = std::min(stored.size(), built.size());
  for (std::size_t k = 0; k < n; ++k) {
    if (stored[k] == built[k]) continue;
    for (const auto& field : layout) {
      std::string a, b;
      if (field.is_text()) {
        if (field.text_of(stored[k]) == field.text_of(built[k])) continue;
        a = "\"" + field.text_of(stored[k]) + "\"";
        b = "\"" + field.text_of(built[k]) + "\"";
      } else {
        if (field.number(stored[k]) == field.number(built[k])) continue;
        a = std::to_string(field.number(stored[k]));
        b = std::to_string(field.number(built[k]));
      }
      // The limit is checked only after a difference is found, so every difference is counted,
      // written or not.
      if (out.size() >= limit) {
        ++more;
        continue;
      }
      out.push_back(std::string(file) + ", " + record(k) + ", field " + std::string(field.name) +
                    ": " + a + " in the file, " + b + " compiled again");
    }
  }
  // A length mismatch adds one line, or one count when `out` is full.
  if (stored.size() != built.size() && out.size() < limit) {
    out.push_back(std::string(file) + ": " + std::to_string(stored.size()) +
                  " records in the file, " + std::to_string(built.size()) + " compiled again");
  } else if (stored.size() != built.size()) {
    ++more;
  }
}

std::string element_text(const RouteMatrix& m, std::int32_t metre, int c) {
  switch (m.tag(metre, c)) {
    case ElementTag::kEmpty:
      return "empty";
    case ElementTag::kInt16:
      return "the integer " + std::to_string(static_cast<int>(m.number(metre, c)));
    case ElementTag::kFloat64:
      break;
  }
  // With %.17g a double prints with enough digits to round-trip, so values that differ only in the
  // last bit print differently.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", m.number(metre, c));
  return text;
}

std::optional<std::string> route_difference(const RouteMatrix& stored, const RouteMatrix& built) {
  const char* file = "the route matrix file";
  // The ranges are compared first, since the per-metre walk below reads every metre up to the
  // stored upper bound on both matrices.
  if (stored.upper() != built.upper()) {
    return std::string(file) + ": metres 0 to " + std::to_string(stored.upper()) +
           " in the file, 0 to " + std::to_string(built.upper()) + " compiled again";
  }
  if (stored == built) return std::nullopt;  // one pass over the packed arrays
  for (std::int32_t k = 0; k <= stored.upper(); ++k) {
    for (int c = 0; c < 2; ++c) {
      // Compares bit patterns, so 0.0 and -0.0 differ and a NaN equals a NaN with the same bits.
      const bool same = stored.tag(k, c) == built.tag(k, c) &&
                        std::bit_cast<std::uint64_t>(stored.number(k, c)) ==
                            std::bit_cast<std::uint64_t>(built.number(k, c));
      if (same) continue;
      return std::string(file) + ", metre " + std::to_string(k) + ", coordinate " +
             std::to_string(c) + ": " + element_text(stored, k, c) + " in the file, " +
             element_text(built, k, c) + " compiled again";
    }
  }
  return std::nullopt;
}

// Copies the station table into a vector of the same type as tables.stations, as compare_records
// needs.
std::vector<StationRecord> station_list(const Scenario& s) {
  return {s.station_table.begin(), s.station_table.end()};
}

// Every place where `built` differs from the compiled track and station tables.
std::vector<std::string> table_differences(const CompiledTables& tables, const Scenario& built,
                                           std::size_t limit) {
  std::vector<std::string> out;
  std::size_t more = 0;
  // Stations are compared before the track, so with a limit their lines come first.
  compare_records(tables.stations, station_list(built), kStationRecordLayout, "the station file",
                  slot_name, out, more, limit);
  compare_records(tables.track, built.track_table, kTrackCellLayout, "the track file", cell_name,
                  out, more, limit);
  if (more > 0) out.push_back("and " + std::to_string(more) + " more differences");
  return out;
}

// The compile of the check: the tables in memory, and of the route plan only its steps.
struct CheckBuild {
  std::unique_ptr<Scenario> scenario;
  std::string stopped;
  RouteSteps route;
};

CheckBuild check_build(const std::string& scenario, const std::string& line,
                       const std::string& line_text, const std::string& train_text, bool geometry) {
  CheckBuild b;
  b.scenario = std::make_unique<Scenario>();
  RecordedRoute recorded;
  b.scenario->route_matrix.stream_to(&recorded);
  // The destructor detaches the sink even when build_in_memory throws, so the matrix does not keep
  // pointing at `recorded` after it is gone.
  struct Release {
    RouteMatrix& route;
    ~Release() { route.detach_sink(); }
  } release{b.scenario->route_matrix};
  build_in_memory(*b.scenario, scenario, line, line_text, train_text, geometry, b.stopped);
  b.route = recorded.result();
  return b;
}

const char* stop_place(ReadingStop stop) {
  switch (stop) {
    case ReadingStop::kGeneral:
      return "in the line file's general section";
    case ReadingStop::kBody:
      return "in the line file's body (the train file was not read)";
    case ReadingStop::kTrain:
      return "in the train file";
    case ReadingStop::kNone:
      break;
  }
  return "";
}

}  // namespace

MemoryBuild compile_in_memory(const std::string& scenario, const std::string& line,
                              const std::string& line_text, const std::string& train_text,
                              bool geometry) {
  MemoryBuild b;
  b.scenario = std::make_unique<Scenario>();
  build_in_memory(*b.scenario, scenario, line, line_text, train_text, geometry, b.stopped);
  return b;
}

std::optional<std::string> first_difference(const CompiledTables& tables, const Scenario& built) {
  // The route matrix is compared first; the tables then give at most their first difference, since
  // the limit is 1.
  if (tables.route) {
    if (const auto d = route_difference(*tables.route, built.route_matrix)) return d;
  }
  const std::vector<std::string> d = table_differences(tables, built, 1);
  if (d.empty()) return std::nullopt;
  return d.front();
}

DecompiledFiles decompile(const CompiledTables& tables, const std::string& scenario,
                          const std::string& line) {
  DecompiledFiles out;
  std::optional<RecoveredRoute> held;
  const RecoveredRoute* route = nullptr;
  // Steps given with the tables come before recovering them from the matrix; `held` owns recovered
  // steps so that `route` stays valid for the whole function.
  if (tables.route_steps) {
    route = &*tables.route_steps;
  } else if (tables.route) {
    held = recover_route(*tables.route);
    route = &*held;
  }
  const bool geometry = route != nullptr;
  // The points of the protection pass's value that the pass did not add are authors' entries.
  std::vector<TrackCell> before_stamping = tables.track;
  // stamp writes the marker and code into cell 1's two values, so they are cleared to show the
  // track as it was before stamping when the authors' points are looked for.
  if (before_stamping.size() > 1) before_stamping[1].value1 = before_stamping[1].value2 = 0;
  const AuthorPoints author_points = find_author_points(before_stamping);
  const Recovery recovery = recover_entries(tables.track, tables.stations, author_points, route);
  out.line_file = decompiled_line_file(recovery.entries);
  out.train_file = decompiled_train_file(recovery.entries);
  const CheckBuild build = check_build(scenario, line, out.line_file, out.train_file, geometry);
  const Scenario& again = *build.scenario;

  if (!geometry) {
    out.warnings.push_back(named_warning(
        "there is no route matrix file (a build without the route plan): the curves are "
        "unknown and none are written; the recovered files are checked without a route plan, "
        "as compile --no-geometry compiles them",
        Warning::kNoRouteMatrix));
  }
  std::vector<std::string> differences;
  // Each unexplained route point counts as a difference, and the step comparison is skipped. The
  // warning lists the recorded metres and adds "..." when the count is larger: a count of 5 with
  // metres 10, 20 and 30 recorded gives "10, 20, 30, ...".
  if (route != nullptr && route->unexplained > 0) {
    std::string metres;
    for (std::int64_t m : route->unexplained_metres) {
      metres += (metres.empty() ? "" : ", ") + std::to_string(m);
    }
    if (route->unexplained > static_cast<std::int64_t>(route->unexplained_metres.size())) {
      metres += ", ...";
    }
    out.warnings.push_back(named_warning(
        "the route matrix file has " + std::to_string(route->unexplained) +
            (route->unexplained == 1 ? " point" : " points") +
            " that no step of the route plan makes (metre " + metres +
            "): " + route->first_unexplained + "; the recovered curves make other points there",
        Warning::kUnexplainedRoutePoints));
    differences.push_back("the route matrix file, " + route->first_unexplained);
  } else if (route != nullptr) {
    if (std::string d = route_steps_difference(route->steps, build.route); !d.empty()) {
      differences.push_back(std::move(d));
    }
  }
  // The rebuild's first error is taken as the fault that stopped its reading.
  const Diagnostic* stop_fault = nullptr;
  for (const Diagnostic& d : again.diagnostics.items) {
    if (d.severity == Severity::kError) {
      stop_fault = &d;
      break;
    }
  }
  if (recovery.stop != ReadingStop::kNone) {
    std::string text = "the compiled files were written after a fault that stopped the reading " +
                       std::string(stop_place(recovery.stop)) +
                       "; the recovered files stop at the same place";
    if (stop_fault != nullptr) {
      text += ", with fault " + std::to_string(stop_fault->code) + ": " +
              diagnostic_message(*stop_fault);
    }
    out.warnings.push_back(named_warning(std::move(text), Warning::kRecoveredStop));
  }
  for (const Diagnostic& d : again.diagnostics.items) {
    if (d.severity != Severity::kError) continue;
    // When the reading stopped, that first error is already told in the stop warning and is not
    // repeated here.
    if (recovery.stop != ReadingStop::kNone && &d == stop_fault) continue;
    out.warnings.push_back(named_warning("compiling the recovered files reports fault " +
                                             std::to_string(d.code) + ": " + diagnostic_message(d),
                                         Warning::kRecoveredFault));
  }
  if (!build.stopped.empty()) {
    out.warnings.push_back(named_warning(
        "compiling the recovered files ends in the error stop \"" + build.stopped + "\"",
        Warning::kRecoveredErrorStop));
    // An error stop writes no file, so it is always a difference.
    differences.push_back("the recovered files end in the error stop, which writes no file");
  }
  // Recovery notes become warnings only, not differences.
  for (const std::string& note : recovery.notes) {
    out.warnings.push_back(named_warning(note, Warning::kRoundTripDifference));
  }
  // Table differences are both warnings and differences, capped at 12 lines plus one "more" line.
  for (std::string& d : table_differences(tables, again, kMostWarnings)) {
    differences.push_back(d);
    out.warnings.push_back(named_warning(std::move(d), Warning::kRoundTripDifference));
  }
  out.same_bytes = differences.empty();
  // The reported difference is the first found: route first, then the error stop, then the tables.
  if (!differences.empty()) out.difference = differences.front();
  return out;
}

}  // namespace sb
