#include "driver/check_fix_run.h"

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compiler/error_stop.h"
#include "compiler/memorizza_percorso.h"
#include "driver/compile_run.h"
#include "driver/folder_option.h"
#include "model/file_names.h"
#include "model/text_edits.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "report/unified_diff.h"

namespace sb {
namespace {

// A fix is tried this many rounds at most: each round reads the text the last one left.
constexpr int kFixRounds = 8;

struct SourceText {
  std::string path;
  std::string original;
  std::string text;
};

struct Made {
  std::string place;  // "FILE:LINE:COLUMN", in the text the fix was made in
  std::string message;
};

Scenario scenario_for(const Options& o) {
  Scenario s;
  set_names(s, o.operands[0], o.operands[1]);
  s.source_folder = o.dir.value_or("");
  s.output_folder = s.source_folder;
  s.delete_sources = false;
  s.output_policy = Scenario::OutputPolicy::kNever;
  s.diagnostics.limits = {0, 0, true};  // every fix counts, also past the shown limits
  return s;
}

// One round: the scenario read from `files`, and its applicable fixes made in them. Returns
// the fixes made.
std::vector<Made> fix_round(const Options& o, std::vector<SourceText>& files) {
  Scenario s = scenario_for(o);
  for (const SourceText& f : files) s.source_texts[f.path] = f.text;
  try {
    memorizza_percorso(s, o.no_geometry ? 0 : 1);
  } catch (const ErrorStop&) {
    // The fixes of what was read before the stop still count.
  }
  std::vector<Made> made;
  for (SourceText& f : files) {
    std::vector<const Fix*> fixes;
    for (const Diagnostic& d : s.diagnostics.items) {
      for (const Fix& fix : d.fixes) {
        if (fix.applicable && !fix.edits.empty() && fix.edits.front().file == f.path) {
          fixes.push_back(&fix);
        }
      }
    }
    if (fixes.empty()) continue;
    FixOutcome outcome = apply_fixes(f.text, f.path, fixes);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
      if (!outcome.applied[i]) continue;
      const TextEdit& e = fixes[i]->edits.front();
      made.push_back({f.path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column),
                      fixes[i]->message});
    }
    f.text = std::move(outcome.text);
  }
  return made;
}

}  // namespace

int run_check_fix(const Options& o) {
  const DiagnosticStyle style = diagnostic_style(o);
  if (o.dir && !require_folder(*o.dir, "--dir", style)) return 2;
  const Scenario names = scenario_for(o);
  bool changed = false;
  try {
    // The folder is the run's own while the files are read, fixed and replaced.
    const FolderLock lock = lock_folder(names.source_folder);
    std::vector<SourceText> files;
    for (const std::string& path : {line_file_name(names), train_file_name(names)}) {
      // A file that is not there, or not an ordinary file, is the check's to report.
      if (file_kind(link_target(path)) != FileKind::kOrdinary) continue;
      std::string text = read_file(path);
      files.push_back({path, text, std::move(text)});
    }
    std::vector<Made> made;
    for (int round = 0; round < kFixRounds; ++round) {
      std::vector<Made> more = fix_round(o, files);
      if (more.empty()) break;
      made.insert(made.end(), more.begin(), more.end());
    }
    for (const Made& m : made) {
      std::cerr << m.place << ": " << (o.dry_run ? "would fix" : "fixed") << ": " << m.message
                << "\n";
    }
    for (const SourceText& f : files) {
      if (f.text == f.original) continue;
      changed = true;
      if (o.dry_run) {
        std::cout << unified_diff(f.original, f.text, f.path, f.path);
      } else {
        write_source_file(f.path, f.text);
      }
    }
    if (!changed) std::cerr << "scenario_builder: nothing to fix\n";
  } catch (const PlatformError& e) {
    // A file that cannot be read or replaced: each file is replaced whole or not at all, so
    // what stands is its old text or its new.
    std::cerr << "scenario_builder: " << e.what() << "\n";
    return 2;
  }
  if (o.dry_run) return changed ? 1 : 0;
  return run_compile(o);
}

}  // namespace sb
