// Completion where the reader reads a keyword: the keywords of that part of the file, as
// snippets with a placeholder per value, and the section names.
#include <span>
#include <string>

#include "lsp/entry_docs.h"
#include "lsp/language_features.h"
#include "model/section_names.h"

namespace sb {
namespace {

// Protocol numbers: CompletionItemKind, InsertTextFormat.
constexpr double kCompletionKeyword = 14;
constexpr double kCompletionModule = 9;
constexpr double kSnippetFormat = 2;

std::string snippet(const Keyword& k) {
  std::string text(k.spelling);
  const EntryValues* row = find_entry_values(k);
  if (row == nullptr) return text;
  for (std::size_t i = 0; i < row->values.size(); ++i) {
    std::string name(row->values[i].name);
    for (char& c : name) {
      if (c == '}' || c == '$' || c == '\\' || c == ',') c = ' ';
    }
    text += ", ${" + std::to_string(i + 1) + ":" + name + "}";
  }
  return text;
}

}  // namespace

Json completion(const DocumentSyntax& syntax, TextPosition at) {
  const std::size_t offset = syntax.offset_of(at);
  Json items = Json::array();
  const auto done = [&] {
    return Json::object().set("isIncomplete", Json::of(false)).set("items", std::move(items));
  };
  // Inside an entry's values nothing is offered; on a keyword field, or where nothing was read
  // yet, the keywords are.
  const DocumentSyntax::EntryPlace entry = syntax.entry_at(offset);
  if (entry.row != nullptr && entry.value != 0) return done();
  // The keywords of the part of the file the reader was in at the field before the cursor.
  const FilePart part = syntax.tree().part_at(offset);
  if (part != FilePart::kNone) {
    const Pass pass = part == FilePart::kGeneral ? Pass::kGeneral
                      : part == FilePart::kBody  ? Pass::kBody
                                                 : Pass::kTrain;
    for (const Keyword& k : kKeywords) {
      if (k.pass != pass) continue;
      const EntryValues* row = find_entry_values(k);
      Json item = Json::object()
                      .set("label", Json::string(std::string(k.spelling)))
                      .set("kind", Json::of(kCompletionKeyword))
                      .set("insertText", Json::string(snippet(k)))
                      .set("insertTextFormat", Json::of(kSnippetFormat));
      if (row != nullptr) {
        item.set("detail", Json::string(std::string(row->summary)));
        item.set("documentation", markdown(keyword_text(k)));
      }
      items.push(std::move(item));
    }
  }
  const auto& sections = syntax.document().name.kind == SourceKind::kTrain
                             ? std::span<const std::string_view>(kTrainSections)
                             : std::span<const std::string_view>(kLineSections);
  for (const std::string_view section : sections) {
    items.push(Json::object()
                   .set("label", Json::string(std::string(section)))
                   .set("kind", Json::of(kCompletionModule))
                   .set("detail", Json::string("section line")));
  }
  return done();
}

}  // namespace sb
