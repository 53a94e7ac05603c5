// The language server in process: documents checked as pairs with the editor's unsaved text
// in place of the disk, diagnostics at the fields' ranges, never out of date, and the answers
// to hover, signature help, completion, the outline and quick fixes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "lsp/check_schedule.h"
#include "lsp/document_check.h"
#include "lsp/protocol_diagnostics.h"
#include "lsp/server.h"
#include "lsp/source_files.h"
#include "model/faults.h"
#include "platform/files.h"
#include "report/explanations.h"
#include "test_support.h"

namespace sb::test {
namespace {

class Editor {
 public:
  Editor() : server_([this](const Json& m) { sent_.push_back(m); }) {
    request("initialize", Json::object().set("capabilities", Json::object()));
  }

  Json request(const std::string& method, Json params) {
    const double id = ++last_id_;
    server_.handle(Json::object()
                       .set("jsonrpc", Json::string("2.0"))
                       .set("id", Json::of(id))
                       .set("method", Json::string(method))
                       .set("params", std::move(params)));
    for (const Json& m : sent_) {
      if (const Json* i = m.find("id"); i != nullptr && i->is_number() && i->number == id) {
        if (const Json* e = m.find("error")) return Json::object().set("error", *e);
        return m["result"];
      }
    }
    ADD_FAILURE() << "no reply to " << method;
    return {};
  }
  void notify(const std::string& method, Json params) {
    server_.handle(Json::object()
                       .set("jsonrpc", Json::string("2.0"))
                       .set("method", Json::string(method))
                       .set("params", std::move(params)));
  }
  void open(const std::string& path, const std::string& text) {
    notify("textDocument/didOpen",
           Json::object().set("textDocument", Json::object()
                                                  .set("uri", Json::string(uri_of_path(path)))
                                                  .set("languageId", Json::string("x"))
                                                  .set("version", Json::of(1.0))
                                                  .set("text", Json::string(text))));
  }
  void replace(const std::string& path, const std::string& text, double version) {
    notify("textDocument/didChange",
           Json::object()
               .set("textDocument", Json::object()
                                        .set("uri", Json::string(uri_of_path(path)))
                                        .set("version", Json::of(version)))
               .set("contentChanges",
                    Json::array().push(Json::object().set("text", Json::string(text)))));
  }
  // Runs the pending checks, due or not.
  void check() { server_.check_pending(); }
  LanguageServer& server() { return server_; }
  // The diagnostics last published for the path; nullptr when none were.
  const Json* diagnostics(const std::string& path) const {
    return diagnostics_of_uri(uri_of_path(path));
  }
  const Json* diagnostics_of_uri(const std::string& uri) const {
    const Json* last = nullptr;
    for (const Json& m : sent_) {
      const Json* method = m.find("method");
      if (method != nullptr && method->text == "textDocument/publishDiagnostics" &&
          m["params"]["uri"].text == uri) {
        last = &m["params"];
      }
    }
    return last;
  }
  Json at(const std::string& path, std::int64_t line, std::int64_t character) const {
    return Json::object()
        .set("textDocument", Json::object().set("uri", Json::string(uri_of_path(path))))
        .set("position", Json::object()
                             .set("line", Json::of(static_cast<double>(line)))
                             .set("character", Json::of(static_cast<double>(character))));
  }
  void forget() { sent_.clear(); }
  // The messages the server said in the editor's log.
  std::vector<std::string> logged() const {
    std::vector<std::string> lines;
    for (const Json& m : sent_) {
      const Json* method = m.find("method");
      if (method != nullptr && method->text == "window/logMessage") {
        lines.push_back(m["params"]["message"].text);
      }
    }
    return lines;
  }

