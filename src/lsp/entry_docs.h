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

// "**pendenza**: summary" and the table of its values; with the keyword as `written` in the
// heading when given, and `about` (what this entry makes of its values) before the table.
std::string keyword_text(const Keyword& k, std::string_view written = {},
                         const std::string& about = {});

// What value `index` (from 1) takes, in one line: "(m) range; becomes ...".
std::string value_summary(const EntryValue& v);

}  // namespace sb
