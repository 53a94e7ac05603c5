// The field-stream reader of the scenario text files.
//
// A file is one stream of fields. A field ends at a comma or a line end (CR LF, or a lone LF
// or CR); the delimiter is consumed with the field, and blanks (spaces) in front of a field
// are skipped. A text field keeps every character up to its delimiter. A number field is an
// optional sign and decimal digits that fit a signed 32-bit integer; it also ends at a blank,
// after which the blanks and then one delimiter, if one follows, are consumed, so
// "    0    ,0" is two numbers and "12   9   50 " three.
//
// The reader keeps, in a ReadPosition, where it stands: the line and extent of the field just
// read and, while an entry's values are read, of the entry's keyword field, so that a fault
// can point at either. Given a syntax tree, it records there every field it reads, with what
// the passes make of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/diagnostic.h"
#include "model/syntax_tree.h"

namespace sb {

class FieldReader {
 public:
  // Reads `text`; `where`, when given, follows every field handed out (its `text` is set to
  // this reader's text). With a `tree` that no reading has recorded yet, the tree takes the
  // text and the reader records its fields there.
  explicit FieldReader(std::string text, ReadPosition* where = nullptr, SyntaxTree* tree = nullptr);
  // A reader that goes on from where `from` stands, over the same text, following `where`
  // (which holds what `from`'s position held). `from` keeps the text and must outlive it. It
  // takes over the recording of `from`'s tree: `from` records nothing more.
  FieldReader(const FieldReader& from, ReadPosition* where);
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;
  ~FieldReader();

  // True when nothing at all remains in the file.
  bool at_end() const { return pos_ >= text_.size(); }

  // Reads a text field, as a view into the file's text, valid as long as the reader: the
  // passes test most fields without keeping them. Throws ReadFailure at the end of the file.
  std::string_view read_field();
  // Reads a number field. Throws ReadFailure at the end of the file, or when the field is not
  // a number or does not fit 32 bits.
  std::int32_t read_number();

  // Reads a field to be tested as a keyword; it ends the entry read before it.
  std::string_view read_keyword();
  // The keyword field read last starts an entry that reads `values` values, written `keyword`
  // by the author, of row `row` of the keyword table (from 0); a failure while they are read
  // says so.
  void begin_entry(std::string_view keyword, int values, int row);
  void end_entry();

  // What the passes make of the keyword field read last, for the syntax tree: a section line,
  // a separator passed over, the last field of the file.
  void mark(FieldRole role);
  // The part of the file the fields read from now on belong to (`from_last`: the keyword field
  // read last too).
  void set_part(FilePart part, bool from_last = false);
  // After a failure, goes on at the start of the line after the entry's keyword field (or,
  // outside an entry, after the field read last): values that ran on into later lines are
  // read again as the entries they are.
  void resume_after_failure();
  // Passes over what is left of the line of the field read last, if anything.
  void skip_rest_of_line();

  // The line end the file uses (that of its first line), for a line added to it: CR LF when
  // it has none.
  std::string_view line_end() const;

  // Line (from 1) on which the last field handed out begins.
  std::int64_t line() const { return where_->field.line; }
  const ReadPosition& position() const { return *where_; }

 private:
  void begin_field();
  void end_field(std::size_t end);
  void consume_delimiter();
  // Fails on the value field `token`, which `what` describes.
  [[noreturn]] void fail_value(const std::string& what, std::string_view token);

  bool recording() const { return tree_ != nullptr && tree_->owned_by(reader_id_); }
  void record(FieldRole role, int index);

  std::string own_text_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 1;
  std::size_t line_start_ = 0;
  FieldSpan keyword_;
  ReadPosition own_;
  ReadPosition* where_;
  SyntaxTree* tree_ = nullptr;
  unsigned reader_id_ = 0;
  FilePart part_ = FilePart::kNone;
  // The record of the keyword field read last, and how many values its earlier entries read
  // (a field that reads two entries numbers the second's values on).
  std::size_t keyword_record_ = SyntaxTree::kNone;
  int values_before_ = 0;
};

}  // namespace sb
