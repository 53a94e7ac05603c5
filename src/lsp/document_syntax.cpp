/*
 * Converts between protocol positions and byte offsets of the tree's text, and finds the keyword
 * entry, and the value within it, that a field or offset falls in. entry_place maps a keyword
 * field to its kKeywords row and splits a value index over the rows that keyword matches;
 * entry_at, number_of and text_value build on it.
 */
#include "lsp/document_syntax.h"

#include <algorithm>

#include "lsp/protocol.h"

namespace sb {

std::size_t DocumentSyntax::offset_of(TextPosition at) const {
  if (tree_.line_count() == 0) return 0;
  // Negative lines and characters count as 0; a line past the last maps to the end of the text.
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(at.line, 0));
  if (n >= tree_.line_count()) return tree_.text().size();
  const SyntaxLine line = tree_.line(n);
  const std::int64_t bytes =
      file_column(lines_.line(at.line), std::max<std::int64_t>(at.character, 0));
  // The byte count file_column gives for the character is capped at line.end, so the offset never
  // reaches the next line.
  return std::min(line.start + static_cast<std::size_t>(bytes), line.end);
}

TextPosition DocumentSyntax::position_of(std::size_t offset) const {
  const std::size_t n = tree_.line_at(offset);
  const SyntaxLine line = tree_.line(n);
  // Both mins clamp the offset into its line before the byte count is turned back into a column.
  const std::size_t bytes = std::min(offset, line.end) - std::min(line.start, offset);
  const auto row = static_cast<std::int64_t>(n);
  return {row, utf16_column(lines_.line(row), static_cast<std::int64_t>(bytes))};
}

Json DocumentSyntax::range_of(std::size_t start, std::size_t end) const {
  return rpc::range_json(position_of(start), position_of(end));
}

std::string_view DocumentSyntax::text_of(const SyntaxField& f) const {
  return std::string_view(tree_.text()).substr(f.start, f.end - f.start);
}

const Keyword* DocumentSyntax::keyword_of(const SyntaxField& f) {
  // Keyword fields carry a 1-based index into kKeywords; 0 or an index past the table gives
  // nullptr.
  if (f.role != FieldRole::kKeyword || f.index < 1) return nullptr;
  const auto row = static_cast<std::size_t>(f.index - 1);
  return row < std::size(kKeywords) ? &kKeywords[row] : nullptr;
}

DocumentSyntax::EntryPlace DocumentSyntax::entry_place(std::size_t field) const {
  EntryPlace place;
  const std::size_t keyword = tree_.entry_of(field);
  if (keyword == SyntaxTree::kNone) return place;
  const SyntaxField k = tree_.field(keyword);
  const Keyword* first = keyword_of(k);
  if (first == nullptr) return place;
  place.keyword = keyword;
  place.row = first;
  if (field == keyword) return place;
  // The value's row: the rows the keyword field matched, in the table's order, each taking its
  // own values in turn (a field that reads two entries).
  int value = tree_.field(field).index;
  const std::string_view text = text_of(k);
  const auto first_row = static_cast<std::size_t>(first - kKeywords);
  // Example: a keyword matching two rows of one pass, with 3 and 2 values; value 4 exceeds 3,
  // becomes 1 with base 3, and stops on the second row.
  for (std::size_t r = first_row; r < std::size(kKeywords); ++r) {
    const Keyword& row = kKeywords[r];
    if (row.pass != first->pass || !matches_keyword(row, text)) continue;
    place.row = &row;
    if (value <= row.values) break;
    value -= row.values;
    place.base += row.values;
  }
  place.value = value;
  return place;
}

DocumentSyntax::EntryPlace DocumentSyntax::entry_at(std::size_t offset) const {
  if (const std::size_t f = tree_.field_at(offset); f != SyntaxTree::kNone) return entry_place(f);
  // Between fields: in the entry when the fields on either side belong to it, or after its
  // last value read so far on the same line (the author is typing the next).
  const std::size_t next = tree_.first_field_from(offset);
  if (next == 0) return {};
  const EntryPlace before = entry_place(next - 1);
  if (before.keyword == SyntaxTree::kNone) return before;
  // When the fields on both sides share the entry, the place is that of the following field.
  if (next < tree_.field_count() && entry_place(next).keyword == before.keyword) {
    return entry_place(next);
  }
  if (tree_.line_at(tree_.field(next - 1).end) != tree_.line_at(offset)) return {};
  EntryPlace after = before;
  // Typing after the last value read points at the next value, never past the row's count.
  if (after.row != nullptr && after.value < after.row->values) ++after.value;
  return after;
}

std::optional<std::int32_t> DocumentSyntax::number_of(const EntryPlace& entry, int value) const {
  if (entry.keyword == SyntaxTree::kNone || value < 1) return std::nullopt;
  // A value's field lies base + value fields after the keyword; one at or past values_end, or of
  // another role, gives nothing.
  const std::size_t i = entry.keyword + static_cast<std::size_t>(entry.base + value);
  if (i >= tree_.values_end(entry.keyword)) return std::nullopt;
  const SyntaxField f = tree_.field(i);
  if (f.role != FieldRole::kNumber) return std::nullopt;
  return f.number;
}

std::optional<std::string_view> DocumentSyntax::text_value(const EntryPlace& entry,
                                                           int value) const {
  if (entry.keyword == SyntaxTree::kNone || value < 1) return std::nullopt;
  const std::size_t i = entry.keyword + static_cast<std::size_t>(entry.base + value);
  if (i >= tree_.values_end(entry.keyword)) return std::nullopt;
  const SyntaxField f = tree_.field(i);
  if (f.role != FieldRole::kText) return std::nullopt;
  return text_of(f);
}

}  // namespace sb
