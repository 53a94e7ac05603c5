// Formatting an open document: `fmt`'s layout of its scenario's files, from the editor's
// texts, as edits of the lines that change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lsp/documents.h"
#include "lsp/json.h"

namespace sb {

struct FormattingResult {
  Json edits;  // the protocol's TextEdit[]
  // Why the document keeps its layout although it is not laid out; empty otherwise.
  std::string refused;
};

// The lines first..last (from 0, both included) of a document, or all of them.
struct LineSpan {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// The edits that lay the document out as `fmt` would: one per line whose layout changes (within
// `lines` when given). The other file of its scenario is read from its open document, or else
// from the disk. A line that holds a character the files' code page cannot hold is left as
// it is.
FormattingResult formatting_edits(const DocumentStore& store, const Document& d,
                                  std::optional<LineSpan> lines = std::nullopt);

}  // namespace sb
