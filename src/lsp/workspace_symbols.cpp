// Workspace symbols: the stations, signals and curves of the scenarios the editor has open,
// both files of each, found by any part of their names.
#include <algorithm>
#include <cctype>
#include <string>

#include "lsp/language_features.h"

namespace sb {
namespace {

constexpr const Keyword* kWorkspaceRows[] = {&kw::kStation, &kw::kSignal, &kw::kCurve};

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool holds(std::string_view name, std::string_view query) {
  return std::search(name.begin(), name.end(), query.begin(), query.end(),
                     [](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

}  // namespace

Json workspace_symbols(std::span<const SymbolSource> files, std::string_view query) {
  Json found = Json::array();
  for (const SymbolSource& file : files) {
    const Json outline = document_symbols(*file.syntax, kWorkspaceRows);
    for (const Json& s : outline.items) {
      if (!holds(s["name"].text, query)) continue;
      found.push(Json::object()
                     .set("name", s["name"])
                     .set("kind", s["kind"])
                     .set("containerName", Json::string(file.syntax->document().name.scenario))
                     .set("location", Json::object()
                                          .set("uri", Json::string(file.uri))
                                          .set("range", s["selectionRange"])));
    }
  }
  return found;
}

}  // namespace sb
