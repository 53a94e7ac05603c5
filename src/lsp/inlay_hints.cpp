// Inlay hints: what a value becomes where the page does not say it. After a point object's
// position, the cell it lands in; after a running value's position, the cell it holds from;
// after a slow order's length, the metre where it ends; after a gradient the compiled cell
// cannot hold, the gradient it is stored as.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lsp/language_features.h"
#include "reader/reader_support.h"

namespace sb {
namespace {

bool is(const Keyword& k, const Keyword& row) {
  return k.spelling == row.spelling;
}

constexpr double kHintType = 1;  // InlayHintKind.Type

struct Hint {
  int value;  // after which value (from 1) of the entry
  std::string label;
};

// The hints of one entry.
std::vector<Hint> hints_of(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& e) {
  const Keyword& k = *e.row;
  const std::optional<std::int32_t> p = syntax.number_of(e, 1);
  if (!p) return {};
  if (is(k, kw::kSignal) || is(k, kw::kSpeedBoard) || is(k, kw::kSignboard)) {
    return {{1, "cell " + std::to_string(point_cell(*p))}};
  }
  if (is(k, kw::kAbbattimentoPoint)) return {{1, "cell " + std::to_string(stretch_cell(*p))}};
  if (is(k, kw::kSlowOrder)) {
    std::vector<Hint> hints{{1, "cell " + std::to_string(point_cell(*p))}};
    if (const std::optional<std::int32_t> l = syntax.number_of(e, 3)) {
      hints.push_back({3, "ends at " + std::to_string(static_cast<std::int64_t>(*p) + *l) + " m"});
    }
    return hints;
  }
  if (is(k, kw::kSpeed) || is(k, kw::kAdhesion) || is(k, kw::kGradient)) {
    // A cell before the line's first holds nothing: the value then holds from cell 0.
    std::vector<Hint> hints{{1, "from cell " + std::to_string(std::max(stretch_cell(*p), 0))}};
    if (is(k, kw::kGradient)) {
      // A cell keeps the low 8 bits of the gradient + 100.
      if (const std::optional<std::int32_t> g = syntax.number_of(e, 2)) {
        const std::int32_t stored = static_cast<std::int32_t>(low8(*g + std::int64_t{100})) - 100;
        if (stored != *g) hints.push_back({2, "stored as " + std::to_string(stored)});
      }
    }
    return hints;
  }
  return {};
}

}  // namespace

Json inlay_hints(const DocumentSyntax& syntax, std::int64_t first_line, std::int64_t last_line) {
  const SyntaxTree& tree = syntax.tree();
  Json hints = Json::array();
  for (std::size_t i = 0; i < tree.field_count(); ++i) {
    const SyntaxField keyword = tree.field(i);
    if (keyword.role != FieldRole::kKeyword) continue;
    const auto line = static_cast<std::int64_t>(tree.line_at(keyword.start));
    if (line > last_line) break;
    const DocumentSyntax::EntryPlace entry = syntax.entry_place(i);
    if (entry.row == nullptr) continue;
    for (const Hint& h : hints_of(syntax, entry)) {
      const std::size_t f = i + static_cast<std::size_t>(entry.base + h.value);
      if (f >= tree.values_end(i)) continue;
      const TextPosition at = syntax.position_of(tree.field(f).end);
      if (at.line < first_line || at.line > last_line) continue;
      hints.push(
          Json::object()
              .set("position", Json::object()
                                   .set("line", Json::of(static_cast<double>(at.line)))
                                   .set("character", Json::of(static_cast<double>(at.character))))
              .set("label", Json::string(h.label))
              .set("kind", Json::of(kHintType))
              .set("paddingLeft", Json::of(true)));
    }
  }
  return hints;
}

}  // namespace sb
