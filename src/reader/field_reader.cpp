/*
 * Reads a scenario text as a stream of fields, each ended by a comma or a line end, and keeps a
 * ReadPosition up to date with the field just read and, inside an entry, the entry's keyword
 * field. A caller reads a field with read_keyword, starts an entry with begin_entry once a keyword
 * row takes it, then reads that entry's values with read_field and read_number. When a tree is
 * given, each field is also recorded in the SyntaxTree with its role, its file part and its value
 * index. A bad value throws a ReadFailure that carries notes and ready-made fixes, and
 * resume_after_failure then restarts reading at the line after the failing entry.
 */
#include "reader/field_reader.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "model/edit_distance.h"
#include "model/line_ends.h"
#include "model/number_field.h"
#include "model/quoting.h"
#include "model/section_names.h"
#include "reader/read_failure.h"

namespace sb {
namespace {

bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}
// Only a comma or a line-end byte ends a field; consume_delimiter takes a CR LF pair as one line
// end.
bool is_delimiter(char c) {
  return c == ',' || is_line_end(c);
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "1 value", "3 values".
std::string values_text(int n) {
  return std::to_string(n) + (n == 1 ? " value" : " values");
}

// What an author means by a line that starts with "[" (a section line) or with "//", "#" or
// ";" (a comment): empty for any other line.
std::string_view meant_as(std::string_view field) {
  // Leading blanks are skipped, so "  [montagna]" is a section line; a field of blanks only gives
  // empty.
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view text = field.substr(first);
  if (text.starts_with('[')) return "section line";
  if (text.starts_with("//") || text.starts_with('#') || text.starts_with(';'))
    return "comment line";
  return {};
}

// How to keep a section or comment line from being read as an entry.
std::string trap_note(std::string_view kind) {
  // Any kind other than "section line" gets the comment-line note.
  if (kind == "section line") {
    return "a section line that holds a keyword is read as that entry: name the section "
           "without one (\"[montagne]\" holds no keyword, \"[montagna]\" does)";
  }
  return "the files have no comments: a line that holds a keyword is read as that entry, "
         "whatever it starts with; keep keywords out of comment lines, or write the notes "
         "before \"[generale]\"";
}

// `text` with its ASCII capitals in lower case.
std::string lowered(std::string_view text) {
  // Only A to Z change, so the length stays the same and an offset found in the lowered text is
  // valid in the original.
  std::string lower(text);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

// A section line read as an entry because it holds a keyword ("[montagna]") was meant as a
// section: the section names close to it, each as a fix, certain when only one is close.
void mend_section(const ReadPosition& at, std::string_view field, std::vector<Fix>& fixes) {
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  if (first == std::string_view::npos) return;
  // Blanks on both sides are trimmed; the fix replaces only the trimmed text, so the surrounding
  // blanks stay.
  const std::string written = lowered(field.substr(first, last - first + 1));
  std::vector<std::string_view> close;
  for (const auto& names : {std::span<const std::string_view>(kLineSections),
                            std::span<const std::string_view>(kTrainSections)}) {
    for (const std::string_view name : names) {
      // A name found in both tables is offered once.
      const bool known = std::find(close.begin(), close.end(), name) != close.end();
      if (!known && edit_distance(written, name, 2) <= 2) close.push_back(name);
    }
  }
  // The file offset is the keyword field's start plus the leading blanks.
  const std::size_t start = at.entry.start + first;
  for (const std::string_view name : close) {
    fixes.push_back(
        one_edit_fix("Change to \"" + std::string(name) + "\"",
                     edit_in(at, at.entry, start, start + written.size(), std::string(name)),
                     close.size() == 1));
  }
}

// What the keyword field holds besides its keyword: a number right after it means a missing
// comma; other words mean a line that was not meant as an entry.
std::string keyword_field_note(std::string_view field, std::string_view keyword) {
  if (const std::string_view kind = meant_as(field); !kind.empty()) return trap_note(kind);
  bool digits = false;
  for (const char c : field) digits = digits || is_digit(c);
  // "segnale 2000" holds a digit and is longer than "segnale", so it was one field that lacks a
  // comma.
  if (digits && field.size() > keyword.size()) {
    return quoted(field) + " is read as one field: put a comma after \"" + std::string(keyword) +
           "\"";
  }
  return "the field " + quoted(field) + " is read as the keyword \"" + std::string(keyword) +
         "\" (the files have no comments: a line that holds a keyword is an entry)";
}

// A keyword field that holds a value after its keyword ("segnale   2000", "segnale; 2000"):
// a semicolon between them becomes the comma (certainly meant); with blanks only, a comma
// goes after the keyword.
void comma_after_keyword(const ReadPosition& at, std::string_view field, std::vector<Fix>& fixes) {
  // The search ignores case, and `k` indexes `field` directly because lowering keeps the length.
  const std::size_t k = lowered(field).find(lowered(at.keyword));
  if (at.keyword.empty() || k == std::string::npos) return;
  const std::size_t gap = k + at.keyword.size();
  const std::size_t value = field.find_first_not_of(" ;", gap);
  // No fix when nothing follows, when the value touches the keyword ("segnale2000"), or when it
  // does not start with a digit.
  if (value == std::string_view::npos || value == gap || !is_digit(field[value])) return;
  const std::size_t semicolon = field.find(';', gap);
  // For "segnale; 2000" the gap is 7 and the value is at 9, so the semicolon at 7 becomes a comma,
  // a certain fix; "segnale   2000" instead gets a comma inserted at 7, an uncertain one.
  if (semicolon != std::string_view::npos && semicolon < value) {
    const std::size_t at_byte = at.entry.start + semicolon;
    fixes.push_back(one_edit_fix("Replace the semicolon with a comma",
                                 edit_in(at, at.entry, at_byte, at_byte + 1, ","), true));
    return;
  }
  const std::size_t at_byte = at.entry.start + gap;
  fixes.push_back(one_edit_fix("Put a comma after \"" + std::string(at.keyword) + "\"",
                               edit_in(at, at.entry, at_byte, at_byte, ","), false));
}

}  // namespace

// The tree is used only when it is open, holds no fields yet and the text fits its 32-bit offsets;
// it then owns the text and this reader reads the tree's copy. Without a `where`, the reader's own
// position is used.
FieldReader::FieldReader(std::string text, ReadPosition* where, SyntaxTree* tree)
    : where_(where != nullptr ? where : &own_) {
  // A tree keeps offsets in 32 bits: a larger file is read without one.
  if (tree != nullptr && !tree->closed() && tree->field_count() == 0 &&
      text.size() < SyntaxTree::kLargestText) {
    tree->set_text(std::move(text));
    tree_ = tree;
    reader_id_ = tree->claim();
    text_ = tree->text();
  } else {
    own_text_ = std::move(text);
    text_ = own_text_;
  }
  where_->text = text_;
  where_->field = {};
  where_->entry = {};
  where_->in_entry = false;
}

// Shares the view of `from`'s text and continues from its offset, line and keyword record. It
// claims its own reader id from the same tree only when `from` records; otherwise it records
// nothing. Apart from `text`, `where` is left as the caller set it.
FieldReader::FieldReader(const FieldReader& from, ReadPosition* where)
    : text_(from.text_),
      pos_(from.pos_),
      line_(from.line_),
      line_start_(from.line_start_),
      keyword_(from.keyword_),
      where_(where != nullptr ? where : &own_),
      tree_(from.tree_),
      part_(from.part_),
      keyword_record_(from.keyword_record_),
      values_before_(from.values_before_) {
  where_->text = text_;
  if (from.recording()) {
    reader_id_ = tree_->claim();
  } else {
    tree_ = nullptr;
  }
}

// Closes the tree, telling it whether the whole text was read.
FieldReader::~FieldReader() {
  if (recording()) tree_->close(at_end());
}

void FieldReader::record(FieldRole role, int index) {
  if (!recording()) return;
  SyntaxField f;
  f.start = where_->field.start;
  f.end = where_->field.end;
  f.role = role;
  f.part = part_;
  f.index = index;
  tree_->add_field(f);
}

// Relabels the keyword field only while it is still the tree's last record, that is, before any
// value of the entry has been recorded.
void FieldReader::mark(FieldRole role) {
  if (!recording() || keyword_record_ != tree_->last_field()) return;
  tree_->set_last_role(role);
}

void FieldReader::set_part(FilePart part, bool from_last) {
  part_ = part;
  // The keyword record's part moves too, under the same last-record condition as mark.
  if (from_last && recording() && keyword_record_ == tree_->last_field()) {
    tree_->set_last_part(part);
  }
}

void FieldReader::begin_field() {
  // Example: "segnale" expects 11 values; with 4 read at the end of the file, the message says
  // "expects 11 values; the file ends after 4".
  if (at_end()) {
    const ReadPosition& at = *where_;
    if (at.in_entry) {
      throw ReadFailure("\"" + std::string(at.keyword) + "\" expects " + values_text(at.values) +
                        "; the file ends after " + std::to_string(at.values_read));
    }
    throw ReadFailure("the file ends in the middle of an entry", ReadFailure::At::kField);
  }
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  FieldSpan& f = where_->field;
  f.line = line_;
  f.line_start = line_start_;
  f.start = pos_;
  f.end = pos_;
  if (where_->in_entry) {
    // The count goes up before the field is read, so during the read it is the 1-based number of
    // the current value.
    ++where_->values_read;
    if (line_ == where_->entry.line) ++where_->values_on_entry_line;
  }
}

void FieldReader::end_field(std::size_t end) {
  ReadPosition& at = *where_;
  at.field.end = end;
  // Past kMaxEntryValues a value's span is not kept; keywords.h asserts that no row reads more
  // than that.
  if (at.in_entry && at.values_read >= 1 && at.values_read <= kMaxEntryValues) {
    at.value_fields[static_cast<std::size_t>(at.values_read - 1)] = at.field;
  }
}

void FieldReader::consume_delimiter() {
  if (pos_ >= text_.size()) return;
  const char c = text_[pos_];
  if (c == ',') {
    ++pos_;
    return;
  }
  const std::size_t n = line_end_length(text_, pos_);
  // Any other byte, such as a digit after the blanks behind a number, is left for the next field,
  // so "12   9" reads as two numbers.
  if (n == 0) return;
  pos_ += n;
  ++line_;
  line_start_ = pos_;
}

// Blanks inside the field and before its delimiter stay in the text. Outside an entry nothing is
// recorded here, because read_keyword records the field itself.
std::string_view FieldReader::read_field() {
  begin_field();
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !is_delimiter(text_[pos_])) ++pos_;
  end_field(pos_);
  const std::string_view field(text_.data() + start, pos_ - start);
  consume_delimiter();
  if (where_->in_entry) record(FieldRole::kText, values_before_ + where_->values_read);
  return field;
}

void FieldReader::fail_value(const std::string& what, std::string_view token) {
  const ReadPosition& at = *where_;
  // A tab reads as part of the value: only spaces are skipped in front of a field.
  std::vector<Note> tab;
  std::vector<Fix> fixes;
  // The tab and semicolon fixes are both collected first and rewrite the whole field span; every
  // failure thrown below carries them.
  if (token.find('\t') != std::string_view::npos) {
    tab.emplace_back("a tab is not skipped before a value, only spaces are; replace it with spaces",
                     spot_of(at, at.field));
    std::string spaced(token);
    for (char& c : spaced) c = c == '\t' ? ' ' : c;
    fixes.push_back(one_edit_fix("Replace the tabs with blanks",
                                 edit_in(at, at.field, at.field.start, at.field.end, spaced),
                                 true));
  }
  if (token.find(';') != std::string_view::npos) {
    // A semicolon where a comma goes: "2000; 2" is the field "2000;". One that ends the line
    // goes away; the others become commas.
    const std::size_t after = at.field.start + token.size();
    const std::size_t line_end = std::min(text_.find_first_of("\r\n", after), text_.size());
    // A semicolon counts as ending the line only when it is the token's last byte and only blanks
    // follow up to the line end. "2000;" then becomes "2000", while "2000;2", which is one token,
    // becomes "2000,2".
    const bool ends_line = text_.find_first_not_of(' ', after) >= line_end && token.back() == ';';
    std::string commas(token);
    for (char& c : commas) c = c == ';' ? ',' : c;
    if (ends_line) commas.pop_back();
    fixes.push_back(one_edit_fix("Replace the semicolons with commas",
                                 edit_in(at, at.field, at.field.start, at.field.end, commas),
                                 true));
  }
  const auto failure = [&](std::string message, ReadFailure::At where, std::vector<Note> notes) {
    ReadFailure f(message, where, std::move(notes));
    for (Fix& fix : fixes) f.add_fix(std::move(fix));
    return f;
  };
  if (at.in_entry && at.field.line > at.entry.line) {
    // The entry's values ran into the next line: a value too few, or a missing comma, or a
    // section or comment line read as an entry because it holds a keyword.
    const std::string_view field =
        std::string_view(text_).substr(at.entry.start, at.entry.end - at.entry.start);
    std::vector<Note> notes;
    // The keyword-field note is added when the keyword's line gave no value, or when the keyword
    // field holds more than the keyword.
    if (at.values_on_entry_line == 0 || field.size() > at.keyword.size()) {
      notes.emplace_back(keyword_field_note(field, at.keyword));
    }
    if (meant_as(field).empty()) comma_after_keyword(at, field, fixes);
    notes.emplace_back(
        "the values ran on into line " + std::to_string(at.field.line) + ", where " + what,
        spot_of(at, at.field));
    notes.insert(notes.end(), tab.begin(), tab.end());
    const std::string_view kind = meant_as(field);
    if (kind == "section line") mend_section(at, field, fixes);
    const std::string head = kind.empty() ? "\"" + std::string(at.keyword) + "\" expects "
                                          : "the " + std::string(kind) + " " + quoted(field) +
                                                " holds the keyword \"" + std::string(at.keyword) +
                                                "\", so it is read as that entry, which expects ";
    throw failure(head + values_text(at.values) + "; line " + std::to_string(at.entry.line) +
                      " holds " + std::to_string(at.values_on_entry_line),
                  ReadFailure::At::kEntry, std::move(notes));
  }
  std::string message = what;
  if (at.in_entry) {
    message +=
        " (value " + std::to_string(at.values_read) + " of \"" + std::string(at.keyword) + "\")";
  }
  throw failure(message, ReadFailure::At::kField, std::move(tab));
}

std::int32_t FieldReader::read_number() {
  begin_field();
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !is_delimiter(text_[pos_]) && text_[pos_] != ' ') ++pos_;
  end_field(pos_);
  const std::string_view token(text_.data() + start, pos_ - start);
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  consume_delimiter();

