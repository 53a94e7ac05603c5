/*
 * Holds the editor's open documents in a map keyed by URI and applies the editor's edits to their
 * text. changed_text works on a copy and applies each content change in order through apply_one,
 * which checks every range with position_in and before, so a refused item leaves the stored text
 * as it was. open and change stamp a document through touch after its text changes. open also
 * names the document from its path and pairs it, which stamps it again only when the pairing
 * moved. line_document, train_document and affected_by scan every open document to find the other
 * files of a scenario.
 */
#include "lsp/documents.h"

#include <cmath>
#include <utility>

#include "lsp/text_positions.h"
#include "platform/files.h"

namespace sb {
namespace {

// A position of a range: two whole numbers from 0 (a larger character stands at its line's
// end; a line past the last one is refused by the caller).
TextPosition position_in(const Json& range, std::string_view key, const std::string& item) {
  const Json* p = range.find(key);
  const Json* line = p != nullptr ? p->find("line") : nullptr;
  const Json* character = p != nullptr ? p->find("character") : nullptr;
  const auto whole = [](const Json* n) {
    // A NaN fails the >= 0 test and 3.5 fails the floor test, so both are refused; the upper bound
    // keeps the cast below within 32-bit range.
    return n != nullptr && n->is_number() && n->number >= 0 && n->number <= 2147483647.0 &&
           std::floor(n->number) == n->number;
  };
  if (!whole(line) || !whole(character)) {
    throw ChangeRefused(item + ": its range's " + std::string(key) +
                        " is not a line and a character, whole numbers from 0");
  }
  return {static_cast<std::int64_t>(line->number), static_cast<std::int64_t>(character->number)};
}

bool before(TextPosition a, TextPosition b) {
  // Strict: equal positions are not before each other, so an empty range (start == end) passes the
  // check at 113 and inserts text.
  return a.line < b.line || (a.line == b.line && a.character < b.character);
}

void apply_one(std::string& text, const Json& change, const std::string& item) {
  const Json* replacement = change.find("text");
  if (replacement == nullptr || !replacement->is_string()) {
    throw ChangeRefused(item + " has no text");
  }
  const Json* range = change.find("range");
  // A change without a range replaces the whole text.
  if (range == nullptr) {
    text = replacement->text;
    return;
  }
  if (!range->is_object()) throw ChangeRefused(item + ": its range is not an object");
  const TextPosition start = position_in(*range, "start", item);
  const TextPosition end = position_in(*range, "end", item);
  if (before(end, start)) throw ChangeRefused(item + ": its range ends before it starts");
  // start is not after end, so checking only end's line also covers start's line; the message
  // counts lines from 1.
  const std::int64_t lines = line_count(text);
  if (end.line >= lines) {
    throw ChangeRefused(item + ": its range reaches line " + std::to_string(end.line + 1) +
                        " of a text of " + std::to_string(lines) + " lines");
  }
  const std::size_t from = utf8_offset(text, start);
  const std::size_t to = utf8_offset(text, end);
  // replace takes a length, hence to - from.
  text.replace(from, to - from, replacement->text);
}

// Kinds are not compared; each caller picks the kind it is looking for.
bool same_scenario(const Document& a, const Document& b) {
  return a.name.folder == b.name.folder && a.name.scenario == b.name.scenario;
}

}  // namespace

std::string changed_text(const std::string& text, const Json& changes) {
  if (changes.kind != Json::Kind::kArray) throw ChangeRefused("contentChanges is not a list");
  std::string changed = text;
  // Items are named from 1 in errors, such as "change 2 of 3".
  for (std::size_t i = 0; i < changes.items.size(); ++i) {
    apply_one(changed, changes.items[i],
              "change " + std::to_string(i + 1) + " of " + std::to_string(changes.items.size()));
  }
  return changed;
}

Document& DocumentStore::open(const std::string& uri, std::string text, std::int64_t version) {
  // operator[] creates the entry when the URI is new; the reset below also drops a reopened
  // document's published diagnostics, trees and old stamp.
  Document& d = documents_[uri];
  d = Document();
  d.uri = uri;
  d.path = path_of_uri(uri).value_or("");
  d.text = std::move(text);
  d.version = version;
  // Stamped before pairing; pair stamps again only if the scenario or line it finds differs.
  touch(d);
  d.name = source_name(d.path);
  pair(d);
  return d;
}

Document* DocumentStore::change(const std::string& uri, const Json& changes,
                                std::optional<std::int64_t> version) {
  Document* d = find(uri);
  if (d == nullptr) return nullptr;
  // changed_text throws before this assignment, so a refused change keeps both text and version.
  d->text = changed_text(d->text, changes);
  if (version) d->version = *version;
  touch(*d);
  return d;
}

std::optional<Document> DocumentStore::close(const std::string& uri) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return std::nullopt;
  // Moved out before erase so the caller receives the document's last state, published diagnostics
  // included.
  Document closed = std::move(found->second);
  documents_.erase(found);
  return closed;
}

Document* DocumentStore::find(const std::string& uri) {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

const Document* DocumentStore::find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

bool DocumentStore::pair(Document& d) {
  if (d.name.kind != SourceKind::kTrain) return false;
  // The callback tells source_name whether a path is a known line file: an open document at that
  // path read as a line file, or else an ordinary file on disk.
  const SourceName name = source_name(d.path, [this](const std::string& path) {
    for (const auto& [uri, open] : documents_) {
      if (open.path == path && open.name.kind == SourceKind::kLine) return true;
    }
    return file_kind(path) == FileKind::kOrdinary;
  });
  if (name.scenario == d.name.scenario && name.line == d.name.line) return false;
  d.name = name;
  touch(d);
  return true;
}

const Document* DocumentStore::line_document(const Document& train) const {
  // The map iterates in URI order, so the first match is the one with the smallest URI.
  for (const auto& [uri, d] : documents_) {
    if (d.name.kind == SourceKind::kLine && same_scenario(d, train)) return &d;
  }
  return nullptr;
}

const Document* DocumentStore::train_document(const Document& line) const {
  for (const auto& [uri, d] : documents_) {
    if (d.name.kind == SourceKind::kTrain && same_scenario(d, line)) return &d;
  }
  return nullptr;
}

std::vector<std::string> DocumentStore::affected_by(const Document& d) const {
  std::vector<std::string> uris;
  // A document already closed is not in the store and is not listed itself.
  if (documents_.contains(d.uri)) uris.push_back(d.uri);
  if (d.name.kind != SourceKind::kLine) return uris;
  // The train files whose names start with the scenario's name and "_": those it can pair with.
  const std::string prefix = d.name.folder + d.name.scenario + "_";
  for (const auto& [uri, other] : documents_) {
    if (other.name.kind == SourceKind::kTrain && other.path.starts_with(prefix)) {
      uris.push_back(uri);
    }
  }
  return uris;
}

}  // namespace sb
