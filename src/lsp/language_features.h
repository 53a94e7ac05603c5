// What the editor asks about a place in a document: hover, signature help, completion and the
// outline, each in a file of its own and each read from the document's syntax tree, the
// keyword table, the table of entry values and the explanations of faults and warnings. The
// answers are the protocol's JSON results.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_syntax.h"
#include "lsp/json.h"
#include "lsp/scenario_check.h"
#include "lsp/text_positions.h"

namespace sb {

// On a diagnostic's range, the `explain` text of its code or warning; on a keyword, the entry's
// summary and values; on a value, its name and meaning and, for a position, its track cells and
// the limit of its range check. `diagnostics` are the ones last published for the document,
// `track` the line as its last check found it. null when there is nothing.
Json hover(const DocumentSyntax& syntax, TextPosition at, const std::vector<Json>& diagnostics,
           const TrackExtent& track = {});

// The entry's values with the one under the cursor (or the one being typed) active; null
// outside an entry.
Json signature_help(const DocumentSyntax& syntax, TextPosition at);

// Where a keyword is read: the keywords of that part of the file, as snippets with a
// placeholder per value, and the section names.
Json completion(const DocumentSyntax& syntax, TextPosition at);

// The stations, signals, slow orders, curves, speed boards, signboards and gradients, each
// with its position; with `only`, the entries of those rows alone.
Json document_symbols(const DocumentSyntax& syntax, std::span<const Keyword* const> only = {});

// One folding range per section, from its section line to the line before the next section
// line (the last to the file's last line that holds anything); the notes before the first
// section as one comment range.
Json folding_ranges(const DocumentSyntax& syntax);

// A train file's link to its line file (`line_uri`, whose leaf name is `line_leaf`), on its
// first section line; none for a line file, or when the line file is neither open nor on disk
// (`line_uri` empty).
Json document_links(const DocumentSyntax& syntax, const std::string& line_uri,
                    const std::string& line_leaf);

// From a position in a train file (on an entry that has a position), the entries of its line
// file `line` (at `line_uri`) that decide the track there: the route length for a position
// past the route's end; else the one curve that holds it and the gradient entry in force.
// null when none is certain.
Json definition(const DocumentSyntax& train, TextPosition at, const DocumentSyntax& line,
                const std::string& line_uri);

// The hints on lines `first_line` to `last_line`: the cell a position lands in or a running
// value holds from, a slow order's end metre, and a gradient stored other than written.
Json inlay_hints(const DocumentSyntax& syntax, std::int64_t first_line, std::int64_t last_line);

// The stations, signals and curves of the files in `files` whose names hold `query` (any case),
// each with its file's URI.
struct SymbolSource {
  const DocumentSyntax* syntax;
  std::string uri;
};
Json workspace_symbols(std::span<const SymbolSource> files, std::string_view query);

}  // namespace sb
