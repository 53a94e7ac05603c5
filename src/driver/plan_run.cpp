#include "driver/plan_run.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "compiler/error_stop.h"
#include "compiler/memorizza_percorso.h"
#include "driver/folder_option.h"
#include "model/file_names.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/platform_error.h"
#include "platform/printable_text.h"
#include "viewer/compiled_file.h"
#include "viewer/compiled_scenarios.h"
#include "viewer/plan_links.h"
#include "viewer/plan_page.h"
#include "viewer/plan_scene.h"
#include "viewer/plan_svg.h"

namespace sb {
namespace {

// A folder of many compiled scenarios lists this many of them, and how many more there are.
constexpr std::size_t kListedScenarios = 20;

struct Names {
  std::string scenario, line;
};

std::string folder_words(const std::string& folder) {
  return folder.empty() ? "the current folder" : echoed(folder);
}

// Without names on the command line: the one compiled scenario of the folder, or a message
// that says what was looked for and what was found.
std::optional<Names> only_scenario(const std::string& folder) {
  const auto found = find_compiled_scenarios(ordinary_files_in(folder));
  std::vector<CompiledScenario> routed;
  for (const auto& s : found) {
    if (s.has_route) routed.push_back(s);
  }
  if (routed.size() == 1) return Names{routed[0].scenario, routed[0].line};
  std::cerr << "scenario_builder: ";
  if (routed.empty() && found.size() == 1) {
    std::cerr << "the compiled files " << echoed(found[0].scenario + ".sim") << " and "
              << echoed(found[0].scenario + ".dat") << " in " << folder_words(folder)
              << " have no route matrix file SCENARIO_linea.dat beside them: the plan is drawn "
                 "from it (a scenario compiled with --no-geometry has none; compile it again "
                 "without that option)\n";
  } else if (found.empty()) {
    std::cerr << "no compiled scenario in " << folder_words(folder)
              << ": looked for a station file SCENARIO_LINE.sim with its track file "
                 "SCENARIO_LINE.dat and its route matrix file SCENARIO_linea.dat; compile one "
                 "there, or give --dir, or SCENARIO and LINE\n";
  } else {
    std::cerr << found.size() << " compiled scenarios in " << folder_words(folder) << ":";
    const std::size_t shown = std::min(found.size(), kListedScenarios);
    for (std::size_t k = 0; k < shown; ++k) {
      std::cerr << (k == 0 ? " " : ", ") << echoed(found[k].scenario);
      if (found[k].has_route) std::cerr << " " << echoed(found[k].line);
    }
    if (shown < found.size()) std::cerr << " and " << found.size() - shown << " more";
    std::cerr << "; give SCENARIO and LINE to say which one to draw\n";
  }
  return std::nullopt;
}

// The page when --format says so, or when the file's name ends in ".html" or ".htm".
bool wants_page(const Options& o) {
  if (o.format) return *o.format == "html";
  if (!o.out) return false;
  std::string name = *o.out;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string_view ending : {".html", ".htm"}) {
    if (name.size() > ending.size() && name.ends_with(ending)) return true;
  }
  return false;
}

struct Linking {
  std::optional<PlanLinks> links;
  std::string note;  // for the drawing: which files, or why the objects are not linked
};

// The scenario's text files in `folder`, compiled in memory as `check` compiles them and
// compared with the compiled files read: their links when the bytes are the same. Returns
// nothing, having said why, when --sources names a folder without them.
std::optional<Linking> link_to_sources(const Options& o, const Names& names,
                                       const std::string& folder, const RouteMatrix& route,
                                       const std::vector<StationRecord>& stations,
                                       const std::vector<TrackCell>& track) {
  Scenario s;
  set_names(s, names.scenario, names.line);
  s.source_folder = o.sources.value_or(folder);
  s.output_folder = s.source_folder;
  s.delete_sources = false;
  s.output_policy = Scenario::OutputPolicy::kNever;
  s.keep_entry_origins = true;
  const std::string line_file = line_file_name(s), train_file = train_file_name(s);
  const std::string both = echoed(line_file) + " and " + echoed(train_file);
  Linking found;
  if (file_kind(line_file) == FileKind::kMissing || file_kind(train_file) == FileKind::kMissing) {
    if (o.sources) {
      std::cerr << "scenario_builder: --sources " << echoed(*o.sources)
                << ": the text files of the scenario are not there (looked for " << both << ")\n";
      return std::nullopt;
    }
    found.note = "not linked to the text files: they are not beside the compiled files";
    return found;
  }
  RouteComparison compared(route);
  s.unwritten_route = &compared;
  std::string failure;
  try {
    if (!memorizza_percorso(s, 1)) failure = "they hold no track to compile";
  } catch (const ErrorStop& e) {
    failure = std::string("their build ends in the error stop \"") + e.what() + "\"";
  } catch (const PlatformError& e) {
    failure = e.what();
  }
  if (failure.empty()) {
    if (const auto d = compiled_difference(s, compared, stations, track)) {
      failure = "they compile to other bytes than the compiled files (first in " + *d +
                "); compile them again to link the drawing to them";
    }
  }
  if (!failure.empty()) {
    std::cerr << "scenario_builder: the drawing is not linked to " << both << ": " << failure
              << "\n";
    found.note = "not linked to the text files: " + failure;
    return found;
  }
  found.links = plan_links(s);
  found.note = "linked to " + line_file + " and " + train_file;
  return found;
}

}  // namespace

