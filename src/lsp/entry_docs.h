// What the editor says about an entry and its values, from the table of entry values: the
// entry's summary and its table of values, and one value's name, unit, range and what it
// becomes. Hover, signature help and completion share these texts.
#pragma once

#include <string>

#include "lsp/json.h"
#include "reader/entry_values.h"

namespace sb {

// A Markdown text as the protocol's MarkupContent.
Json markdown(std::string text);

// "**pendenza**: summary" and the table of its values.
std::string keyword_text(const Keyword& k);

// What value `index` (from 1) takes, in one line: "(m) range; becomes ...".
std::string value_summary(const EntryValue& v);

}  // namespace sb
