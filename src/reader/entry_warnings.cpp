/*
 * Turns fields the reader skipped, and doubtful values it read, into warnings with suggested
 * edits. SkippedFields remembers the last entry read through entry_read(). With that, skipped()
 * can tell a field left over from that entry (a number split by a blank or a comma, a value too
 * many, an entry that ran onto the next line) from a keyword in the wrong place, one in the wrong
 * capitals, or a misspelling. For a misspelling, closest_keywords() offers the nearest spellings
 * of the current part. check_run_out() and check_name() check single values: positions past the
 * route's end, folded into one warning per file, and names that show a miscounted entry, UTF-8
 * bytes, control characters or trailing blanks.
 */
#include "reader/entry_warnings.h"

#include <algorithm>
#include <vector>

#include "model/cell_geometry.h"
#include "model/code_page.h"
#include "model/edit_distance.h"
#include "model/quoting.h"
#include "reader/text_match.h"

namespace sb {
namespace {

constexpr const char* kEndsInBlanks = "ends in blanks";

// Whether keyword k is read in the given part; kNone, the notes before the general section, holds
// no keywords at all.
bool in_part(const Keyword& k, FilePart part) {
  switch (part) {
    case FilePart::kGeneral:
      return k.pass == Pass::kGeneral;
    case FilePart::kBody:
      return k.pass == Pass::kBody;
    case FilePart::kTrain:
      return k.pass == Pass::kTrain;
    case FilePart::kNone:
      return false;
  }
  return false;
}

// Whether k belongs to the same file as the part: train keywords to the train file, general and
// body keywords to the line file, where kNone is counted too.
bool in_file(const Keyword& k, FilePart part) {
  return part == FilePart::kTrain ? k.pass == Pass::kTrain : k.pass != Pass::kTrain;
}

// The spellings an author may have meant: every keyword, and each curve class on each side.
std::vector<std::string> spellings(FilePart part) {
  std::vector<std::string> out;
  for (const Keyword& k : kKeywords) {
    if (!in_part(k, part)) continue;
    // A curve keyword is offered in its full forms: its first part followed by 'd' or 's' and a
    // digit 1 to 6, twelve spellings for the one keyword.
    if (k.first == kw::kCurve.first) {
      for (const char side : {'d', 's'}) {
        for (char digit = '1'; digit <= '6'; ++digit)
          out.push_back(std::string(k.first) + side + digit);
      }
    } else {
      out.emplace_back(k.spelling);
    }
  }
  return out;
}

std::string part_name(FilePart part) {
  switch (part) {
    case FilePart::kGeneral:
      return "the line file's general section";
    case FilePart::kBody:
      return "the line file after its general section";
    case FilePart::kTrain:
      return "the train file";
    case FilePart::kNone:
      return "the notes before \"[generale]\"";
  }
  return "";
}

}  // namespace

std::vector<std::string_view> closest_keywords(std::string_view field, FilePart part) {
  // Built once on the first call, one list per part, indexed by the part's enum value; the leading
  // list is empty and so offers nothing.
  static const std::vector<std::string> kSpellings[4] = {
      {}, spellings(FilePart::kGeneral), spellings(FilePart::kBody), spellings(FilePart::kTrain)};
  const std::string_view word = trimmed(field);
  if (word.empty()) return {};
  // The tolerated distance is a quarter of the trimmed word's length, at least 1 and at most 3: a
  // 3-letter word allows 1, a 10-letter word 2, a 14-letter word 3.
  const std::size_t limit = std::max<std::size_t>(1, std::min<std::size_t>(3, word.size() / 4));
  std::vector<std::string_view> best;
  // Starts one past the limit. A smaller distance clears the list and an equal one joins it, so
  // every spelling tied at the best distance is returned, in table order.
  std::size_t best_distance = limit + 1;
  for (const std::string& s : kSpellings[static_cast<int>(part)]) {
    const std::size_t d = edit_distance(word, s, limit);
    if (d < best_distance) {
      best_distance = d;
      best.clear();
    }
    if (d == best_distance) best.push_back(s);
  }
  return best;
}

std::string_view closest_keyword(std::string_view field, FilePart part) {
  const std::vector<std::string_view> close = closest_keywords(field, part);
  return close.empty() ? std::string_view() : close.front();
}

namespace {

// The edit that puts `text` in place of the words of the keyword field just read (the blanks
// around them stay).
TextEdit keyword_edit(const ReadPosition& at, std::string_view field, std::string text) {
  const std::string_view word = trimmed(field);
  // The word's offset inside the field is added to the field's start, so the edit covers the words
  // only and the blanks around them stay.
  const std::size_t from = at.field.start + static_cast<std::size_t>(word.data() - field.data());
  return edit_in(at, at.field, from, from + word.size(), std::move(text));
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = single_byte_lower(c);
  return lower;
}

}  // namespace

bool looks_like(std::string_view field, std::string_view word) {
  return edit_distance(trimmed(field), word, 2) <= 2;
}

void SkippedFields::entry_read(std::int64_t line, const ReadPosition& at) {
  entry_line_ = line;
  // An entry whose last value was taken from a later line ends on that line; skipped() uses this
  // to recognise the line the entry ran onto.
  entry_end_line_ = std::max(line, at.field.line);
  entry_keyword_ = at.keyword;
  entry_values_ = at.values;
  entry_last_ = at.field;
  entry_text_ = at.text;
}

namespace {

bool all_digits(std::string_view text) {
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool SkippedFields::split_number(Scenario& s, std::string_view field) {
  // The entry's last value and the field skipped right after it, on the same line.
  const ReadPosition& at = s.diagnostics.where;
  const FieldSpan& last = entry_last_;
  // Gives up unless the last value is nonempty, lies on the skipped field's line, ends before the
  // field, and the field starts within the entry's text.
  if (last.line != at.field.line || last.end > at.field.start ||
      at.field.start > entry_text_.size() || last.start >= last.end) {
    return false;
  }
  const std::string_view value = entry_text_.substr(last.start, last.end - last.start);
  const std::string_view gap = entry_text_.substr(last.end, at.field.start - last.end);
  const std::string_view group = trimmed(field);
  // If the trimmed group is shorter than the field, blanks stand around its digits, and it is not
  // a number that goes straight on from the gap.
  if (!all_digits(value) || !all_digits(group) || group.size() != field.size()) return false;
  FieldSpan both = last;
  both.end = at.field.end;
  const SourceSpot spot = spot_of(at, both);
  const std::string written = quoted(std::string(value) + std::string(gap) + std::string(group));
  const std::string digits(value.starts_with('+') || value.starts_with('-') ? value.substr(1)
                                                                            : value);
  // Example: "12 500" gives value "12", gap " " and group "500", and the fix deletes the gap to
  // write 12500. A leading zero, or more than three digits before the blank, is not taken as a
  // number printed in groups.
  if (gap == " " && group.size() == 3 && digits.size() <= 3 && digits.front() != '0') {
    // A blank that splits off a group of three digits: a number written as it is printed.
    const std::string whole = std::string(value) + std::string(group);
    warn(s, Warning::kNumberWithBlank,
         written + " is read as the number " + std::string(value) + " and a field " +
             quoted(group) + ", which is skipped: a blank ends a number; write " + whole,
         spot)
        .fix(one_edit_fix("Write " + whole, edit_in(at, both, last.end, at.field.start, ""), true));
    return true;
  }
  // Example: "3,5" gives value "3" and group "5". The fix deletes ",5", from the value's end to
  // the field's end, leaving 3. Unlike the blank case, this fix is passed false.
  if (gap == ",") {
    // A decimal comma: the comma ends the value, and the fraction is a field too many.
    warn(s, Warning::kDecimalComma,
         written + " is read as the number " + std::string(value) + " and a field " +
             quoted(group) +
             ", which is skipped: the files hold whole numbers, and a comma ends a value; write "
             "a whole number",
         spot)
        .fix(one_edit_fix("Write " + std::string(value),
                          edit_in(at, both, last.end, at.field.end, ""), false));
    return true;
  }
  return false;
}

void SkippedFields::skipped(Scenario& s, std::string_view field) {
  const ReadPosition& at = s.diagnostics.where;
  const std::int64_t line = at.field.line;
  const std::string_view word = trimmed(field);
  // Empty fields, fields holding a minus, and fields holding both brackets, as a section line
  // does, raise no warning here.
  if (word.empty() || contains(field, "-") || (contains(field, "[") && contains(field, "]"))) {
    return;
  }
  if (line == quiet_line_) return;
  quiet_line_ = line;  // one warning a line: the fields after it on the line follow from it

  // A field on the entry's own line is a leftover of that entry: first a split number is tried,
  // otherwise it is a value too many.
  if (line == entry_line_) {
    if (split_number(s, field)) return;
    warn(s, Warning::kUnknownKeyword,
         quoted(field) + " after the " + std::to_string(entry_values_) +
             (entry_values_ == 1 ? " value" : " values") + " of \"" + std::string(entry_keyword_) +
             "\" is skipped: the entry has a value too many, or a text holds a comma");
    return;
  }
  // The entry began on an earlier line and took its last value from this one, so the field here is
  // what remains of an entry written on this line.
  if (line == entry_end_line_ && line > entry_line_) {
    warn(s, Warning::kUnknownKeyword,
         quoted(field) + " and the rest of line " + std::to_string(line) + " are skipped: the \"" +
             std::string(entry_keyword_) + "\" entry of line " + std::to_string(entry_line_) +
             " read the start of this line as its last value, so the entry written here is lost");
    return;
  }
  // A keyword of the other part of the line file, or of the other file.
  for (const Keyword& k : kKeywords) {
    // Keywords of the current part cannot explain the skip. A matching keyword from elsewhere is a
    // misplaced entry when it is in the same file, otherwise a keyword of the other file.
    if (in_part(k, part_) || !matches_keyword(k, field)) continue;
    if (in_file(k, part_)) {
      const bool general = k.pass == Pass::kGeneral;
      warn(s, Warning::kMisplacedEntry,
           general ? quoted(field) +
                         " is an entry of the general section and is not recognised after "
                         "it; move it up, between \"[generale]\" and the next section line"
                   : quoted(field) +
                         " is not recognised inside the general section; move it below the "
                         "section line that ends it");
    } else {
      warn(s, Warning::kUnknownKeyword,
           quoted(field) + " is skipped: \"" + std::string(k.spelling) + "\" is an entry of " +
               (k.pass == Pass::kTrain ? "the train file" : "the line file"));
    }
    return;
  }
  // A case-sensitive keyword written with other capitals.
  if (part_ == FilePart::kGeneral) {
    for (const Keyword& k : kKeywords) {
      // Only in the general section and only for case-sensitive general keywords. The fix replaces
      // the field's words with their lower-case form and keeps the blanks around them.
      if (k.pass == Pass::kGeneral && k.case_sensitive && matches_keyword(k, field, false)) {
        const std::string lower = lower_case(trimmed(field));
        warn(s, Warning::kKeywordCase,
             quoted(field) + " is not recognised: \"" + std::string(k.spelling) +
                 "\" must be written in lower case")
            .fix(one_edit_fix("Write " + quoted(lower) + " in lower case",
                              keyword_edit(at, field, lower), true));
        return;
      }
    }
  }
  std::string message = "unknown keyword " + quoted(field) + " skipped";
  const std::vector<std::string_view> close = closest_keywords(field, part_);
  if (!close.empty()) {
    message += "; did you mean \"" + std::string(close.front()) + "\"?";
  } else if (part_ != FilePart::kTrain) {
    message += " in " + part_name(part_);
  }
  Diagnostic& d = warn(s, Warning::kUnknownKeyword, message);
  // One close spelling is certainly the one meant; between several the author chooses.
  for (const std::string_view meant : close) {
    d.fix(one_edit_fix("Change to \"" + std::string(meant) + "\"",
                       keyword_edit(at, field, std::string(meant)), close.size() == 1));
  }
}

void check_run_out(Scenario& s, std::string_view keyword, std::int32_t p) {
  // The route's length in metres, taken from the train data slot of the station table.
  const std::int32_t length = s.station_table[kTrainDataSlot].end_m;
  if (p <= length) return;
  // The first entry of a file past the route's end is told; those after it are counted on it.
  const std::string key = "in-run-out " + s.diagnostics.where.file;
  const std::string end = " beyond the route's end at " + std::to_string(length) + " m";
  // Once fold_into_last(key) has tied this file's key to its first warning, folded() takes each
  // later entry past the end under that key and the function returns without a new warning.
  if (s.diagnostics.folded(key, "entry lies" + end, "entries lie" + end)) {
    return;
  }
  warn(s, Warning::kInRunOut,
       "\"" + std::string(keyword) + "\" at " + std::to_string(p) +
           " m lies beyond the end of the route at " + std::to_string(length) + " m, in the " +
           run_out_text());
  s.diagnostics.fold_into_last(key);
}

void check_name(Scenario& s, std::string_view name, const std::string& what,
                std::int64_t entry_line, std::int64_t name_line) {
  // A name taken from a later line is the entry's fault: the warning points at the entry.
  const ReadPosition& at = s.diagnostics.where;
  const SourceSpot spot = spot_of(at, name_line > entry_line ? at.entry : at.field);
  const auto warn = [&](Warning w, std::string message) {
    sb::warn(s, w, std::move(message), spot);
  };
  const std::string_view word = trimmed(name);
  // A number is nonempty and all digits, with a sign allowed only in first place: "-12" counts,
  // "1-2" does not.
  bool number = !word.empty();
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    number = number && ((c >= '0' && c <= '9') || (i == 0 && (c == '-' || c == '+')));
  }
  // Only the first case that holds in this chain is warned: empty text, text from a later line, a
  // number, a section line. The encoding check after it is independent.
  if (word.empty() && name_line == entry_line) {
    warn(Warning::kSuspiciousName,
         "the text of " + what + " is empty: the entry has a value too few, or a comma too many");
  } else if (name_line > entry_line) {
    warn(Warning::kSuspiciousName, "the text of " + what + " is " + quoted(name) +
                                       ", read from line " + std::to_string(name_line) +
                                       ": the entry has a value too few");
  } else if (number) {
    warn(Warning::kSuspiciousName, "the text of " + what + " is the number " + quoted(name) +
                                       ": the entry has a value too many");
  } else if (contains(name, "[") && contains(name, "]")) {
    warn(Warning::kSuspiciousName, "the text of " + what + " is the section line " + quoted(name) +
                                       ": the entry has a value too few");
  }
  if (holds_utf8_characters(name)) {
    // What the author typed, read as UTF-8, beside what the simulator makes of the same bytes.
    warn(Warning::kNameEncoding,
         "the text of " + what + ", " + quoted_utf8(name) +
             ", is written in UTF-8; the simulator reads names in the single-byte code page "
             "Windows-1252 and would show it as " +
             quoted(name) + ": save the file in Windows-1252");
  }
  bool control = false;
  // Control characters are the bytes below 32 and byte 127.
  for (const char c : name) control = control || static_cast<unsigned char>(c) < 32 || c == 127;
  // Blanks at the ends of names mostly come from one editor setting: one warning a file tells
  // them, with a note at each of the others, and one fix removes them all. (Only that warning
  // of a name carries a fix.)
  const bool blanks = !control && !name.empty() && name.back() == ' ';
  const auto remove_blanks = [&] {
    // Example: for "Roma  ", kept is 4, and the edit removes offsets 4 to 6 from the field's
    // start.
    const std::size_t kept = name.find_last_not_of(' ') + 1;  // npos + 1: none kept
    return edit_in(at, at.field, at.field.start + kept, at.field.start + name.size(), "");
  };
  // Control-character warnings carry no fix, so the fixes.empty() test leaves only this file's
  // blanks warning. Its first fix takes this name's edit as well, under a plural message.
  if (blanks) {
    for (Diagnostic& d : s.diagnostics.items) {
      if (d.severity != Severity::kWarning || d.warning != Warning::kNameCharacters ||
          d.where.file != spot.file || d.fixes.empty()) {
        continue;
      }
      d.note("the text on this line ends in blanks too", spot);
      d.fixes.front().edits.push_back(remove_blanks());
      d.fixes.front().message = "Remove the blanks at the end of the names";
      return;
    }
  }
  // A new warning is made for the first name in the file that ends in blanks, or for any name with
  // control characters; only the blanks case carries a fix, which later names extend.
  if (control || blanks) {
    Diagnostic& d = sb::warn(s, Warning::kNameCharacters,
                             "the text of " + what + ", " + quoted(name) + ", " +
                                 (control ? "holds control characters" : kEndsInBlanks) +
                                 ", which are stored with it",
                             spot);
    if (blanks)
      d.fix(one_edit_fix("Remove the blanks at the end of the name", remove_blanks(), true));
  }
}

}  // namespace sb
