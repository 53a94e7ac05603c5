// A scenario text file laid out as the built-in files are, from the syntax tree the reader
// recorded: each entry line that holds one entry whole (its keyword first, every value read,
// nothing after them) is printed again by the entry printer, in its section's columns, with
// the keyword's and the values' bytes as written. Every other line (notes, blank lines,
// section lines, an entry whose values run on into the next line or share their line with
// another field) and every line end stays byte for byte.
#pragma once

#include <string>

#include "model/syntax_tree.h"

namespace sb {

// The laid-out text. A tree that the reading did not complete gives its text unchanged: the
// fields after the point where the reading stopped are unknown.
std::string laid_out(const SyntaxTree& tree);

}  // namespace sb
