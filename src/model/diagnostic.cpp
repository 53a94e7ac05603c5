/*
 * Faults and warnings are filed against the limits: each is kept in items or held in a single
 * dropped slot, and counted either way, while last_fault_ and last_kept_ record where the latest
 * went. Folds rewrite a kept item's words with the count of later diagnostics of the same key,
 * rebuilt from saved words. The remaining functions turn a ReadPosition and a FieldSpan into
 * 1-based spots, edits and fixes.
 */
#include "model/diagnostic.h"

#include <algorithm>

namespace sb {
namespace {

// The longest source line kept for showing; a longer one is cut around its field.
constexpr std::size_t kShownLine = 160;

}  // namespace

Diagnostic& Diagnostics::add(Diagnostic d) {
  // Reset first, so that a dropped diagnostic leaves nothing for fold_into_last to attach to.
  last_kept_ = kNone;
  if (d.severity == Severity::kError) {
    ++faults_found_;
    // With errors at 20, the 21st fault and every later one overwrite dropped_fault_;
    // faults_found_ still counts them, and last_fault returns that slot.
    if (limits.errors != 0 && faults_kept_ >= limits.errors) {
      dropped_fault_ = std::move(d);
      last_fault_ = kDropped;
      return dropped_fault_;
    }
    ++faults_kept_;
    last_fault_ = items.size();
    last_kept_ = items.size();
    items.push_back(std::move(d));
    return items.back();
  }
  ++warnings_found_;
  // A file gets its entry on its first warning, even when that warning is then dropped.
  auto file = std::find_if(by_file_.begin(), by_file_.end(),
                           [&](const FileWarnings& f) { return f.file == d.where.file; });
  if (file == by_file_.end())
    file = by_file_.insert(by_file_.end(), FileWarnings{d.where.file, 0, 0});
  ++file->found;
  // keep_warnings false drops every warning, though found still counts it.
  if (!limits.keep_warnings ||
      (limits.warnings_per_file != 0 && file->kept >= limits.warnings_per_file)) {
    dropped_warning_ = std::move(d);
    return dropped_warning_;
  }
  ++file->kept;
  last_kept_ = items.size();
  items.push_back(std::move(d));
  return items.back();
}

bool Diagnostics::folded(const std::string& key, std::string_view one, std::string_view many) {
  for (auto& [k, fold] : folds_) {
    // An item index past the end of items counts as no earlier diagnostic, so the caller reports
    // its own.
    if (k != key || fold.item >= items.size()) continue;
    ++fold.count;
    fold.one = one;
    fold.many = many;
    refold();
    return true;
  }
  return false;
}

void Diagnostics::fold_into_last(const std::string& key) {
  if (last_kept_ >= items.size()) return;
  // The item's own words are saved now, so that each count is appended to them and not to words
  // that already carry one.
  folds_.emplace_back(key, Fold{last_kept_, items[last_kept_].message, {}, {}, 0});
}

void Diagnostics::refold() {
  for (const auto& [key, fold] : folds_) {
    if (fold.count == 0 || fold.item >= items.size()) continue;
    // Saved words "entry lies beyond the end" with count 2 become "entry lies beyond the end; and
    // 2 more " followed by `many`.
    items[fold.item].message = fold.message + "; and " + std::to_string(fold.count) + " more " +
                               (fold.count == 1 ? fold.one : fold.many);
  }
}

Diagnostic* Diagnostics::last_fault() {
  if (last_fault_ == kDropped) return &dropped_fault_;
  return last_fault_ < items.size() ? &items[last_fault_] : nullptr;
}

const Diagnostic* Diagnostics::last_fault() const {
  return const_cast<Diagnostics*>(this)->last_fault();
}

SourceSpot spot_of(const ReadPosition& at, const FieldSpan& span) {
  SourceSpot spot;
  spot.file = at.file;
  // A span with no line gives the file alone, with line, column and width left at 0.
  if (span.line <= 0) return spot;
  spot.line = span.line;
  if (span.line_start > at.text.size()) {
    // The file's text is gone (the place is named after its reading): the place without the
    // line's text.
    spot.column = static_cast<std::int64_t>(span.start - span.line_start) + 1;
    spot.width = static_cast<std::int64_t>(span.end >= span.start ? span.end - span.start : 0);
    return spot;
  }
  const std::string_view rest = at.text.substr(span.line_start);
  const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
  // Offsets are clamped to the line: a span running past the line break is cut there, and one
  // ending before its start gets width 0.
  const std::size_t start = std::min(span.start - span.line_start, line.size());
  const std::size_t end = std::clamp(span.end - span.line_start, start, line.size());
  spot.column = static_cast<std::int64_t>(start) + 1;
  spot.width = static_cast<std::int64_t>(end - start);
  // A long line is kept as a window that starts a little before the field.
  const std::size_t from = line.size() > kShownLine && start > kShownLine / 4
                               ? std::min(start - kShownLine / 4, line.size() - kShownLine)
                               : 0;
  spot.text = std::string(line.substr(from, kShownLine));
  spot.text_column = static_cast<std::int64_t>(from) + 1;
  return spot;
}

SourceSpot current_spot(const ReadPosition& at) {
  if (at.file.empty()) return {};
  if (at.in_entry) return spot_of(at, at.entry);
  if (at.field.line > 0) return spot_of(at, at.field);
  SourceSpot spot;
  spot.file = at.file;
  return spot;
}

TextEdit edit_in(const ReadPosition& at, const FieldSpan& span, std::size_t from, std::size_t to,
                 std::string text) {
  TextEdit e;
  e.file = at.file;
  e.line = span.line;
  e.end_line = span.line;
  e.column = static_cast<std::int64_t>(from - span.line_start) + 1;
  // Taking the larger offset as the end makes reversed offsets an insertion at `from`.
  e.end_column = static_cast<std::int64_t>(std::max(from, to) - span.line_start) + 1;
  e.text = std::move(text);
  return e;
}

Fix one_edit_fix(std::string message, TextEdit edit, bool applicable) {
  Fix f;
  f.message = std::move(message);
  f.edits.push_back(std::move(edit));
  f.applicable = applicable;
  return f;
}

std::optional<TextEdit> replace_field(const SourceSpot& spot, std::string text) {
  if (spot.file.empty() || spot.line <= 0 || spot.column <= 0 || spot.width <= 0) return {};
  std::int64_t column = spot.column;
  std::int64_t end = spot.column + spot.width;
  // The field's own bytes, where the line's text is there to tell its blanks.
  const std::int64_t first = spot.column - spot.text_column;
  // Blanks are trimmed only when the kept window covers the whole field; a field of blanks alone
  // gives no edit.
  if (first >= 0 && first + spot.width <= static_cast<std::int64_t>(spot.text.size())) {
    const auto blank = [&](std::int64_t c) {
      const char b = spot.text[static_cast<std::size_t>(c - spot.text_column)];
      return b == ' ' || b == '\t';
    };
    while (column < end && blank(column)) ++column;
    while (end > column && blank(end - 1)) --end;
    if (column == end) return {};
  }
  TextEdit e;
  e.file = spot.file;
  e.line = spot.line;
  e.end_line = spot.line;
  e.column = column;
  e.end_column = end;
  e.text = std::move(text);
  return e;
}

SourceSpot value_spot(const ReadPosition& at, int value) {
  // A value outside what has been read falls back to the entry's or the field's spot.
  if (at.file.empty() || !at.in_entry || value < 1 || value > at.values_read ||
      value > kMaxEntryValues) {
    return current_spot(at);
  }
  return spot_of(at, at.value_fields[static_cast<std::size_t>(value - 1)]);
}

}  // namespace sb
