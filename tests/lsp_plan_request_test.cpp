// The plan drawn by the language server from the editor's unsaved texts: an edit shows in the
// page before it is saved, each object linked to the document line that placed it, and the
// reply waits for the check of the latest text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "author_fixture.h"
#include "lsp/json.h"
#include "lsp/server.h"
#include "lsp/source_files.h"
#include "test_support.h"

namespace sb::test {
namespace {

const std::string kLineLeaf = "Collina_linea.txt";
const std::string kTrainLeaf = "Collina_L2-.txt";

Json text_document(const std::string& path) {
  return Json::object().set("uri", Json::string(uri_of_path(path)));
}

// An editor that speaks to the server in process, and the replies it got.
class PlanEditor {
 public:
  PlanEditor() : server_([this](const Json& m) { sent_.push_back(m); }) {
    send("initialize", Json::object().set("capabilities", Json::object()), ++last_id_);
  }

  // Asks for the plan of the scenario of `path`; the request's id.
  double ask_plan(const std::string& path) {
    send("scenarioBuilder/plan", Json::object().set("textDocument", text_document(path)),
         ++last_id_);
    return last_id_;
  }
  void open(const std::string& path, const std::string& text) {
    send("textDocument/didOpen",
         Json::object().set("textDocument", text_document(path)
                                                .set("languageId", Json::string("x"))
                                                .set("version", Json::of(1.0))
                                                .set("text", Json::string(text))));
  }
  void replace(const std::string& path, const std::string& text, double version) {
    Json change = Json::array().push(Json::object().set("text", Json::string(text)));
    send("textDocument/didChange",
         Json::object()
             .set("textDocument", text_document(path).set("version", Json::of(version)))
             .set("contentChanges", std::move(change)));
  }
  void close(const std::string& path) {
    send("textDocument/didClose", Json::object().set("textDocument", text_document(path)));
  }
  void check() { server_.check_pending(); }

  // The reply to request `id`; nothing while none came.
  std::optional<Json> reply(double id) const {
    for (const Json& m : sent_) {
      if (const Json* i = m.find("id"); i != nullptr && i->is_number() && i->number == id) {
        return m;
      }
    }
    return std::nullopt;
  }

 private:
  // A request when `id` is given, a notification otherwise.
  void send(const std::string& method, Json params, std::optional<double> id = std::nullopt) {
    Json message = Json::object().set("jsonrpc", Json::string("2.0"));
    if (id) message.set("id", Json::of(*id));
    server_.handle(message.set("method", Json::string(method)).set("params", std::move(params)));
  }

  std::vector<Json> sent_;
  LanguageServer server_;
  double last_id_ = 0;
};

std::string fixture(const std::string& leaf) {
  return read_bytes(std::string(SB_FIXTURES) + "/author/" + leaf);
}

// The fixture's train file with a station added after PIANA, on line 16.
const std::string kAddedStation =
    "stazione,  5200, 22, 200,  0,0,0, 0,0,0, 0,0,0, 60,  8,7,0, CAVA\n";
std::string train_with_added_station() {
  std::string text = fixture(kTrainLeaf);
  const std::size_t after_piana = text.find('\n', text.find("PIANA")) + 1;
  return text.insert(after_piana, kAddedStation);
}

struct DrawnStation {
  std::string label;
  std::string file;
  std::int64_t line = 0;
};

// The stations of a plan reply's scene, with the file and line they are linked to.
std::vector<DrawnStation> drawn_stations(const Json& result) {
  const Json scene = parse_json(result["scene"].text);
  std::vector<DrawnStation> out;
  for (const Json& o : scene["objects"]["station"].items) {
    DrawnStation s;
    if (const Json* label = o.find("label")) s.label = label->text;
    if (const Json* file = o.find("file")) {
      s.file = scene["files"].items.at(static_cast<std::size_t>(file->number) - 1).text;
    }
    if (const Json* line = o.find("line")) s.line = static_cast<std::int64_t>(line->number);
    out.push_back(s);
  }
  return out;
}

TEST(LspPlanRequest, UnsavedStationAppearsLinkedToItsLineAfterTheCheck) {
  TempDir dir;
  write_bytes(dir.file(kLineLeaf), fixture(kLineLeaf));
  write_bytes(dir.file(kTrainLeaf), fixture(kTrainLeaf));  // the disk copy has four stations
  PlanEditor e;
  e.open(dir.file(kTrainLeaf), fixture(kTrainLeaf));
  e.check();
  e.replace(dir.file(kTrainLeaf), train_with_added_station(), 2);

  // Asked before the edit is checked: the reply waits for the check.
  const double id = e.ask_plan(dir.file(kTrainLeaf));
  EXPECT_FALSE(e.reply(id)) << "answered before the check of the latest text";
  e.check();
  const std::optional<Json> reply = e.reply(id);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->find("error"), nullptr) << (*reply)["error"]["message"].text;
  const Json& result = (*reply)["result"];
  EXPECT_NE(result["html"].text.find("<script id=\"plan-scene\""), std::string::npos);
  EXPECT_NE(result["html"].text.find("CAVA"), std::string::npos);

