/*
 * Aligns entry lines in columns. widen is first called for every entry to record the widest
 * keyword and the widest number at each value position. entry_line then pads each line to those
 * widths. Numbers are right-aligned with leading spaces; other values are not padded.
 */
#include "writers/entry_layout.h"

#include <algorithm>

namespace sb {

void EntryColumns::widen(std::string_view keyword_text, std::span<const LayoutValue> values) {
  keyword = std::max(keyword, keyword_text.size());
  if (numbers.size() < values.size()) numbers.resize(values.size(), 0);
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (values[k].number) numbers[k] = std::max(numbers[k], values[k].text.size());
  }
}

std::string entry_line(std::string_view keyword, std::span<const LayoutValue> values,
                       const EntryColumns& columns) {
  std::string line(keyword);
  line += ',';
  // Pads after the comma; with a keyword width of 6, "AB" becomes "AB," followed by four spaces.
  if (columns.keyword > keyword.size()) line.append(columns.keyword - keyword.size(), ' ');
  for (std::size_t k = 0; k < values.size(); ++k) {
    line += k == 0 ? " " : ", ";
    const LayoutValue& v = values[k];
    if (v.number && k < columns.numbers.size() && columns.numbers[k] > v.text.size()) {
      line.append(columns.numbers[k] - v.text.size(), ' ');
    }
    line += v.text;
  }
  return line;
}

}  // namespace sb
