// What an author is told, word for word: each warning and each fault's message, with its
// place, the source line and caret, its notes and fixes, for a small scenario that triggers it.
// Each case is checked through the real program (`check`); standard error is compared whole
// with the reviewed text in tests/fixtures/golden/diagnostics/CASE.txt. With the environment
// variable SB_UPDATE_GOLDENS set, the test writes what the program printed there instead, for
// the change to be reviewed in the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace sb::test {
namespace {

// A 6000 m line (cells 0 to 260) and a train file with both lists from 0.
const std::vector<std::string> kLineHead = {"[generale]", "lunghezza percorso, 6000", "[curve]"};
// These two vectors are the defaults of Case::line_head and Case::train_head. A case that replaces
// a head must restate every head entry it still needs, because joined puts the head first, the
// case's body after it, and nothing of the default survives.
const std::vector<std::string> kTrainHead = {"[generale]", "velocita, 0, 30", "aderenza, 0, 100"};

// One scenario: the two bodies, the exit status expected from check, and optional extras. The
// members after status have defaults, so an initialiser in kWarnings or kFaults gives only the
// leading members it changes. Aggregate initialisation is positional, so a case that sets locale
// must also spell out args, line_head and train_head, even when they keep their defaults.
struct Case {
  const char* name;
  std::vector<std::string> line;   // after the head of the line file
  std::vector<std::string> train;  // after the head of the train file
  // Every case in kWarnings expects 0 and every case in kFaults expects 1.
  int status;                      // standard error is compared whole with the case's golden file
  // Spliced between "check" and the two names, so {"--no-geometry"} runs `check --no-geometry
  // Prova L1`.
  std::vector<std::string> args = {};  // before the names
  std::vector<std::string> line_head = kLineHead;
  std::vector<std::string> train_head = kTrainHead;
  // The locale of the run when its output is not read as UTF-8 ("C"); the tests' own else.
  std::optional<std::string> locale = std::nullopt;
};

// Takes the head by value, so the vector it is given, often a Case default or kLineHead, is left
// unchanged. It appends the body and closes with "[fine]", so every written file ends with that
// line even when the body is empty.
std::vector<std::string> joined(std::vector<std::string> head,
                                const std::vector<std::string>& body) {
  head.insert(head.end(), body.begin(), body.end());
  head.push_back("[fine]");
  return head;
}

// The golden file of a case: its name in lower case, words joined by "-".
std::string golden_path(std::string_view name) {
  // Worked example: "UTF-8 name, output not read as UTF-8" becomes
  // "utf-8-name-output-not-read-as-utf-8". A trailing ")" as in "(25)" first adds a "-", which the
  // loop below removes, so "... train file (25)" ends in "-train-file-25". Case names must still
  // differ after this folding, because the path comes from the name alone.
  std::string slug;
  for (char ch : name) {
    // Adding 32 lowers ASCII capitals only. Any other byte, including non-ASCII bytes that are
    // negative where char is signed, fails both tests below and acts as a separator.
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
      slug += ch;
    } else if (!slug.empty() && slug.back() != '-') {
      // A run of separators yields one "-", and separators before the first letter or digit are
      // dropped because slug is still empty.
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // SB_FIXTURES comes from the build as a directory prefix, and each case's file sits under
  // golden/diagnostics in it.
  return std::string(SB_FIXTURES) + "/golden/diagnostics/" + slug + ".txt";
}

// Writes both input files into a fresh directory, runs check on them, and compares the exit status
// and standard error. Standard output is not examined.
void check_case(const Case& c) {
  // All cases of a table run inside one TEST, so this label is what tells a failure's case apart.
  SCOPED_TRACE(c.name);
  TempDir dir;
  // The two files are named after the "Prova" and "L1" arguments given to check below. The train
  // file is written with its own head, just as the line file is.
  write_bytes(dir.file("Prova_linea.txt"), crlf(joined(c.line_head, c.line)));
  write_bytes(dir.file("Prova_L1-.txt"), crlf(joined(c.train_head, c.train)));
  // The final order is "check", then the case's options, then "Prova" and "L1".
  std::vector<std::string> args = {"check"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.insert(args.end(), {"Prova", "L1"});
  // On Windows a case that names a locale returns here without running. It passes there unchecked,
  // after its files were already written.
  if (kWindows && c.locale) return;  // Windows has no locale: its output is read as UTF-8
  RunLimits limits;
  // nullopt leaves the run in the tests' own locale. "C" makes the program treat its output as not
  // read as UTF-8, which the paired UTF-8 and Windows-1252 cases depend on.
  limits.locale = c.locale;
  const auto r = run_program(args, dir.path(), SB_PROGRAM, limits);
  // EXPECT rather than ASSERT, so a wrong status still lets the standard error comparison run and
  // both differences are reported.
  EXPECT_EQ(r.status, c.status);
  const std::string golden = golden_path(c.name);
  // In update mode the golden file is overwritten with whatever was printed and the comparison is
  // skipped. The status check above still runs, so a status change fails even then.
  if (std::getenv("SB_UPDATE_GOLDENS") != nullptr) {
    write_bytes(golden, r.err);
    return;
  }
  // Compares the whole byte string, so line endings, trailing blanks and raw bytes in quoted names
  // all count. The path is streamed into the failure message to show which golden file differs.
  EXPECT_EQ(r.err, read_bytes(golden)) << golden;
}

// Each case here expects status 0, so the standard error compared is that of a check that
// succeeds. The cases that pass locale "C" repeat kLineHead and kTrainHead only because the
// members are positional.
const Case kWarnings[] = {
    {"misspelt line keyword", {"pendnza, 500, 5"}, {}, 0},
    {"misspelt train keyword",
     {},
     {"stazoine, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, VIA DEI GELSI"},
     0},
    {"misspelt curve keyword", {"cruvas2, 1500, 300"}, {}, 0},
    {"train file without its general section",
     {},
     {"velocita, 0, 30"},
     0,
     {},
     {"[generale]", "lunghezza percorso, 6000", "[curve]"},
     {"[general]"}},
    {"station line with a value too many",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, 0, VIA DEI GELSI"},
     0},
    {"station line without its name",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1",
      "stazione, 1600, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, SALICI"},
     0},
    {"capitalised case-sensitive keyword",
     {},
     {},
     0,
     {},
     {"[generale]", "lunghezza percorso, 6000", "Progressiva chilometrica uno, 0, 25, 0",
      "[curve]"}},
    {"general entry after the general section", {"sfondo uno, 1"}, {}, 0},
    {"line file entry in the train file", {}, {"pendenza, 500, 5"}, 0},
    {"station in the run-out",
     {},
     {"stazione, 8000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, FONDO"},
     0},
    {"curves out of order", {"curvad4, 1500, 300", "curvas2, 1000, 200"}, {}, 0},
    {"speed list starting at 500 m",
     {},
     {},
     0,
     {},
     {"[generale]", "lunghezza percorso, 6000", "[curve]"},
     {"[generale]", "velocita, 500, 30", "aderenza, 0, 100"}},
    {"UTF-8 name",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, CITT\xc3"
      "\x80"
      " ALTA"},
     0},
    {"UTF-8 name, output not read as UTF-8",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, CITT\xc3"
      "\x80"
      " ALTA"},
     0,
     {},
     kLineHead,
     kTrainHead,
     "C"},
    {"Windows-1252 name quoted as written",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, SANT\x92"
      "ELIA \x81 "},
     0},
    {"Windows-1252 name, output not read as UTF-8",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, SANT\x92"
      "ELIA "},
     0,
     {},
     kLineHead,
     kTrainHead,
     "C"},
    {"comma in a name",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, CASCINA ALTA, NORD"},
     0},
    {"name with trailing blanks",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, VIA ROMA  "},
     0},
    {"station line with an empty name",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, "},
     0},
    {"gradient before the start of the line", {"pendenza, -200, 5"}, {}, 0},
    {"curve skipped without a route plan", {"curvad4, 1500, 300"}, {}, 0, {"--no-geometry"}},
    {"gradient outside the stored byte", {"pendenza, 1700, 250"}, {}, 0},
    {"speed-board speed not kept by the packed value",
     {"indicatori_vmax, 3000, 80,80,80,0, 52,80,80,0"},
     {},
     0},
    {"speed board stripes beyond 9", {"indicatori_vmax, 3000, 80,80,80,12, 80,80,80,0"}, {}, 0},
    {"speed board with every speed 0", {"indicatori_vmax, 3000, 0,0,0,0, 0,0,0,0"}, {}, 0},
    {"mountain-side type beyond the stored byte", {"montagna, 1000, 2000, 300"}, {}, 0},
    {"curve of no length", {"curvad4, 1500, 0"}, {}, 0},
    {"adhesion beyond the stored byte", {}, {"aderenza, 500, 300"}, 0},
    {"clock hour 25", {}, {"orologio, 25, 0, 0"}, 0},
    {"stop time with 75 minutes",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 8,75,0, A"},
     0},
    {"signal digit beyond 9", {}, {"segnale, 2000, 2, 12, 0, 0, 0, 2, 2, 0, 0, 0"}, 0},
    {"signal time beyond the stored byte",
     {},
     {"segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 300"},
     0},
    {"slow order speed beyond 16 bits", {}, {"rallentamento, 3000, 40000, 400, 0, 0, 0"}, 0},
    {"abbattimento value beyond 16 bits", {}, {"abbattimento, 3000, 40000"}, 0},
    {"slow order with a negative length", {}, {"rallentamento, 2200, 40, -300, 0, 0, 0"}, 0},
    {"slow order end written as its length",
     {},
     {"rallentamento, 2500, 30, 2900, 0, 0, 0",
      "stazione, 3000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A",
      "stazione, 4000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, B"},
     0},
    {"slow orders across each other",
     {},
     {"rallentamento, 3000, 30, 400, 0, 0, 0", "rallentamento, 3200, 30, 400, 0, 0, 0"},
     0},
    {"names with trailing blanks on several lines",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A ",
      "stazione, 1600, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, B ",
      "stazione, 2400, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, C "},
     0},
    // Traps: each told as what it is, and a cascade told once at its cause.
    {"curve side spelt in words", {"curva destra 4, 1500, 300"}, {}, 0},
    {"curve keyword with both side letters", {"curvasd4, 1500, 300"}, {}, 0},
    {"decimal comma in a whole-number value", {"pendenza, 500, 8,5"}, {}, 0},
    {"note line holding the general section",
     {},
     {},
     0,
     {},
     {"Linea di prova: entries from [generale] on", "lunghezza percorso, 6000", "[curve]"}},
    {"route length written with a blank, entries past its end",
     {},
     {"segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "segnale, 3000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0",
      "segnale, 4000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"},
     0,
     {},
     {"[generale]", "lunghezza percorso, 6 000", "[curve]"}},
};

