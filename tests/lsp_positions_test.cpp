// An editor's text and its file: UTF-16 columns against the bytes of the file in
// Windows-1252, both ways, and the edits an editor sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lsp/documents.h"
#include "lsp/source_files.h"
#include "lsp/text_positions.h"

namespace sb::test {
namespace {

// "Città € 😀 x": à and € are one byte each in the file; the emoji, which the code page cannot
// hold, leaves its line in UTF-8 (four bytes, two UTF-16 units).
TEST(LspPositions, ColumnsConvertBetweenFileBytesAndUtf16Units) {
  const std::string single = "citt\xC3\xA0 \xE2\x82\xAC x";  // città € x
  const struct {
    std::int64_t bytes, units;
  } single_cases[] = {{0, 0}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {99, 9}};
  for (const auto& c : single_cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(utf16_column(single, c.bytes), c.units);
    if (c.bytes <= 9) {
      EXPECT_EQ(file_column(single, c.units), c.bytes);
    }
  }
  EXPECT_EQ(to_file_text(single), "citt\xE0 \x80 x");

  const std::string wide = "citt\xC3\xA0 \xF0\x9F\x98\x80 x";  // città 😀 x: stays UTF-8
  EXPECT_EQ(to_file_text(wide), wide);
  const struct {
    std::int64_t bytes, units;
  } wide_cases[] = {{4, 4}, {6, 5}, {7, 6}, {11, 8}, {12, 9}};
  for (const auto& c : wide_cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(utf16_column(wide, c.bytes), c.units);
    EXPECT_EQ(file_column(wide, c.units), c.bytes);
  }
}

TEST(LspPositions, OnlyTheLineWithAnUnheldCharacterStaysUtf8) {
  EXPECT_EQ(to_file_text("\xC3\xA0\r\n\xE2\x9C\x93 \xC3\xA0\n\xC3\xA8"),
            "\xE0\r\n\xE2\x9C\x93 \xC3\xA0\n\xE8");
  EXPECT_EQ(from_file_text("citt\xE0 \x80\x81"), "citt\xC3\xA0 \xE2\x82\xAC\xC2\x81");
}

TEST(LspPositions, OffsetsAndPositionsOfAText) {
  const std::string text = "ab\r\n\xF0\x9F\x98\x80z\n\nlast";
  const struct {
    TextPosition p;
    std::size_t offset;
  } cases[] = {
      {{0, 0}, 0},  {{0, 2}, 2},  {{0, 9}, 2},  // past the line's end: at its end
      {{1, 0}, 4},  {{1, 1}, 4},                // inside a surrogate pair: its start
      {{1, 2}, 8},  {{1, 3}, 9},  {{2, 0}, 10},
      {{3, 4}, 15}, {{9, 0}, 15},  // past the last line: the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.p.line) + ":" + std::to_string(c.p.character));
    EXPECT_EQ(utf8_offset(text, c.p), c.offset);
  }
  EXPECT_EQ(position_of(text, 9).line, 1);
  EXPECT_EQ(position_of(text, 9).character, 3);
  const LineIndex lines(text);
  for (const std::int64_t n : {-1, 0, 1, 2, 3, 4, 99}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lines.line(n), n < 0 ? line_of(text, 0) : line_of(text, n));
  }
  EXPECT_EQ(line_of(text, 0), "ab");
  EXPECT_EQ(line_of(text, 2), "");
  EXPECT_EQ(line_of(text, 3), "last");
  EXPECT_EQ(line_of(text, 4), "");
}

// Lines end where the reader ends them: at CR LF, at a lone LF and at a lone CR, in any mix.
TEST(LspPositions, LinesBreakAtCrLfLoneLfAndLoneCr) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF", "a\nbc\n", {"a", "bc", ""}},
      {"CR LF", "a\r\nbc\r\n", {"a", "bc", ""}},
      {"CR alone", "a\rbc\r", {"a", "bc", ""}},
      {"mixed", "a\r\rb\n\r\nc", {"a", "", "b", "", "c"}},
      {"LF then CR: two breaks", "a\n\rb", {"a", "", "b"}},
      {"no break", "abc", {"abc"}},
      {"empty", "", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<std::int64_t>(c.lines.size());
    EXPECT_EQ(line_count(c.text), n);
    const LineIndex index(c.text);
    for (std::int64_t k = 0; k < n; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(line_of(c.text, k), c.lines[static_cast<std::size_t>(k)]);
      EXPECT_EQ(index.line(k), c.lines[static_cast<std::size_t>(k)]);
      // The start of each line and back again.
      const std::size_t start = utf8_offset(c.text, {k, 0});
      EXPECT_EQ(c.text.substr(start, c.lines[static_cast<std::size_t>(k)].size()),
                c.lines[static_cast<std::size_t>(k)]);
      EXPECT_EQ(position_of(c.text, start).line, k);
      EXPECT_EQ(position_of(c.text, start).character, 0);
    }
    EXPECT_EQ(line_of(c.text, n), "");
    EXPECT_EQ(index.line(n), "");
  }
  // A long text: the index, which keeps every 32nd line's start, finds every line.
  std::string many;
  for (int k = 0; k < 1000; ++k)
    many += std::to_string(k) + (k % 3 == 0 ? "\r" : k % 3 == 1 ? "\n" : "\r\n");
  const LineIndex index(many);
  for (const std::int64_t k : {0, 31, 32, 33, 63, 64, 500, 998, 999}) {
    EXPECT_EQ(index.line(k), std::to_string(k));
  }
  EXPECT_EQ(index.line(1000), "");
  // The code page is decided line by line, at the same breaks: a lone CR ends the line that
  // stays UTF-8.
  EXPECT_EQ(to_file_text("\xC3\xA0\r\xE2\x9C\x93\r\xC3\xA0"), "\xE0\r\xE2\x9C\x93\r\xE0");
}

