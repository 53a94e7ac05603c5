// How many diagnostics are kept: past --error-limit and --warning-limit they are counted, not
// kept, one line says how many more were found, and a file of junk costs a bounded report.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lsp/json.h"
#include "model/diagnostic.h"
#include "report/diagnostics.h"
#include "test_support.h"

namespace sb::test {
namespace {

// A fault leaves its severity at the default, which the counts below take to be an error, and
// gives each one a distinct message so the last one found can be told apart.
Diagnostic fault(int n) {
  Diagnostic d;
  d.code = 15;
  d.message = "fault " + std::to_string(n);
  return d;
}

// Each warning carries a file because the warning limit is counted for each file on its own.
Diagnostic warning(const std::string& file, int n) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.where.file = file;
  d.message = "warning " + std::to_string(n);
  return d;
}

// Counts only what was stored in items; diagnostics past a limit are counted by Diagnostics but
// not stored.
std::size_t kept(const Diagnostics& found, Severity severity) {
  std::size_t n = 0;
  for (const Diagnostic& d : found.items) n += d.severity == severity ? 1 : 0;
  return n;
}

// Limits read {errors, warnings per file, warnings kept}, with 0 for no limit; for {20, 10, true},
// 20 of 25 faults are kept, and 10 warnings in each of two files make 20.
TEST(DiagnosticLimits, KeepUpToEachLimitAndCountTheRest) {
  struct Case {
    DiagnosticLimits limits;
    std::size_t faults_kept, warnings_kept;
  };
  // 25 faults, and 30 warnings in each of two files, found interleaved.
  const Case cases[] = {
      {{0, 0, true}, 25, 60},
      {{20, 50, true}, 20, 60},
      {{20, 10, true}, 20, 20},
      {{1, 0, false}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.limits.errors) + "/" +
                 std::to_string(c.limits.warnings_per_file));
    Diagnostics found;
    found.limits = c.limits;
    for (int k = 0; k < 30; ++k) {
      // add returns something that takes the note even when the fault is past the limit, as the
      // last_fault checks below show.
      if (k < 25) found.add(fault(k)).notes.push_back("note");
      found.add(warning("a.txt", k));
      found.add(warning("b.txt", k));
    }
    EXPECT_EQ(kept(found, Severity::kError), c.faults_kept);
    EXPECT_EQ(kept(found, Severity::kWarning), c.warnings_kept);
    // The totals count everything found, whatever the limits kept.
    EXPECT_EQ(found.faults(), 25u);
    EXPECT_EQ(found.warnings(), 60u);
    EXPECT_EQ(found.faults_not_kept(), 25u - c.faults_kept);
    ASSERT_EQ(found.warnings_by_file().size(), 2u);
    EXPECT_EQ(found.warnings_by_file()[0].file, "a.txt");
    EXPECT_EQ(found.warnings_by_file()[0].found, 30u);
    // The warnings split evenly over the two files, so each file keeps half.
    EXPECT_EQ(found.warnings_by_file()[1].kept, c.warnings_kept / 2);
    // The last fault is the last found, kept or not, with what it was given.
    ASSERT_NE(found.last_fault(), nullptr);
    EXPECT_EQ(found.last_fault()->message, "fault 24");
    ASSERT_EQ(found.last_fault()->notes.size(), 1u);
    EXPECT_EQ(found.last_fault()->notes[0].message, "note");
  }
}

