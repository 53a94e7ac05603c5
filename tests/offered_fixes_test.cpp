// The fixes the editor offers where the author's intent is not certain (a nearest stored
// value, a carried time, a slow order's length, the multiples of 50 around a position): each,
// made in the text, takes its diagnostic away, and none is applied by `check --fix`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/scenario_check.h"
#include "model/file_names.h"
#include "model/text_edits.h"

namespace sb::test {
namespace {

// Keeps the line file and the train file apart, so a fix can be made in whichever text its edit
// names.
struct Files {
  std::string line;
  std::string train;
};

// Wraps the bodies in the smallest headers with CRLF endings: the line body goes after [curve],
// and the train body goes after the general speed and adhesion entries, both before [fine]. Each
// entry in a body must end in "\r\n" so that [fine] stays on a line of its own.
Files scenario(const std::string& line_body, const std::string& train_body) {
  return {"[generale]\r\nlunghezza percorso, 6000\r\n[curve]\r\n" + line_body + "[fine]\r\n",
          "[generale]\r\nvelocita, 0, 30\r\naderenza, 0, 100\r\n" + train_body + "[fine]\r\n"};
}

// Checks in process with an empty folder, scenario "Prova" and line "L1", filing the texts under
// the leaves from file_names. Fix edits then name those same leaves, which the test compares
// against; only the diagnostics are kept.
std::vector<Diagnostic> checked(const Files& f) {
  return check_scenario_texts(
             "", "Prova", "L1",
             {{line_file_leaf("Prova"), f.line}, {train_file_leaf("Prova", "L1"), f.train}})
      .diagnostics;
}

// One case: usually one of the two bodies is empty. The test looks for `wanted` followed by
// "\r\n", so it must run to the end of its line, trailing spaces included, as in the adhesion
// case.
struct Offered {
  const char* what;
  std::string line_body;
  std::string train_body;
  std::string fix;     // the fix's message
  std::string wanted;  // the entry's line once the fix is made
};

TEST(OfferedFixes, EachTakesItsDiagnosticAwayAndNoneIsCertain) {
  const Offered cases[] = {
      {"gradient beyond its byte", "pendenza, 1700, 250\r\n", "",
       "Write 155, the nearest value stored as written", "pendenza, 1700, 155"},
      {"gradient below its byte", "pendenza, 1700, -300\r\n", "",
       "Write -100, the nearest value stored as written", "pendenza, 1700, -100"},
      {"adhesion beyond its byte", "", "aderenza, 500,  300 \r\n",
       "Write 255, the nearest value stored as written", "aderenza, 500,  255 "},
      {"speed-board speed between multiples of 5",
       "indicatori_vmax, 3000, 80,80,80,0, 52,80,80,0\r\n", "",
       "Write 50, the nearest value stored as written",
       "indicatori_vmax, 3000, 80,80,80,0, 50,80,80,0"},
      {"stop time with 75 minutes", "",
       "stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 8,75,0, A\r\n",
       "Write 9, 15, 0, the same time carried",
       "stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 9,15,0, A"},
      {"stop time with 90 seconds", "",
       "stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 8,59,90, A\r\n",
       "Write 9, 0, 30, the same time carried",
       "stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 9,0,30, A"},
      {"slow order's end written as its length", "",
       "rallentamento, 2500, 30, 2900, 0, 0, 0\r\n"
       "stazione, 3000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A\r\n"
       "stazione, 4000, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, B\r\n",
       "Write the length 400 m, from 2500 m to 2900 m", "rallentamento, 2500, 30, 400, 0, 0, 0"},
      {"station off the 50 m marks, the mark below", "",
       "stazione, 825, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A\r\n", "Write 800 m",
       "stazione, 800, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A"},
      {"station off the 50 m marks, the mark above", "",
       "stazione, 825, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A\r\n", "Write 850 m",
       "stazione, 850, 28, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A"},
      {"platform length off the 100 m marks", "",
       "stazione, 800, 28, 350, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A\r\n", "Write 400 m",
       "stazione, 800, 28, 400, 0,0,0, 0,0,0, 0,0,0, 60, 12,11,1, A"},
  };
  // For each case: find the fix by its message, make it in the text, check again and require its
  // diagnostic gone.
  for (const Offered& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = scenario(c.line_body, c.train_body);
    const std::vector<Diagnostic> before = checked(files);
    const Diagnostic* told = nullptr;
    const Fix* offered = nullptr;
    for (const Diagnostic& d : before) {
      for (const Fix& f : d.fixes) {
        // Every fix bearing the case's message must be non-applicable, which is what keeps `check
        // --fix` from making it.
        EXPECT_FALSE(f.applicable && f.message == c.fix) << "certain: " << f.message;
        // When several diagnostics offer the same message, the last one found is the one tested.
        if (f.message == c.fix) {
          told = &d;
          offered = &f;
        }
      }
    }
    ASSERT_NE(offered, nullptr) << "no fix " << c.fix;
    // The file of the fix's first edit decides which of the two texts is edited.
    const bool in_train = offered->edits.front().file == train_file_leaf("Prova", "L1");
    std::string& text = in_train ? files.train : files.line;
    const FixOutcome made = apply_fixes(text, offered->edits.front().file, {offered});
    // `applied` holds one flag per fix passed in; the single fix here must have gone in.
    ASSERT_TRUE(made.applied.front());
    text = made.text;
    EXPECT_NE(text.find(c.wanted + "\r\n"), std::string::npos) << text;
    for (const Diagnostic& d : checked(files)) {
      // A diagnostic counts as the same when severity and line match, plus the code for errors or
      // the warning name otherwise; messages are not compared, so any like diagnostic left on that
      // line fails the case.
      const bool same =
          d.severity == told->severity && d.where.line == told->where.line &&
          (d.severity == Severity::kError ? d.code == told->code : d.warning == told->warning);
      EXPECT_FALSE(same) << "still there: " << d.message;
    }
  }
}

// A semicolon where a comma goes is certainly a comma, and `check --fix` makes it one; a
// semicolon that ends the line goes away.
TEST(OfferedFixes, SemicolonsBetweenValuesAreCertain) {
  // The train entry has a semicolon after its position and another ending the line.
  Files files = scenario("", "segnale, 2000; 2, 3, 0, 0, 0, 2, 2, 0, 0, 0;\r\n");
  // Three rounds of check then apply: each round makes every applicable fix of one check, and the
  // next round checks the edited text for what remains.
  for (int round = 0; round < 3; ++round) {
    for (const Diagnostic& d : checked(files)) {
      for (const Fix& f : d.fixes) {
        if (!f.applicable) continue;
        files.train = apply_fixes(files.train, f.edits.front().file, {&f}).text;
      }
    }
  }
  EXPECT_NE(files.train.find("\r\nsegnale, 2000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0\r\n"),
            std::string::npos)
      << files.train;
  // Nothing at all is left after the rounds, warnings included.
  EXPECT_TRUE(checked(files).empty());
}

}  // namespace
}  // namespace sb::test
