// The formatter: a messy file laid out as the golden says, every fixture scenario, the
// built-in files, random scenarios (their separators scrambled) and the 1 000 000 m scenario
// laid out without a single compiled byte changing, and laid out once for all; and the `fmt`
// command's exit statuses and writing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../bench/long_scenario.h"
#include "compiler/source_format.h"
#include "decompile_scenarios.h"
#include "decompiler/decompile.h"
#include "format/route_matrix_file.h"
#include "format/station_file.h"
#include "format/track_file.h"
#include "test_support.h"
#include "writers/builtin_sources.h"
#include "writers/entry_layout.h"

namespace sb::test {
namespace {

const std::string kFmtFixtures = std::string(SB_FIXTURES) + "/fmt/";

std::string joined(std::span<const std::string_view> lines) {
  std::string text;
  for (std::string_view l : lines) text += std::string(l) + "\r\n";
  return text;
}

// The bytes of the three compiled files and the error stop, as one string to compare.
std::string compiled(const std::string& name, const std::string& line, const std::string& l,
                     const std::string& t) {
  const MemoryBuild b = compile_in_memory(name, line, l, t, true);
  return encode_track_file(b.scenario->track_table) + "|" +
         encode_station_file(b.scenario->station_table) + "|" +
         encode_route_matrix_file(b.scenario->route_matrix) + "|" + b.stopped;
}

// Lays the pair out: the compiled bytes unchanged, and a second run changes nothing more.
// Nothing is refused; with `read_to_end` false, a file whose reading stops at a fault may keep
// its text for that reason alone.
FormattedSources expect_sound_layout(const std::string& l, const std::string& t,
                                     const std::string& name = "S", const std::string& line = "L",
                                     bool read_to_end = true) {
  const FormattedSources f = format_sources(name, line, l, t);
  for (const FormattedFile* file : {&f.line, &f.train}) {
    if (read_to_end || file->refused.find("the reading stops") == std::string::npos) {
      EXPECT_EQ(file->refused, "");
    }
  }
  EXPECT_EQ(compiled(name, line, l, t), compiled(name, line, f.line.text, f.train.text));
  const FormattedSources again = format_sources(name, line, f.line.text, f.train.text);
  EXPECT_FALSE(again.line.changed) << f.line.text;
  EXPECT_FALSE(again.train.changed) << f.train.text;
  EXPECT_EQ(again.line.text, f.line.text);
  EXPECT_EQ(again.train.text, f.train.text);
  return f;
}

TEST(EntryLayout, ColumnsOfASection) {
  const std::vector<LayoutValue> short_row{{"5", true}, {"-8", true}};
  const std::vector<LayoutValue> long_row{{"12000", true}, {"12", true}, {"NAME  ", false}};
  EntryColumns c;
  c.widen("pendenza", short_row);
  c.widen("stazione lunga", long_row);
  // The keyword padded after its comma, numbers right-aligned, a text never padded.
  EXPECT_EQ(entry_line("pendenza", short_row, c), "pendenza," + std::string(11, ' ') + "5, -8");
  EXPECT_EQ(entry_line("stazione lunga", long_row, c), "stazione lunga, 12000, 12, NAME  ");
  // A name first is not padded either; an entry wider than the columns is not cut.
  EXPECT_EQ(entry_line("x", std::vector<LayoutValue>{{"A B", false}}, EntryColumns{}), "x, A B");
  EXPECT_EQ(entry_line("keyword", long_row, EntryColumns{}), "keyword, 12000, 12, NAME  ");
}

// The messy fixture: separators of every sort, blank-separated numbers, blanks after values,
// a lone LF and a lone CR, notes before "[generale]", a blank line inside a section, an entry
// whose values run on into the next line, and names with blanks around them and bytes of the
// upper half of the code page.
TEST(Formatter, MessyFileAsTheGoldenSays) {
  const std::string l = read_bytes(kFmtFixtures + "Messy_linea.txt");
  const std::string t = read_bytes(kFmtFixtures + "Messy_M1-.txt");
  const FormattedSources f = expect_sound_layout(l, t, "Messy", "M1");
  EXPECT_TRUE(f.line.changed);
  EXPECT_TRUE(f.train.changed);
  const std::string golden_line = kFmtFixtures + "Messy_linea.txt.golden";
  const std::string golden_train = kFmtFixtures + "Messy_M1-.txt.golden";
  if (std::getenv("SB_UPDATE_GOLDENS") != nullptr) {
    write_bytes(golden_line, f.line.text);
    write_bytes(golden_train, f.train.text);
  }
  EXPECT_EQ(f.line.text, read_bytes(golden_line));
  EXPECT_EQ(f.train.text, read_bytes(golden_train));
}

TEST(Formatter, BuiltInFilesAndEveryFixtureScenario) {
  {
    SCOPED_TRACE("built-in files");
    expect_sound_layout(joined(builtin_line_file_lines()), joined(builtin_train_file_lines()));
  }
  namespace fs = std::filesystem;
  const std::string suffix = "_linea.txt";
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SB_FIXTURES)) {
    const std::string leaf = entry.path().filename().string();
    if (!leaf.ends_with(suffix) || leaf.size() <= suffix.size()) continue;
    const std::string name = leaf.substr(0, leaf.size() - suffix.size());
    for (const auto& other : fs::directory_iterator(entry.path().parent_path())) {
      const std::string train = other.path().filename().string();
      if (!train.starts_with(name + "_") || !train.ends_with("-.txt") || train == leaf) continue;
      const std::string line = train.substr(name.size() + 1, train.size() - name.size() - 6);
      SCOPED_TRACE(other.path().string());
      ++found;
      expect_sound_layout(read_bytes(entry.path().string()), read_bytes(other.path().string()),
                          name, line);
    }
  }
  EXPECT_GE(found, 2);
}

