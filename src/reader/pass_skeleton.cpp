#include "reader/pass_skeleton.h"

#include <optional>

#include "model/quoting.h"

namespace sb {

GeneralSearch find_general_section(Scenario& s, FieldReader& in, bool last_field_counts,
                                   bool train) {
  GeneralSearch search;
  std::optional<TextEdit> before_entries;
  const auto keyword_of_file = [&](std::string_view field) {
    for (const Keyword& k : kKeywords) {
      // Only keywords of the pass named by `train` count, so the insertion point is chosen per
      // file.
      if ((k.pass == Pass::kTrain) == train && matches_keyword(k, field)) return true;
    }
    return false;
  };
  while (!in.at_end()) {
    const std::string_view field = in.read_keyword();
    // In the line file a field that ends the file is marked as the last one and never examined as
    // a header.
    if (!last_field_counts && in.at_end()) {
      in.mark(FieldRole::kLast);
      break;
    }
    if (contains_ignoring_case(field, "[generale]")) {
      in.mark(FieldRole::kSection);
      in.set_part(train ? FilePart::kTrain : FilePart::kGeneral, true);
      // A line of notes that mentions the section opens it: whatever follows is read.
      const std::size_t first = field.find_first_not_of(' ');
      const std::size_t last = field.find_last_not_of(' ');
      // The trimmed field contains "[generale]", so its length is at least 10; anything other than
      // 10 means other words share the line.
      if (first != std::string_view::npos && last - first + 1 != 10) {
        const ReadPosition& at = in.position();
        warn(s, Warning::kGeneralInNotes,
             "the general section begins here: this line holds \"[generale]\" among other "
             "words, and any field that holds it opens the section, so what follows is read as "
             "entries; keep \"[generale]\" out of the notes, on a line of its own where the "
             "section begins",
             spot_of(at, at.field));
      }
      search.found = true;
      return search;
    }
    in.mark(FieldRole::kNote);
    const ReadPosition& at = in.position();
    // Only the first look-alike is kept, and its rewrite takes the place of any insertion fix.
    if (search.near.message.empty() && looks_like(field, "[generale]")) {
      search.near = Note("line " + std::to_string(in.line()) + " holds " + quoted(field) +
                             "; did you mean \"[generale]\"?",
                         spot_of(at, at.field));
      search.fix =
          one_edit_fix("Write \"[generale]\" on line " + std::to_string(in.line()),
                       edit_in(at, at.field, at.field.start, at.field.end, "[generale]"), true);
    }
    if (!before_entries && keyword_of_file(field)) {
      FieldSpan line_start = at.field;
      // The header and a line end are inserted at column zero of that line, pushing the keyword
      // line down.
      before_entries = edit_in(at, line_start, line_start.line_start, line_start.line_start,
                               "[generale]" + std::string(in.line_end()));
    }
  }
  // The insertion fix is built only when no look-alike was found to rewrite.
  if (search.fix.edits.empty()) {
    TextEdit at_start;
    at_start.file = in.position().file;
    at_start.line = at_start.end_line = 1;
    at_start.column = at_start.end_column = 1;
    at_start.text = "[generale]" + std::string(in.line_end());
    const TextEdit edit = before_entries.value_or(at_start);
    search.fix = one_edit_fix(
        "Insert \"[generale]\" " + (before_entries ? "before line " + std::to_string(edit.line)
                                                   : std::string("as the first line")),
        edit, true);
  }
  s.diagnostics.where.field = {};
  return search;
}

}  // namespace sb
