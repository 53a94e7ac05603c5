// A document's syntax tree as the editor's features read it: the tree the reader recorded from
// the document's text, and the conversions between the tree's byte offsets (the file's bytes)
// and the editor's positions (UTF-16 units on the editor's lines). Every feature that looks at
// the author's text (hover, signature help, completion, the outline) reads it through this,
// and none splits a line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lsp/documents.h"
#include "lsp/json.h"
#include "lsp/text_positions.h"
#include "model/syntax_tree.h"
#include "reader/keywords.h"

namespace sb {

class DocumentSyntax {
 public:
  DocumentSyntax(const Document& d, const SyntaxTree& tree)
      : document_(d), tree_(tree), lines_(d.text) {}

  const Document& document() const { return document_; }
  const SyntaxTree& tree() const { return tree_; }

  // The byte offset in the tree's text of an editor position (a position past its line's end
  // stands at the line's end).
  std::size_t offset_of(TextPosition at) const;
  // The editor position of a byte offset of the tree's text.
  TextPosition position_of(std::size_t offset) const;
  Json range_of(std::size_t start, std::size_t end) const;
  Json range_of(const SyntaxField& f) const { return range_of(f.start, f.end); }
  // The bytes of a field.
  std::string_view text_of(const SyntaxField& f) const;

  // The keyword row of a keyword field (nullptr for any other field).
  static const Keyword* keyword_of(const SyntaxField& f);
  // The entry a field belongs to: its keyword row and the value the field is (0 for the
  // keyword), the rows of a keyword field that reads two entries told apart.
  struct EntryPlace {
    std::size_t keyword = SyntaxTree::kNone;  // the keyword field
    const Keyword* row = nullptr;
    int value = 0;  // from 1 within the row's values; 0 on the keyword
    int base = 0;   // the values of the keyword field's earlier rows
  };
  EntryPlace entry_place(std::size_t field) const;
  // The entry the editor's cursor stands in: on its keyword or a value, or between two of its
  // values (on a blank or a comma). Nothing outside an entry.
  EntryPlace entry_at(std::size_t offset) const;
  // The number of value `value` (from 1) of the entry's row, when it was read as a number.
  std::optional<std::int32_t> number_of(const EntryPlace& entry, int value) const;
  // The bytes of value `value` (from 1) of the entry's row, when it was read as a text.
  std::optional<std::string_view> text_value(const EntryPlace& entry, int value) const;

 private:
  const Document& document_;
  const SyntaxTree& tree_;
  LineIndex lines_;
};

}  // namespace sb
