/*
 * Turns fixes' line-and-column edits into byte ranges and splices them into the text.
 * offset_of_place walks the lines with line_end_length. apply_fixes takes each fix whole or not at
 * all, in the order given, and records the ranges it took in a map so that later fixes cannot
 * overlap them. It then sorts the accepted edits by start and copies the original bytes between
 * them.
 */
#include "model/text_edits.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "model/line_ends.h"

namespace sb {

std::size_t offset_of_place(std::string_view text, std::int64_t line, std::int64_t column) {
  if (line < 1 || column < 1) return std::string_view::npos;
  std::size_t start = 0;
  for (std::int64_t l = 1; l < line; ++l) {
    std::size_t end = start;
    while (end < text.size() && line_end_length(text, end) == 0) ++end;
    if (end >= text.size()) return std::string_view::npos;  // no line `line`
    start = end + line_end_length(text, end);
  }
  std::size_t end = start;
  while (end < text.size() && line_end_length(text, end) == 0) ++end;
  const auto at = start + static_cast<std::size_t>(column - 1);
  return at <= end ? at : std::string_view::npos;
}

FixOutcome apply_fixes(std::string_view text, std::string_view file,
                       const std::vector<const Fix*>& fixes) {
  struct Placed {
    std::size_t from, to;
    const std::string* text;
  };
  FixOutcome out;
  out.applied.assign(fixes.size(), false);
  std::map<std::size_t, std::size_t> taken;  // the byte ranges of the edits made, from -> to
  // Ranges are half-open. With [2,5) taken, an insertion at 5 fits, one at 3 clashes through the
  // earlier range reaching past it, and one at 2 clashes through the equal start.
  const auto overlaps = [&](std::size_t from, std::size_t to) {
    auto next = taken.lower_bound(from);
    // An edit starting at `from`, or one that starts inside [from, to).
    if (next != taken.end() && (next->first == from || next->first < to)) return true;
    if (next == taken.begin()) return false;
    return std::prev(next)->second > from;  // one that starts before and reaches into it
  };
  std::vector<Placed> made;
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    std::vector<Placed> edits;
    bool fits = true;
    for (const TextEdit& e : fixes[i]->edits) {
      const std::size_t from = offset_of_place(text, e.line, e.column);
      const std::size_t to = offset_of_place(text, e.end_line, e.end_column);
      fits = e.file == file && from != std::string_view::npos && to != std::string_view::npos &&
             from <= to && !overlaps(from, to);
      // This fix's own edits are not in `taken` yet, so they are checked against each other here,
      // with the same rule of no shared start.
      for (const Placed& p : edits) fits = fits && (to <= p.from || from >= p.to) && from != p.from;
      if (!fits) break;
      edits.push_back({from, to, &e.text});
    }
    if (!fits || edits.empty()) continue;
    // Ranges are recorded only once all of a fix's edits fit, so a rejected fix never blocks a
    // later one.
    for (const Placed& p : edits) taken.emplace(p.from, p.to);
    made.insert(made.end(), edits.begin(), edits.end());
    out.applied[i] = true;
  }
  // No two accepted edits share a start, so this order is total, and each edit starts at or after
  // the `copied` point the one before it leaves.
  std::sort(made.begin(), made.end(),
            [](const Placed& a, const Placed& b) { return a.from < b.from; });
  std::size_t copied = 0;
  for (const Placed& p : made) {
    out.text.append(text.substr(copied, p.from - copied));
    out.text += *p.text;
    copied = p.to;
  }
  out.text.append(text.substr(copied));
  return out;
}

}  // namespace sb
