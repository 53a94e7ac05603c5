/*
 * Lays out a scenario's line file and train file together through format_sources, then writes back
 * each file whose layout changed, or only reports which would change when round_trip is set.
 * run_fmt takes the folder and the names, holds the folder's writing lock for the whole run, reads
 * both texts, formats them as one pair and hands each result to settle. Without names,
 * only_scenario picks the single complete pair in the folder. The exit status is 0, 1 or 2.
 */
#include "driver/fmt_run.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/source_format.h"
#include "driver/folder_option.h"
#include "lsp/source_files.h"
#include "model/file_names.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/printable_text.h"

namespace sb {
namespace {

struct Names {
  std::string scenario, line;
};

std::string folder_words(const std::string& folder) {
  return folder.empty() ? "the current folder" : echoed(folder);
}

// Without names on the command line: the one scenario of the folder whose two text files are
// both there, or a message that says what was looked for and what was found.
std::optional<Names> only_scenario(const std::string& folder) {
  // The leaves are collected once so that source_name's predicate and the line-file test only look
  // names up in a set.
  const std::vector<std::string> files = ordinary_files_in(folder);
  const std::set<std::string> known(files.begin(), files.end());
  std::vector<Names> found;
  for (const std::string& leaf : files) {
    const SourceName name =
        source_name(leaf, [&](const std::string& path) { return known.count(path) > 0; });
    // Only a train file whose line file is also present makes a candidate, so a lone line file or
    // a lone train file is never offered.
    if (name.kind == SourceKind::kTrain && known.count(line_file_leaf(name.scenario)) > 0) {
      found.push_back({name.scenario, name.line});
    }
  }
  if (found.size() == 1) return found.front();
  std::cerr << "scenario_builder: ";
  if (found.empty()) {
    std::cerr << "no scenario in " << folder_words(folder)
              << ": looked for a line file SCENARIO_linea.txt with its train file "
                 "SCENARIO_LINE-.txt; give --dir, or SCENARIO and LINE\n";
    return std::nullopt;
  }
  // Sorted by scenario name alone, so entries that share a scenario are listed in no set order.
  std::sort(found.begin(), found.end(),
            [](const Names& a, const Names& b) { return a.scenario < b.scenario; });
  std::cerr << found.size() << " scenarios in " << folder_words(folder) << ":";
  for (std::size_t k = 0; k < found.size(); ++k) {
    std::cerr << (k == 0 ? " " : ", ") << echoed(found[k].scenario) << " " << echoed(found[k].line);
  }
  std::cerr << "; name the one to lay out: fmt SCENARIO LINE\n";
  return std::nullopt;
}

// Tells what becomes of one file; false when it keeps a text that is not laid out.
bool settle(const std::string& path, const std::string& old_text, const FormattedFile& f,
            bool check) {
  // A refused layout leaves the file as it was and fails it, whatever check is.
  if (!f.refused.empty()) {
    std::cerr << "scenario_builder: " << echoed(path) << ": " << f.refused << "\n";
    return false;
  }
  // An unchanged result, or one equal to the old text, is never rewritten, so the file stays
  // untouched.
  if (!f.changed || f.text == old_text) return true;
  // In check mode nothing is written; the file only counts as a failure.
  if (check) {
    std::cout << echoed(path) << " is not laid out as the built-in files are\n";
    return false;
  }
  write_source_file(path, f.text);
  std::cout << "laid out " << echoed(path) << "\n";
  return true;
}

}  // namespace

int run_fmt(const Options& o) {
  const std::string folder = o.dir.value_or("");
  if (o.dir && !require_folder(*o.dir, "--dir")) return 2;
  // The two files are read, and written, as one set: no other run replaces them meanwhile.
  const FolderLock lock = lock_folder(folder);
  std::optional<Names> names;
  if (o.operands.empty()) {
    names = only_scenario(folder);
    if (!names) return 2;
  } else {
    // Names come from operands 0 and 1, so when operands are given both must be present.
    names = Names{o.operands[0], o.operands[1]};
  }
  const std::string line_path = join_path(folder, line_file_leaf(names->scenario));
  const std::string train_path = join_path(folder, train_file_leaf(names->scenario, names->line));
  // Both files must exist before either is read; a missing one ends the run with status 2 and
  // nothing written.
  for (const std::string& path : {line_path, train_path}) {
    if (file_kind(path) == FileKind::kMissing) {
      std::cerr << "scenario_builder: no file " << echoed(path)
                << ": fmt lays out the two text files of a scenario\n";
      return 2;
    }
  }
  const std::string line_text = read_file(line_path);
  const std::string train_text = read_file(train_path);
  const FormattedSources f = format_sources(names->scenario, names->line, line_text, train_text);
  // The round_trip option serves as check mode here.
  const bool check = o.round_trip;
  // Both files are settled even when the first fails, so each gets its own message.
  const bool line_done = settle(line_path, line_text, f.line, check);
  const bool train_done = settle(train_path, train_text, f.train, check);
  return line_done && train_done ? 0 : 1;
}

}  // namespace sb
