// The author's text of one scenario file as the reader read it: every line with its line end,
// and every field the reader read, with what the reader made of it (a note, a section line, a
// separator, the keyword of an entry and the keyword row it matched, a value with its index in
// its entry and its number). It holds the file's bytes, so it prints the file back byte for
// byte, and it is recorded by the reader itself as it reads, so that whatever looks at the
// author's text (the editor's hover and outline, the fixes, the formatter, the decompiler's
// check) sees the fields exactly where the reader saw them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

// What a field is to the reader.
enum class FieldRole : std::uint8_t {
  kNote,       // before "[generale]": read as a field, and ignored
  kSection,    // a section line ("[generale]", "[curve]")
  kSeparator,  // a field with a "-", passed over in place of a keyword
  kKeyword,    // the keyword field of an entry
  kUnknown,    // a field read as a keyword that no entry took: skipped
  kLast,       // the last field of the file, read and not interpreted
  kNumber,     // a value read as a number
  kText,       // a value read as text (a name)
  kBadValue,   // a value that could not be read (not a number, too large)
};

// The part of its file a field is read in.
enum class FilePart : std::uint8_t {
  kNone,     // before "[generale]"
  kGeneral,  // the line file's general section
  kBody,     // the line file after its general section
  kTrain,    // the train file after its "[generale]"
};

// How a line ends: CR LF (as the program writes), a lone LF or CR, or not at all (the last
// line of a file without a final line end).
enum class LineEnd : std::uint8_t { kNone, kCrLf, kLf, kCr };

struct SyntaxLine {
  std::size_t start = 0;  // byte offset of its first byte
  std::size_t end = 0;    // byte offset of its line end (or of the end of the file)
  LineEnd line_end = LineEnd::kNone;
};

struct SyntaxField {
  std::size_t start = 0;  // its first byte (after the blanks the reader skips)
  std::size_t end = 0;    // one past its last byte (a number ends before the blanks after it)
  FieldRole role = FieldRole::kUnknown;
  FilePart part = FilePart::kNone;
  // A value: its index in its entry, from 1 (a keyword field that reads two entries numbers
  // the values of the second on after those of the first). A keyword: its first row in the
  // reader's keyword table, from 1. 0 otherwise.
  int index = 0;
  std::int32_t number = 0;  // a number value: what it reads as
};

// True for the roles of an entry's values.
bool is_value(FieldRole role);

class SyntaxTree {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The longest text a tree holds: offsets are kept in 32 bits.
  static constexpr std::size_t kLargestText = 0xFFFFFFFFu;

  // The file's path as the diagnostics name it.
  std::string file;

  // ---- The text and its lines --------------------------------------------------------------
  const std::string& text() const { return text_; }
  // Takes the file's bytes and finds its lines (a line ends at CR LF, a lone LF or a lone CR,
  // as the reader's fields do).
  void set_text(std::string text);
  std::size_t line_count() const { return line_starts_.size(); }
  SyntaxLine line(std::size_t n) const;
  // The bytes of line n without its line end.
  std::string_view line_text(std::size_t n) const;
  // The line (from 0) that byte `offset` stands on; a line end belongs to its line.
  std::size_t line_at(std::size_t offset) const;
  // The file printed back from its lines: each line's bytes and its line end.
  std::string printed() const;

  // ---- The fields ------------------------------------------------------------------------
  std::size_t field_count() const { return starts_.size(); }
  SyntaxField field(std::size_t i) const;
  // The field that holds byte `offset` (its end included, for a cursor just after it), or
  // kNone.
  std::size_t field_at(std::size_t offset) const;
  // The first field that starts at or after `offset` (field_count() when none does).
  std::size_t first_field_from(std::size_t offset) const;
  // The keyword field of the entry that field i belongs to (i itself for a keyword), or kNone
  // for a field of no entry.
  std::size_t entry_of(std::size_t i) const;
  // The value fields of the entry whose keyword field is `keyword`: the fields after it up to
  // the next field that is not one of its values.
  std::size_t values_end(std::size_t keyword) const;
  // The part of the file at byte `offset`: that of the last field that starts at or before it
  // (kNone before the first).
  FilePart part_at(std::size_t offset) const;
  // True once the reader read the file to its end (the fields cover every entry).
  bool complete() const { return complete_; }

  // ---- Recording, by the reader ----------------------------------------------------------
  // Fields are recorded in the order of the text.
  void add_field(const SyntaxField& f);
  // The last field recorded takes `role`, or `index`.
  void set_last_role(FieldRole role);
  void set_last_index(int index);
  void set_last_part(FilePart part);
  std::size_t last_field() const { return field_count() == 0 ? kNone : field_count() - 1; }
  // Drops the fields that start at or after `offset`: the reader reads them again.
  void drop_from(std::size_t offset);
  // One reader at a time records: the reader that claims the tree last. A closed tree takes no
  // more fields (a reading that read on to the end of the file already recorded it).
  unsigned claim();
  bool owned_by(unsigned reader) const { return !closed_ && owner_ == reader; }
  bool closed() const { return closed_; }
  // The reading ends: at the end of the file when `complete`.
  void close(bool complete);

  // The bytes it holds, the text included, as allocated.
  std::size_t memory() const;

 private:
  std::string text_;
  std::vector<std::uint32_t> line_starts_;
  std::vector<LineEnd> line_ends_;
  std::size_t end_of(std::size_t i) const;

  // The fields, one array per member: they are many, and each array is dense. A field's
  // length is kept in 16 bits; the rare longer one has kLongField there and its length in
  // `long_fields_`, by field. A number's value is read again from its bytes, by the reader's
  // own rule.
  static constexpr std::uint16_t kLongField = 0xFFFF;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint16_t> lengths_;
  std::vector<std::uint16_t> kinds_;  // role, part and index, packed
  std::vector<std::pair<std::uint32_t, std::uint32_t>> long_fields_;
  unsigned owner_ = 0;
  unsigned next_reader_ = 0;
  bool closed_ = false;
  bool complete_ = false;
};

// The trees of a scenario's two text files; the reading records into it when a caller hands
// one over (Scenario::syntax).
struct SyntaxTrees {
  SyntaxTree line;
  SyntaxTree train;
};

}  // namespace sb
