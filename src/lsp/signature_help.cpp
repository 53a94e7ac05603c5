// Signature help: the entry the cursor stands in, its values, and the one under the cursor or
// being typed.
#include <string>

#include "lsp/entry_docs.h"
#include "lsp/language_features.h"

namespace sb {

// Returns an empty Json, meaning no signature, when the cursor stands in no entry or the entry's
// keyword has no table of values; otherwise it returns one signature whose label is the keyword's
// spelling followed by ", " and each value's name.
Json signature_help(const DocumentSyntax& syntax, TextPosition at) {
  const DocumentSyntax::EntryPlace entry = syntax.entry_at(syntax.offset_of(at));
  if (entry.row == nullptr) return {};
  const EntryValues* row = find_entry_values(*entry.row);
  if (row == nullptr) return {};
  std::string label(entry.row->spelling);
  Json parameters = Json::array();
  for (const EntryValue& v : row->values) {
    label += ", ";
    // Each parameter's label is a pair of UTF-16 columns into the signature's label, taken before
    // and after the name is appended: for spelling "abc" and a first value "v", the ", " makes
    // start 5 and the name makes end 6.
    const auto start = static_cast<double>(position_of(label, label.size()).character);
    label += v.name;
    const auto end = static_cast<double>(position_of(label, label.size()).character);
    parameters.push(Json::object()
                        .set("label", Json::array().push(Json::of(start)).push(Json::of(end)))
                        .set("documentation", Json::string(value_summary(v))));
  }
  // entry.value counts from 1, and 0 is taken as the first value; value 3 makes parameter 2
  // active, on the signature and on the reply alike.
  const double active = entry.value == 0 ? 0 : static_cast<double>(entry.value - 1);
  Json signature = Json::object()
                       .set("label", Json::string(label))
                       .set("documentation", Json::string(std::string(row->summary)))
                       .set("parameters", std::move(parameters))
                       .set("activeParameter", Json::of(active));
  return Json::object()
      .set("signatures", Json::array().push(std::move(signature)))
      .set("activeSignature", Json::of(0.0))
      .set("activeParameter", Json::of(active));
}

}  // namespace sb
