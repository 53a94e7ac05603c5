// The editor features that read a document's structure and its scenario's other file: folding
// per section, the link from a train file to its line file, and the files the server asks the
// editor to watch, with the re-check that a line file changed on disk brings.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lsp/server.h"
#include "lsp/source_files.h"
#include "test_support.h"

namespace sb::test {
namespace {

// An editor that keeps every message the server sends, requests of its own among them.
class Client {
 public:
  explicit Client(Json capabilities = Json::object())
      : server_([this](const Json& m) { sent_.push_back(m); }) {
    call("initialize", Json::object().set("capabilities", std::move(capabilities)));
    tell("initialized", Json::object());
  }
  Json call(const std::string& method, Json params) {
    const double id = ++last_id_;
    server_.handle(Json::object()
                       .set("jsonrpc", Json::string("2.0"))
                       .set("id", Json::of(id))
                       .set("method", Json::string(method))
                       .set("params", std::move(params)));
    for (const Json& m : sent_) {
      const Json* i = m.find("id");
      if (m.find("method") == nullptr && i != nullptr && i->is_number() && i->number == id) {
        if (const Json* e = m.find("error")) return Json::object().set("error", *e);
        return m["result"];
      }
    }
    ADD_FAILURE() << "no reply to " << method;
    return {};
  }
  void tell(const std::string& method, Json params) {
    server_.handle(Json::object()
                       .set("jsonrpc", Json::string("2.0"))
                       .set("method", Json::string(method))
                       .set("params", std::move(params)));
  }
  void open(const std::string& path, const std::string& text) {
    tell("textDocument/didOpen",
         Json::object().set("textDocument", Json::object()
                                                .set("uri", Json::string(uri_of_path(path)))
                                                .set("languageId", Json::string("x"))
                                                .set("version", Json::of(1.0))
                                                .set("text", Json::string(text))));
  }
  // The editor's report of a file created (1), changed (2) or deleted (3) on disk.
  void on_disk(const std::string& path, double type) {
    tell("workspace/didChangeWatchedFiles",
         Json::object().set("changes",
                            Json::array().push(Json::object()
                                                   .set("uri", Json::string(uri_of_path(path)))
                                                   .set("type", Json::of(type)))));
  }
  Json about(const std::string& method, const std::string& path) {
    return call(method,
                Json::object().set("textDocument",
                                   Json::object().set("uri", Json::string(uri_of_path(path)))));
  }
  void check() { server_.check_pending(); }
  void reply(const Json& id) {
    server_.handle(
        Json::object().set("jsonrpc", Json::string("2.0")).set("id", id).set("result", Json()));
  }
  std::size_t count() const { return sent_.size(); }
  // The messages of a method the server sent, in order.
  std::vector<Json> sent(const std::string& method) const {
    std::vector<Json> found;
    for (const Json& m : sent_) {
      if (const Json* k = m.find("method"); k != nullptr && k->text == method) found.push_back(m);
    }
    return found;
  }
  // The messages of the last diagnostics published for the path, one string.
  std::string diagnostics(const std::string& path) const {
    std::string said = "(none published)";
    for (const Json& m : sent(std::string("textDocument/publishDiagnostics"))) {
      if (m["params"]["uri"].text != uri_of_path(path)) continue;
      said.clear();
      for (const Json& d : m["params"]["diagnostics"].items) said += d["message"].text + "\n";
    }
    return said;
  }