 private:
  std::vector<Json> sent_;
  LanguageServer server_;
  double last_id_ = 0;
};

const std::string kLine = "[generale]\nlunghezza percorso, 20000\n[fine]\n";
const std::string kTrain = "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n[fine]\n";
// The smallest train file with `entries` (each ended by a line end) before its end.
std::string train_with(const std::string& entries) {
  return "[generale]\nvelocita, 0, 60\naderenza, 0, 100\n" + entries + "[fine]\n";
}
// The smallest line file with `entries` in its body.
std::string line_with(const std::string& entries) {
  return "[generale]\nlunghezza percorso, 20000\n[curve]\n" + entries + "[fine]\n";
}
// Two signals in the same cell: fault 16 on line 5, column 1, the keyword's 7 bytes.
const std::string kFaultyTrain =
    "[generale]\nvelocita, 0, 60\naderenza, 0, 100\nsegnale, 5000, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
    "segnale, 5010, 0, 1,0,0, 0, 0, 1,0,0, 0\n[fine]\n";

std::string range_text(const Json& d) {
  const Json& r = d["range"];
  return std::to_string(static_cast<int>(r["start"]["line"].number)) + ":" +
         std::to_string(static_cast<int>(r["start"]["character"].number)) + "-" +
         std::to_string(static_cast<int>(r["end"]["line"].number)) + ":" +
         std::to_string(static_cast<int>(r["end"]["character"].number));
}

TEST(LspServer, OpenTextTakesPrecedenceOverTheDiskAndAFixClearsIt) {
  TempDir dir;
  write_bytes(dir.file("Monte_linea.txt"), kLine);
  write_bytes(dir.file("Monte_L1-.txt"), kTrain);  // the disk copy is clean
  Editor e;
  e.open(dir.file("Monte_L1-.txt"), kFaultyTrain);
  e.check();
  const Json* published = e.diagnostics(dir.file("Monte_L1-.txt"));
  ASSERT_NE(published, nullptr);
  ASSERT_EQ(published->find("diagnostics")->items.size(), 1u);
  const Json& d = (*published)["diagnostics"].items[0];
  EXPECT_EQ(d["code"].number, 16);
  EXPECT_EQ(d["severity"].number, 1);
  EXPECT_EQ(d["source"].text, "scenario_builder");
  EXPECT_EQ(range_text(d), "4:0-4:7");
  EXPECT_NE(d["message"].text.find("already holds an object (at 5010 m)"), std::string::npos)
      << d["message"].text;
  // The note that names the signal already there links to that signal's entry, not to the
  // diagnostic itself.
  ASSERT_EQ(d["relatedInformation"].items.size(), 1u);
  const Json& related = d["relatedInformation"].items[0];
  EXPECT_EQ(related["message"].text, "the cell holds a signal at 5000 m");
  EXPECT_EQ(related["location"]["uri"].text, uri_of_path(dir.file("Monte_L1-.txt")));
  EXPECT_EQ(range_text(related["location"]), "3:0-3:7");
  EXPECT_NE(d["codeDescription"]["href"].text.find(
                "authoring.md#16-the-signals-cell-already-holds-an-object"),
            std::string::npos)
      << d["codeDescription"]["href"].text;
  EXPECT_EQ((*published)["version"].number, 1);

  e.replace(dir.file("Monte_L1-.txt"), kTrain, 2);
  e.check();
  EXPECT_TRUE(e.diagnostics(dir.file("Monte_L1-.txt"))->find("diagnostics")->items.empty());
  EXPECT_EQ((*e.diagnostics(dir.file("Monte_L1-.txt")))["version"].number, 2);
}

// A fault of the line file, shown in a train file while the line file is not open, links to
// the line file's entry.
TEST(LspServer, ALineFileFaultShownInATrainFileLinksToItsEntry) {
  TempDir dir;
  write_bytes(dir.file("Monte_linea.txt"),
              "[generale]\r\nlunghezza percorso, 20000\r\n[curve]\r\npendenza, 500, abc\r\n"
              "[fine]\r\n");
  Editor e;
  e.open(dir.file("Monte_L1-.txt"), kTrain);
  e.check();
  const Json* published = e.diagnostics(dir.file("Monte_L1-.txt"));
  ASSERT_NE(published, nullptr);
  ASSERT_FALSE(published->find("diagnostics")->items.empty());
  const Json& d = (*published)["diagnostics"].items[0];
  EXPECT_EQ(range_text(d), "0:0-0:0");
  ASSERT_FALSE(d["relatedInformation"].items.empty());
  const Json& related = d["relatedInformation"].items[0];
  EXPECT_EQ(related["location"]["uri"].text, uri_of_path(dir.file("Monte_linea.txt")));
  EXPECT_EQ(range_text(related["location"]).substr(0, 4), "3:15");
  EXPECT_EQ(related["message"].text, "the line file's entry, line 4");
}

TEST(LspServer, AChangeOfTheLineFileRechecksItsOpenTrainFiles) {
  TempDir dir;
  Editor e;
  // Neither file on disk: the open line file stands for it.
  e.open(dir.file("Monte_linea.txt"), kLine);
  e.open(dir.file("Monte_L1-.txt"), train_with("segnale, 30000, 0, 1,0,0, 0, 0, 1,0,0, 0\n"));
  e.open(dir.file("Altro_L1-.txt"), kTrain);  // another scenario, no line file anywhere
  e.check();
  // 30000 m lies beyond the 20000 m route: fault 15.
  const Json* train = e.diagnostics(dir.file("Monte_L1-.txt"));
  ASSERT_NE(train, nullptr);
  ASSERT_FALSE((*train)["diagnostics"].items.empty());
  EXPECT_EQ((*train)["diagnostics"].items[0]["code"].number, 15);
  // A train file without its line file gets the usual fault.
  const Json* alone = e.diagnostics(dir.file("Altro_L1-.txt"));
  ASSERT_NE(alone, nullptr);
  ASSERT_FALSE((*alone)["diagnostics"].items.empty());
  EXPECT_EQ((*alone)["diagnostics"].items[0]["code"].number, 101);

  e.forget();
  e.replace(dir.file("Monte_linea.txt"), "[generale]\nlunghezza percorso, 40000\n[fine]\n", 2);
  e.check();
  ASSERT_NE(e.diagnostics(dir.file("Monte_L1-.txt")), nullptr);  // checked again
  EXPECT_TRUE((*e.diagnostics(dir.file("Monte_L1-.txt")))["diagnostics"].items.empty());
  EXPECT_EQ(e.diagnostics(dir.file("Altro_L1-.txt")), nullptr);  // another scenario: not
}

// A check whose texts changed while it ran (its document's, or its line file's, or its
// pairing) is not published: the check of the change is waiting.
TEST(LspServer, ACheckOvertakenByAChangeIsNotPublished) {
  TempDir dir;
  const std::string line = dir.file("Monte_linea.txt");
  const std::string train = dir.file("Monte_L1-.txt");
  const struct {
    const char* name;
    std::function<void(Editor&)> meanwhile;
  } cases[] = {
      {"the train file changes", [&](Editor& e) { e.replace(train, kFaultyTrain, 2); }},
      {"its line file changes", [&](Editor& e) { e.replace(line, kLine + " ", 2); }},
      {"its line file closes",
       [&](Editor& e) {
         e.notify("textDocument/didClose",
                  Json::object().set("textDocument",
                                     Json::object().set("uri", Json::string(uri_of_path(line)))));
       }},
      {"it closes and opens again",
       [&](Editor& e) {
         e.notify("textDocument/didClose",
                  Json::object().set("textDocument",
                                     Json::object().set("uri", Json::string(uri_of_path(train)))));
         e.open(train, kFaultyTrain);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    e.open(line, kLine);
    e.open(train, kTrain);
    e.check();
    e.replace(train, kTrain + " ", 2);
    std::optional<CheckJob> job = e.server().take_check(LanguageServer::Clock::time_point::max());
    ASSERT_TRUE(job.has_value());
    ASSERT_EQ(job->uri, uri_of_path(train));
    c.meanwhile(e);
    e.forget();
    e.server().finish_check(run_check(std::move(*job)));
    EXPECT_EQ(e.diagnostics(train), nullptr);
    e.check();  // the check of what changed meanwhile
    ASSERT_NE(e.diagnostics(train), nullptr);
  }
  // A document closed and opened again at once, as its first check runs: that check is of the
  // text before.
  Editor e;
  e.open(line, kLine);
  e.open(train, kFaultyTrain);
  std::optional<CheckJob> job;
  while ((job = e.server().take_check(LanguageServer::Clock::time_point::max())) &&
         job->uri != uri_of_path(train)) {
  }
  ASSERT_TRUE(job.has_value());
  e.notify("textDocument/didClose",
           Json::object().set("textDocument",
                              Json::object().set("uri", Json::string(uri_of_path(train)))));
  e.open(train, kTrain);
  e.forget();
  e.server().finish_check(run_check(std::move(*job)));
  EXPECT_EQ(e.diagnostics(train), nullptr);
}

// The check of a document is due a fixed delay after the last change that concerns it;
// requests and other notifications leave the deadline where it is.
TEST(LspServer, TheCheckIsDueADelayAfterTheLastChangeWhateverElseComes) {
  using namespace std::chrono_literals;
  TempDir dir;
  const std::string line = dir.file("Monte_linea.txt");
  const std::string train = dir.file("Monte_L1-.txt");
  Editor e;
  LanguageServer& server = e.server();
  const LanguageServer::Clock::time_point t0{};
  const auto message = [](const std::string& method, Json params) {
    return Json::object()
        .set("jsonrpc", Json::string("2.0"))
        .set("method", Json::string(method))
        .set("params", std::move(params));
  };
  const auto open = [&](const std::string& path, const std::string& text) {
    return message(
        "textDocument/didOpen",
        Json::object().set("textDocument", Json::object()
                                               .set("uri", Json::string(uri_of_path(path)))
                                               .set("version", Json::of(1.0))
                                               .set("text", Json::string(text))));
  };
  server.handle(open(train, kTrain), t0);
  EXPECT_EQ(server.next_check_due(), t0 + kCheckDelay);
  // A hover every few milliseconds: the deadline stays.
  for (auto t = t0 + 5ms; t < t0 + 100ms; t += 5ms) {
    Json hover = e.at(train, 1, 1);
    server.handle(Json::object()
                      .set("jsonrpc", Json::string("2.0"))
                      .set("id", Json::of(1.0))
                      .set("method", Json::string("textDocument/hover"))
                      .set("params", std::move(hover)),
                  t);
    EXPECT_EQ(server.next_check_due(), t0 + kCheckDelay);
  }
  EXPECT_FALSE(server.take_check(t0 + kCheckDelay - 1ms).has_value());
  ASSERT_TRUE(server.take_check(t0 + kCheckDelay).has_value());
  EXPECT_FALSE(server.has_pending());

  // A change moves its document's deadline; a change of the line file moves the deadlines of
  // the train files of its folder too.
  server.handle(open(train, kTrain + " "), t0 + 200ms);
  server.handle(open(line, kLine), t0 + 210ms);
  EXPECT_EQ(server.next_check_due(), t0 + 210ms + kCheckDelay);
  EXPECT_FALSE(server.take_check(t0 + 239ms).has_value());
  std::set<std::string> due;
  while (const auto job = server.take_check(t0 + 240ms)) due.insert(job->uri);
  EXPECT_EQ(due, (std::set<std::string>{uri_of_path(line), uri_of_path(train)}));
}

// A change is applied whole or not at all: one bad item keeps the text and the version, asks
// for no check, and says why in the editor's log.
TEST(LspServer, ARefusedChangeKeepsTheTextAndVersionAndIsLogged) {
  TempDir dir;
  const std::string train = dir.file("Monte_L1-.txt");
  Editor e;
  e.open(dir.file("Monte_linea.txt"), kLine);
  e.open(train, kTrain);
  e.check();
  const Json good = Json::object()
                        .set("range", parse_json(R"({"start":{"line":0,"character":0},
                                                    "end":{"line":0,"character":1}})"))
                        .set("text", Json::string("x"));
  const Json bad = Json::object()
                       .set("range", parse_json(R"({"start":{"line":40,"character":0},
                                                   "end":{"line":40,"character":0}})"))
                       .set("text", Json::string("y"));
  e.notify("textDocument/didChange",
           Json::object()
               .set("textDocument", Json::object()
                                        .set("uri", Json::string(uri_of_path(train)))
                                        .set("version", Json::of(2.0)))
               .set("contentChanges", Json::array().push(good).push(bad)));
  const Document* d = e.server().documents().find(uri_of_path(train));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->text, kTrain);
  EXPECT_EQ(d->version, 1);
  EXPECT_FALSE(e.server().has_pending());
  ASSERT_EQ(e.logged().size(), 1u);
  EXPECT_NE(e.logged()[0].find("stays at version 1: change 2 of 2: its range reaches line 41"),
            std::string::npos)
      << e.logged()[0];
  // A notification without what it needs is logged too, with the method's name bounded.
  const std::string long_method(100000, 'm');
  e.notify(long_method, Json::object());  // unknown notifications are ignored
  e.notify("textDocument/didOpen", Json::object());
  ASSERT_EQ(e.logged().size(), 2u);
  EXPECT_NE(e.logged()[1].find("\"textDocument/didOpen\" was not applied: no \"textDocument\""),
            std::string::npos)
      << e.logged()[1];
}

// A check that fails in any way, a failure of the system or of memory or something no one
// expected, gives a diagnostic instead of ending the server.
TEST(LspServer, AFailingCheckBecomesADiagnostic) {
  TempDir dir;
  const struct {
    ScenarioCheck check;
    const char* says;
  } cases[] = {
      {[](const std::string&, const std::string&, const std::string&,
          std::unordered_map<std::string, std::string>) -> CheckedPair {
         throw std::runtime_error("a broken disk");
       },
       "the check of this scenario stopped: a broken disk"},
      {[](const std::string&, const std::string&, const std::string&,
          std::unordered_map<std::string, std::string>) -> CheckedPair { throw std::bad_alloc(); },
       "the check of this scenario stopped: it ran out of memory"},
      {[](const std::string&, const std::string&, const std::string&,
          std::unordered_map<std::string, std::string>) -> CheckedPair { throw 7; },
       "the check of this scenario stopped: an unexpected failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    Editor e;
    e.open(dir.file("Monte_L1-.txt"), kTrain);
    std::optional<CheckJob> job = e.server().take_check(LanguageServer::Clock::time_point::max());
    ASSERT_TRUE(job.has_value());
    e.server().finish_check(run_check(std::move(*job), c.check));
    const Json* published = e.diagnostics(dir.file("Monte_L1-.txt"));
    ASSERT_NE(published, nullptr);
    ASSERT_EQ((*published)["diagnostics"].items.size(), 1u);
    EXPECT_EQ((*published)["diagnostics"].items[0]["message"].text, c.says);
  }
}

// A file of junk gets the diagnostics `check` shows by default, and one last item that counts
// the rest.
TEST(LspServer, DiagnosticsAreLimitedWithALastItemThatCountsTheRest) {
  TempDir dir;
  std::string junk;
  for (int k = 0; k < 500; ++k) junk += "x\n";
  // 30 signals at 5000 to 5029 m: 25 in cell 101, 5 in cell 102 (5025 m rounds to the even
  // cell), so 28 faults, of which 20 are kept.
  std::string signals;
  for (int k = 0; k < 30; ++k)
    signals += "segnale, " + std::to_string(5000 + k) + ", 0, 1,0,0, 0, 0, 1,0,0, 0\n";
  const struct {
    const char* name;
    std::string train;
    std::size_t kept;
    const char* says;
  } cases[] = {
      {"junk lines", train_with(junk), 50,
       "450 more warnings were found and not shown: the editor shows the first 20 faults of a "
       "scenario and the first 50 warnings of each file; \"scenario_builder check "
       "--error-limit=0 --warning-limit=0\" lists them all"},
      {"faults", train_with(signals), 20, "8 more faults were found and not shown"},
      {"both", train_with(signals + junk), 70, "8 more faults and 450 more warnings were found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    e.open(dir.file("Monte_linea.txt"), kLine);
    e.open(dir.file("Monte_L1-.txt"), c.train);
    e.check();
    const Json& items = (*e.diagnostics(dir.file("Monte_L1-.txt")))["diagnostics"];
    ASSERT_EQ(items.items.size(), c.kept + 1);
    const Json& last = items.items.back();
    EXPECT_EQ(last["severity"].number, 3);
    EXPECT_EQ(range_text(last), "0:0-0:0");
    EXPECT_NE(last["message"].text.find(c.says), std::string::npos) << last["message"].text;
  }
}

// A document whose name tells no kind of scenario file, or that is no file at all, is not
// checked, and one item says why and which names the two kinds take.
TEST(LspServer, ADocumentNamedAsNoScenarioFileSaysWhichNamesAreChecked) {
  TempDir dir;
  const struct {
    std::string uri;
    const char* says;
  } cases[] = {
      {uri_of_path(dir.file("Valbruna_R12.txt")), "the name \"Valbruna_R12.txt\" tells neither"},
      {uri_of_path(dir.file("Valbruna_Linea.txt")),
       "the name \"Valbruna_Linea.txt\" tells neither"},
      {"untitled:Untitled-1", "this document is not a file on this computer"},
      // The path stops at no NUL: /etc/shadow is not read as a line file.
      {"file:///etc/shadow%00_L-.txt", "this document is not a file on this computer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    Editor e;
    e.notify("textDocument/didOpen",
             Json::object().set("textDocument", Json::object()
                                                    .set("uri", Json::string(c.uri))
                                                    .set("version", Json::of(1.0))
                                                    .set("text", Json::string(kTrain))));
    e.check();
    const Json* published = e.diagnostics_of_uri(c.uri);
    ASSERT_NE(published, nullptr);
    const Json& item = (*published)["diagnostics"];
    ASSERT_EQ(item.items.size(), 1u);
    EXPECT_EQ(item.items[0]["severity"].number, 3);
    const std::string& message = item.items[0]["message"].text;
    EXPECT_TRUE(message.starts_with("Not checked: ")) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find("SCENARIO_linea.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("SCENARIO_LINE-.txt"), std::string::npos) << message;
  }
}

// A train file pairs with its line file as `check` pairs them: at the last "_" of its name, or
// where an open or saved line file says the scenario's name ends; again whenever a line file
// opens or closes.
TEST(LspServer, ATrainFilePairsAgainWhenALineFileOpensOrCloses) {
  TempDir dir;
  const std::string train = dir.file("Monte_L_1-.txt");
  const std::string line = dir.file("Monte_linea.txt");
  const auto missing = [&](Editor& e) {
    std::string said;
    for (const Json& d : (*e.diagnostics(train))["diagnostics"].items)
      said += d["message"].text + "\n";
    return said;
  };
  Editor e;
  e.open(train, kTrain);
  e.check();
  // No line file known: the scenario is "Monte_L", whose line file is missing.
  EXPECT_NE(missing(e).find("Monte_L_linea.txt"), std::string::npos) << missing(e);
  e.open(line, kLine);
  e.check();
  EXPECT_EQ(missing(e), "");
  // Closed and never saved: the last "_" again.
  e.notify("textDocument/didClose",
           Json::object().set("textDocument",
                              Json::object().set("uri", Json::string(uri_of_path(line)))));
  e.check();
  EXPECT_NE(missing(e).find("Monte_L_linea.txt"), std::string::npos) << missing(e);
  // Saved on disk, which the editor reports as a watched file's change.
  write_bytes(line, kLine);
  e.notify("workspace/didChangeWatchedFiles",
           Json::object().set("changes",
                              Json::array().push(Json::object()
                                                     .set("uri", Json::string(uri_of_path(line)))
                                                     .set("type", Json::of(1.0)))));
  e.check();
  EXPECT_EQ(missing(e), "");
}

// A file with lone CRs, or mixed line ends, gets its diagnostics at the lines and columns the
// reader reads.
TEST(LspServer, LoneCrAndMixedLineEndsGiveTheReadersLinesAndColumns) {
  TempDir dir;
  const std::string body =
      "[generale]|velocita, 0, 60|aderenza, 0, 100|  aderenzza, 0, 100|"
      "segnale, 5000, 0, 1,0,0, 0, 0, 1,0,0, 0|segnale, 5010, 0, 1,0,0, 0, 0, 1,0,0, 0|[fine]|";
  for (const std::string end : {"\r", "\r\n", "\n", "mixed"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : end == "\r\n" ? "CR LF" : end);
    std::string text;
    int k = 0;
    for (const char c : body) {
      if (c != '|') {
        text += c;
      } else {
        text += end != "mixed" ? end : (k % 3 == 0 ? "\r" : k % 3 == 1 ? "\r\n" : "\n");
        ++k;
      }
    }
    Editor e;
    e.open(dir.file("Monte_linea.txt"), kLine);
    e.open(dir.file("Monte_L1-.txt"), text);
    e.check();
    std::vector<std::string> ranges;
    for (const Json& d : (*e.diagnostics(dir.file("Monte_L1-.txt")))["diagnostics"].items) {
      ranges.push_back(range_text(d));
    }
    EXPECT_EQ(ranges, (std::vector<std::string>{"3:2-3:11", "5:0-5:7"}));
  }
}

TEST(LspServer, LineFileDiagnosticsAndUnheldCharactersInUtf16Columns) {
  TempDir dir;
  Editor e;
  // "città" fits the code page: one byte per letter in the file, one unit in the editor; the
  // misspelt keyword after it on line 3 is found at the editor's columns.
  e.open(dir.file("Monte_linea.txt"),
         line_with("indicatore cartello, 400, citt\xC3\xA0\npendenzza, 100, 2\n"));
  e.open(
      dir.file("Monte_L1-.txt"),
      train_with("stazione, 800, 28, 300, 0, 0, 0, 0,0,0, 0,0,0, 60, 12,11,1, \xE2\x9C\x93 X\n"));
  e.check();
  const Json& line = (*e.diagnostics(dir.file("Monte_linea.txt")))["diagnostics"];
  ASSERT_EQ(line.items.size(), 1u);
  EXPECT_EQ(line.items[0]["code"].text, "unknown-keyword");
  EXPECT_EQ(range_text(line.items[0]), "4:0-4:9");
  EXPECT_EQ(line.items[0]["severity"].number, 2);
  // A name with a character Windows-1252 cannot hold: the name-encoding warning.
  const Json& train = (*e.diagnostics(dir.file("Monte_L1-.txt")))["diagnostics"];
  bool encoding = false;
  for (const Json& d : train.items) encoding = encoding || d["code"].text == "name-encoding";
  EXPECT_TRUE(encoding);
}

TEST(LspServer, HoverSignatureCompletionOutline) {
  TempDir dir;
  Editor e;
  const std::string train = dir.file("Monte_L1-.txt");
  e.open(dir.file("Monte_linea.txt"), kLine);
  e.open(train, kFaultyTrain);
  e.check();

  // On the keyword of the faulty entry: the explanation of fault 16, and the entry's values.
  const std::string on_keyword =
      e.request("textDocument/hover", e.at(train, 4, 2))["contents"]["value"].text;
  EXPECT_NE(on_keyword.find(std::string(find_explanation("16")->cause).substr(0, 40)),
            std::string::npos)
      << on_keyword;
  EXPECT_NE(on_keyword.find("| 11 | time |"), std::string::npos) << on_keyword;
  // On the position value: its cell.
  const std::string on_position =
      e.request("textDocument/hover", e.at(train, 3, 10))["contents"]["value"].text;
  EXPECT_NE(on_position.find("position p"), std::string::npos) << on_position;
  EXPECT_NE(on_position.find("cell 101, 5000 to 5050 m"), std::string::npos) << on_position;
  EXPECT_TRUE(e.request("textDocument/hover", e.at(train, 0, 3)).is_null());

  // Signature help on the third value (s1): the second parameter after the position.
  const Json help = e.request("textDocument/signatureHelp", e.at(train, 3, 18));
  EXPECT_EQ(help["activeParameter"].number, 2);
  EXPECT_EQ(help["signatures"].items[0]["parameters"].items.size(), 11u);

  // Completion at the start of a train-file line: the train file's keywords as snippets.
  const Json items = e.request("textDocument/completion", e.at(train, 1, 0))["items"];
  bool signal = false, station_line = false, route_length = false;
  for (const Json& item : items.items) {
    if (item["label"].text == "segnale") {
      signal = item["textEdit"]["newText"].text.starts_with("segnale, ${1:position p}, ${2:sx}");
    }
    station_line = station_line || item["label"].text == "[stazioni]";
    route_length = route_length || item["label"].text == "lunghezza percorso";
  }
  EXPECT_TRUE(signal);
  EXPECT_TRUE(station_line);
  EXPECT_FALSE(route_length);  // a line-file keyword

  const Json symbols =
      e.request("textDocument/documentSymbol",
                Json::object().set("textDocument",
                                   Json::object().set("uri", Json::string(uri_of_path(train)))));
  ASSERT_EQ(symbols.items.size(), 2u);
  EXPECT_EQ(symbols.items[0]["name"].text, "signal at 5000 m");
  EXPECT_EQ(range_text(Json::object().set("range", symbols.items[1]["selectionRange"])), "4:0-4:7");
}

// A character inside value `k` (from 1) of `line`: just after the k-th comma and its blank.
std::int64_t value_column(const std::string& line, int k) {
  std::size_t at = 0;
  for (int i = 0; i < k; ++i) at = line.find(',', at) + 1;
  return static_cast<std::int64_t>(at + 1);
}

// The hover of a position value says where the entry lands, by the reader's own rounding
// (halves to even), and the range check's limit on this line.
TEST(LspServer, HoverOnAPositionSaysWhereTheEntryLands) {
  TempDir dir;
  Editor e;
  const std::string line_path = dir.file("Monte_linea.txt");
  const std::string train_path = dir.file("Monte_L1-.txt");
  const std::string line =
      line_with("pendenza, 1000, 5\npendenza, 2500, -3\nmontagna, 3000, 4000, 2\n");
  const std::string train = train_with(
      "velocita, 1000, 80\nsegnale, 5075, 0, 1,0,0, 0, 0, 1,0,0, 0\nabbattimento, 6000, 5\n"
      "rallentamento, 8000, 30, 1000, 0, 0, 0\nsegnale, 14650, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
      "stazione, 15000, 0, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,10,0, MONTE\n");
  e.open(line_path, line);
  e.open(train_path, train);
  e.check();
  struct Case {
    bool in_train;
    std::int64_t line;
    int value;
    std::vector<std::string> says;
  };
  const std::string limit = "Takes up to 26900 m: the route's 20000 m and its 7000 m run-out";
  const Case cases[] = {
      {true, 7, 1, {"Lands in cell 294, 14650 to 14700 m.", limit}},
      // 5075 / 50 + 1 = 102.5: cell 102, the even one.
      {true, 4, 1, {"Lands in cell 102, 5050 to 5100 m."}},
      {true, 1, 1, {"Holds over cells 0 to 19, 0 to 1000 m, up to the next \"velocita\" entry."}},
      {true, 3, 1, {"Holds from cell 20 (1000 m) to the end of the track table."}},
      {true, 6, 1, {"starts in cell 161, 8000 to 8050 m and ends in cell 181, 9000 to 9050 m."}},
      {true, 6, 3, {"starts in cell 161, 8000 to 8050 m and ends in cell 181, 9000 to 9050 m."}},
      // A station's limit is 800 m before the end.
      {true,
       8,
       1,
       {"On this line: up to 26200 m: the route's 20000 m and its 7000 m run-out, "
        "less 800 m"}},
      {true, 5, 1, {"Lands in cell 120, 5950 to 6000 m, one cell before a signal at 6000 m."}},
      // Not a position: what it takes and becomes, and no cell.
      {true, 7, 2, {"**sx**: value 2 of \"segnale\", a signal.", "Takes 0 to 2 (warning"}},
      {false, 3, 1, {"Holds over cells 20 to 49, 1000 to 2500 m", limit}},
      {false, 5, 1, {"The stretch covers cells 60 to 79, 3000 to 4000 m."}},
      {false, 5, 2, {"The stretch covers cells 60 to 79, 3000 to 4000 m."}},
  };
  for (const Case& c : cases) {
    const std::string& text = c.in_train ? train : line;
    const std::string row = std::string(line_of(text, c.line));
    SCOPED_TRACE(row + " value " + std::to_string(c.value));
    const std::string said =
        e.request("textDocument/hover", e.at(c.in_train ? train_path : line_path, c.line,
                                             value_column(row, c.value)))["contents"]["value"]
            .text;
    for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << said;
    if (c.value == 2 && c.in_train) {
      EXPECT_EQ(said.find("Lands"), std::string::npos) << said;
    }
    EXPECT_EQ(said.find("range check"), std::string::npos) << said;
  }

  // The limit follows the line: a shorter route after the next check.
  e.replace(line_path, "[generale]\nlunghezza percorso, 10000\n[fine]\n", 2);
  e.check();
  const std::string shorter =
      e.request("textDocument/hover", e.at(train_path, 7, 10))["contents"]["value"].text;
  EXPECT_NE(shorter.find("Takes up to 16900 m: the route's 10000 m"), std::string::npos) << shorter;
}

// A completion replaces what the author has typed of the field, up to the cursor; the curve's
// snippet offers its side and class; a station's kind offers the kinds whose rules differ.
TEST(LspServer, CompletionReplacesTheTypedFieldAndOffersClosedSets) {
  TempDir dir;
  Editor e;
  const std::string line_path = dir.file("Monte_linea.txt");
  const std::string train_path = dir.file("Monte_L1-.txt");
  e.open(line_path, line_with("pendenza, 0, 5\ncurv\n"));
  e.open(train_path, train_with("stazione, 800, 2\n"));
  e.check();
  const auto item = [](const Json& items, const std::string& label) -> const Json* {
    for (const Json& i : items.items) {
      if (i["label"].text == label) return &i;
    }
    return nullptr;
  };

  const Json typed = e.request("textDocument/completion", e.at(line_path, 4, 4))["items"];
  const Json* curve = item(typed, "curvad4");
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(range_text((*curve)["textEdit"]), "4:0-4:4");
  EXPECT_EQ((*curve)["textEdit"]["newText"].text,
            "curva${1|d,s|}${2|4,1,2,3,5,6|}, ${3:start p}, ${4:length n}");
  EXPECT_EQ((*curve)["filterText"].text, "curva");
  const Json* section = item(typed, "[montagne]");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(range_text((*section)["textEdit"]), "4:0-4:4");
  // In the middle of a field, nothing after the cursor is replaced.
  const Json middle = e.request("textDocument/completion", e.at(line_path, 4, 2))["items"];
  ASSERT_NE(item(middle, "curvad4"), nullptr);
  EXPECT_EQ(range_text((*item(middle, "curvad4"))["textEdit"]), "4:0-4:2");

  const Json kinds = e.request("textDocument/completion", e.at(train_path, 3, 16))["items"];
  std::vector<std::string> labels;
  for (const Json& i : kinds.items) labels.push_back(i["label"].text);
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "7", "22", "28"}));
  ASSERT_NE(item(kinds, "5"), nullptr);
  EXPECT_EQ(range_text((*item(kinds, "5"))["textEdit"]), "3:15-3:16");
  EXPECT_NE((*item(kinds, "5"))["detail"].text.find("terminus"), std::string::npos);
  // A value whose meanings are no closed set offers nothing.
  EXPECT_TRUE(e.request("textDocument/completion", e.at(train_path, 3, 12))["items"].items.empty());
}

// The hover of a station's keyword tells its platform, its stop cell and its neighbours; that
// of a curve's keyword, the side and class the keyword as written gives and how far it turns.
TEST(LspServer, HoverOnAStationOrACurveSaysWhatTheEntryMakes) {
  TempDir dir;
  Editor e;
  const std::string line_path = dir.file("Monte_linea.txt");
  const std::string train_path = dir.file("Monte_L1-.txt");
  e.open(line_path, line_with("curvas2, 1000, 500\ncurva destra 4, 3000, 300\n"));
  e.open(train_path, train_with("stazione, 1000, 22, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,10,0, A\n"
                                "stazione, 3000, 5, 400, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,0, B\n"
                                "stazione, 5000, 30, 200, 0,0,0, 0,0,0, 0,0,0, 60, 12,12,0, C\n"));
  e.check();
  struct Case {
    bool in_train;
    std::int64_t line;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {true,
       3,
       {"The platform runs from 850 m to 1150 m (centred on the position).",
        "The train stops in cell 22,", "The first station; 2000 m before the station after it"}},
      {true,
       4,
       {"The platform runs from 2600 m to 3150 m (a terminus: it ends 150 m past the position).",
        "2000 m after the station before it (at 1000 m); 2000 m before the station after it (at "
        "5000 m)."}},
      {true, 5, {"A station of kind 30 marks no track cell: no stop cell.", "(at 3000 m)."}},
      {false,
       3,
       {"**curvas2**", "A left curve of class 2: a radius of 5000 m.",
        "From 1000 m to 1500 m the route plan turns by 5.7 degrees"}},
      // The "s" of "destra" turns it left, as the reader reads it.
      {false,
       4,
       {"**curva destra 4**", "A left curve of class 4: a radius of 1000 m.",
        "turns by 17.2 degrees"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line));
    const std::string said =
        e.request("textDocument/hover",
                  e.at(c.in_train ? train_path : line_path, c.line, 2))["contents"]["value"]
            .text;
    for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << said;
  }
}

// Hover, signature help and the outline read the entries where the reader reads them: values
// that run on over a line end, numbers cut by a blank instead of a comma, and a keyword field
// that reads two entries. The train file below compiles without a word from `check`.
TEST(LspServer, FeaturesAgreeWithTheReaderOnValuesOverLinesAndBlanks) {
  TempDir dir;
  Editor e;
  const std::string line = dir.file("Monte_linea.txt");
  const std::string train = dir.file("Monte_L1-.txt");
  e.open(line, "[generale]\nlunghezza percorso, 20000\nsfondo uno due, 4, 5\n[fine]\n");
  e.open(train,
         "[generale]\n"
         "velocita, 0\n"       // line 1: "velocita" and its position
         "60\n"                // line 2: its speed
         "aderenza, 0  100\n"  // line 3: position and adhesion, cut by blanks
         "stazione, 500, 22, 300, 0,0,0, 0,0,0, 0,0,0, 30, 8,0,0, MONTE\n"
         "segnale, 2000, 2, 3, 0\n"  // line 5: a signal's first four numbers
         "   0, 2, 2, 0, 0, 0, 0\n"  // line 6: the other seven
         "[fine]\n");
  e.check();
  EXPECT_TRUE((*e.diagnostics(train))["diagnostics"].items.empty())
      << to_json_text((*e.diagnostics(train))["diagnostics"]);
  struct Case {
    const char* name;
    bool in_train;
    std::int64_t line, character;
    std::string hover;  // the start of the hover's text; empty: no hover
    int active;         // the active parameter of the signature help; -1: none
  };
  const std::vector<Case> cases = {
      {"speed on the next line", true, 2, 0, "**speed v** (km/h): value 2 of \"velocita\"", 1},
      {"position before a blank", true, 3, 10, "**position a** (m): value 1 of \"aderenza\"", 0},
      {"adhesion after the blanks", true, 3, 13, "**adhesion h**: value 2 of \"aderenza\"", 1},
      {"between the two, on a blank", true, 3, 12, "", 1},
      {"station's name", true, 4, 58, "**name**: value 17 of \"stazione\"", 16},
      {"signal's fifth value, a line below", true, 6, 3, "**s3**", 4},
      {"signal's sixth value", true, 6, 6, "**rapp**", 5},
      {"keyword", true, 1, 2, "**velocita**", 0},
      {"the first entry of a field of two", false, 2, 16, "**first background**", 0},
      {"the second entry of a field of two", false, 2, 19, "**second background**", 0},
      {"a section line", true, 0, 3, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& path = c.in_train ? train : line;
    const Json hover = e.request("textDocument/hover", e.at(path, c.line, c.character));
    if (c.hover.empty()) {
      EXPECT_TRUE(hover.is_null()) << to_json_text(hover);
    } else {
      ASSERT_FALSE(hover.is_null());
      EXPECT_EQ(hover["contents"]["value"].text.substr(0, c.hover.size()), c.hover)
          << hover["contents"]["value"].text;
    }
    const Json help = e.request("textDocument/signatureHelp", e.at(path, c.line, c.character));
    if (c.active < 0) {
      EXPECT_TRUE(help.is_null()) << to_json_text(help);
    } else {
      ASSERT_FALSE(help.is_null());
      EXPECT_EQ(help["activeParameter"].number, c.active);
    }
  }
  // The signal's outline entry runs from its keyword to its last value, a line below.
  const Json symbols =
      e.request("textDocument/documentSymbol",
                Json::object().set("textDocument",
                                   Json::object().set("uri", Json::string(uri_of_path(train)))));
  ASSERT_EQ(symbols.items.size(), 2u) << to_json_text(symbols);
  EXPECT_EQ(symbols.items[0]["name"].text, "station at 500 m: MONTE");
  EXPECT_EQ(range_text(symbols.items[0]), "4:0-4:61");
  EXPECT_EQ(symbols.items[1]["name"].text, "signal at 2000 m");
  EXPECT_EQ(range_text(symbols.items[1]), "5:0-6:22");
  const Json selection = Json::object().set("range", symbols.items[1]["selectionRange"]);
  EXPECT_EQ(range_text(selection), "5:0-5:7");
}

// Every code action is a fix that a diagnostic carries: its title, its edit in the editor's
// text, and whether it is certainly meant (preferred). Nothing is read from the messages.
TEST(LspServer, QuickFixesAreTheFixesTheDiagnosticsCarry) {
  struct Action {
    std::string title;
    std::string new_text;
    std::string range;  // "line:character-line:character"
    bool preferred;
  };
  struct Case {
    const char* name;
    std::string line_file;
    std::vector<Action> actions;
  };
  const std::vector<Case> cases = {
      {"misspelt keyword",
       line_with("pendenzza, 100, 2\n"),
       {{"Change to \"pendenza\"", "pendenza", "3:0-3:9", true}}},
      {"two spellings as close",
       "[generale]\nlunghezza percorso, 20000\nsfondo tue, 1\n[fine]\n",
       {{"Change to \"sfondo due\"", "sfondo due", "2:0-2:10", false},
        {"Change to \"sfondo tre\"", "sfondo tre", "2:0-2:10", false}}},
      {"tab before a value",
       line_with("pendenza,\t100, 2\n"),
       {{"Replace the tabs with blanks", " 100", "3:9-3:13", true}}},
      {"keyword case",
       "[generale]\nlunghezza percorso, 20000\nSfondo uno, 1\n[fine]\n",
       {{"Write \"sfondo uno\" in lower case", "sfondo uno", "2:0-2:10", true}}},
      {"no general section, notes first",
       "Linea di prova\n\nlunghezza percorso, 20000\n[fine]\n",
       {{"Insert \"[generale]\" before line 3", "[generale]\n", "2:0-2:0", true}}},
      {"a general section misspelt",
       "[generali]\nlunghezza percorso, 20000\n[fine]\n",
       {{"Write \"[generale]\" on line 1", "[generale]", "0:0-0:10", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Editor e;
    const std::string line = dir.file("Monte_linea.txt");
    e.open(line, c.line_file);
    e.open(dir.file("Monte_L1-.txt"), kTrain);
    e.check();
    const Json diagnostics = (*e.diagnostics(line))["diagnostics"];
    ASSERT_FALSE(diagnostics.items.empty());
    const Json actions = e.request(
        "textDocument/codeAction",
        Json::object()
            .set("textDocument", Json::object().set("uri", Json::string(uri_of_path(line))))
            .set("range", diagnostics.items[0]["range"])
            .set("context", Json::object().set("diagnostics", diagnostics)));
    ASSERT_EQ(actions.items.size(), c.actions.size()) << to_json_text(actions);
    for (std::size_t k = 0; k < c.actions.size(); ++k) {
      const Json& a = actions.items[k];
      EXPECT_EQ(a["title"].text, c.actions[k].title);
      EXPECT_EQ(a["kind"].text, "quickfix");
      EXPECT_EQ(a["isPreferred"].boolean, c.actions[k].preferred);
      const Json& edit = a["edit"]["changes"][uri_of_path(line)].items.at(0);
      EXPECT_EQ(edit["newText"].text, c.actions[k].new_text);
      EXPECT_EQ(range_text(edit), c.actions[k].range);
    }
  }
}

// A diagnostic that carries no fix, or one from another program, gives no action.
TEST(LspServer, NoQuickFixWithoutAFixOnTheDiagnostic) {
  TempDir dir;
  Editor e;
  const std::string train = dir.file("Monte_L1-.txt");
  e.open(dir.file("Monte_linea.txt"), line_with(""));
  e.open(train, kFaultyTrain);
  e.check();
  Json diagnostics = (*e.diagnostics(train))["diagnostics"];
  ASSERT_FALSE(diagnostics.items.empty());
  // Another program's diagnostic names a fix in its words only.
  diagnostics.push(Json::object()
                       .set("range", diagnostics.items[0]["range"])
                       .set("message", Json::string("did you mean \"pendenza\"?"))
                       .set("code", Json::string("unknown-keyword")));
  const Json actions = e.request(
      "textDocument/codeAction",
      Json::object()
          .set("textDocument", Json::object().set("uri", Json::string(uri_of_path(train))))
          .set("range", diagnostics.items[0]["range"])
          .set("context", Json::object().set("diagnostics", diagnostics)));
  EXPECT_TRUE(actions.items.empty()) << to_json_text(actions);
}

// Every fault and warning links to its own section of the manual: the heading the anchor is
// made from stands in the manual, and no two share an anchor.
TEST(LspServer, EveryDiagnosticLinksToItsSectionOfTheManual) {
  const std::string manual = read_bytes(std::string(SB_SOURCE_DIR) + "/docs/authoring.md");
  std::set<std::string> anchors;
  for (const FaultInfo& f : kFaults) {
    Diagnostic d;
    d.code = fault_number(f.fault);
    const std::string heading =
        "\n#### " + std::to_string(d.code) + ": " + std::string(f.message) + "\n";
    EXPECT_NE(manual.find(heading), std::string::npos) << heading;
    EXPECT_TRUE(anchors.insert(manual_anchor(d)).second) << manual_anchor(d);
  }
  for (const WarningInfo& w : warning_table()) {
    if (w.source != WarningSource::kReading) continue;
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.warning = w.warning;
    const std::string heading =
        "\n#### " + std::string(w.name) + ": " + std::string(w.summary) + "\n";
    EXPECT_NE(manual.find(heading), std::string::npos) << heading;
    EXPECT_TRUE(anchors.insert(manual_anchor(d)).second) << manual_anchor(d);
  }
  Diagnostic failure;  // a failure of the system: no code, no section
  EXPECT_EQ(manual_anchor(failure), "");
}

// The manual the links point at is a file that exists, wherever the program runs from: the
// Windows folder (docs/ beside the program), an installation (bin/ beside share/doc/), a build
// tree (the source tree's copy); no link at all when there is no manual.
TEST(LspServer, TheManualLinkedIsOneThatExists) {
  TempDir dir;
  const std::string source_manual = dir.file("source/docs/authoring.md");
  make_folders(dir.file("source/docs"));
  write_bytes(source_manual, "# manual\n");
  struct Layout {
    const char* name;
    const char* manual;   // written under the folder, empty for none
    const char* program;  // the program's folder
    const char* found;    // the manual chosen, empty for none
  };
  const Layout layouts[] = {
      {"windows folder", "win/docs/authoring.md", "win", "win/docs/authoring.md"},
      {"installation", "usr/share/doc/scenario_builder/docs/authoring.md", "usr/bin",
       "usr/share/doc/scenario_builder/docs/authoring.md"},
      {"build tree", "", "build", "source/docs/authoring.md"},
  };
  // Paths compared with either separator, as Windows joins them.
  const auto slashes = [](std::string path) {
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path;
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    const std::string manual = l.manual[0] == '\0' ? "" : dir.file(l.manual);
    if (!manual.empty()) {
      make_folders(path_folder(manual));
      write_bytes(manual, "# manual\n");
    }
    make_folders(dir.file(l.program));
    EXPECT_EQ(slashes(find_manual(dir.file(l.program), source_manual)), slashes(dir.file(l.found)));
  }
  EXPECT_EQ(find_manual(dir.file("build"), dir.file("gone/docs/authoring.md")), "");

  // Without a manual a diagnostic carries no link, rather than one to a missing file.
  Diagnostic d;
  d.code = fault_number(Fault::kBeyondTrackTable);
  const LineIndex lines("x\n");
  EXPECT_EQ(protocol_diagnostic(d, lines, "file:///a_linea.txt", "").find("codeDescription"),
            nullptr);
  const Json linked = protocol_diagnostic(d, lines, "file:///a_linea.txt", "file:///m.md");
  EXPECT_EQ(linked["codeDescription"]["href"].text, "file:///m.md#" + manual_anchor(d));
}

}  // namespace
}  // namespace sb::test
