// Go to definition from a train file: the line file's entries that decide the track under an
// entry's position. Past the route's end that is the route length; on the route, the curve
// whose stretch holds the position and the gradient entry in force there, each only where the
// line file makes it certain (one curve holds the position; the gradients' positions rise).
#include <optional>
#include <vector>

#include "lsp/language_features.h"

namespace sb {
namespace {

bool is(const Keyword& k, const Keyword& row) {
  return k.spelling == row.spelling;
}

// The train file's rows whose first value is a position on the line.
bool has_position(const Keyword& k) {
  for (const Keyword* row : {&kw::kSpeed, &kw::kAdhesion, &kw::kSignal, &kw::kSlowOrder,
                             &kw::kAbbattimentoPoint, &kw::kStation}) {
    if (is(k, *row)) return true;
  }
  return false;
}

struct LineEntry {
  DocumentSyntax::EntryPlace place;
  std::int32_t first = 0;  // its first value
  std::optional<std::int32_t> second;
};

// The entries of row `k` in the line file, in the file's order, those whose first value was
// read as a number.
std::vector<LineEntry> entries_of(const DocumentSyntax& line, const Keyword& k) {
  std::vector<LineEntry> found;
  const SyntaxTree& tree = line.tree();
  for (std::size_t i = 0; i < tree.field_count(); ++i) {
    if (tree.field(i).role != FieldRole::kKeyword) continue;
    const DocumentSyntax::EntryPlace place = line.entry_place(i);
    if (place.row == nullptr || !is(*place.row, k)) continue;
    const std::optional<std::int32_t> first = line.number_of(place, 1);
    if (first) found.push_back({place, *first, line.number_of(place, 2)});
  }
  return found;
}

Json location(const DocumentSyntax& line, const std::string& uri,
              const DocumentSyntax::EntryPlace& place) {
  const SyntaxTree& tree = line.tree();
  const std::size_t end = tree.values_end(place.keyword);
  const SyntaxField keyword = tree.field(place.keyword);
  const std::size_t last = end > place.keyword + 1 ? tree.field(end - 1).end : keyword.end;
  return Json::object()
      .set("uri", Json::string(uri))
      .set("range", line.range_of(keyword.start, last));
}

}  // namespace

Json definition(const DocumentSyntax& train, TextPosition at, const DocumentSyntax& line,
                const std::string& line_uri) {
  const DocumentSyntax::EntryPlace entry = train.entry_at(train.offset_of(at));
  if (entry.row == nullptr || !has_position(*entry.row)) return {};
  const std::optional<std::int32_t> p = train.number_of(entry, 1);
  if (!p) return {};
  Json found = Json::array();
  const std::vector<LineEntry> route = entries_of(line, kw::kRouteLength);
  if (route.size() == 1 && *p > route[0].first) {
    found.push(location(line, line_uri, route[0].place));
    return found;
  }
  // The curve whose stretch, from its position over its length, holds the position.
  std::vector<LineEntry> holding;
  for (const LineEntry& c : entries_of(line, kw::kCurve)) {
    if (c.second && c.first <= *p && *p <= static_cast<std::int64_t>(c.first) + *c.second) {
      holding.push_back(c);
    }
  }
  if (holding.size() == 1) found.push(location(line, line_uri, holding[0].place));
  // The gradient entry in force: the last one at or before the position, when their positions
  // rise through the file (out of order, the fill makes the answer depend on the cells).
  const std::vector<LineEntry> gradients = entries_of(line, kw::kGradient);
  const LineEntry* in_force = nullptr;
  bool rising = true;
  for (std::size_t i = 0; i < gradients.size(); ++i) {
    if (i > 0 && gradients[i].first <= gradients[i - 1].first) rising = false;
    if (gradients[i].first <= *p) in_force = &gradients[i];
  }
  if (rising && in_force != nullptr) found.push(location(line, line_uri, in_force->place));
  if (found.items.empty()) return {};
  return found;
}

}  // namespace sb