TEST(Formatter, LongScenarioSlow) {
  const auto text = sb::bench::make_long_scenario();
  const FormattedSources f = expect_sound_layout(text.line_file, text.train_file);
  EXPECT_TRUE(f.line.changed || f.train.changed);
}

// A route too long stops the reading of the scenario after the line file (which the reader
// reads on to its end, for its diagnostics): the train file, never read, keeps its text and
// says why, where laying out a tree that holds nothing would have emptied it.
TEST(Formatter, FileTheReadingNeverReachesKeepsItsText) {
  const std::string too_long =
      "[generale]\r\nlunghezza percorso,2000000\r\nsfondo uno,1\r\n[fine]\r\n";
  const std::string train = "[generale]\r\nvelocita,0,30\r\naderenza,0,100\r\n[fine]\r\n";
  const FormattedSources f = format_sources("S", "L", too_long, train);
  EXPECT_EQ(f.line.refused, "");
  EXPECT_EQ(f.line.text, "[generale]\r\nlunghezza percorso, 2000000\r\nsfondo uno," +
                             std::string(15, ' ') + "1\r\n[fine]\r\n");
  EXPECT_EQ(f.train.text, train);
  EXPECT_FALSE(f.train.changed);
  EXPECT_NE(f.train.refused.find("fix what `check` reports first"), std::string::npos);
}

// Scrambles the separators of every line: a comma takes blanks around it at random, and a
// comma between two numbers now and then becomes blanks alone.
std::string scrambled(const std::string& text, std::mt19937& rng) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != ',') {
      out += c;
      continue;
    }
    // Skip the blanks the text has after the comma: they are chosen anew.
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    const bool between_digits =
        !out.empty() && std::isdigit(static_cast<unsigned char>(out.back())) &&
        i + 1 < text.size() &&
        (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '-');
    if (between_digits && pick(0, 3) == 0) {
      out.append(static_cast<std::size_t>(pick(1, 4)), ' ');
      continue;
    }
    out.append(static_cast<std::size_t>(pick(0, 3)), ' ');
    out += ',';
    out.append(static_cast<std::size_t>(pick(0, 5)), ' ');
  }
  return out;
}

TEST(Formatter, RandomScenariosWithScrambledSeparators) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ScenarioText s = sb::test::random_scenario(seed);
    std::mt19937 rng(seed);
    const std::string l = scrambled(s.line_file, rng);
    const std::string t = scrambled(s.train_file, rng);
    expect_sound_layout(l, t, "S", "L", false);
    if (::testing::Test::HasFailure()) return;
  }
}

// The command: --check tells and writes nothing; fmt writes only the files that change, and
// then --check is content; without names it takes the one scenario of the folder.
TEST(FmtCommand, CheckThenWriteThenCheckAgain) {
  TempDir dir;
  const std::string l = read_bytes(kFmtFixtures + "Messy_linea.txt");
  const std::string golden_train = read_bytes(kFmtFixtures + "Messy_M1-.txt.golden");
  write_bytes(dir.file("Messy_linea.txt"), l);
  // The train file is laid out already: it is never written.
  write_bytes(dir.file("Messy_M1-.txt"), golden_train);
  const FolderState before = folder_state(dir.path());

  ProgramResult r = run_program({"fmt", "--check"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Messy_linea.txt"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Messy_M1-.txt"), std::string::npos) << r.out;
  EXPECT_EQ(folder_state(dir.path()), before);

  const auto train_time = std::filesystem::last_write_time(fs_path(dir.file("Messy_M1-.txt")));
  r = run_program({"fmt", "--dir", dir.path(), "Messy", "M1"}, ".");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_bytes(dir.file("Messy_linea.txt")),
            read_bytes(kFmtFixtures + "Messy_linea.txt.golden"));
  EXPECT_EQ(read_bytes(dir.file("Messy_M1-.txt")), golden_train);
  EXPECT_EQ(std::filesystem::last_write_time(fs_path(dir.file("Messy_M1-.txt"))), train_time);

  r = run_program({"fmt", "--check"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(FmtCommand, AFileTheReadingNeverReachesIsLeftAsItIs) {
  TempDir dir;
  const std::string line = "[generale]\r\nlunghezza percorso,2000000\r\nsfondo uno,1\r\n[fine]\r\n";
  const std::string train = "[generale]\r\nvelocita,0,30\r\n[fine]\r\n";
  write_bytes(dir.file("F_L-.txt"), train);
  write_bytes(dir.file("F_linea.txt"), line);
  const ProgramResult r = run_program({"fmt"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("F_L-.txt\": the reading stops at a fault"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(dir.file("F_L-.txt")), train);
  EXPECT_NE(r.out.find("laid out \"F_linea.txt\""), std::string::npos) << r.out;
}

TEST(FmtCommand, FolderWithoutOneScenario) {
  TempDir dir;
  ProgramResult r = run_program({"fmt"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no scenario in"), std::string::npos) << r.err;
  for (const char* leaf : {"A_linea.txt", "A_X-.txt", "B_linea.txt", "B_Y-.txt"}) {
    write_bytes(dir.file(leaf), "[generale]\r\n");
  }
  r = run_program({"fmt"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("2 scenarios in"), std::string::npos) << r.err;
  r = run_program({"fmt", "C", "Z"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("C_linea.txt"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace sb::test
