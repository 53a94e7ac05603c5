// Checking a scenario from an editor's texts, as `check` checks it from its files: the same
// build step (nothing written), with the open documents read in place of their files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/diagnostic.h"
#include "model/syntax_tree.h"

namespace sb {

// The line's track table as a check found it.
struct TrackExtent {
  std::int32_t cells = 0;    // 0 when the line file was not read that far
  std::int32_t route_m = 0;  // the route length
};

struct CheckedPair {
  std::string line_path;                // the line file's path as the diagnostics name it
  std::string train_path;               // the train file's path as the diagnostics name it
  std::vector<Diagnostic> diagnostics;  // those kept, within the limits
  TrackExtent track;
  // What the limits left out: the faults of the whole check, and the warnings by file.
  std::size_t faults_not_kept = 0;
  std::vector<FileWarnings> warnings;
  // The syntax trees the reading recorded. A train file that the reading did not reach (the
  // line file stopped it) is read once more after a line file that takes every position, for
  // its tree alone.
  std::shared_ptr<SyntaxTrees> trees;
};

// Checks the scenario `scenario` on the line `line` in `folder` (empty: the current folder).
// `texts` holds, by leaf name ("X_linea.txt", "X_L-.txt"), the files' bytes to read instead of
// the files on disk. A failure of the system becomes a diagnostic of its own; the error stop is
// the fault it reports, at its entry. The diagnostics kept are limited as `check` limits them by
// default, so that a file of junk costs a bounded few.
CheckedPair check_scenario_texts(const std::string& folder, const std::string& scenario,
                                 const std::string& line,
                                 std::unordered_map<std::string, std::string> texts);

}  // namespace sb