 private:
  std::vector<Json> sent_;
  LanguageServer server_;
  double last_id_ = 0;
};

const std::string kLine = "[generale]\nlunghezza percorso, 20000\n[fine]\n";
const std::string kTrain = "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n[fine]\n";

std::string folds_of(const Json& ranges) {
  std::string text;
  for (const Json& r : ranges.items) {
    text += std::to_string(static_cast<int>(r["startLine"].number)) + "-" +
            std::to_string(static_cast<int>(r["endLine"].number)) + " " + r["kind"].text + ";";
  }
  return text;
}

TEST(LspEditorFeatures, FoldingRangesRunFromEachSectionLineToTheLineBeforeTheNext) {
  struct Case {
    const char* what;
    std::string text;
    std::string folds;
  };
  const Case cases[] = {
      {"sections, the last to the last line that holds anything",
       "[generale]\nlunghezza percorso, 20000\n[curve]\ncurvad4, 100, 200\n\n"
       "curvas4, 300, 400\n[fine]\n",
       "0-1 region;2-5 region;"},
      {"a section of its line alone folds nothing",
       "[generale]\nlunghezza percorso, 20000\n[curve]\n[pendenze]\npendenza, 0, 5\n[fine]\n",
       "0-1 region;3-4 region;"},
      {"the opening notes fold as a comment",
       "made by hand\nsecond note\n[generale]\nlunghezza percorso, 20000\n[fine]\n",
       "0-1 comment;2-3 region;"},
      {"lone CR line ends, and text after the end",
       "[generale]\rlunghezza percorso, 20000\r[fine]\rafter\rthe end\r", "0-1 region;2-4 region;"},
      {"an empty document", "", ""},
  };
  TempDir dir;
  const std::string path = dir.file("Monte_linea.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Client e;
    e.open(path, c.text);
    EXPECT_EQ(folds_of(e.about("textDocument/foldingRange", path)), c.folds);
  }
}

// A train file links to the line file its scenario is checked with: the open document, or the
// file on disk; no link while there is neither, and none on a line file.
TEST(LspEditorFeatures, ATrainFileLinksToItsLineFile) {
  TempDir dir;
  const std::string train = dir.file("Monte_Alto_L1-.txt");
  const std::string line = dir.file("Monte_Alto_linea.txt");
  Client e;
  e.open(train, "note\n" + kTrain);
  EXPECT_EQ(e.about("textDocument/documentLink", train).items.size(), 0u);
  write_bytes(line, kLine);
  e.on_disk(line, 1);
  const Json links = e.about("textDocument/documentLink", train);
  ASSERT_EQ(links.items.size(), 1u);
  // On "[generale]", the second line, after the note.
  EXPECT_EQ(links.items[0]["range"]["start"]["line"].number, 1);
  EXPECT_EQ(links.items[0]["range"]["end"]["character"].number, 10);
  EXPECT_EQ(links.items[0]["target"].text, uri_of_path(line));
  EXPECT_NE(links.items[0]["tooltip"].text.find("Monte_Alto_linea.txt"), std::string::npos);
  e.open(line, kLine);
  EXPECT_EQ(e.about("textDocument/documentLink", line).items.size(), 0u);
  // Deleted on disk but open: the link leads to the editor's document.
  std::filesystem::remove(line);
  e.on_disk(line, 3);
  EXPECT_EQ(e.about("textDocument/documentLink", train).items.at(0)["target"].text,
            uri_of_path(line));
}

// The watchers are registered once the client says it takes them, for both kinds of file.
TEST(LspEditorFeatures, WatchedFilesAreRegisteredWhereTheClientAllowsIt) {
  const Json allows = Json::object().set(
      "workspace", Json::object().set("didChangeWatchedFiles",
                                      Json::object().set("dynamicRegistration", Json::of(true))));
  Client with(allows);
  const std::vector<Json> asked = with.sent("client/registerCapability");
  ASSERT_EQ(asked.size(), 1u);
  const Json& r = asked[0]["params"]["registrations"].items.at(0);
  EXPECT_EQ(r["method"].text, "workspace/didChangeWatchedFiles");
  std::vector<std::string> globs;
  for (const Json& w : r["registerOptions"]["watchers"].items) {
    globs.push_back(w["globPattern"].text);
  }
  EXPECT_EQ(globs, (std::vector<std::string>{"**/*_linea.txt", "**/*-.txt"}));
  EXPECT_NE(asked[0].find("id"), nullptr);

  Client without;
  EXPECT_TRUE(without.sent("client/registerCapability").empty());
  // The client's reply to the registration is taken quietly: no error, nothing logged.
  const std::size_t before = with.count();
  with.reply(asked[0]["id"]);
  EXPECT_EQ(with.count(), before);
}

// A line file changed or deleted on disk re-checks the open train files that read it.
TEST(LspEditorFeatures, ALineFileChangedOnDiskRechecksItsTrainFiles) {
  TempDir dir;
  const std::string train = dir.file("Monte_L1-.txt");
  const std::string line = dir.file("Monte_linea.txt");
  write_bytes(line, kLine);
  Client e;
  e.open(train,
         "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n"
         "segnale, 15000, 0, 1,0,0, 0, 0, 1,0,0, 0\n[fine]\n");
  e.check();
  EXPECT_EQ(e.diagnostics(train), "");
  // The route is shortened on disk: the signal now stands past the line's end.
  write_bytes(line, "[generale]\nlunghezza percorso, 5000\n[fine]\n");
  e.on_disk(line, 2);
  e.check();
  EXPECT_NE(e.diagnostics(train).find("15000"), std::string::npos) << e.diagnostics(train);
  std::filesystem::remove(line);
  e.on_disk(line, 3);
  e.check();
  EXPECT_NE(e.diagnostics(train).find("Monte_linea.txt"), std::string::npos)
      << e.diagnostics(train);
}

std::string locations_of(const Json& result) {
  std::string text;
  for (const Json& l : result.items) {
    const Json& r = l["range"];
    text += std::to_string(static_cast<int>(r["start"]["line"].number)) + ":" +
            std::to_string(static_cast<int>(r["start"]["character"].number)) + "-" +
            std::to_string(static_cast<int>(r["end"]["line"].number)) + ":" +
            std::to_string(static_cast<int>(r["end"]["character"].number)) + ";";
  }
  return text;
}

// From a train entry's position to the line file's entries that decide the track there, read
// from the disk or from the editor's unsaved line file.
TEST(LspEditorFeatures, DefinitionLeadsToTheLineEntriesThatDecideAPosition) {
  const std::string line_text =
      "[generale]\nlunghezza percorso, 20000\n[curve]\ncurvad4, 1500, 550\n"
      "curvas2, 3000, 600\n[pendenze]\npendenza, 0, 5\npendenza, 2000, -3\n[fine]\n";
  const std::string train_text =
      "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n"
      "segnale, 1700, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
      "segnale, 2500, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
      "segnale, 25000, 0, 1,0,0, 0, 0, 1,0,0, 0\n[fine]\n";
  struct Case {
    const char* what;
    int line, character;
    std::string found;
  };
  const Case cases[] = {
      {"a signal in a curve: the curve and the gradient", 3, 10, "3:0-3:18;6:0-6:14;"},
      {"on the entry's keyword, as on its position", 3, 1, "3:0-3:18;6:0-6:14;"},
      {"between curves: the gradient in force", 4, 10, "7:0-7:18;"},
      {"past the route's end: the route length", 5, 10, "1:0-1:25;"},
      {"a speed at 0", 1, 10, "6:0-6:14;"},
      {"a section line", 0, 3, ""},
  };
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "the line file open" : "the line file on disk");
    TempDir dir;
    const std::string train = dir.file("Monte_L1-.txt");
    const std::string line = dir.file("Monte_linea.txt");
    if (open) {
      write_bytes(line, kLine);  // the disk's copy is not the one read
    } else {
      write_bytes(line, line_text);
    }
    Client e;
    if (open) e.open(line, line_text);
    e.open(train, train_text);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const Json found = e.call(
          "textDocument/definition",
          Json::object()
              .set("textDocument", Json::object().set("uri", Json::string(uri_of_path(train))))
              .set("position", Json::object()
                                   .set("line", Json::of(static_cast<double>(c.line)))
                                   .set("character", Json::of(static_cast<double>(c.character)))));
      EXPECT_EQ(locations_of(found), c.found);
      for (const Json& l : found.items) EXPECT_EQ(l["uri"].text, uri_of_path(line));
    }
  }
}

