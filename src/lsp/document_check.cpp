#include "lsp/document_check.h"

#include <new>
#include <utility>

#include "lsp/protocol.h"
#include "lsp/protocol_diagnostics.h"
#include "lsp/text_positions.h"
#include "model/file_names.h"
#include "platform/printable_text.h"
#include "report/diagnostics.h"

namespace sb {
namespace {

constexpr double kInformation = 3;

std::string folder_without_slash(const std::string& folder) {
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
    return folder.substr(0, folder.size() - 1);
  }
  return folder;
}

// An item of the server's own, at the start of the document.
Json information(std::string message) {
  return Json::object()
      .set("range", rpc::range_json({}, {}))
      .set("severity", Json::of(kInformation))
      .set("source", Json::string("scenario_builder"))
      .set("message", Json::string(std::move(message)));
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Says how many diagnostics of the document's view the limits left out; nothing when none.
std::optional<Json> not_shown(const CheckOutcome& outcome, bool with_line_file) {
  const CheckedPair& c = outcome.checked;
  const std::string& own = outcome.name.kind == SourceKind::kLine ? c.line_path : c.train_path;
  std::size_t warnings = 0;
  for (const FileWarnings& f : c.warnings) {
    if (f.file == own || f.file.empty() || (with_line_file && f.file == c.line_path)) {
      warnings += f.found - f.kept;
    }
  }
  if (c.faults_not_kept == 0 && warnings == 0) return std::nullopt;
  std::string what;
  if (c.faults_not_kept > 0) what = counted(c.faults_not_kept, "more fault", "more faults");
  if (warnings > 0) {
    what += (what.empty() ? "" : " and ") + counted(warnings, "more warning", "more warnings");
  }
  const DiagnosticLimits& limits = kDefaultDiagnosticLimits;
  return information(what + (c.faults_not_kept + warnings == 1 ? " was" : " were") +
                     " found and not shown: the editor shows the first " +
                     std::to_string(limits.errors) + " faults of a scenario and the first " +
                     std::to_string(limits.warnings_per_file) +
                     " warnings of each file; \"scenario_builder check --error-limit=0 "
                     "--warning-limit=0\" lists them all");
}

// Why a document is not checked: its name tells neither kind of file, or it is no file.
Json not_checked(const Document& d) {
  if (d.path.empty()) {
    return information(
        "Not checked: this document is not a file on this computer that the checker can read "
        "(a \"file:\" address whose path holds no control character); line files "
        "(SCENARIO_linea.txt) and train files (SCENARIO_LINE-.txt) are checked in their folder");
  }
  const std::size_t slash = d.path.find_last_of("/\\");
  const std::string leaf = d.path.substr(slash == std::string::npos ? 0 : slash + 1);
  return information("Not checked: the name " + echoed(leaf) +
                     " tells neither a line file, named SCENARIO_linea.txt, nor a train file, "
                     "named SCENARIO_LINE-.txt (the scenario's name, \"_\", the line's name and "
                     "\"-.txt\"); give the file such a name to have it checked");
}

// A check that failed: one diagnostic that says why (none, when even that cannot be made).
void fail(CheckOutcome& outcome, const char* why) noexcept {
  outcome.checked = CheckedPair();
  try {
    Diagnostic d;
    d.message = std::string("the check of this scenario stopped: ") + why;
    outcome.checked.diagnostics.push_back(std::move(d));
  } catch (...) {
    outcome.checked = CheckedPair();
  }
}

}  // namespace

CheckJob check_job(const DocumentStore& store, const Document& d) {
  CheckJob job;
  job.uri = d.uri;
  job.stamp = d.stamp;
  job.name = d.name;
  if (d.name.kind == SourceKind::kOther) return job;
  const Document* line = d.name.kind == SourceKind::kLine ? &d : store.line_document(d);
  job.line_open = line != nullptr;
  if (d.name.kind == SourceKind::kLine) {
    // A line file is checked with an open train file of its scenario, or else with an empty
    // one: only the line file's own diagnostics are shown on it.
    const Document* train = store.train_document(d);
    job.line = train != nullptr ? train->name.line : std::string();
    job.texts[train_file_leaf(d.name.scenario, job.line)] = train != nullptr ? train->text : "";
  } else {
    job.line = d.name.line;
    job.texts[train_file_leaf(d.name.scenario, d.name.line)] = d.text;
  }
  if (line != nullptr) job.texts[line_file_leaf(d.name.scenario)] = line->text;
  return job;
}

CheckOutcome run_check(CheckJob job, ScenarioCheck check) noexcept {
  CheckOutcome outcome;
  try {
    outcome.uri = std::move(job.uri);
    outcome.stamp = job.stamp;
    outcome.name = job.name;
    outcome.line_open = job.line_open;
    if (job.name.kind == SourceKind::kOther) return outcome;
    std::unordered_map<std::string, std::string> files;
    for (auto& [leaf, text] : job.texts) {
      files[leaf] = to_file_text(text);
      std::string().swap(text);  // the editor's copy is not needed any more
    }
    outcome.checked =
        check(folder_without_slash(job.name.folder), job.name.scenario, job.line, std::move(files));
  } catch (const std::bad_alloc&) {
    fail(outcome, "it ran out of memory");
  } catch (const std::exception& e) {
    fail(outcome, e.what());
  } catch (...) {
    fail(outcome, "an unexpected failure");
  }
  return outcome;
}

std::vector<Json> document_diagnostics(const Document& d, const CheckOutcome& outcome,
                                       const std::string& manual) {
  if (d.name.kind == SourceKind::kOther) return {not_checked(d)};
  const CheckedPair& checked = outcome.checked;
  const std::string& own =
      d.name.kind == SourceKind::kLine ? checked.line_path : checked.train_path;
  const bool with_line_file = d.name.kind == SourceKind::kTrain && !outcome.line_open;
  const LineIndex lines(d.text);
  std::vector<Json> shown;
  for (const Diagnostic& diagnostic : checked.diagnostics) {
    if (diagnostic.where.file == own) {
      shown.push_back(protocol_diagnostic(diagnostic, lines, d.uri, manual));
    } else if (with_line_file &&
               (diagnostic.where.file.empty() || diagnostic.where.file == checked.line_path)) {
      // The line file is not open: its diagnostics stand at the start of the train file,
      // with its place in their message and, first of their notes, a link to the entry.
      Diagnostic moved = diagnostic;
      if (!moved.where.file.empty()) {
        moved.message = moved.where.file + ":" + std::to_string(moved.where.line) + ": " +
                        (moved.message.empty() ? fault_message(moved.code) : moved.message);
        moved.notes.insert(
            moved.notes.begin(),
            Note{"the line file's entry, line " + std::to_string(moved.where.line), moved.where});
      }
      moved.where = {};
      shown.push_back(protocol_diagnostic(moved, lines, d.uri, manual));
    } else if (diagnostic.where.file.empty()) {
      shown.push_back(protocol_diagnostic(diagnostic, lines, d.uri, manual));
    }
  }
  if (auto rest = not_shown(outcome, with_line_file)) shown.push_back(std::move(*rest));
  return shown;
}

}  // namespace sb
