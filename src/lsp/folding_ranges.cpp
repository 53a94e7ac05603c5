// Folding: each section from its section line to the line before the next section line, and
// the author's opening notes before the first section as one comment block.
#include "lsp/language_features.h"
#include "reader/pass_skeleton.h"

namespace sb {
namespace {

Json fold(std::size_t first, std::size_t last, const char* kind) {
  return Json::object()
      .set("startLine", Json::of(static_cast<double>(first)))
      .set("endLine", Json::of(static_cast<double>(last)))
      .set("kind", Json::string(kind));
}

}  // namespace

Json folding_ranges(const DocumentSyntax& syntax) {
  const SyntaxTree& tree = syntax.tree();
  Json ranges = Json::array();
  if (tree.line_count() == 0) return ranges;
  // The last line that holds anything: a file's final line end leaves an empty line after it,
  // which no section folds.
  std::size_t last_line = tree.line_count() - 1;
  while (last_line > 0 && tree.line_text(last_line).empty()) --last_line;

  bool in_section = false;
  std::size_t start = 0;
  std::size_t first_note = SyntaxTree::kNone;
  std::size_t last_note = 0;
  const auto close = [&](std::size_t before) {
    if (in_section && before > start + 1) ranges.push(fold(start, before - 1, "region"));
  };
  for (std::size_t i = 0; i < tree.field_count(); ++i) {
    const SyntaxField f = tree.field(i);
    const std::size_t line = tree.line_at(f.start);
    if (f.role == FieldRole::kNote) {
      if (first_note == SyntaxTree::kNone) first_note = line;
      last_note = tree.line_at(f.end);
      continue;
    }
    // The file's last field ("[fine]" in a whole file) is read and not interpreted; it is a
    // section line all the same to the author.
    const bool section =
        f.role == FieldRole::kSection ||
        (f.role == FieldRole::kLast && skipped_role(syntax.text_of(f)) == FieldRole::kSection);
    if (!section) continue;
    if (in_section && line == start) continue;  // two section lines on one line fold as one
    if (!in_section && first_note != SyntaxTree::kNone && last_note > first_note) {
      ranges.push(fold(first_note, last_note, "comment"));
    }
    close(line);
    in_section = true;
    start = line;
  }
  close(last_line + 1);
  return ranges;
}

}  // namespace sb