// The hints say what the page does not: cells, a slow order's end, a gradient stored wrapped;
// only on the lines asked for.
TEST(LspEditorFeatures, InlayHintsSayWhatAValueBecomes) {
  TempDir dir;
  const std::string train = dir.file("Monte_L1-.txt");
  const std::string line = dir.file("Monte_linea.txt");
  Client e;
  e.open(line,
         "[generale]\nlunghezza percorso, 20000\n[pendenze]\npendenza, 1000, 5\n"
         "pendenza,  2010,  200\n[fine]\n");
  e.open(train,
         "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n"
         "segnale, 5010, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
         "rallentamento, 3000, 30, 600, 0, 0, 0\n[fine]\n");
  const auto hints = [&](const std::string& path, int first, int last) {
    const auto at = [](int n) {
      return Json::object()
          .set("line", Json::of(static_cast<double>(n)))
          .set("character", Json::of(0.0));
    };
    const Json found =
        e.call("textDocument/inlayHint",
               Json::object()
                   .set("textDocument", Json::object().set("uri", Json::string(uri_of_path(path))))
                   .set("range", Json::object().set("start", at(first)).set("end", at(last))));
    std::string text;
    for (const Json& h : found.items) {
      text += std::to_string(static_cast<int>(h["position"]["line"].number)) + ":" +
              std::to_string(static_cast<int>(h["position"]["character"].number)) + " " +
              h["label"].text + ";";
    }
    return text;
  };
  EXPECT_EQ(hints(line, 0, 10), "3:14 from cell 20;4:15 from cell 40;4:21 stored as -56;");
  EXPECT_EQ(hints(train, 0, 10),
            "1:11 from cell 0;2:11 from cell 0;3:13 cell 101;4:19 cell 61;4:28 ends at 3600 m;");
  EXPECT_EQ(hints(train, 3, 3), "3:13 cell 101;");
}