  const int index = where_->in_entry ? values_before_ + where_->values_read : 0;
  const NumberField number = parse_number_field(token);
  if (number.outcome != NumberField::Outcome::kNumber) {
    // The bad field is recorded before fail_value throws, so the tree still shows it.
    record(FieldRole::kBadValue, index);
    fail_value(number.outcome == NumberField::Outcome::kTooLarge
                   ? "the number " + quoted(token) + " does not fit 32 bits"
                   : quoted(token) + " is not a number",
               token);
  }
  record(FieldRole::kNumber, index);
  return number.value;
}

std::string_view FieldReader::read_keyword() {
  // Ending the entry first keeps this field from being counted as one of the previous entry's
  // values.
  end_entry();
  const std::string_view field = read_field();
  keyword_ = where_->field;
  // Taken as a keyword field that no entry takes until an entry begins with it.
  record(FieldRole::kUnknown, 0);
  keyword_record_ = recording() ? tree_->last_field() : SyntaxTree::kNone;
  values_before_ = 0;
  return field;
}

void FieldReader::begin_entry(std::string_view keyword, int values, int row) {
  ReadPosition& at = *where_;
  // The bound check skips a keyword record that drop_from has removed.
  if (recording() && keyword_record_ != SyntaxTree::kNone &&
      keyword_record_ < tree_->field_count()) {
    // The first row to take the keyword field turns its record into a keyword with index row + 1.
    // A later row taking the same field numbers its values on: with the keyword at record 10 and
    // fields 11 to 13 recorded, values_before_ is 14 - 1 - 10 = 3, so its first value gets index
    // 4.
    if (keyword_record_ == tree_->last_field() &&
        tree_->field(keyword_record_).role != FieldRole::kKeyword) {
      tree_->set_last_role(FieldRole::kKeyword);
      tree_->set_last_index(row + 1);
      values_before_ = 0;
    } else {
      // A second entry of the same keyword field: its values are numbered on.
      values_before_ = static_cast<int>(tree_->field_count() - 1 - keyword_record_);
    }
  }
  at.entry = keyword_;
  at.in_entry = true;
  at.keyword = keyword;
  at.values = values;
  at.values_read = 0;
  at.values_on_entry_line = 0;
}

