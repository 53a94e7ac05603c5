// The hover: the explanation of a diagnostic under the cursor, and what the field under it is
// to the reader.
#include <string>

#include "lsp/entry_docs.h"
#include "lsp/language_features.h"
#include "lsp/position_hover.h"
#include "lsp/protocol.h"
#include "reader/reader_support.h"
#include "reader/text_match.h"
#include "report/explanations.h"

namespace sb {
namespace {

// Both ends count, so a cursor just after a diagnostic's last character still shows its
// explanation.
bool inside(const Json& range, TextPosition at) {
  const TextPosition start = rpc::position_from(range["start"]);
  const TextPosition end = rpc::position_from(range["end"]);
  const auto before = [](TextPosition a, TextPosition b) {
    return a.line < b.line || (a.line == b.line && a.character <= b.character);
  };
  return before(start, at) && before(at, end);
}

std::string explanation_text(const Json& diagnostic) {
  const Json* code = diagnostic.find("code");
  if (code == nullptr) return {};
  // A numeric code is written as a whole number (12 gives "12"); any other code is used as its
  // text.
  const std::string key = code->is_number() ? std::to_string(rpc::whole(*code)) : code->text;
  const Explanation* e = find_explanation(key);
  if (e == nullptr) return {};
  // A nonzero explanation code is headed as an error, zero as a warning.
  std::string text = (e->code != 0 ? "**error " : "**warning ") + key +
                     "**: " + explanation_summary(*e) + "\n\n" + std::string(e->cause);
  return text + "\n\n" + std::string(e->fix);
}

// A value's hover: its name, what it takes and what it becomes and, for a position, where the
// entry lands. The range check of a position is told by its limit on this line.
std::string value_text(const DocumentSyntax& syntax, const DocumentSyntax::EntryPlace& entry,
                       const TrackExtent& track) {
  // Only called when the hover found a row for the entry.
  const Keyword& k = *entry.row;
  const EntryValues* row = find_entry_values(k);
  const int index = entry.value;
  // Index 0 (the keyword itself) or one past the row's values gives no text, and the hover then
  // adds nothing for the field.
  if (row == nullptr || index < 1 || static_cast<std::size_t>(index) > row->values.size()) {
    return {};
  }
  // Values are numbered from 1 and stored from 0.
  const EntryValue& v = row->values[static_cast<std::size_t>(index - 1)];
  std::string text = "**" + std::string(v.name) + "**";
  if (!v.unit.empty()) text += " (" + std::string(v.unit) + ")";
  text += ": value " + std::to_string(index) + " of \"" + std::string(k.spelling) + "\", " +
          std::string(row->summary) + ".";
  if (const std::string lands = landing_text(syntax, entry, index); !lands.empty()) {
    text += "\n\n" + lands;
  }
  constexpr std::string_view kRangeCheck = "range check";
  std::string range(v.range);
  // A range that starts with "range check" has those words replaced by this line's limits from the
  // track table and entry margin, keeping the rest of the range text.
  if (range.starts_with(kRangeCheck)) {
    range = range_check_text(track, kEntryMargin) + range.substr(kRangeCheck.size());
  }
  if (!range.empty()) text += "\n\nTakes " + range + ".";
  // The first value of a station entry also shows the limit with the station margin.
  if (k.spelling == kw::kStation.spelling && index == 1) {
    text += "\n\nOn this line: " + range_check_text(track, kStationMargin) + ".";
  }
  text += "\n\nIn the compiled files: " + std::string(v.becomes) + ".";
  return text;
}

}  // namespace

// Explanations of the diagnostics under the cursor come first, then what the field means to the
// reader, with each section separated by a rule.
Json hover(const DocumentSyntax& syntax, TextPosition at, const std::vector<Json>& diagnostics,
           const TrackExtent& track) {
  std::string text;
  for (const Json& diagnostic : diagnostics) {
    if (!inside(diagnostic["range"], at)) continue;
    const std::string explained = explanation_text(diagnostic);
    // Two diagnostics with the same explanation under the cursor show it once.
    if (!explained.empty() && text.find(explained) == std::string::npos) {
      text += (text.empty() ? "" : "\n\n---\n\n") + explained;
    }
  }
  // A position past its line's end is taken as the line's end before the field is looked up.
  const std::size_t field = syntax.tree().field_at(syntax.offset_of(at));
  if (field != SyntaxTree::kNone) {
    const DocumentSyntax::EntryPlace entry = syntax.entry_place(field);
    if (entry.row != nullptr) {
      // On the keyword, the heading uses the keyword as written (trimmed) and entry_text says what
      // this entry makes of its values; on a value, value_text describes that value.
      const std::string about =
          entry.value == 0
              ? keyword_text(*entry.row, trimmed(syntax.text_of(syntax.tree().field(field))),
                             entry_text(syntax, entry))
              : value_text(syntax, entry, track);
      if (!about.empty()) text += (text.empty() ? "" : "\n\n---\n\n") + about;
    }
  }
  // With nothing to say, the result is a default Json rather than a hover object.
  if (text.empty()) return {};
  return Json::object().set("contents", markdown(std::move(text)));
}

}  // namespace sb