// The stations, signals and curves of the open scenarios, the line file read from the disk when
// it is not open, found by any part of their names in any case.
TEST(LspEditorFeatures, WorkspaceSymbolsOfTheOpenScenarios) {
  TempDir dir;
  write_bytes(dir.file("Monte_linea.txt"),
              "[generale]\nlunghezza percorso, 20000\n[curve]\ncurvad4, 1500, 550\n[fine]\n");
  Client e;
  e.open(dir.file("Monte_L1-.txt"),
         "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n"
         "segnale, 5000, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
         "rallentamento, 3000, 30, 600, 0, 0, 0\n"
         "stazione, 15000, 0, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,10,0, MONTE\n[fine]\n");
  e.open(dir.file("Valle_linea.txt"),
         "[generale]\nlunghezza percorso, 9000\n[curve]\ncurvas2, 300, 100\n[fine]\n");
  const auto found = [&](const std::string& query) {
    const Json symbols =
        e.call("workspace/symbol", Json::object().set("query", Json::string(query)));
    std::set<std::string> names;
    for (const Json& s : symbols.items) {
      const std::string& uri = s["location"]["uri"].text;
      names.insert(
          s["containerName"].text + "/" + uri.substr(uri.rfind('/') + 1) + " " + s["name"].text +
          " @" + std::to_string(static_cast<int>(s["location"]["range"]["start"]["line"].number)));
    }
    return names;
  };
  EXPECT_EQ(found(""), (std::set<std::string>{
                           "Monte/Monte_L1-.txt signal at 5000 m @3",
                           "Monte/Monte_L1-.txt station at 15000 m: MONTE @5",
                           "Monte/Monte_linea.txt curve at 1500 m @3",
                           "Valle/Valle_linea.txt curve at 300 m @3",
                       }));
  EXPECT_EQ(found("monte"),
            (std::set<std::string>{"Monte/Monte_L1-.txt station at 15000 m: MONTE @5"}));
  EXPECT_EQ(found("CURVE AT 3"),
            (std::set<std::string>{"Valle/Valle_linea.txt curve at 300 m @3"}));
}

}  // namespace
}  // namespace sb::test