void FieldReader::end_entry() {
  where_->in_entry = false;
}

std::string_view FieldReader::line_end() const {
  // Only the first line end of the whole text is looked at: a lone LF gives "\n", CR LF gives
  // "\r\n", a lone CR gives "\r".
  const std::size_t at = text_.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (text_[at] == '\n') return "\n";
  return at + 1 < text_.size() && text_[at + 1] == '\n' ? "\r\n" : "\r";
}

void FieldReader::skip_rest_of_line() {
  // At the start of a line the previous field's line end has already been consumed, so nothing is
  // skipped and the next line is kept.
  if (pos_ == line_start_) return;
  while (pos_ < text_.size() && !is_line_end(text_[pos_])) ++pos_;
  consume_delimiter();
}

void FieldReader::resume_after_failure() {
  const ReadPosition& at = *where_;
  const FieldSpan& from = at.in_entry ? at.entry : at.field;
  // A span whose line is 0 or less leaves the offset unchanged; only the entry is ended.
  if (from.line > 0) {
    std::size_t p = from.start;
    while (p < text_.size() && !is_line_end(text_[p])) ++p;
    pos_ = p;
    line_ = from.line;
    line_start_ = from.line_start;
    consume_delimiter();
    // The fields after the line are read again, as the entries they are.
    if (recording()) tree_->drop_from(pos_);
  }
  end_entry();
}

}  // namespace sb
