// Document links: a train file's "[generale]" line leads to the line file its scenario is
// checked with. The train file names no line file in its text; its file name pairs it, so the
// link stands on the section line that opens the file's entries.
#include "lsp/language_features.h"

namespace sb {

Json document_links(const DocumentSyntax& syntax, const std::string& line_uri,
                    const std::string& line_leaf) {
  Json links = Json::array();
  if (line_uri.empty() || syntax.document().name.kind != SourceKind::kTrain) return links;
  const SyntaxTree& tree = syntax.tree();
  for (std::size_t i = 0; i < tree.field_count(); ++i) {
    const SyntaxField f = tree.field(i);
    if (f.role != FieldRole::kSection) continue;
    links.push(Json::object()
                   .set("range", syntax.range_of(f))
                   .set("target", Json::string(line_uri))
                   .set("tooltip", Json::string("the line file, " + line_leaf)));
    break;
  }
  return links;
}

}  // namespace sb
