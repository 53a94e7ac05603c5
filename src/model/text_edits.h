// Applying the fixes of diagnostics to the bytes of a text file. Lines are counted as the
// reader counts them (CR LF, a lone LF or a lone CR ends one) and columns in bytes, from 1; an
// edit's end column is the first byte it keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic.h"

namespace sb {

struct FixOutcome {
  std::string text;           // the file with the fixes made
  std::vector<bool> applied;  // for each fix given, whether it was made
};

// Makes `fixes` in `text`, the text of `file`: each fix whole or not at all. A fix is left out
// when one of its edits lies in another file or at a place the text does not have (a fix of
// another version of it), or overlaps an edit of a fix made before it (two fixes of the same
// bytes, or two insertions at one place, whose order nothing decides).
FixOutcome apply_fixes(std::string_view text, std::string_view file,
                       const std::vector<const Fix*>& fixes);

// The byte offset of line `line`, column `column` of `text`, or npos when the file has no such
// place. The column may stand at the line's end (before its line end); a line one past the
// last, column 1, is the end of the file.
std::size_t offset_of_place(std::string_view text, std::int64_t line, std::int64_t column);

}  // namespace sb
