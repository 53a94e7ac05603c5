// Completion where the reader reads a keyword: the keywords of that part of the file, as
// snippets with a placeholder per value, and the section names; inside a value whose meanings
// form a closed set (a station's kind), those meanings. Each item replaces the field the
// cursor stands in, as the reader's syntax tree has it.
#include <span>
#include <string>

#include "lsp/entry_docs.h"
#include "lsp/language_features.h"
#include "model/section_names.h"
#include "model/station_record.h"

namespace sb {
namespace {

// Protocol numbers: CompletionItemKind, InsertTextFormat.
constexpr double kCompletionKeyword = 14;
constexpr double kCompletionModule = 9;
constexpr double kCompletionValue = 12;
constexpr double kSnippetFormat = 2;

std::string placeholder(std::size_t n, std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (c == '}' || c == '$' || c == '\\' || c == ',' || c == '|') c = ' ';
  }
  return "${" + std::to_string(n) + ":" + text + "}";
}

// The keyword and a placeholder per value; a curve's keyword with a choice of side and class.
std::string snippet(const Keyword& k) {
  const EntryValues* row = find_entry_values(k);
  const bool curve = k.spelling == kw::kCurve.spelling;
  std::string text = curve ? "curva${1|d,s|}${2|4,1,2,3,5,6|}" : std::string(k.spelling);
  if (row == nullptr) return text;
  const std::size_t first = curve ? 3 : 1;
  for (std::size_t i = 0; i < row->values.size(); ++i) {
    text += ", " + placeholder(first + i, row->values[i].name);
  }
  return text;
}

// The station kinds whose rules differ, each with what it makes of the platform and the track
// (the kinds in between behave as the one named for their range).
struct KindChoice {
  std::uint8_t kind;
  const char* detail;
};
constexpr KindChoice kStationKinds[] = {
    {kFirstTerminusKind,
     "a terminus: the platform lies before the position and ends 150 m "
     "past it; a stop cell, no approach marks (kinds 5 and 6)"},
    {kFirstTwoSidedKind,
     "two-sided: the platform length on each side of the position; a stop "
     "cell and approach marks (kinds 7 and 8)"},
    {22,
     "the platform centred on the position; a stop cell and approach marks (kinds below 25, "
     "as the built-in line's first station)"},
    {28,
     "the platform centred on the position; no stop cell, no marks (kinds 25 and above, as "
     "the built-in line's other stations)"},
};

// The range the items replace: what the author has typed of the field the cursor stands in,
// from the field's start to the cursor (nothing after the cursor is taken away), or the
// cursor itself between fields.
Json replaced_range(const DocumentSyntax& syntax, std::size_t offset) {
  const SyntaxTree& tree = syntax.tree();
  const std::size_t i = tree.field_at(offset);
  if (i == SyntaxTree::kNone) return syntax.range_of(offset, offset);
  const SyntaxField f = tree.field(i);
  if (f.start > offset || tree.line_at(f.start) != tree.line_at(offset)) {
    return syntax.range_of(offset, offset);
  }
  return syntax.range_of(f.start, offset);
}

Json edit(const Json& range, std::string text) {
  return Json::object().set("range", range).set("newText", Json::string(std::move(text)));
}

}  // namespace

Json completion(const DocumentSyntax& syntax, TextPosition at) {
  const std::size_t offset = syntax.offset_of(at);
  Json items = Json::array();
  const auto done = [&] {
    return Json::object().set("isIncomplete", Json::of(false)).set("items", std::move(items));
  };
  const Json range = replaced_range(syntax, offset);
  const DocumentSyntax::EntryPlace entry = syntax.entry_at(offset);
  if (entry.row != nullptr && entry.value != 0) {
    // Inside an entry's values: the meanings of a closed set, else nothing.
    if (entry.row->spelling == kw::kStation.spelling && entry.value == 2) {
      for (const KindChoice& c : kStationKinds) {
        const std::string label = std::to_string(c.kind);
        items.push(Json::object()
                       .set("label", Json::string(label))
                       .set("kind", Json::of(kCompletionValue))
                       .set("detail", Json::string(c.detail))
                       .set("textEdit", edit(range, label)));
      }
    }
    return done();
  }
  // On a keyword field, or where nothing was read yet: the keywords of the part of the file
  // the reader was in at the field before the cursor.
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
                      .set("textEdit", edit(range, snippet(k)))
                      .set("insertTextFormat", Json::of(kSnippetFormat));
      if (k.spelling == kw::kCurve.spelling) item.set("filterText", Json::string("curva"));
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
                   .set("detail", Json::string("section line"))
                   .set("textEdit", edit(range, std::string(section))));
  }
  return done();
}

}  // namespace sb
