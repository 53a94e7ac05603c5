// The outline: the entries that place something on the line, each named by what it is, its
// position and, for a station, its name.
#include <algorithm>
#include <string>

#include "lsp/language_features.h"

namespace sb {
namespace {

// Which rows are shown, what they are called and their symbol kind.
struct OutlineKind {
  const Keyword* keyword;
  const char* what;
  double symbol_kind;  // SymbolKind: Class 5, Function 12, Constant 14, String 15, Number 16,
                       // Event 24
};
constexpr OutlineKind kOutline[] = {
    {&kw::kStation, "station", 5},         {&kw::kSignal, "signal", 24},
    {&kw::kSlowOrder, "slow order", 24},   {&kw::kCurve, "curve", 12},
    {&kw::kSpeedBoard, "speed board", 14}, {&kw::kSignboard, "signboard", 15},
    {&kw::kGradient, "gradient", 16},
};

}  // namespace

Json document_symbols(const DocumentSyntax& syntax, std::span<const Keyword* const> only) {
  const SyntaxTree& tree = syntax.tree();
  Json symbols = Json::array();
  for (std::size_t i = 0; i < tree.field_count(); ++i) {
    const SyntaxField keyword = tree.field(i);
    const Keyword* row = DocumentSyntax::keyword_of(keyword);
    if (row == nullptr) continue;
    for (const OutlineKind& kind : kOutline) {
      if (kind.keyword->spelling != row->spelling) continue;
      if (!only.empty() && std::none_of(only.begin(), only.end(), [&](const Keyword* k) {
            return k->spelling == row->spelling;
          })) {
        continue;
      }
      const std::size_t end = tree.values_end(i);
      std::string name = kind.what;
      if (end > i + 1) name += " at " + std::string(syntax.text_of(tree.field(i + 1))) + " m";
      if (row->spelling == kw::kStation.spelling && end > i + 17) {
        name += ": " + std::string(syntax.text_of(tree.field(i + 17)));
      }
      // The entry runs from its keyword to its last value, over every line it takes.
      const std::size_t last = end > i + 1 ? tree.field(end - 1).end : keyword.end;
      symbols.push(Json::object()
                       .set("name", Json::string(std::move(name)))
                       .set("detail", Json::string(std::string(syntax.text_of(keyword))))
                       .set("kind", Json::of(kind.symbol_kind))
                       .set("range", syntax.range_of(keyword.start, last))
                       .set("selectionRange", syntax.range_of(keyword)));
    }
  }
  return symbols;
}

}  // namespace sb