int run_plan(const Options& o) {
  const std::string folder = o.dir.value_or("");
  if (o.dir && !require_folder(*o.dir, "--dir")) return 2;
  if (o.sources && !require_folder(*o.sources, "--sources")) return 2;
  // The files are read as one set: no compile replaces them meanwhile.
  const FolderLock lock = lock_folder_for_reading(folder);
  std::optional<Names> names;
  if (o.operands.empty()) {
    names = only_scenario(folder);
    if (!names) return 2;
  } else {
    names = Names{o.operands[0], o.operands[1]};
  }
  const bool page = wants_page(o);
  const bool to_standard_output = o.out && *o.out == "-";
  const std::string out =
      o.out.value_or(join_path(folder, names->scenario + (page ? ".html" : ".svg")));
  // Only a file or a link takes the drawing: a device, a FIFO or a socket is refused before
  // anything is read.
  if (!to_standard_output) check_replaceable(out);
  const std::string route_path = join_path(folder, route_matrix_file_leaf(names->scenario));
  if (file_kind(route_path) == FileKind::kMissing) {
    std::cerr << "scenario_builder: no route matrix file " << echoed(route_path)
              << ": the plan is drawn from it (a scenario compiled with --no-geometry has "
                 "none; compile it again without that option)\n";
    return 2;
  }
  const RouteMatrix route = load_route_matrix_file(route_path);
  const auto stations =
      load_station_file(join_path(folder, station_file_leaf(names->scenario, names->line)));
  const auto track =
      load_track_file(join_path(folder, track_file_leaf(names->scenario, names->line)));
  const std::optional<Linking> linking = link_to_sources(o, *names, folder, route, stations, track);
  if (!linking) return 2;
  std::string drawing;
  try {
    PlanSceneOptions options;
    options.outline = page;
    options.links = linking->links ? &*linking->links : nullptr;
    PlanScene scene = build_plan_scene(route, stations, track, options);
    scene.links_note = linking->note;
    drawing = page ? plan_page(scene) : plan_svg(scene);
  } catch (const std::invalid_argument& e) {
    std::cerr << "scenario_builder: " << echoed(route_path) << ": " << e.what() << "\n";
    return 2;
  }
  if (to_standard_output) {
    std::cout << drawing;
    return 0;
  }
  // A drawing named into a folder that does not exist yet gets its folder.
  const std::string parent = std::filesystem::path(out).parent_path().string();
  if (!parent.empty() && !is_folder(parent)) make_folders(parent);
  write_file(out, drawing);
  return 0;
}

}  // namespace sb
