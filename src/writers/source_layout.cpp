#include "writers/source_layout.h"

#include <optional>
#include <string_view>
#include <vector>

#include "writers/entry_layout.h"

namespace sb {
namespace {

// One entry line that can be printed again: its keyword (without the blanks after it) and its
// values.
struct EntryLine {
  std::size_t line = 0;
  std::size_t section = 0;
  std::string_view keyword;
  std::vector<LayoutValue> values;
};

std::string_view field_text(const SyntaxTree& t, const SyntaxField& f) {
  return std::string_view(t.text()).substr(f.start, f.end - f.start);
}

bool only_blanks(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// The entry that starts with keyword field `k`, when it fills its line alone.
std::optional<EntryLine> whole_entry(const SyntaxTree& t, std::size_t k) {
  const SyntaxField key = t.field(k);
  const std::size_t line = t.line_at(key.start);
  const SyntaxLine l = t.line(line);
  if (!only_blanks(std::string_view(t.text()).substr(l.start, key.start - l.start))) {
    return std::nullopt;
  }
  EntryLine e;
  e.line = line;
  std::string_view keyword = field_text(t, key);
  while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
  if (keyword.empty()) return std::nullopt;
  e.keyword = keyword;
  const std::size_t end = t.values_end(k);
  for (std::size_t i = k + 1; i < end; ++i) {
    const SyntaxField v = t.field(i);
    if (v.role != FieldRole::kNumber && v.role != FieldRole::kText) return std::nullopt;
    if (v.end > l.end || t.line_at(v.start) != line) return std::nullopt;
    e.values.push_back({field_text(t, v), v.role == FieldRole::kNumber});
  }
  // A keyword alone on its line stays so: a comma after it would start another field.
  if (e.values.empty()) return std::nullopt;
  // Nothing else may start on the line: a field after the values, or an empty one after a
  // comma at its end, would be read differently once the line is printed again.
  if (end < t.field_count() && t.line_at(t.field(end).start) == line) return std::nullopt;
  // A number's field ends before the blanks after it; nothing but blanks may follow it.
  const std::size_t last_end = t.field(end - 1).end;
  if (!only_blanks(std::string_view(t.text()).substr(last_end, l.end - last_end))) {
    return std::nullopt;
  }
  return e;
}

}  // namespace

std::string laid_out(const SyntaxTree& t) {
  if (!t.complete()) return t.text();
  std::vector<EntryLine> entries;
  std::size_t section = 0;
  for (std::size_t i = 0; i < t.field_count(); ++i) {
    const SyntaxField f = t.field(i);
    if (f.role == FieldRole::kSection) ++section;
    if (f.role != FieldRole::kKeyword || f.part == FilePart::kNone) continue;
    if (auto e = whole_entry(t, i)) {
      e->section = section;
      entries.push_back(std::move(*e));
    }
  }
  std::vector<EntryColumns> columns(section + 1);
  for (const EntryLine& e : entries) columns[e.section].widen(e.keyword, e.values);

  const std::string& text = t.text();
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t next = 0;  // the next entry line to print
  for (std::size_t n = 0; n < t.line_count(); ++n) {
    const SyntaxLine l = t.line(n);
    const std::size_t following = n + 1 < t.line_count() ? t.line(n + 1).start : text.size();
    if (next < entries.size() && entries[next].line == n) {
      const EntryLine& e = entries[next++];
      out += entry_line(e.keyword, e.values, columns[e.section]);
    } else {
      out.append(text, l.start, l.end - l.start);
    }
    out.append(text, l.end, following - l.end);
  }
  return out;
}

}  // namespace sb
