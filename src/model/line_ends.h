// Where a line of a scenario text file ends: at CR LF, as the program writes, or at a lone LF
// or a lone CR, which the reader takes the same way. The one rule for the reader's fields and
// for the lines of the syntax tree.
#pragma once

#include <cstddef>
#include <string_view>

namespace sb {

// The length of the line end at `pos` of `text`: 2 for CR LF, 1 for a lone LF or CR, 0 when no
// line end stands there.
inline std::size_t line_end_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

}  // namespace sb
