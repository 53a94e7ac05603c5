#include "lsp/protocol_diagnostics.h"

#include <algorithm>
#include <map>

#include "lsp/protocol.h"
#include "lsp/source_files.h"
#include "model/faults.h"
#include "platform/files.h"
#include "report/diagnostics.h"

namespace sb {
namespace {

// A heading's anchor as Markdown renderers make it: lower case, punctuation dropped, blanks as
// hyphens.
std::string anchor_of(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c + 32);
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      anchor += c;
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

constexpr double kError = 1;
constexpr double kWarning = 2;

// The editor's range of a place: in the document itself (its lines), or in another file, whose
// columns are its bytes (a file in the simulator's single-byte code page has one UTF-16 unit a
// byte). A place without a line stands at the start of its file.
Json range_of(std::int64_t line, std::int64_t column, std::int64_t end_line,
              std::int64_t end_column, const LineIndex* lines) {
  TextPosition start, end;
  if (line > 0) {
    const auto at = [&](std::int64_t n, std::int64_t c) {
      const std::int64_t bytes = c > 0 ? c - 1 : 0;
      return TextPosition{n - 1,
                          lines != nullptr ? utf16_column(lines->line(n - 1), bytes) : bytes};
    };
    start = at(line, column);
    end = at(end_line > 0 ? end_line : line, end_column);
  }
  return rpc::range_json(start, end);
}

Json range_of(const SourceSpot& where, const LineIndex* lines) {
  const std::int64_t column = where.column > 0 ? where.column : 1;
  return range_of(where.line, column, where.line, column + std::max<std::int64_t>(where.width, 1),
                  lines);
}

}  // namespace

std::string manual_anchor(const Diagnostic& d) {
  if (d.severity == Severity::kWarning) {
    const WarningInfo& w = warning_info(d.warning);
    return anchor_of(std::string(w.name) + ": " + std::string(w.summary));
  }
  const FaultInfo* fault = find_fault(d.code);
  if (fault == nullptr) return {};
  return anchor_of(std::to_string(d.code) + ": " + std::string(fault->message));
}

std::string find_manual(const std::string& program_folder, const std::string& source_manual) {
  const std::string candidates[] = {
      join_path(program_folder, "docs/authoring.md"),
      join_path(path_folder(program_folder), "share/doc/scenario_builder/docs/authoring.md"),
      source_manual,
  };
  for (const std::string& path : candidates) {
    if (!path.empty() && file_kind(path) == FileKind::kOrdinary) return path;
  }
  return {};
}

std::string manual_uri() {
  const std::string manual = find_manual(program_folder(), SB_SOURCE_MANUAL);
  return manual.empty() ? std::string() : uri_of_path(manual);
}

std::string place_uri(const std::string& path, const Diagnostic& d, const std::string& uri) {
  return path == d.where.file || path.empty() ? uri : uri_of_path(path);
}

Json protocol_diagnostic(const Diagnostic& d, const LineIndex& lines, const std::string& uri,
                         const std::string& manual) {
  const Json range = range_of(d.where, &lines);
  // Places in the document itself are converted with its lines; those in other files by bytes.
  const auto lines_of = [&](const std::string& path) {
    return path == d.where.file ? &lines : nullptr;
  };
  Json item = Json::object()
                  .set("range", range)
                  .set("severity", Json::of(d.severity == Severity::kError ? kError : kWarning))
                  .set("source", Json::string("scenario_builder"))
                  .set("message", Json::string(diagnostic_message(d)));
  const FaultInfo* fault = d.severity == Severity::kError ? find_fault(d.code) : nullptr;
  if (d.severity == Severity::kWarning) {
    item.set("code", Json::string(std::string(warning_name(d.warning))));
  } else if (fault != nullptr) {
    item.set("code", Json::of(static_cast<double>(d.code)));
  }
  if (const std::string anchor = manual_anchor(d); !anchor.empty() && !manual.empty()) {
    item.set("codeDescription", Json::object().set("href", Json::string(manual + "#" + anchor)));
  }
  if (!d.notes.empty()) {
    // A note at a place of its own links there; one without stands at the diagnostic.
    Json related = Json::array();
    for (const Note& note : d.notes) {
      const bool placed = !note.where.file.empty();
      const Json location =
          Json::object()
              .set("uri", Json::string(placed ? place_uri(note.where.file, d, uri) : uri))
              .set("range", placed ? range_of(note.where, lines_of(note.where.file)) : range);
      related.push(Json::object()
                       .set("location", location)
                       .set("message", Json::string(from_file_text(note.message))));
    }
    item.set("relatedInformation", std::move(related));
  }
  if (!d.fixes.empty()) {
    // The fixes travel with the diagnostic (the editor hands its `data` back with a request
    // for code actions): each as the edits of a workspace edit, by document.
    Json fixes = Json::array();
    for (const Fix& f : d.fixes) {
      std::map<std::string, Json> by_document;
      for (const TextEdit& e : f.edits) {
        Json& list =
            by_document.try_emplace(place_uri(e.file, d, uri), Json::array()).first->second;
        list.push(Json::object()
                      .set("range",
                           range_of(e.line, e.column, e.end_line, e.end_column, lines_of(e.file)))
                      .set("newText", Json::string(from_file_text(e.text))));
      }
      Json changes = Json::object();
      for (auto& [edit_uri, list] : by_document) changes.set(edit_uri, std::move(list));
      fixes.push(Json::object()
                     .set("title", Json::string(from_file_text(f.message)))
                     .set("applicable", Json::of(f.applicable))
                     .set("changes", std::move(changes)));
    }
    item.set("data", Json::object().set("fixes", std::move(fixes)));
  }
  return item;
}

}  // namespace sb
