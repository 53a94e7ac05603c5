#include "lsp/formatting.h"

#include "compiler/source_format.h"
#include "lsp/protocol.h"
#include "lsp/text_positions.h"
#include "model/file_names.h"
#include "platform/files.h"

namespace sb {
namespace {

// The bytes of a file of the scenario that is not open: empty when it cannot be read.
std::string file_on_disk(const std::string& folder, const std::string& leaf) {
  const std::string path = folder + leaf;
  try {
    if (is_ordinary_file(path)) return read_file(path);
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace

FormattingResult formatting_edits(const DocumentStore& store, const Document& d,
                                  std::optional<LineSpan> lines) {
  FormattingResult result{Json::array(), {}};
  if (d.name.kind == SourceKind::kOther) return result;
  const bool is_line = d.name.kind == SourceKind::kLine;
  std::string line_name = d.name.line;
  std::string line_text, train_text;
  const std::string own = to_file_text(d.text);
  if (is_line) {
    line_text = own;
    // Without an open train file, the line file is laid out and proven on its own.
    if (const Document* train = store.train_document(d)) {
      line_name = train->name.line;
      train_text = to_file_text(train->text);
    }
  } else {
    train_text = own;
    const Document* line = store.line_document(d);
    line_text = line != nullptr ? to_file_text(line->text)
                                : file_on_disk(d.name.folder, line_file_leaf(d.name.scenario));
  }
  const FormattedSources f = format_sources(d.name.scenario, line_name, line_text, train_text);
  const FormattedFile& mine = is_line ? f.line : f.train;
  result.refused = mine.refused;
  if (!mine.changed) return result;

  // The layout changes no line end: line n of the new text stands for line n of the old.
  const LineIndex editor(d.text), before(own), after(mine.text);
  const std::int64_t count = line_count(d.text);
  const std::int64_t first = lines ? std::max<std::int64_t>(lines->first, 0) : 0;
  const std::int64_t last = lines ? std::min(lines->last, count - 1) : count - 1;
  for (std::int64_t n = first; n <= last; ++n) {
    const std::string_view old_line = before.line(n), new_line = after.line(n);
    if (old_line == new_line) continue;
    // A line kept in UTF-8 (a character the code page cannot hold) is not the file's bytes.
    const std::string_view shown = editor.line(n);
    if (from_file_text(old_line) != shown) continue;
    const TextPosition start{n, 0};
    const TextPosition end{n, utf16_column(shown, static_cast<std::int64_t>(old_line.size()))};
    result.edits.push(Json::object()
                          .set("range", rpc::range_json(start, end))
                          .set("newText", Json::string(from_file_text(new_line))));
  }
  return result;
}

}  // namespace sb
