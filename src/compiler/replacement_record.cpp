/*
 * Writes, reads and replays the record of a set of outputs being renamed into place.
 * replacement_record_text lays out a first line that names compiled or text files, one tab-parted
 * line per output, and a closing "end" line. parse_replacement_record accepts only that exact
 * shape, so a record cut short parses to nothing. complete_interrupted_replacement reads the
 * record, renames each temporary file still present onto its target, deletes the kept old names
 * and then the record, and returns a one-line account. replacement_pending only checks whether the
 * record file exists.
 */
#include "compiler/replacement_record.h"

#include "platform/files.h"
#include "platform/platform_error.h"
#include "platform/printable_text.h"

namespace sb {
namespace {

constexpr std::string_view kFirstLine = "scenario_builder replacing compiled files";
constexpr std::string_view kTextFirstLine = "scenario_builder replacing text files";
constexpr std::string_view kLastLine = "end";

// Splits off the text up to the first newline and consumes the newline too; with no newline the
// whole rest is the line and `text` is left empty, so "a\nb" gives "a" and leaves "b".
std::string_view next_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// The three names of an output's line, or nothing when the line is not one.
std::optional<PendingReplacement> parse_entry(std::string_view line) {
  const std::size_t first = line.find('\t');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find('\t', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // The third name runs to the line's end, so "t\tx\t" gives an empty kept name, which means no
  // old output was kept aside.
  PendingReplacement entry{std::string(line.substr(0, first)),
                           std::string(line.substr(first + 1, second - first - 1)),
                           std::string(line.substr(second + 1))};
  // Only the kept name may be empty.
  if (entry.temporary.empty() || entry.target.empty()) return std::nullopt;
  for (const std::string* name : {&entry.temporary, &entry.target, &entry.kept}) {
    // Names in the folder only: a record never leads anywhere else.
    if (name->find_first_of("/\\\t") != std::string::npos || *name == "." || *name == "..") {
      return std::nullopt;
    }
  }
  return entry;
}

}  // namespace

std::string replacement_record_text(const std::vector<PendingReplacement>& set,
                                    ReplacedFiles what) {
  std::string text(what == ReplacedFiles::kText ? kTextFirstLine : kFirstLine);
  text += '\n';
  for (const PendingReplacement& e : set) {
    text += e.temporary + '\t' + e.target + '\t' + e.kept + '\n';
  }
  text += kLastLine;
  text += '\n';
  return text;
}

std::optional<std::vector<PendingReplacement>> parse_replacement_record(std::string_view text) {
  const std::string_view first = next_line(text);
  if (first != kFirstLine && first != kTextFirstLine) return std::nullopt;
  std::vector<PendingReplacement> set;
  // A record counts only when "end" is its last line: a line after it yields nothing, and so does
  // text that runs out before it.
  while (!text.empty()) {
    const std::string_view line = next_line(text);
    if (line == kLastLine) {
      if (!text.empty()) return std::nullopt;
      return set;
    }
    auto entry = parse_entry(line);
    if (!entry) return std::nullopt;
    set.push_back(std::move(*entry));
  }
  return std::nullopt;
}

bool replacement_pending(const std::string& folder) {
  return file_kind(join_path(folder, kReplacementRecordLeaf)) != FileKind::kMissing;
}

std::optional<std::string> complete_interrupted_replacement(const std::string& folder) {
  const std::string record = join_path(folder, kReplacementRecordLeaf);
  if (file_kind(record) == FileKind::kMissing) return std::nullopt;
  const std::string text = read_file(record);
  // The first line is checked before parsing, so even a malformed record gets the right words in
  // its account.
  const bool text_files = text.starts_with(kTextFirstLine);
  const char* run = text_files ? "a decompile" : "a compile";
  const char* file = text_files ? "text file" : "compiled file";
  const auto set = parse_replacement_record(text);
  if (!set) {
    // Only a record cut short can be malformed, and it is written whole before the first
    // rename: no output was touched under it.
    delete_file(record);
    return "scenario_builder: removed an incomplete record " + echoed(record) + " of " + run +
           " that was stopped before it replaced any " + file;
  }
  std::string names;
  for (std::size_t k = 0; k < set->size(); ++k) {
    const PendingReplacement& e = (*set)[k];
    const std::string temporary = join_path(folder, e.temporary);
    // A temporary file that is gone was renamed into place before the run was stopped.
    if (file_kind(temporary) != FileKind::kMissing) {
      rename_file(temporary, join_path(folder, e.target));
    }
    // Joins the targets as "a", "a and b" or "a, b and c".
    names += (k == 0 ? "" : k + 1 == set->size() ? " and " : ", ") + echoed(e.target);
  }
  for (const PendingReplacement& e : *set) {
    if (!e.kept.empty()) delete_file(join_path(folder, e.kept));
  }
  // The record goes last, so until every rename and deletion is done a later run still finds it.
  delete_file(record);
  return "scenario_builder: " + std::string(run) + " was stopped while it replaced its " + file +
         "s; the replacement is completed now: " + names + " are all new";
}

}  // namespace sb