TEST(LspPositions, IncrementalAndFullChangesApply) {
  std::string text = changed_text("segnale, 10\r\nvelocita, 0, 80\n", parse_json(R"([
      {"range":{"start":{"line":1,"character":13},"end":{"line":1,"character":15}},
       "text":"\u00e0\ud83d\ude00"}])"));
  EXPECT_EQ(text, "segnale, 10\r\nvelocita, 0, \xC3\xA0\xF0\x9F\x98\x80\n");
  // After the emoji (two units) comes the line end; each change applies to the text the one
  // before left.
  text = changed_text(text, parse_json(R"([
      {"range":{"start":{"line":1,"character":16},"end":{"line":2,"character":0}},"text":"!"},
      {"range":{"start":{"line":0,"character":9},"end":{"line":0,"character":99}},"text":"2"}])"));
  EXPECT_EQ(text, "segnale, 2\r\nvelocita, 0, \xC3\xA0\xF0\x9F\x98\x80!");
  // A lone CR ends a line as the reader reads it.
  EXPECT_EQ(changed_text("a\rb\rc", parse_json(R"([{"range":{"start":{"line":2,"character":0},
      "end":{"line":2,"character":1}},"text":"z"}])")),
            "a\rb\rz");
  EXPECT_EQ(changed_text(text, parse_json(R"([{"text":"new"}])")), "new");
}

// A change with one item that cannot apply is refused whole: the text stays as it was, and
// the reason names the item.
TEST(LspPositions, AChangeWithABadItemIsRefusedWhole) {
  const std::string text = "ab\ncd\n";  // three lines, the last one empty
  const std::string good =
      R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"text":"X"})";
  const struct {
    const char* item;
    const char* says;
  } cases[] = {
      {R"({"range":{"start":{"line":9,"character":0},"end":{"line":9,"character":0}},"text":"y"})",
       "reaches line 10 of a text of 3 lines"},
      {R"({"range":{"start":{"line":1,"character":1},"end":{"line":1,"character":0}},"text":"y"})",
       "ends before it starts"},
      {R"({"range":{"start":{"line":-1,"character":0},"end":{"line":0,"character":0}},"text":"y"})",
       "start is not a line and a character"},
      {R"({"range":{"start":{"line":0,"character":0.5},"end":{"line":0,"character":1}},"text":"y"})",
       "start is not a line and a character"},
      {R"({"range":{"start":{"line":0,"character":0}},"text":"y"})",
       "end is not a line and a character"},
      {R"({"range":[],"text":"y"})", "its range is not an object"},
      {R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}}})",
       "has no text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // The good item first: it is not applied either.
    const Json changes = parse_json("[" + good + "," + c.item + "]");
    try {
      changed_text(text, changes);
      ADD_FAILURE() << "applied";
    } catch (const ChangeRefused& e) {
      EXPECT_NE(std::string(e.what()).find("change 2 of 2"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(changed_text(text, parse_json("{}")), ChangeRefused);
  // The line just past the last line break exists (it is empty); a character past a line's
  // end stands at its end.
  EXPECT_EQ(changed_text(text, parse_json(R"([{"range":{"start":{"line":2,"character":0},
      "end":{"line":2,"character":5}},"text":"e"}])")),
            "ab\ncd\ne");
}

