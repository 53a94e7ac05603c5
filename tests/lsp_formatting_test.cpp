// Formatting through the language server: the edits of textDocument/formatting give the text
// `fmt` writes, from the open buffers (unsaved text included), and rangeFormatting gives those
// of the lines of its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lsp/server.h"
#include "lsp/source_files.h"
#include "lsp/text_positions.h"
#include "test_support.h"

namespace sb::test {
namespace {

const std::string kFmtFixtures = std::string(SB_FIXTURES) + "/fmt/";

// A client that opens documents and asks for edits.
class FormattingClient {
 public:
  FormattingClient() : server_([this](const Json& m) { sent_.push_back(m); }) {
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
  void open(const std::string& path, const std::string& text) {
    server_.handle(
        Json::object()
            .set("jsonrpc", Json::string("2.0"))
            .set("method", Json::string("textDocument/didOpen"))
            .set("params",
                 Json::object().set("textDocument", Json::object()
                                                        .set("uri", Json::string(uri_of_path(path)))
                                                        .set("languageId", Json::string("x"))
                                                        .set("version", Json::of(1.0))
                                                        .set("text", Json::string(text)))));
  }
  static Json document(const std::string& path) {
    return Json::object().set("textDocument",
                              Json::object().set("uri", Json::string(uri_of_path(path))));
  }

 private:
  std::vector<Json> sent_;
  LanguageServer server_;
  double last_id_ = 0;
};

Json position(std::int64_t line, std::int64_t character) {
  return Json::object()
      .set("line", Json::of(static_cast<double>(line)))
      .set("character", Json::of(static_cast<double>(character)));
}

// The text after the edits, applied from the last to the first.
std::string applied(std::string text, const Json& edits) {
  std::vector<const Json*> order;
  for (const Json& e : edits.items) order.push_back(&e);
  const auto at = [](const Json& p) {
    return TextPosition{static_cast<std::int64_t>(p["line"].number),
                        static_cast<std::int64_t>(p["character"].number)};
  };
  std::sort(order.begin(), order.end(), [&](const Json* a, const Json* b) {
    return (*a)["range"]["start"]["line"].number > (*b)["range"]["start"]["line"].number;
  });
  for (const Json* e : order) {
    const std::size_t from = utf8_offset(text, at((*e)["range"]["start"]));
    const std::size_t to = utf8_offset(text, at((*e)["range"]["end"]));
    text.replace(from, to - from, (*e)["newText"].text);
  }
  return text;
}

TEST(LspFormatting, WholeDocumentAndRangeGiveWhatFmtWrites) {
  TempDir dir;
  FormattingClient c;
  const std::string line_path = dir.file("Messy_linea.txt");
  const std::string train_path = dir.file("Messy_M1-.txt");
  // The train file is on disk only; the line file is open with text the disk does not hold.
  write_bytes(train_path, read_bytes(kFmtFixtures + "Messy_M1-.txt"));
  const std::string line_text = from_file_text(read_bytes(kFmtFixtures + "Messy_linea.txt"));
  c.open(line_path, line_text);
  const std::string golden = from_file_text(read_bytes(kFmtFixtures + "Messy_linea.txt.golden"));

  const Json whole = c.request(
      "textDocument/formatting",
      FormattingClient::document(line_path).set(
          "options",
          Json::object().set("tabSize", Json::of(4.0)).set("insertSpaces", Json::of(true))));
  ASSERT_FALSE(whole.find("error")) << "formatting refused";
  EXPECT_EQ(applied(line_text, whole), golden);
  // Laid out, it asks for nothing more.
  c.open(line_path, golden);
  EXPECT_TRUE(
      c.request("textDocument/formatting", FormattingClient::document(line_path)).items.empty());

  // A range over lines 13 to 14 (the first two curves; the range ends at the start of line
  // 15): the edits of those lines alone, in the section's columns.
  c.open(line_path, line_text);
  const Json range = c.request(
      "textDocument/rangeFormatting",
      FormattingClient::document(line_path).set(
          "range", Json::object().set("start", position(13, 3)).set("end", position(15, 0))));
  ASSERT_EQ(range.items.size(), 2u);
  const std::string partly = applied(line_text, range);
  for (std::int64_t n = 0; n < line_count(line_text); ++n) {
    const bool in_range = n == 13 || n == 14;
    EXPECT_EQ(line_of(partly, n), in_range ? line_of(golden, n) : line_of(line_text, n))
        << "line " << n;
  }

  // A train file opened beside it is laid out from its own buffer.
  const std::string train_text = from_file_text(read_bytes(kFmtFixtures + "Messy_M1-.txt"));
  c.open(train_path, train_text);
  const Json train_edits =
      c.request("textDocument/formatting", FormattingClient::document(train_path));
  EXPECT_EQ(applied(train_text, train_edits),
            from_file_text(read_bytes(kFmtFixtures + "Messy_M1-.txt.golden")));
}

}  // namespace
}  // namespace sb::test
