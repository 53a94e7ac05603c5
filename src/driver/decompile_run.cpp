#include "driver/decompile_run.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <optional>

#include "compiler/output_set.h"
#include "decompiler/decompile.h"
#include "decompiler/route_plan_stream.h"
#include "driver/folder_option.h"
#include "driver/output_names.h"
#include "format/route_matrix_file.h"
#include "model/cell_geometry.h"
#include "model/file_names.h"
#include "model/rounding.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/platform_error.h"
#include "platform/printable_text.h"
#include "viewer/compiled_file.h"
#include "viewer/compiled_scenarios.h"

namespace sb {
namespace {

constexpr std::int64_t kCellBytes = 15;
constexpr std::int64_t kMaxRouteLength = 1000000;
// A folder of many compiled scenarios lists this many of them, and how many more there are.
constexpr std::size_t kListedScenarios = 20;

struct Names {
  std::string scenario, line;
};

std::string folder_words(const std::string& folder) {
  return folder.empty() ? "the current folder" : echoed(folder);
}

// The names of a scenario found without its route matrix file: "SCENARIO_LINE" is cut at the
// "_" where the names stored in its station file say.
std::optional<Names> stored_names(const std::string& folder, const std::string& stem) {
  const auto stations = load_station_file(join_path(folder, stem + ".sim"));
  for (std::size_t cut = stem.find('_'); cut != std::string::npos; cut = stem.find('_', cut + 1)) {
    Scenario s;
    set_names(s, stem.substr(0, cut), stem.substr(cut + 1));
    if (s.stored_scenario_name == stations[kScenarioSlot].name &&
        s.stored_line_name == stations[kLineSlot].name) {
      return Names{s.scenario_name, s.line_name};
    }
  }
  return std::nullopt;
}

// Without names on the command line: the one compiled scenario of the folder, or a message
// that says what was looked for and what was found.
std::optional<Names> only_scenario(const std::string& folder) {
  const auto found = find_compiled_scenarios(ordinary_files_in(folder));
  if (found.size() == 1) {
    if (found[0].has_route) return Names{found[0].scenario, found[0].line};
    if (auto names = stored_names(folder, found[0].scenario)) return names;
    std::cerr << "scenario_builder: the compiled files " << echoed(found[0].scenario + ".sim")
              << " and " << echoed(found[0].scenario + ".dat") << " in " << folder_words(folder)
              << " have no route matrix file beside them, and the names in the station file do "
                 "not tell which part of "
              << echoed(found[0].scenario) << " is SCENARIO and which LINE; give both\n";
    return std::nullopt;
  }
  std::cerr << "scenario_builder: ";
  if (found.empty()) {
    std::cerr << "no compiled scenario in " << folder_words(folder)
              << ": looked for a station file SCENARIO_LINE.sim with its track file "
                 "SCENARIO_LINE.dat; compile one there, or give --dir, or SCENARIO and LINE\n";
    return std::nullopt;
  }
  std::cerr << found.size() << " compiled scenarios in " << folder_words(folder) << ":";
  const std::size_t shown = std::min(found.size(), kListedScenarios);
  for (std::size_t k = 0; k < shown; ++k) {
    std::cerr << (k == 0 ? " " : ", ") << echoed(found[k].scenario);
    if (found[k].has_route) std::cerr << " " << echoed(found[k].line);
  }
  if (shown < found.size()) std::cerr << " and " << found.size() - shown << " more";
  std::cerr << "; give SCENARIO and LINE to say which one to decompile\n";
  return std::nullopt;
}

std::int64_t cell_count_of(std::int64_t length) {
  return static_cast<std::int64_t>(
      round_half_even(in_cells(static_cast<double>(length + kRunOut))));
}

// Whether the route length stored in the station file was refused by the reader (too long,
// or leaving no track), after an earlier one had made the track: the reading stopped there,
// and the track keeps the size of the earlier one.
bool refused_length(std::int64_t length) {
  return length > kMaxRouteLength || cell_count_of(length) < 0;
}

// The track file must hold the cells that the route length stored in the station file makes
// (unless the reader refused that length), and at least the header cell 1; the route matrix
// file one point per metre of the track's route and run-out. All sizes are signed.
void check_sizes(const Scenario& names, const CompiledTables& t, const RouteMatrix* route) {
  const std::int64_t length = t.stations[kTrainDataSlot].end_m;
  const auto held = static_cast<std::int64_t>(t.track.size());
  const std::string track = track_file_name(names);
  if (held < 2) {
    throw MalformedFile(track, CompiledFileType::kTrack,
                        static_cast<std::size_t>(held * kCellBytes),
                        "the file holds " + std::to_string(held) +
                            " cells, but a compiled track holds at least cells 0 and 1 (the "
                            "header cell)");
  }
  const bool refused = refused_length(length);
  const std::int64_t cells = cell_count_of(length) + 1;
  if (!refused && held != cells) {
    const std::int64_t byte = std::max<std::int64_t>(std::min(held, cells), 0) * kCellBytes;
    throw MalformedFile(
        track, CompiledFileType::kTrack, static_cast<std::size_t>(byte),
        "the file holds " + std::to_string(held) + " cells, but the route length of " +
            std::to_string(length) + " m in the station file makes " + std::to_string(cells) +
            " (" + std::to_string(cells * kCellBytes) +
            " bytes): the file is cut short or does not belong to the station file");
  }
  if (route == nullptr) return;
  const bool fits = refused ? cell_count_of(std::int64_t{route->upper()} - kRunOut) == held - 1
                            : route->upper() == length + kRunOut;
  if (!fits) {
    throw MalformedFile(route_matrix_file_name(names), CompiledFileType::kRoute,
                        encoded_route_matrix_bytes(*route),
                        "the file holds metres 0 to " + std::to_string(route->upper()) +
                            ", but the track file's " + std::to_string(held) +
                            " cells make another route length"
                            ": the file is cut short or does not belong to the track file");
  }
}

// The three files. The route plan is read through for its steps, and held whole only when it
// is not laid out as the route length says, or that length was refused: it is then decoded
// whole, which names what is wrong with it.
CompiledTables load_tables(const Scenario& names) {
  CompiledTables t;
  t.stations = load_station_file(station_file_name(names));
  t.track = load_track_file(track_file_name(names));
  check_sizes(names, t, nullptr);
  const std::string route = route_matrix_file_name(names);
  if (file_kind(route) == FileKind::kMissing) return t;
  const std::int64_t length = t.stations[kTrainDataSlot].end_m;
  const std::int64_t upper = length + kRunOut;
  if (!refused_length(length) && upper >= 0 && upper <= INT32_MAX) {
    CurveFinder finder(static_cast<std::int32_t>(upper));
    if (stream_route_plan(route, static_cast<std::int32_t>(upper), finder)) {
      t.route_steps = finder.finish();
      return t;
    }
  }
  const RouteMatrix whole = load_route_matrix_file(route);
  check_sizes(names, t, &whole);
  t.route_steps = recover_route(whole);
  return t;
}

void warn(const std::string& text) {
  std::cerr << "scenario_builder: warning: " << text << "\n";
}

// Writes the two text files into the output folder, together or not at all; the exit status
// when they are not written.
std::optional<int> write_text_files(const Options& o, const Names& names, const std::string& folder,
                                    const DecompiledFiles& files) {
  Scenario out;
  set_names(out, names.scenario, names.line);
  out.source_folder = o.out.value_or(folder);
  const std::vector<std::string> paths = {line_file_name(out), train_file_name(out)};
  if (!o.force) {
    for (const std::string& path : paths) {
      if (file_kind(path) != FileKind::kMissing) {
        std::cerr << "scenario_builder: " << echoed(path)
                  << " already exists; no text file was written (--force replaces it)\n";
        return 2;
      }
    }
  }
  if (o.out && !is_folder(*o.out)) make_folders(*o.out);
  if (!require_folder(out.source_folder.empty() ? "." : out.source_folder, "--out")) return 2;
  const FolderLock lock = lock_folder(out.source_folder);
  check_replaceable_all(paths, OutputSet::kNoTextFileChanged);
  OutputSet set(ReplacedFiles::kText);
  try {
    set.add(paths[0]).write(files.line_file);
    set.add(paths[1]).write(files.train_file);
  } catch (const PlatformError& e) {
    throw e.with_note(OutputSet::kNoTextFileChanged);
  }
  set.commit();
  return std::nullopt;
}

}  // namespace

int run_decompile(const Options& o) {
  const std::string folder = o.dir.value_or("");
  if (o.dir && !require_folder(*o.dir, "--dir")) return 2;
  Names names;
  CompiledTables tables;
  {
    // The three files are read as one set: no compile replaces them meanwhile.
    const FolderLock lock = lock_folder_for_reading(folder);
    if (o.operands.empty()) {
      const auto found = only_scenario(folder);
      if (!found) return 2;
      names = *found;
    } else {
      names = {o.operands[0], o.operands[1]};
    }
    Scenario in;
    set_names(in, names.scenario, names.line);
    in.source_folder = folder;
    in.output_folder = folder;
    tables = load_tables(in);
  }
  const DecompiledFiles files = decompile(tables, names.scenario, names.line);
  for (const std::string& w : files.warnings) warn(w);

  if (o.round_trip) {
    if (!files.same_bytes) {
      std::cout << "decompiled files compile to other bytes: " << files.difference << "\n";
      return 1;
    }
    std::cout << "decompiled files compile to the same bytes\n";
    return 0;
  }
  if (const auto status = write_text_files(o, names, folder, files)) return *status;
  if (!files.same_bytes) {
    std::cerr << "scenario_builder: the text files were written, but they compile to other "
                 "bytes than the compiled files: "
              << files.difference << "\n";
    return 1;
  }
  return 0;
}

}  // namespace sb
