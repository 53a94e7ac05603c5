// The layout of one entry line, as the built-in files and the decompiler write them: the
// keyword and a comma, blanks to the width of the widest keyword of its section, then the
// values, the first after a blank and each other after a comma and a blank. A number is
// right-aligned in its column (as wide as the widest number of that column in the section); a
// text is never padded (the reader keeps the blanks at its end, and skips those in front).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

struct LayoutValue {
  std::string_view text;  // the value's bytes, as written
  bool number = true;
};

// The widths of a section's columns: its widest keyword and, by value index, its widest
// number.
struct EntryColumns {
  std::size_t keyword = 0;
  std::vector<std::size_t> numbers;

  // Makes room for an entry.
  void widen(std::string_view keyword_text, std::span<const LayoutValue> values);
};

// The entry line, without its line end.
std::string entry_line(std::string_view keyword, std::span<const LayoutValue> values,
                       const EntryColumns& columns);

}  // namespace sb
