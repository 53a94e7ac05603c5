// `explain`: every fault code and every warning has its explanation, each example gives
// exactly its own code or warning, and the command prints them.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "decompiler/decompile.h"
#include "driver/explain_run.h"
#include "driver/option_table.h"
#include "example_compile.h"
#include "model/cell_geometry.h"
#include "model/warnings.h"
#include "report/explanations.h"
#include "test_support.h"

namespace sb::test {
namespace {

// Every fault code the program reports.
const std::set<std::int32_t> kFaultCodes = {1,  2,  3,  4,   5,   6,   7,    8,   9,  10,
                                            11, 12, 13, 15,  16,  17,  18,   19,  20, 21,
                                            22, 24, 25, 101, 102, 103, 1250, 1251};

// Fault explanations are keyed by code and warning explanations by name. Code 14 is absent from
// kFaultCodes, and the set comparison below fails on any code that is missing or extra.
TEST(Explanations, CoverEveryFaultCodeAndEveryWarningOnce) {
  std::set<std::int32_t> codes;
  for (const Explanation& e : fault_explanations()) {
    // insert().second is false for a code already in the set, so a code explained twice fails here
    // and names the code.
    EXPECT_TRUE(codes.insert(e.code).second) << "code " << e.code << " explained twice";
    // A fault explanation carries no name; its code alone identifies it.
    EXPECT_TRUE(e.name.empty());
  }
  EXPECT_EQ(codes, kFaultCodes);

  std::vector<std::string_view> explained, warnings;
  for (const Explanation& e : warning_explanations()) {
    // Warning explanations carry code 0 and are found by name instead.
    EXPECT_EQ(e.code, 0);
    explained.push_back(e.name);
  }
  for (const WarningInfo& w : warning_table()) {
    if (w.source == WarningSource::kReading) warnings.push_back(w.name);
  }
  EXPECT_EQ(explained, warnings);

  // Every warning, the reading's and decompile's, has one row under a name of its own.
  std::set<std::string_view> names;
  std::set<Warning> rows;
  for (const WarningInfo& w : warning_table()) {
    // Checks that no two rows share a name and no two share a Warning value.
    EXPECT_TRUE(names.insert(w.name).second) << w.name;
    EXPECT_TRUE(rows.insert(w.warning).second) << w.name;
    // Compares addresses, so warning_info must hand back this very row of the table, not an equal
    // one.
    EXPECT_EQ(&warning_info(w.warning), &w) << w.name;
  }
  // With every row's Warning distinct, this size means the table holds as many values as run from
  // 0 up to kRoundTripDifference.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(Warning::kRoundTripDifference) + 1);
}

TEST(Explanations, EveryOneHasASummaryACauseAndAFix) {
  // Both tables go through the same checks in turn, faults first.
  for (const auto table : {fault_explanations(), warning_explanations()}) {
    for (const Explanation& e : table) {
      const std::string key = explanation_key(e);
      // The key must lead back to this entry itself: find_explanation(explanation_key(e)) has to
      // return the address of e.
      EXPECT_EQ(find_explanation(key), &e) << key;
      const std::string summary = explanation_summary(e);
      EXPECT_FALSE(summary.empty()) << key;
      // Any summary holding the word "unknown" fails its row.
      EXPECT_EQ(summary.find("unknown"), std::string::npos) << key << ": " << summary;
      // Lengths are counted in bytes: more than 40 for the cause and more than 20 for the fix.
      EXPECT_GT(e.cause.size(), 40u) << key;
      EXPECT_GT(e.fix.size(), 20u) << key;
    }
  }
  // 14 has no explanation, and neither "unknown" nor the empty string is a key.
  EXPECT_EQ(find_explanation("14"), nullptr);
  EXPECT_EQ(find_explanation("unknown"), nullptr);
  EXPECT_EQ(find_explanation(""), nullptr);
}

// A scenario marked no_line_file passes no line file at all (nullopt); otherwise its line text is
// built by example_line_file.
Diagnosis compile_example(const ExampleScenario& x) {
  return compile_scenario(x.no_line_file ? std::nullopt : std::optional(example_line_file(x)),
                          example_train_file(x));
}

// A fault example must fail with status 1, report its own code and nothing else, and give no
// warning.
TEST(Explanations, EachFaultExampleGivesExactlyItsCode) {
  for (const Explanation& e : fault_explanations()) {
    const Diagnosis d = compile_example(e.example);
    EXPECT_EQ(d.status, 1) << "code " << e.code << "\n" << d.err;
    EXPECT_EQ(d.faults, std::vector<std::int32_t>{e.code}) << "code " << e.code << "\n" << d.err;
    EXPECT_TRUE(d.warnings.empty()) << "code " << e.code << "\n" << d.err;
    // Only codes from 1250 up are also reported as error_stop. For example, code 1250 expects
    // error_stop 1250, while code 16 expects 0.
    EXPECT_EQ(d.error_stop, e.code >= 1250 ? e.code : 0) << d.err;
  }
}

// A warning example must succeed, with no fault and exactly the one warning whose name the
// explanation carries.
TEST(Explanations, EachWarningExampleGivesExactlyItsWarningAndNoFault) {
  for (const Explanation& e : warning_explanations()) {
    const Diagnosis d = compile_example(e.example);
    EXPECT_EQ(d.status, 0) << e.name << "\n" << d.err;
    EXPECT_TRUE(d.faults.empty()) << e.name << "\n" << d.err;
    EXPECT_EQ(d.warnings, std::vector<std::string>{std::string(e.name)}) << e.name << "\n" << d.err;
  }
}

// The smallest pair of files is the baseline: no fault and no warning.
TEST(Explanations, TheSmallestFilesCompileCleanly) {
  const Diagnosis d =
      compile_scenario(std::string(kSmallestLineFile), std::string(kSmallestTrainFile));
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_TRUE(d.faults.empty()) << d.err;
  EXPECT_TRUE(d.warnings.empty()) << d.err;
}

// The train line repeats 3 times, with {p} set to k * 400 for k = 0, 1, 2, giving 0, 400 and 800.
// The shown form writes the first two and sums up the rest, up to the last position, (3 - 1) * 400
// = 800.
TEST(Explanations, ARepeatedLineIsWrittenOutForTheProgramAndSummedUpForTheAuthor) {
  const ExampleScenario x{
      .train_file = "[generale]\nstazione, {p}, 26, X\n[fine]\n", .repeat = 3, .step = 400};
  EXPECT_EQ(example_train_file(x),
            "[generale]\nstazione, 0, 26, X\nstazione, 400, 26, X\nstazione, 800, 26, X\n"
            "[fine]\n");
  EXPECT_EQ(shown_train_file(x),
            "[generale]\nstazione, 0, 26, X\nstazione, 400, 26, X\n"
            "... (3 such lines, every 400 m up to 800 m)\n[fine]\n");
  // A scenario that gives no line text gets the smallest line file.
  EXPECT_EQ(example_line_file(x), kSmallestLineFile);
}

// The texts written out in tables quote the run-out as the model defines it, as the messages
// built at run time do.
TEST(Explanations, QuoteTheRunOutAsTheModelHasIt) {
  // The text is built from kRunOut at run time, so the table's summary and the explanation's cause
  // must both quote the model's value followed by " m".
  const std::string run_out = std::to_string(kRunOut) + " m";
  const WarningInfo* in_run_out = &warning_info(Warning::kInRunOut);
  EXPECT_NE(in_run_out->summary.find(run_out), std::string_view::npos) << in_run_out->summary;
  bool explained = false;
  for (const Explanation& e : warning_explanations()) {
    if (e.name != in_run_out->name) continue;
    explained = true;
    EXPECT_NE(e.cause.find(run_out), std::string_view::npos) << e.cause;
  }
  // Fails when in-run-out has no warning explanation at all, which the loop alone would let pass.
  EXPECT_TRUE(explained);
}

TEST(ExplainCommand, PrintsTheCauseTheExampleAndTheFix) {
  TempDir dir;
  const ProgramResult r = run_program({"explain", "16"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const Explanation& e = *find_explanation("16");
  EXPECT_EQ(r.out, explanation_text(e));
  // rfind(text, 0) == 0 is a prefix test: the output must open with the summary line.
  EXPECT_EQ(r.out.rfind("error 16: " + explanation_summary(e) + "\n", 0), 0u) << r.out;
  for (const char* part : {"\nCause\n", "\nExample\n", "\nFix\n", "segnale, 5010,"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
  // Walks the output one line at a time; every line except the summary may hold at most 78 bytes.
  for (std::size_t begin = 0, end; begin < r.out.size(); begin = end + 1) {
    end = r.out.find('\n', begin);
    if (r.out.compare(begin, 6, "error ") == 0) continue;  // the summary line is not wrapped
    EXPECT_LE(end - begin, 78u) << r.out.substr(begin, end - begin);
  }
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ExplainCommand, ExplainsAWarningByItsName) {
  TempDir dir;
  const ProgramResult r = run_program({"explain", "list-start"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("warning list-start: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("aderenza, 1000, 100"), std::string::npos) << r.out;
}

// Run alone, explain prints explanation_list. Each key must start a line, indented by two spaces
// and followed by a space, with its summary on that same line.
TEST(ExplainCommand, AloneListsEveryCodeAndWarningWithItsSummary) {
  TempDir dir;
  const ProgramResult r = run_program({"explain"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, explanation_list());
  for (const auto table : {fault_explanations(), warning_explanations()}) {
    for (const Explanation& e : table) {
      const std::string row = "  " + explanation_key(e) + " ";
      // The leading "\n" anchors the row at a line start, so a key is not matched inside a longer
      // one.
      const std::size_t at = r.out.find("\n" + row);
      ASSERT_NE(at, std::string::npos) << row;
      // Searching from at + 1 skips the newline the row starts after, so end closes this row's
      // line.
      const std::size_t end = r.out.find('\n', at + 1);
      EXPECT_NE(r.out.substr(at, end - at).find(explanation_summary(e)), std::string::npos);
    }
  }
}

// Each case exits with status 2, puts its message on stderr and prints nothing on stdout.
// "Unknown-Keyword" is refused here even though its lowercase form names a warning.
TEST(ExplainCommand, RefusesWhatItDoesNotKnow) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"explain", "14"}, "no fault code, warning or command is called \"14\""},
      {{"explain", "Unknown-Keyword"},
       "no fault code, warning or command is called \"Unknown-Keyword\""},
      {{"explain", "16", "17"}, "unexpected argument \"17\""},
  };
  for (const Case& c : cases) {
    const ProgramResult r = run_program(c.args, dir.path());
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// A key near a warning's name is offered it; a fault code one digit off is another fault.
TEST(ExplainCommand, OffersTheWarningNearAMistypedKey) {
  TempDir dir;
  // Whole stderr texts are compared. Underscores, case and missing dashes get a suggestion; "61"
  // gets none, since a fault code one digit off is another code.
  const std::pair<std::string, std::string> cases[] = {
      {"curve_order",
       "scenario_builder: no fault code, warning or command is called \"curve_order\"; "
       "'scenario_builder "
       "explain' lists them; did you mean \"curve-order\"?\n"},
      {"Unknown-Keyword",
       "scenario_builder: no fault code, warning or command is called \"Unknown-Keyword\"; "
       "'scenario_builder "
       "explain' lists them; did you mean \"unknown-keyword\"?\n"},
      {"namecharacters",
       "scenario_builder: no fault code, warning or command is called \"namecharacters\"; "
       "'scenario_builder "
       "explain' lists them; did you mean \"name-characters\"?\n"},
      {"61",
       "scenario_builder: no fault code, warning or command is called \"61\"; 'scenario_builder "
       "explain' "
       "lists them\n"},
  };
  for (const auto& [key, err] : cases) {
    const ProgramResult r = run_program({"explain", key}, dir.path());
    EXPECT_EQ(r.status, 2) << key;
    EXPECT_EQ(r.err, err);
  }
}

}  // namespace
// A command is explained by its own part of the usage text, whatever it is; the list names
// every command that has one, so the shell completion offers them.
TEST(ExplainCommand, ExplainsEveryCommandByItsUsage) {
  TempDir dir;
  const std::string list = explanation_list();
  std::size_t explained = 0;
  for (const CommandRow& c : command_table()) {
    // Rows lacking a name or an about text are not counted and not run.
    if (c.name.empty() || c.about.empty()) continue;
    ++explained;
    const ProgramResult r = run_program({"explain", std::string(c.name)}, dir.path());
    ASSERT_EQ(r.status, 0) << c.name << r.err;
    // A command's explanation is exactly its usage_text.
    EXPECT_EQ(r.out, usage_text(c.mode)) << c.name;
    EXPECT_NE(list.find("\n  " + std::string(c.name) + " "), std::string::npos) << c.name;
  }
  EXPECT_GE(explained, 8u);
  const ProgramResult r = run_program({"explain", "decompile"}, dir.path());
  EXPECT_EQ(r.out, read_bytes(std::string(SB_FIXTURES) + "/golden/usage/decompile.txt"));
  EXPECT_NE(list.find("\nCommands (scenario_builder explain COMMAND):\n"), std::string::npos);
  EXPECT_NE(list.find("\n  decompile  Recover the text files of a compiled scenario\n"),
            std::string::npos)
      << list;
}

// The explanation of a warning of decompile, word for word.
TEST(ExplainCommand, ExplainsAWarningOfDecompile) {
  TempDir dir;
  const ProgramResult r = run_program({"explain", "no-route-matrix"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "warning no-route-matrix (decompile): the curves are unknown: there is no route "
            "matrix file\n"
            "\n"
            "Cause\n"
            "  The scenario was compiled without its route plan (--no-geometry), so there\n"
            "  is no route matrix file, and the curves are kept nowhere else. The recovered\n"
            "  line file has no curve entry, and the check compiles it without the route\n"
            "  plan: when the track and station files come back byte for byte, the exit\n"
            "  status is 0.\n"
            "\n"
            "Example\n"
            "    scenario_builder compile --no-geometry SCENARIO LINE\n"
            "    scenario_builder decompile --out recovered SCENARIO LINE\n"
            "\n"
            "Fix\n"
            "  Decompile from a compile with the route plan if there is one; otherwise the\n"
            "  recovered files give the same bytes again when compiled with --no-geometry.\n"
            "  Add the curves by hand before compiling with the route plan.\n");
  // A name one letter short of "no-route-matrix" is refused with status 2 and offered the right
  // name.
  const ProgramResult near = run_program({"explain", "no-route-matrx"}, dir.path());
  EXPECT_EQ(near.status, 2);
  EXPECT_NE(near.err.find("did you mean \"no-route-matrix\"?"), std::string::npos) << near.err;
}

// Every warning decompile gives carries a name that explain knows: the warnings of a build
// without the route plan, of files compiled after a fault and of a hand-edited cell.
TEST(ExplainCommand, EveryWarningOfDecompileIsNamedAndExplained) {
  const std::string list = explanation_list();
  for (const WarningInfo& w : warning_table()) {
    if (w.source != WarningSource::kDecompile) continue;
    EXPECT_NE(list.find("\n  " + std::string(w.name) + " "), std::string::npos) << w.name;
    EXPECT_FALSE(w.summary.empty() || w.cause.empty() || w.commands.empty() || w.fix.empty())
        << w.name;
    const std::string text = decompile_warning_text(w);
    EXPECT_EQ(text.rfind("warning " + std::string(w.name) + " (decompile): ", 0), 0u) << text;
  }
  // A decompile without a route plan and of a track table with one cell's field changed.
  const MemoryBuild first = compile_in_memory("S", "L", std::string(kSmallestLineFile),
                                              std::string(kSmallestTrainFile), false);
  CompiledTables t;
  t.track = first.scenario->track_table;
  t.stations.assign(first.scenario->station_table.begin(), first.scenario->station_table.end());
  // Makes sure cell 10 exists before one of its fields is changed.
  ASSERT_GT(t.track.size(), 10u);
  t.track[10].value3 = 1234;
  const DecompiledFiles d = decompile(t, "S", "L");
  ASSERT_GE(d.warnings.size(), 2u);
  std::set<std::string> names;
  for (const std::string& w : d.warnings) {
    ASSERT_EQ(w.back(), ']') << w;
    // Each warning ends " [name]". For "x [ab]", size 6, rfind(" [") is 1, so the name starts at 3
    // and is 6 - 1 - 3 = 2 bytes long: "ab".
    const std::string name = w.substr(w.rfind(" [") + 2, w.size() - w.rfind(" [") - 3);
    ASSERT_NE(find_warning(name), nullptr) << w;
    EXPECT_EQ(find_warning(name)->source, WarningSource::kDecompile) << w;
    names.insert(name);
  }
  EXPECT_TRUE(names.contains("no-route-matrix"));
  EXPECT_TRUE(names.contains("round-trip-difference"));
}

}  // namespace sb::test
