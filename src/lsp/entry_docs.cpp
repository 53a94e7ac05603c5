/*
 * Builds the Markdown texts shown for entries and their values. keyword_text heads the text with
 * the keyword, adds the row's summary and the caller's `about`, then appends the values table from
 * values_table, with one row per value numbered from 1. value_summary gives one value in a single
 * line, and markdown wraps any text as a MarkupContent object.
 */
#include "lsp/entry_docs.h"

namespace sb {
namespace {

std::string values_table(const EntryValues& row) {
  std::string text = "| # | value | unit | range | becomes |\n|---|---|---|---|---|\n";
  for (std::size_t k = 0; k < row.values.size(); ++k) {
    const EntryValue& v = row.values[k];
    text += "| " + std::to_string(k + 1) + " | " + std::string(v.name) + " | " +
            std::string(v.unit) + " | " + std::string(v.range) + " | " + std::string(v.becomes) +
            " |\n";
  }
  return text;
}

}  // namespace

Json markdown(std::string text) {
  return Json::object()
      .set("kind", Json::string("markdown"))
      .set("value", Json::string(std::move(text)));
}

std::string keyword_text(const Keyword& k, std::string_view written, const std::string& about) {
  // An empty `written` falls back to the keyword's spelling.
  std::string text = "**" + std::string(written.empty() ? k.spelling : written) + "**";
  const EntryValues* row = find_entry_values(k);
  if (row != nullptr) text += ": " + std::string(row->summary);
  if (!about.empty()) text += "\n\n" + about;
  // A keyword with no row in the table of entry values gets only its heading and `about`, and no
  // table.
  if (row == nullptr) return text;
  return text + "\n\n" + values_table(*row);
}

std::string value_summary(const EntryValue& v) {
  // The unit is shown only when present, and "; " only after a non-empty range: unit "m" and range
  // "0 to 9" give "(m) 0 to 9; becomes ...".
  return std::string(v.unit.empty() ? "" : "(" + std::string(v.unit) + ") ") +
         std::string(v.range) + (v.range.empty() ? "" : "; ") + "becomes " + std::string(v.becomes);
}

}  // namespace sb
