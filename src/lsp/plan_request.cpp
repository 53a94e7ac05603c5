/*
 * Draws the plan of a document's scenario by compiling the editor's texts in memory. `plan_result`
 * takes the same texts as the document's check and hands the line file and train file texts to a
 * Scenario that keeps entry origins. It reads them with `memorizza_dati`, under a reading lock
 * when a file must come from disk, then protects and stamps the track and builds the plan scene. A
 * build that stops with ErrorStop still gives a plan of what was read, and the stop is named in
 * the note. Other failures become PlanUnavailable. `PendingPlans` holds requests until their
 * document's check has caught up with its text.
 */
#include "lsp/plan_request.h"

#include <optional>

#include "compiler/error_stop.h"
#include "compiler/protection.h"
#include "compiler/reading_lock.h"
#include "compiler/stamping.h"
#include "lsp/document_check.h"
#include "lsp/text_positions.h"
#include "model/file_names.h"
#include "model/scenario.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "reader/memorizza_dati.h"
#include "viewer/plan_links.h"
#include "viewer/plan_page.h"
#include "viewer/plan_scene.h"
#include "viewer/plan_scene_json.h"

namespace sb {
namespace {

std::string folder_of(const SourceName& name) {
  std::string folder = name.folder;
  // One trailing separator is dropped, but a lone "/" or "\\" is kept, so a root stays a folder.
  // For example, "a/b/" gives "a/b".
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string faults_words(std::size_t faults) {
  // Gives "1 fault", but "0 faults" and "3 faults".
  return std::to_string(faults) + (faults == 1 ? " fault" : " faults");
}

}  // namespace

Json plan_result(const DocumentStore& store, const Document& d) {
  // A document that is neither kind is refused before any text is gathered.
  if (d.name.kind == SourceKind::kOther) {
    throw PlanUnavailable(
        "no plan: this document is neither a line file (SCENARIO_linea.txt) nor a train file "
        "(SCENARIO_LINE-.txt)");
  }
  // The same texts as the document's check reads: the open documents of its scenario, the
  // files on disk for the others.
  const CheckJob job = check_job(store, d);
  Scenario s;
  set_names(s, job.name.scenario, job.line);
  s.source_folder = folder_of(job.name);
  s.output_folder = s.source_folder;
  s.delete_sources = false;
  s.output_policy = Scenario::OutputPolicy::kNever;
  s.keep_entry_origins = true;
  s.write_geometry = 1;
  const std::string line_file = line_file_name(s), train_file = train_file_name(s);
  // Only texts whose leaf is the scenario's line file or this line's train file are handed over.
  // Any other text of the job is ignored, and a file with no text here is read from disk.
  for (const auto& [leaf, text] : job.texts) {
    if (leaf == line_file_leaf(job.name.scenario)) s.source_texts[line_file] = to_file_text(text);
    if (leaf == train_file_leaf(job.name.scenario, job.line)) {
      s.source_texts[train_file] = to_file_text(text);
    }
  }
  std::string stopped;
  {
    // A file read from disk is read as the check reads it: not while a run replaces it.
    std::optional<FolderLock> lock;
    // The lock is taken only when at least one of the two files must come from disk and the folder
    // exists. An empty source folder stands for ".".
    const bool from_disk =
        !s.source_texts.contains(line_file) || !s.source_texts.contains(train_file);
    const std::string folder = s.source_folder.empty() ? "." : s.source_folder;
    if (from_disk && is_folder(folder)) {
      // The lock lives to the end of the block, so it is released whether reading returns or
      // throws.
      lock.emplace(lock_for_reading(s.source_folder, {}, [](const std::string&) {}));
    }
    try {
      memorizza_dati(s);
    } catch (const ErrorStop& e) {
      stopped = e.what();  // what was read up to the stop is drawn
    } catch (const PlatformError& e) {
      // The lock is released by unwinding before the request fails.
      throw PlanUnavailable(std::string("no plan: ") + e.what());
    }
  }
  s.source_texts.clear();
  // Without cell 1 or a route matrix nothing can be drawn, whether or not the reading stopped.
  if (!s.has_cell(1) || !s.route_matrix.exists()) {
    throw PlanUnavailable("no plan: the line file " + line_file +
                          " gives no track to draw yet (its [generale] section needs the route "
                          "length)");
  }
  protect_track(s);
  // Stamping runs only after a reading that did not stop. Its own stop is kept the same way, so
  // the note names the first stop.
  if (stopped.empty()) {
    try {
      stamp(s);
    } catch (const ErrorStop& e) {
      stopped = e.what();
    }
  }
  const PlanLinks links = plan_links(s);
  PlanSceneOptions options;
  options.outline = true;
  options.links = &links;
  PlanScene scene;
  try {
    // A std::invalid_argument from building the scene is told to the author as PlanUnavailable.
    scene = build_plan_scene(
        s.route_matrix, std::vector<StationRecord>(s.station_table.begin(), s.station_table.end()),
        s.track_table, options);
  } catch (const std::invalid_argument& e) {
    throw PlanUnavailable(std::string("no plan: ") + e.what());
  }
  const std::size_t faults = s.diagnostics.faults();
  scene.links_note = "drawn from the editor's text of " + line_file + " and " + train_file;
  // A stop takes the place of the fault count: the count is added only to a build that did not
  // stop. For example, two faults give "..., which has 2 faults".
  if (!stopped.empty()) {
    scene.links_note += ", whose build stops at \"" + stopped + "\"";
  } else if (faults > 0) {
    scene.links_note += ", which has " + faults_words(faults);
  }
  Json files = Json::array();
  for (const std::string& file : scene.source_files) files.push(Json::string(file));
  Json result = Json::object();
  result.set("html", Json::string(plan_page(scene)));
  result.set("scene", Json::string(plan_scene_json(scene)));
  result.set("files", std::move(files));
  result.set("note", Json::string(scene.links_note));
  return result;
}

std::vector<PendingPlans::Request> PendingPlans::ready(const DocumentStore& store,
                                                       const CheckSchedule& schedule) {
  std::vector<Request> now;
  // The requests that are ready are moved out and erased in one pass; the others keep their order.
  std::erase_if(waiting_, [&](Request& r) {
    const Document* d = store.find(r.uri);
    // A request is answered when its document is closed, or when its tree stamp has caught up with
    // its text stamp and the schedule holds no check for its uri.
    const bool checked = d == nullptr || (d->tree_stamp == d->stamp && !schedule.waiting(r.uri));
    if (checked) now.push_back(std::move(r));
    return checked;
  });
  return now;
}

}  // namespace sb
