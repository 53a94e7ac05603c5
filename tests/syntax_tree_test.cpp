// The syntax tree the reader records as it reads: every line, every field where the reader
// found it and what the reader made of it, and the file printed back byte for byte.
#include "model/syntax_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../bench/long_scenario.h"
#include "reader/keywords.h"
#include "reader_fixture.h"
#include "report/explanations.h"
#include "syntax_check.h"
#include "writers/builtin_sources.h"

namespace sb::test {
namespace {

// Reads the two files with trees, the route plan wanted.
struct TreeRun : ReaderRun {
  SyntaxTrees trees;
  void read_with_trees(const std::string& line_text, const std::string& train_text) {
    s.syntax = &trees;
    read(line_text, train_text, 1);
  }
};

// A field as a row of a table: its text, role, part, index and number.
struct Seen {
  std::string text;
  FieldRole role;
  FilePart part;
  int index;
  std::int32_t number = 0;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& f) {
  return out << "{\"" << f.text << "\", role " << static_cast<int>(f.role) << ", part "
             << static_cast<int>(f.part) << ", index " << f.index << ", number " << f.number << "}";
}

std::vector<Seen> seen(const SyntaxTree& t) {
  std::vector<Seen> out;
  for (std::size_t i = 0; i < t.field_count(); ++i) {
    const SyntaxField f = t.field(i);
    out.push_back({t.text().substr(f.start, f.end - f.start), f.role, f.part, f.index,
                   f.role == FieldRole::kNumber ? f.number : 0});
  }
  return out;
}

// The built-in file's text as its writer writes it.
std::string builtin_text(std::span<const std::string_view> lines) {
  std::string text;
  for (const std::string_view l : lines) text += std::string(l) + "\r\n";
  return text;
}

int row(const Keyword& k) {
  return keyword_row(k) + 1;
}

using R = FieldRole;
using P = FilePart;

// Values that run over line ends and blanks are the entry's values, numbered as the reader
// read them; notes, section lines, separators, unknown fields and the last field are told
// apart.
TEST(SyntaxTree, RecordsEveryFieldAsTheReaderReadsIt) {
  TreeRun run;
  run.read_with_trees(
      "Linea di prova\r\n"
      "[generale]\r\n"
      "lunghezza percorso,  6000\r\n"
      "sfondo uno, 2\r\n"
      "------\r\n"
      "[pendenze]\r\n"
      "pendenza, 1000\r\n"
      "   5\r\n"
      "pendensa, 2000, 3\r\n"
      "[fine]",
      "[generale]\n"
      "velocita, 0\n"
      "60\n"
      "aderenza, 0 100\n"
      "[fine]\n");
  const std::vector<Seen> line = {
      {"Linea di prova", R::kNote, P::kNone, 0},
      {"[generale]", R::kSection, P::kGeneral, 0},
      {"lunghezza percorso", R::kKeyword, P::kGeneral, row(kw::kRouteLength)},
      {"6000", R::kNumber, P::kGeneral, 1, 6000},
      {"sfondo uno", R::kKeyword, P::kGeneral, row(kw::kBackgroundOne)},
      {"2", R::kNumber, P::kGeneral, 1, 2},
      {"------", R::kSeparator, P::kGeneral, 0},
      {"[pendenze]", R::kSection, P::kBody, 0},  // the section line that ends the general one
      {"pendenza", R::kKeyword, P::kBody, row(kw::kGradient)},
      {"1000", R::kNumber, P::kBody, 1, 1000},
      {"5", R::kNumber, P::kBody, 2, 5},
      {"pendensa", R::kUnknown, P::kBody, 0},
      {"2000", R::kUnknown, P::kBody, 0},
      {"3", R::kUnknown, P::kBody, 0},
      {"[fine]", R::kLast, P::kBody, 0},
  };
  EXPECT_EQ(seen(run.trees.line), line);
  const std::vector<Seen> train = {
      {"[generale]", R::kSection, P::kTrain, 0},
      {"velocita", R::kKeyword, P::kTrain, row(kw::kSpeed)},
      {"0", R::kNumber, P::kTrain, 1, 0},
      {"60", R::kNumber, P::kTrain, 2, 60},
      {"aderenza", R::kKeyword, P::kTrain, row(kw::kAdhesion)},
      {"0", R::kNumber, P::kTrain, 1, 0},
      {"100", R::kNumber, P::kTrain, 2, 100},
      {"[fine]", R::kLast, P::kTrain, 0},
  };
  EXPECT_EQ(seen(run.trees.train), train);
  EXPECT_TRUE(run.trees.line.complete());
  EXPECT_TRUE(run.trees.train.complete());
  EXPECT_EQ(run.trees.line.file, line_file_name(run.s));

  // Each value knows its entry, and each entry its values.
  const SyntaxTree& t = run.trees.train;
  EXPECT_EQ(t.entry_of(3), 1u);  // "60", a line below "velocita"
  EXPECT_EQ(t.entry_of(6), 4u);
  EXPECT_EQ(t.entry_of(7), SyntaxTree::kNone);
  EXPECT_EQ(t.values_end(1), 4u);
  EXPECT_EQ(t.line_at(t.field(3).start), 2u);
  EXPECT_EQ(t.field_at(t.field(6).start + 1), 6u);
  EXPECT_EQ(t.field_at(t.field(6).end), 6u);                     // a cursor right after the field
  EXPECT_EQ(t.field_at(t.field(4).end + 1), SyntaxTree::kNone);  // on the comma's blank
  EXPECT_EQ(t.part_at(0), P::kTrain);  // "[generale]" opens the part it begins
  EXPECT_EQ(run.trees.line.part_at(3), P::kNone);
  EXPECT_EQ(run.trees.line.part_at(run.trees.line.field(8).start), P::kBody);
}

// A field that holds two keywords reads two entries; the second's values are numbered on.
TEST(SyntaxTree, AFieldOfTwoEntriesNumbersTheSecondsValuesOn) {
  TreeRun run;
  run.read_with_trees(
      "[generale]\r\nlunghezza percorso, 6000\r\nsfondo uno due, 4, 5\r\n[fine]\r\n",
      train_file_from_origin({}));
  const std::vector<Seen> expected = {
      {"[generale]", R::kSection, P::kGeneral, 0},
      {"lunghezza percorso", R::kKeyword, P::kGeneral, row(kw::kRouteLength)},
      {"6000", R::kNumber, P::kGeneral, 1, 6000},
      {"sfondo uno due", R::kKeyword, P::kGeneral, row(kw::kBackgroundOne)},
      {"4", R::kNumber, P::kGeneral, 1, 4},
      {"5", R::kNumber, P::kGeneral, 2, 5},
      {"[fine]", R::kLast, P::kGeneral, 0},
  };
  EXPECT_EQ(seen(run.trees.line), expected);
  EXPECT_EQ(run.s.station_table[kScenarioSlot].start_m, 4);
  EXPECT_EQ(run.s.station_table[kScenarioSlot].position_m, 5);
}

// Past the first fault the reading goes on over a copy: the tree holds the whole file, the
// faulty entry's fields up to its line, and the lines its values ran into read again as the
// entries they are.
TEST(SyntaxTree, TheReadingOnRecordsTheRestOfTheFile) {
  TreeRun run;
  run.read_with_trees(line_file_with({"montagna, 100, abc, 2", "pendenza, 2000, 4"}),
                      train_file_from_origin({"segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0",
                                              "stazione, 800, 22, 300, 0,0,0, 0,0,0, 0,0,0, "
                                              "60, 12,11,1, A"}));
  const SyntaxTree& line = run.trees.line;
  const std::vector<Seen> fields = seen(line);
  ASSERT_GE(fields.size(), 8u);
  // The mountain-side stretch fails on its second value; its third, on the same line, is left
  // unread, and the reading goes on at the next line.
  EXPECT_EQ(fields[4], (Seen{"montagna", R::kKeyword, P::kBody, row(kw::kMountainSide)}));
  EXPECT_EQ(fields[5], (Seen{"100", R::kNumber, P::kBody, 1, 100}));
  EXPECT_EQ(fields[6], (Seen{"abc", R::kBadValue, P::kBody, 2}));
  EXPECT_EQ(fields[7], (Seen{"pendenza", R::kKeyword, P::kBody, row(kw::kGradient)}));
  EXPECT_TRUE(line.complete());
  // The signal ran into the station's line: its eleventh value is "stazione", not a number;
  // the station is read again as an entry of its own.
  const SyntaxTree& train = run.trees.train;
  bool station = false;
  for (std::size_t i = 0; i < train.field_count(); ++i) {
    const SyntaxField f = train.field(i);
    if (f.role == R::kKeyword && f.index == row(kw::kStation)) station = true;
  }
  EXPECT_TRUE(station);
  EXPECT_TRUE(train.complete());
  expect_sound_tree(line);
  expect_sound_tree(train);
}

// Every file the tests read prints back byte for byte from its tree, whatever its line ends,
// and its fields are where the reader says.
TEST(SyntaxTree, PrintsEveryFixtureBackByteForByte) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.emplace_back(builtin_text(builtin_line_file_lines()),
                     builtin_text(builtin_train_file_lines()));
  for (const Explanation& e : fault_explanations()) {
    pairs.emplace_back(example_line_file(e.example), example_train_file(e.example));
  }
  for (const Explanation& e : warning_explanations()) {
    pairs.emplace_back(example_line_file(e.example), example_train_file(e.example));
  }
  const std::string fixtures = std::string(SB_FIXTURES) + "/author/";
  pairs.emplace_back(read_bytes(fixtures + "Collina_linea.txt"),
                     read_bytes(fixtures + "Collina_L2-.txt"));
  // The same files with lone LF and lone CR line ends, and without a last line end.
  const std::size_t given = pairs.size();
  for (std::size_t k = 0; k < given; ++k) {
    for (const char* end : {"\n", "\r"}) {
      auto swap = [&](std::string text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += end;
            ++i;
          } else if (text[i] == '\n') {
            out += end;
          } else {
            out += text[i];
          }
        }
        return out;
      };
      pairs.emplace_back(swap(pairs[k].first), swap(pairs[k].second));
    }
    pairs.emplace_back(pairs[k].first.substr(0, pairs[k].first.find_last_not_of("\r\n") + 1),
                       pairs[k].second + "\r\n\r\n  ");
  }
  for (const auto& [line_text, train_text] : pairs) {
    TreeRun run;
    run.read_with_trees(line_text, train_text);
    SCOPED_TRACE(line_text.substr(0, 60) + " / " + train_text.substr(0, 60));
    if (run.trees.line.line_count() > 0) {
      EXPECT_EQ(run.trees.line.printed(), line_text);
      expect_sound_tree(run.trees.line);
    }
    if (run.trees.train.line_count() > 0) {
      EXPECT_EQ(run.trees.train.printed(), train_text);
      expect_sound_tree(run.trees.train);
    }
  }
}

// The tree of the 1 000 000 m scenario stays within three times its files' size, its text
// included, counted as the tree allocates it.
TEST(SyntaxTree, TheLongScenariosTreeStaysWithinThreeTimesItsFiles) {
  const bench::LongScenarioText text = bench::make_long_scenario();
  TreeRun run;
  run.read_with_trees(text.line_file, text.train_file);
  ASSERT_TRUE(run.trees.line.complete());
  ASSERT_TRUE(run.trees.train.complete());
  EXPECT_EQ(run.trees.line.printed(), text.line_file);
  const std::size_t files = text.line_file.size() + text.train_file.size();
  const std::size_t trees = run.trees.line.memory() + run.trees.train.memory();
  // The figures, for the README (in the test's XML report: --gtest_output=xml).
  RecordProperty("files_bytes", std::to_string(files));
  RecordProperty("trees_bytes", std::to_string(trees));
  EXPECT_LE(trees, 3 * files) << trees << " bytes of trees for " << files << " bytes of files";
}

}  // namespace
}  // namespace sb::test