// Five faults with a limit of 2 leave 3 unshown; Prova_L1-.txt has 3 warnings against a limit of
// 1, leaving 2; Prova_linea.txt's single warning fits its limit, so it gets no line.
TEST(DiagnosticLimits, OneLineSaysHowManyMoreWereFoundAndHowToSeeThem) {
  Diagnostics found;
  found.limits = {2, 1, true};
  for (int k = 0; k < 5; ++k) found.add(fault(k));
  for (int k = 0; k < 3; ++k) found.add(warning("Prova_L1-.txt", k));
  found.add(warning("Prova_linea.txt", 0));
  EXPECT_EQ(limit_lines(found, {}),
            (std::vector<std::string>{
                "3 more faults were found and not shown (--error-limit=2); --error-limit=0 shows "
                "them all",
                "2 more warnings in Prova_L1-.txt were found and not shown (--warning-limit=1); "
                "--warning-limit=0 shows them all"}));
  // Warnings that are not shown get no line about their limit.
  EXPECT_EQ(limit_lines(found, {.warnings = false}).size(), 1u);
  // With nothing found, no limit line is made.
  Diagnostics none;
  EXPECT_TRUE(limit_lines(none, {}).empty());
}

TEST(DiagnosticLimits, JsonGivesEachLimitLineAsANote) {
  Diagnostics found;
  found.limits = {1, 0, true};
  found.add(fault(0));
  found.add(fault(1));
  std::ostringstream out;
  // With a limit of 1, the second fault becomes a note with a null code, and its line uses the
  // singular "fault was".
  report_diagnostics(found, {.json = true}, out);
  const Json items = parse_json(out.str());
  ASSERT_EQ(items.items.size(), 2u);
  EXPECT_EQ(items.items[0]["severity"].text, "error");
  EXPECT_EQ(items.items[1]["severity"].text, "note");
  EXPECT_TRUE(items.items[1]["code"].is_null());
  EXPECT_EQ(items.items[1]["message"].text,
            "1 more fault was found and not shown (--error-limit=1); --error-limit=0 shows them "
            "all");
}

// A train file of 100 000 junk lines: a few lines of report, and the exit status of a file
// whose only diagnostics are warnings.
TEST(DiagnosticLimits, AHundredThousandJunkLinesGiveABoundedReport) {
  // The line file is valid; in the train file, each of the 100 000 "x" lines after the header
  // yields one warning.
  TempDir dir;
  write_bytes(dir.file("Prova_linea.txt"), "[generale]\r\nlunghezza percorso, 6000\r\n[fine]\r\n");
  std::string junk = "[generale]\r\nvelocita, 0, 30\r\naderenza, 0, 100\r\n";
  for (int k = 0; k < 100000; ++k) junk += "x\r\n";
  write_bytes(dir.file("Prova_L1-.txt"), junk + "[fine]\r\n");
  // The program keeps 50 warnings without a --warning-limit option: 100000 minus 50 leaves 99950
  // unshown.
  const std::string limit_line =
      "scenario_builder: 99950 more warnings in Prova_L1-.txt were found and not shown "
      "(--warning-limit=50); --warning-limit=0 shows them all\n";

  // Warnings alone give status 0; the limit line ends stderr, and stderr stays under 64 KiB.
  ProgramResult r = run_program({"check", "Prova", "L1"}, dir.path());
  EXPECT_EQ(r.status, 0);
  ASSERT_GE(r.err.size(), limit_line.size());
  EXPECT_EQ(r.err.substr(r.err.size() - limit_line.size()), limit_line);
  EXPECT_LT(r.err.size(), 64u * 1024u);
  EXPECT_NE(r.out.find("; 0 errors, 100000 warnings\n"), std::string::npos) << r.out;

  // With --warnings-as-errors the status becomes 1, and a limit of 3 leaves 99997 unshown.
  r = run_program({"check", "--warnings-as-errors", "--warning-limit=3", "Prova", "L1"},
                  dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("99997 more warnings in Prova_L1-.txt were found"), std::string::npos);

  // --no-warnings silences stderr entirely, but the summary on stdout still counts every warning.
  r = run_program({"check", "--no-warnings", "Prova", "L1"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("; 0 errors, 100000 warnings\n"), std::string::npos) << r.out;

  // A limit that is not a whole number is refused with status 2.
  r = run_program({"check", "--error-limit=twenty", "Prova", "L1"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--error-limit takes a whole number, 0 for no limit, not \"twenty\""),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace sb::test