  const std::vector<DrawnStation> stations = drawn_stations(result);
  std::vector<std::string> labels;
  for (const DrawnStation& s : stations) labels.push_back(s.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"MONTE", "BORGO", "PIANA", "CAVA", "FONDOVALLE"}));
  for (const DrawnStation& s : stations) {
    EXPECT_EQ(s.file, dir.file(kTrainLeaf)) << s.label;
  }
  ASSERT_EQ(stations.size(), 5u);
  EXPECT_EQ(stations[3].line, author_line(kTrainLeaf, "stazione,  4200") + 1);
  EXPECT_EQ(stations[4].line, author_line(kTrainLeaf, "stazione,  6800") + 1);
}

TEST(LspPlanRequest, LineFileEditShowsOnItsTrainFilesPlan) {
  TempDir dir;
  write_bytes(dir.file(kLineLeaf), fixture(kLineLeaf));
  write_bytes(dir.file(kTrainLeaf), fixture(kTrainLeaf));
  PlanEditor e;
  e.open(dir.file(kTrainLeaf), fixture(kTrainLeaf));
  std::string line = fixture(kLineLeaf);
  line.replace(line.find("7000"), 4, "9000");
  e.open(dir.file(kLineLeaf), line);
  // Asked from the line file: the plan of the scenario with its open train file.
  const double id = e.ask_plan(dir.file(kLineLeaf));
  e.check();
  const std::optional<Json> reply = e.reply(id);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->find("error"), nullptr) << (*reply)["error"]["message"].text;
  const Json scene = parse_json((*reply)["result"]["scene"].text);
  EXPECT_EQ(scene["lineLength"].number, 9000);
  EXPECT_EQ(drawn_stations((*reply)["result"]).size(), 4u);
}

TEST(LspPlanRequest, NoPlanWithoutATrackOrAfterTheDocumentCloses) {
  TempDir dir;
  PlanEditor e;
  e.open(dir.file(kLineLeaf), "[generale]\n[fine]\n");
  const double no_track = e.ask_plan(dir.file(kLineLeaf));
  e.check();
  const std::optional<Json> refused = e.reply(no_track);
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["error"]["code"].number, -32803);
  EXPECT_NE((*refused)["error"]["message"].text.find("no plan"), std::string::npos)
      << (*refused)["error"]["message"].text;

  e.open(dir.file(kTrainLeaf), fixture(kTrainLeaf));
  const double closed = e.ask_plan(dir.file(kTrainLeaf));
  e.close(dir.file(kTrainLeaf));
  const std::optional<Json> gone = e.reply(closed);
  ASSERT_TRUE(gone);
  EXPECT_NE((*gone)["error"]["message"].text.find("was closed"), std::string::npos);
}

}  // namespace
}  // namespace sb::test
