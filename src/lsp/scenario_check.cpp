#include "lsp/scenario_check.h"

#include <optional>

#include "compiler/error_stop.h"
#include "compiler/memorizza_percorso.h"
#include "compiler/reading_lock.h"
#include "model/file_names.h"
#include "model/scenario.h"
#include "model/station_record.h"
#include "platform/files.h"
#include "platform/platform_error.h"

namespace sb {
namespace {

// A line file whose track takes every position a train file can give, for reading a train
// file's tree when its own line file stops the reading first.
constexpr std::string_view kWidestLineFile =
    "[generale]\r\nlunghezza percorso, 1000000\r\n[fine]\r\n";

CheckedPair check_once(const std::string& folder, const std::string& scenario,
                       const std::string& line,
                       const std::unordered_map<std::string, std::string>& texts) {
  Scenario s;
  set_names(s, scenario, line);
  s.source_folder = folder;
  s.output_folder = folder;
  s.delete_sources = false;
  s.output_policy = Scenario::OutputPolicy::kNever;
  s.diagnostics.limits = kDefaultDiagnosticLimits;
  CheckedPair checked;
  checked.line_path = line_file_name(s);
  checked.train_path = train_file_name(s);
  checked.trees = std::make_shared<SyntaxTrees>();
  s.syntax = checked.trees.get();
  for (const auto& [leaf, text] : texts) {
    if (leaf == line_file_leaf(scenario)) s.source_texts[checked.line_path] = text;
    if (leaf == train_file_leaf(scenario, line)) s.source_texts[checked.train_path] = text;
  }
  std::string stop;
  try {
    // A file read from disk is read under its folder's lock shared with other readers, once a
    // set of files that a killed run left half replaced there is complete again; the server
    // waits while a compile or a decompile writes there.
    std::optional<FolderLock> lock;
    const bool from_disk =
        !s.source_texts.contains(checked.line_path) || !s.source_texts.contains(checked.train_path);
    if (from_disk && is_folder(folder.empty() ? "." : folder)) {
      lock.emplace(lock_for_reading(folder, {}, [](const std::string&) {}));
    }
    memorizza_percorso(s, 1);
  } catch (const ErrorStop&) {
    // The stop is the fault it reports, already among the diagnostics at its entry.
  } catch (const PlatformError& e) {
    stop = e.what();
  }
  checked.faults_not_kept = s.diagnostics.faults_not_kept();
  checked.warnings = s.diagnostics.warnings_by_file();
  checked.diagnostics = std::move(s.diagnostics.items);
  if (s.has_track_table()) {
    checked.track = {s.cell_count, s.station_table[kTrainDataSlot].end_m};
  }
  if (!stop.empty()) {
    Diagnostic d;
    d.message = stop;
    checked.diagnostics.push_back(std::move(d));
  }
  return checked;
}

}  // namespace

CheckedPair check_scenario_texts(const std::string& folder, const std::string& scenario,
                                 const std::string& line,
                                 std::unordered_map<std::string, std::string> texts) {
  CheckedPair checked = check_once(folder, scenario, line, texts);
  const auto train = texts.find(train_file_leaf(scenario, line));
  if (train == texts.end() || checked.trees->train.closed()) return checked;
  texts[line_file_leaf(scenario)] = std::string(kWidestLineFile);
  checked.trees->train = std::move(check_once(folder, scenario, line, texts).trees->train);
  return checked;
}

}  // namespace sb