// Each case here expects status 1. A number in parentheses at the end of a name carries into the
// golden file name, so "(25)" becomes the suffix "-25".
const Case kFaults[] = {
    {"missing comma after a keyword", {}, {"segnale   2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"}, 1},
    {"semicolon after a keyword", {}, {"segnale; 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"}, 1},
    {"semicolons between values", {}, {"segnale, 2000; 2, 3, 0, 0, 0, 2, 2, 0, 0, 0;"}, 1},
    {"comment line holding a keyword",
     {},
     {"# il segnale protegge il bivio", "segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"},
     1},
    {"value that is not a number", {"montagna, 100, abc, 2"}, {}, 1},
    {"gradient whose stored sum passes 32 bits, written by the next entry's fill (25)",
     {"pendenza, 0, 2147483548", "pendenza, 200, 0"},
     {},
     1},
    {"gradient whose stored sum passes 32 bits, written by the tail fill (25)",
     {"pendenza, 0, 2147483548"},
     {},
     1},
    {"speed beyond its byte, written by the next entry's fill (25)",
     {},
     {"velocita, 3000, 2000", "velocita, 4000, 60"},
     1},
    {"speed beyond its byte, written at the end of the train file (25)",
     {},
     {"velocita, 3000, 2000"},
     1},
    {"speed carried over from the line file beyond its byte (25)",
     {"montagna, 1000, 4000, 2"},
     {"velocita, 2000, 60"},
     1,
     {},
     kLineHead,
     {"[generale]", "aderenza, 0, 100"}},
    {"signboard on a speed board (6)",
     {"indicatori_vmax, 1000, 80,80,80,0, 80,80,80,0", "indicatore cartello, 1000, BIVIO"},
     {},
     1},
    {"abbattimento on a station stop (7)",
     {},
     {"stazione, 800, 22, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, VIA DEI GELSI",
      "abbattimento, 900, 60"},
     1},
    {"signal on a speed board (16)",
     {"indicatori_vmax, 2000, 80,80,80,0, 80,80,80,0"},
     {"segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"},
     1},
    {"warning board on a signal (17)",
     {},
     {"segnale, 1800, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "rallentamento, 3000, 30, 400, 1, 0, 0"},
     1},
    {"slow order starting on an abbattimento point (18)",
     {},
     {"abbattimento, 2050, 0", "rallentamento, 2000, 30, 400, 0, 0, 0"},
     1},
    {"slow order ending on a signal (19)",
     {},
     {"segnale, 2400, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "rallentamento, 2000, 30, 400, 0, 0, 0"},
     1},
    {"pre-warning cell on a signal (20)",
     {},
     {"segnale, 650, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "rallentamento, 2000, 30, 400, 1, 1, 0"},
     1},
    {"speed board on a signboard (21)",
     {"indicatore cartello, 1000, BIVIO", "indicatori_vmax, 1000, 80,80,80,0, 80,80,80,0"},
     {},
     1},
    {"signal before a warning board without room (11)",
     {},
     {"segnale, 1350, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "segnale, 1400, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0",
      "segnale, 1450, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "rallentamento, 3000, 30, 400, 0, 0, 0"},
     1},
    {"band before a slow order without room (12)",
     {},
     {"abbattimento, 4700, 60", "abbattimento, 4750, 60", "abbattimento, 4800, 60",
      "rallentamento, 5000, 30, 400, 0, 0, 0"},
     1},
    {"slow order without room along it (13)",
     {},
     {"abbattimento, 5400, 60", "abbattimento, 5500, 60", "rallentamento, 5000, 30, 400, 0, 0, 0"},
     1},
    {"chainage not on a 50 m mark (2)",
     {},
     {},
     1,
     {},
     {"[generale]", "lunghezza percorso, 6000", "progressiva chilometrica uno, 0, 25, 0",
      "[curve]"}},
    {"curve without class digit (103)", {"curvad, 1000, 100"}, {}, 1},
    {"route plan beyond 1000000 m (103)",
     {"curvad4, 999900, 200"},
     {},
     1,
     {},
     {"[generale]", "lunghezza percorso, 1000000", "[curve]"}},
    {"object in the header cell (1250)", {}, {"segnale, 0, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"}, 1},
    {"signal after a range fault (15)",
     {"pendenza, 12950, 1"},
     {"segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0", "sabbia, 1"},
     1},
    {"route length leaving no cell 1",
     {},
     {},
     1,
     {"--no-geometry"},
     {"[generale]", "lunghezza percorso, -7000", "[curve]"}},
    {"station platforms too close (22)",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A",
      "stazione, 1200, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, B"},
     1},
    {"station at the same place as the previous one (22)",
     {},
     {"stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A",
      "stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, B"},
     1},
    {"stations out of order (22)",
     {},
     {"stazione, 3300, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A", "numero vetture, 3",
      "stazione, 1000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, B"},
     1},
    {"station position off the 50 m mark (8)",
     {},
     {"stazione, 825, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A"},
     1},
    {"section line holding a keyword", {"[montagna]", "montagna, 1000, 2000, 1"}, {}, 1},
    {"semicolon comment holding a keyword and a number",
     {},
     {"; segnale 2000 protegge il bivio", "segnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"},
     1},
    {"tab before a value", {}, {"sabbia,\t1"}, 1},
    {"entry of one value without it", {}, {"numero vetture"}, 1},
    {"negative position", {}, {"segnale, -100, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"}, 1},
    {"platform length off the 100 m mark (9)",
     {},
     {"stazione, 800, 28, 350, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A"},
     1},
};

// One TEST walks the whole table. check_case uses EXPECT, so a failing case does not stop the ones
// after it.
TEST(Diagnostics, Warnings) {
  for (const Case& c : kWarnings) check_case(c);
}

// Same loop over the fault cases. Each golden file holds the text of a run that ends with status
// 1.
TEST(Diagnostics, Faults) {
  for (const Case& c : kFaults) check_case(c);
}

}  // namespace
}  // namespace sb::test
