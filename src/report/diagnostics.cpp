/*
 * Shows diagnostics in compiler style or as one JSON array. format_diagnostic writes a header from
 * place and diagnostic_message, then an excerpt of the source line with a caret under the field
 * and, when fix_it_on_line finds a one-line edit, its new text below, then the notes and the other
 * fixes. The JSON form goes through json_item, which nests the place, note, fix and edit writers.
 * report picks a form by DiagnosticStyle, drops warnings the style hides, and puts the limit lines
 * and any failure after the diagnostics.
 */
#include "report/diagnostics.h"

#include <ostream>

#include "model/faults.h"
#include "model/quoting.h"

namespace sb {
namespace {

constexpr const char* kBold = "\x1b[1m";
constexpr const char* kRed = "\x1b[1;31m";
constexpr const char* kMagenta = "\x1b[1;35m";
constexpr const char* kCyan = "\x1b[1;36m";
constexpr const char* kGreen = "\x1b[1;32m";
constexpr const char* kReset = "\x1b[m";

// With color off the text comes back untouched; otherwise it is wrapped between the colour and
// kReset, so each painted piece ends its own colour.
std::string paint(const std::string& text, const char* colour, bool color) {
  return color ? colour + text + kReset : text;
}

std::string place(const SourceSpot& where) {
  if (where.file.empty()) return "scenario_builder";
  std::string text = printable_utf8(where.file, 0);
  if (where.line > 0) {
    text += ":" + std::to_string(where.line);
    if (where.column > 0) text += ":" + std::to_string(where.column);
  }
  return text;
}

// The source line, every character shown printably, and a caret line under the field; then,
// for a fix whose one edit replaces text on that line, the new text under the old (as
// compilers show a fix-it). The caret counts columns: a character shown as itself takes one,
// whatever its bytes in UTF-8.
std::string excerpt(const SourceSpot& where, bool color, const TextEdit* fix_it = nullptr) {
  // A place named after its file was read has no text to show (a field with a width cannot
  // stand on an empty line).
  if (where.line <= 0 || where.column <= 0 || (where.text.empty() && where.width > 0)) return {};
  std::string shown;
  // columns counts the columns shown so far; caret_at and caret_width are read from it at the
  // field's first byte and one past its last.
  std::size_t columns = 0, caret_at = 0, caret_width = 0;
  // The text begins at text_column, so column 7 on a text starting at column 1 is byte 6.
  const auto field_start = static_cast<std::size_t>(where.column - where.text_column);
  const auto field_end = field_start + static_cast<std::size_t>(where.width);
  // The loop goes one step past the last byte so that a field ending at the end of the text still
  // gets its width.
  for (std::size_t i = 0; i <= where.text.size(); ++i) {
    if (i == field_start) caret_at = columns;
    if (i == field_end) caret_width = columns - caret_at;
    if (i == where.text.size()) break;
    const char c = where.text[i];
    const std::string piece =
        (c == ' ' || c == '"' || c == '\\') ? std::string(1, c) : printable({&c, 1}, 0);
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are not counted, so a character
    // of several bytes adds one column.
    for (const char b : piece) columns += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    shown += piece;
  }
  if (field_end > where.text.size()) caret_width = columns - caret_at;
  const std::string number = std::to_string(where.line);
  // Right-aligns the line number in five places, as in "   42 | "; a longer number widens the
  // gutter.
  const std::string gutter(number.size() < 5 ? 5 - number.size() : 0, ' ');
  std::string text = " " + gutter + number + " | " + shown + "\n";
  // A field three columns wide gives "^~~"; a width of 0 or 1 gives "^" alone.
  std::string marks = "^" + std::string(caret_width > 1 ? caret_width - 1 : 0, '~');
  const std::string margin = " " + std::string(gutter.size() + number.size(), ' ') + " | ";
  text += margin + std::string(caret_at, ' ') + paint(marks, kGreen, color) + "\n";
  if (fix_it != nullptr) {
    // Columns up to the edit, counted as above; shown only where the window holds it.
    const auto edit_start = static_cast<std::int64_t>(fix_it->column - where.text_column);
    // An edit that starts before the window or past its end has no column in the shown text, so it
    // is not drawn.
    if (edit_start >= 0 && static_cast<std::size_t>(edit_start) <= where.text.size()) {
      std::size_t at = 0;
      // Counted as in the loop above, so the new text starts under the byte it replaces.
      for (std::size_t i = 0; i < static_cast<std::size_t>(edit_start); ++i) {
        const char c = where.text[i];
        const std::string piece =
            (c == ' ' || c == '"' || c == '\\') ? std::string(1, c) : printable({&c, 1}, 0);
        for (const char b : piece) at += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
      }
      text +=
          margin + std::string(at, ' ') + paint(printable(fix_it->text, 0), kGreen, color) + "\n";
    }
  }
  return text;
}

// The edit of the first fix that replaces text on the diagnostic's own line, for showing it
// under that line; nullptr when no fix does.
const TextEdit* fix_it_on_line(const Diagnostic& d) {
  for (const Fix& f : d.fixes) {
    if (f.edits.size() != 1) continue;
    const TextEdit& e = f.edits.front();
    // A fix qualifies only with exactly one edit on the diagnostic's file and line, ending on that
    // line, whose text is not empty and holds no line break.
    if (e.file == d.where.file && e.line == d.where.line && e.end_line == e.line &&
        e.text.find_first_of("\r\n") == std::string::npos && !e.text.empty()) {
      return &e;
    }
  }
  return nullptr;
}

// A JSON string; a message that is not UTF-8 has its bytes above 127 taken as Windows-1252.
std::string json_text(std::string_view text) {
  return json_quoted(text, HighBytes::kUtf8IfValid);
}

std::string json_number(std::int64_t v, bool present) {
  return present ? std::to_string(v) : std::string("null");
}

// "\"file\": ..., \"line\": ..., \"column\": ..." of a place, null where it has none.
std::string json_place(const SourceSpot& where) {
  return "\"file\": " + (where.file.empty() ? std::string("null") : json_text(where.file)) +
         ", \"line\": " + json_number(where.line, where.line > 0) +
         ", \"column\": " + json_number(where.column, where.column > 0);
}

std::string json_note(const Note& n) {
  return "{\"message\": " + json_text(n.message) + ", " + json_place(n.where) + "}";
}

std::string json_edit(const TextEdit& e) {
  return "{\"file\": " + json_text(e.file) + ", \"line\": " + std::to_string(e.line) +
         ", \"column\": " + std::to_string(e.column) +
         ", \"end_line\": " + std::to_string(e.end_line) +
         ", \"end_column\": " + std::to_string(e.end_column) + ", \"text\": " + json_text(e.text) +
         "}";
}

std::string json_fix(const Fix& f) {
  std::string out = "{\"message\": " + json_text(f.message) + ", \"edits\": [";
  for (std::size_t k = 0; k < f.edits.size(); ++k)
    out += (k > 0 ? ", " : "") + json_edit(f.edits[k]);
  return out + "], \"applicable\": " + (f.applicable ? "true" : "false") + "}";
}

// The fields come in a fixed order, severity first, which report relies on when it rewrites the
// severity of a limit line.
std::string json_item(const Diagnostic& d) {
  const bool error = d.severity == Severity::kError;
  const auto number = json_number;
  std::string out = "{\"severity\": ";
  out += error ? "\"error\"" : "\"warning\"";
  // A fault has its number; a warning, or a failure of the system, has none.
  const FaultInfo* fault = error ? find_fault(d.code) : nullptr;
  out += ", \"code\": " +
         (fault != nullptr ? std::to_string(fault_number(fault->fault)) : std::string("null"));
  out += ", \"name\": " +
         (error ? std::string("null") : json_text(std::string(warning_name(d.warning))));
  out += ", " + json_place(d.where);
  out += ", \"position\": " + number(d.position.value_or(0), d.position.has_value());
  // An empty message falls back on the fault's own words, but the position stays a field of its
  // own instead of being appended.
  std::string message = d.message.empty() ? fault_message(d.code) : d.message;
  out += ", \"message\": " + json_text(message);
  out += ", \"notes\": [";
  for (std::size_t k = 0; k < d.notes.size(); ++k)
    out += (k > 0 ? ", " : "") + json_note(d.notes[k]);
  out += "], \"fixes\": [";
  for (std::size_t k = 0; k < d.fixes.size(); ++k)
    out += (k > 0 ? ", " : "") + json_fix(d.fixes[k]);
  out += std::string("], \"decides_outputs\": ") + (d.decides_outputs ? "true" : "false");
  return out + "}";
}

}  // namespace

std::string fault_message(std::int32_t code) {
  const FaultInfo* fault = find_fault(code);
  return fault != nullptr ? std::string(fault->message) : "unknown fault";
}

std::string diagnostic_message(const Diagnostic& d) {
  std::string text = d.message.empty() ? fault_message(d.code) : d.message;
  // Only errors carry their position in the text, as in " (at 1250 m)".
  if (d.severity == Severity::kError && d.position) {
    text += " (at " + std::to_string(*d.position) + " m)";
  }
  return text;
}

std::string format_diagnostic(const Diagnostic& d, bool color) {
  std::string text = paint(place(d.where) + ":", kBold, color) + " ";
  if (d.severity == Severity::kError) {
    text +=
        paint("error " + std::to_string(d.code) + ":", kRed, color) + " " + diagnostic_message(d);
  } else {
    text += paint("warning:", kMagenta, color) + " " + diagnostic_message(d) + " [" +
            std::string(warning_name(d.warning)) + "]";
  }
  const TextEdit* fix_it = fix_it_on_line(d);
  const std::string shown = excerpt(d.where, color, fix_it);
  text += "\n" + shown;
  for (const Note& note : d.notes) {
    const std::string at =
        note.where.file.empty() ? "" : paint(place(note.where) + ":", kBold, color) + " ";
    text += at + paint("note:", kCyan, color) + " " + note.message + "\n";
  }
  // The fixes not shown under the line.
  for (const Fix& f : d.fixes) {
    // A fix gets a line of its own unless its edit was drawn; when the excerpt is empty nothing
    // was drawn, so every fix is listed.
    if (shown.empty() || f.edits.size() != 1 || &f.edits.front() != fix_it) {
      text += paint("fix:", kGreen, color) + " " + f.message + "\n";
    }
  }
  return text;
}

namespace {

// Shared by both report_diagnostics overloads; limits are lines already worded by limit_lines, and
// failure comes last in either form.
void report(const std::vector<Diagnostic>& items, const std::vector<std::string>& limits,
            const DiagnosticStyle& style, std::ostream& out, const std::string* failure) {
  if (!style.json) {
    for (const Diagnostic& d : items) {
      if (d.severity == Severity::kError || style.warnings)
        out << format_diagnostic(d, style.color);
    }
    for (const std::string& line : limits) {
      out << paint("scenario_builder:", kBold, style.color) << " " << line << "\n";
    }
    if (failure != nullptr) {
      out << paint("scenario_builder:", kBold, style.color) << " " << *failure << "\n";
    }
    return;
  }
  std::vector<std::string> shown;
  for (const Diagnostic& d : items) {
    if (d.severity == Severity::kError || style.warnings) shown.push_back(json_item(d));
  }
  for (const std::string& line : limits) {
    Diagnostic d;  // a line about the limits: no code, and the severity of a note
    d.message = line;
    std::string item = json_item(d);
    // json_item writes the severity value before any message text, so find meets it first; seven
    // is the length of "error" with its quotes.
    item.replace(item.find("\"error\""), 7, "\"note\"");
    shown.push_back(std::move(item));
  }
  if (failure != nullptr) {
    Diagnostic d;  // an error that no fault stands for: its code is null
    d.message = *failure;
    shown.push_back(json_item(d));
  }
  out << "[";
  // Each item sits on its own line indented two spaces, with commas between; with no items the
  // output is "[]" on one line.
  for (std::size_t k = 0; k < shown.size(); ++k) out << (k > 0 ? ",\n  " : "\n  ") << shown[k];
  out << (shown.empty() ? "]\n" : "\n]\n");
}

// 1 gives "1 more fault", 3 gives "3 more faults".
std::string more(std::size_t n, const char* what) {
  return std::to_string(n) + " more " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> limit_lines(const Diagnostics& found, const DiagnosticStyle& style) {
  std::vector<std::string> lines;
  // With one fault past the limit and limits.errors at 20 this gives "1 more fault was found and
  // not shown (--error-limit=20); --error-limit=0 shows them all".
  if (const std::size_t n = found.faults_not_kept(); n > 0) {
    lines.push_back(more(n, "fault") + (n == 1 ? " was" : " were") +
                    " found and not shown (--error-limit=" + std::to_string(found.limits.errors) +
                    "); --error-limit=0 shows them all");
  }
  if (!style.warnings) return lines;
  for (const FileWarnings& f : found.warnings_by_file()) {
    const std::size_t n = f.found - f.kept;
    if (n == 0) continue;
    lines.push_back(more(n, "warning") + " in " +
                    (f.file.empty() ? std::string("no file") : printable(f.file, 0)) +
                    (n == 1 ? " was" : " were") + " found and not shown (--warning-limit=" +
                    std::to_string(found.limits.warnings_per_file) +
                    "); --warning-limit=0 shows them all");
  }
  return lines;
}

void report_diagnostics(const std::vector<Diagnostic>& items, const DiagnosticStyle& style,
                        std::ostream& out, const std::string* failure) {
  report(items, {}, style, out, failure);
}

void report_diagnostics(const Diagnostics& found, const DiagnosticStyle& style, std::ostream& out,
                        const std::string* failure) {
  report(found.items, limit_lines(found, style), style, out, failure);
}

}  // namespace sb