TEST(LspSourceFiles, FileNamesTellTheKindsApart) {
  const struct {
    const char* path;
    SourceKind kind;
    const char* folder;
    const char* scenario;
    const char* line;
  } cases[] = {
      {"/w/Monte_linea.txt", SourceKind::kLine, "/w/", "Monte", ""},
      {"/w/Monte_L1-.txt", SourceKind::kTrain, "/w/", "Monte", "L1"},
      // With no line file known, at the last "_", as `check` splits a train file's name.
      {"Monte_L 1_x-.txt", SourceKind::kTrain, "", "Monte_L 1", "x"},
      {"/w/Roccalta_ Valfiorita_LINEA 7-.txt", SourceKind::kTrain, "/w/", "Roccalta_ Valfiorita",
       "LINEA 7"},
      {"/w/Monte_-.txt", SourceKind::kOther, "/w/", "", ""},
      {"/w/_L1-.txt", SourceKind::kOther, "/w/", "", ""},
      {"C:\\w\\A_B-.txt", SourceKind::kTrain, "C:\\w\\", "A", "B"},
      {"/w/_linea.txt", SourceKind::kOther, "/w/", "", ""},
      {"/w/notes.txt", SourceKind::kOther, "/w/", "", ""},
      {"/w/Monte-.txt", SourceKind::kOther, "/w/", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const SourceName n = source_name(c.path);
    EXPECT_EQ(n.kind, c.kind);
    EXPECT_EQ(n.folder, c.folder);
    EXPECT_EQ(n.scenario, c.scenario);
    EXPECT_EQ(n.line, c.line);
  }
  // A known line file decides where the scenario's name ends: the longest one known.
  const struct {
    std::vector<std::string> known;
    const char* scenario;
    const char* line;
  } known_cases[] = {
      {{"/w/Val_linea.txt"}, "Val", "Verde_L_1"},
      {{"/w/Val_linea.txt", "/w/Val_Verde_linea.txt"}, "Val_Verde", "L_1"},
      {{"/w/Val_Verde_L_linea.txt"}, "Val_Verde_L", "1"},
      {{"/w/Other_linea.txt", "/Val_linea.txt"}, "Val_Verde_L", "1"},  // none of its own
  };
  for (const auto& c : known_cases) {
    SCOPED_TRACE(c.known[0]);
    const SourceName n = source_name("/w/Val_Verde_L_1-.txt", [&](const std::string& p) {
      return std::find(c.known.begin(), c.known.end(), p) != c.known.end();
    });
    EXPECT_EQ(n.scenario, c.scenario);
    EXPECT_EQ(n.line, c.line);
  }
}

TEST(LspSourceFiles, UrisAndPathsConvertBothWays) {
  EXPECT_EQ(path_of_uri("file:///home/a%20b/Citt%C3%A0_linea.txt"),
            "/home/a b/Citt\xC3\xA0_linea.txt");
  // A Windows path, with the system's separators.
  EXPECT_EQ(path_of_uri("file:///c%3A/w/x.txt"), "c:\\w\\x.txt");
  EXPECT_EQ(path_of_uri("file://localhost/x"), "/x");
  EXPECT_EQ(path_of_uri("untitled:1"), std::nullopt);
  EXPECT_EQ(path_of_uri("file://server/share/x"), std::nullopt);
  // A control character in the path: no file of ours, and no path cut short at a NUL.
  for (const char* uri : {"file:///etc/shadow%00_L-.txt", "file:///w/a%0A_L-.txt",
                          "file:///w/a%1f_linea.txt", "file:///w/a%7F_linea.txt"}) {
    SCOPED_TRACE(uri);
    EXPECT_EQ(path_of_uri(uri), std::nullopt);
  }
  for (const std::string path :
       {"/home/a b/Citt\xC3\xA0_L#1-.txt", "/x%y/z", "C:\\w\\a b\\Citt\xC3\xA0_L1-.txt"}) {
    EXPECT_EQ(path_of_uri(uri_of_path(path)), path);
  }
}

}  // namespace
}  // namespace sb::test
