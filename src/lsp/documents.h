// The document store: the documents an editor has open, their text as the editor holds it
// (UTF-8), the version the editor gave it, what its file name says it is, and what the last
// published check of it found. It pairs each train file with its scenario's line file, and
// says which documents a change can give other diagnostics.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lsp/json.h"
#include "lsp/scenario_check.h"
#include "lsp/source_files.h"

namespace sb {

struct Document {
  std::string uri;
  std::string path;  // empty when the URI names no file a scenario can be read from
  std::string text;
  std::int64_t version = 0;
  SourceName name;
  // Changes with every change of what a check of the document reads (its own text, its
  // scenario's other file, its pairing); a check's diagnostics are published only while it
  // stands where it stood when the check took its texts. No two states of any documents, a
  // document closed and opened again among them, share a stamp.
  std::uint64_t stamp = 0;
  // What the last published check found: its diagnostics and the line's track table.
  std::vector<Json> published;
  TrackExtent track;
  // The syntax trees of the last reading of the document, and the stamp it read at: the
  // features read the document's own tree while that stamp is the document's.
  std::shared_ptr<SyntaxTrees> trees;
  std::uint64_t tree_stamp = 0;
};

// A change that cannot be applied as a whole: what is wrong with it.
struct ChangeRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The text after the items of a change's contentChanges, applied in order: each the whole text,
// or a range (UTF-16 positions) and the text that replaces it. A character past the end of its
// line stands at the line's end. Throws ChangeRefused, naming the item, when an item has no
// text, when its range is not two positions of whole numbers from 0, ends before it starts or
// names a line past the last one; `text` is then left as it was.
std::string changed_text(const std::string& text, const Json& changes);

class DocumentStore {
 public:
  // Opens a document (again, when it was open: the editor's text replaces the old one).
  Document& open(const std::string& uri, std::string text, std::int64_t version);
  // Applies a change all or nothing (changed_text); `version`, when given, becomes the
  // document's. Throws ChangeRefused and keeps the text and version; nullptr when the document
  // is not open.
  Document* change(const std::string& uri, const Json& changes,
                   std::optional<std::int64_t> version);
  // Closes a document; the closed document, or nothing when it was not open.
  std::optional<Document> close(const std::string& uri);

  Document* find(const std::string& uri);
  const Document* find(const std::string& uri) const;
  const std::map<std::string, Document>& all() const { return documents_; }

  // Names a train document's scenario and line again: the scenario name ends at the "_" after
  // which a known line file's name (open, or on disk) follows, the longest such name first, and
  // at the last "_" when none is known, as `check` takes a train file's name. True when the
  // pairing changed.
  bool pair(Document& d);

  // Gives the document a new stamp: what its check reads has changed.
  void touch(Document& d) { d.stamp = ++last_stamp_; }

  // The open line document of a train document's scenario; nullptr when it is not open.
  const Document* line_document(const Document& train) const;
  // The first open train document of a line document's scenario; nullptr when none is open.
  const Document* train_document(const Document& line) const;

  // The URIs of the documents whose diagnostics can change when `d` opens, changes or closes:
  // `d` itself, and for a line file every train document of its folder whose name starts with
  // the scenario's name and "_" (it may pair with the line file now, or may have paired with
  // it until now).
  std::vector<std::string> affected_by(const Document& d) const;

 private:
  std::map<std::string, Document> documents_;  // by URI
  std::uint64_t last_stamp_ = 0;
};

}  // namespace sb
