// Fixes made in the author's text: the edits of fixes applied to a file's bytes, the diff that
// --dry-run prints, and `check --fix` on the built-in scenario with one mistake put in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/text_edits.h"
#include "report/unified_diff.h"
#include "test_support.h"

namespace sb::test {
namespace {

TextEdit edit(std::int64_t line, std::int64_t column, std::int64_t end_column, std::string text,
              std::int64_t end_line = 0) {
  return {"f.txt", line, column, end_line == 0 ? line : end_line, end_column, std::move(text)};
}

Fix fix_of(std::vector<TextEdit> edits) {
  Fix f;
  f.message = "fix";
  f.edits = std::move(edits);
  f.applicable = true;
  return f;
}

struct FixCase {
  const char* what;
  std::string text;
  std::vector<Fix> fixes;
  std::string expected;
  std::vector<bool> applied;
};

TEST(TextEdits, FixesAreMadeWholeOrNotAtAll) {
  const std::string crlf_text = "ab cd\r\nef\r\n";
  const FixCase cases[] = {
      {"a replacement and an insertion on two lines",
       crlf_text,
       {fix_of({edit(1, 4, 6, "XY")}), fix_of({edit(2, 1, 1, "[")})},
       "ab XY\r\n[ef\r\n",
       {true, true}},
      {"lines ended by a lone CR or LF, as the reader ends them",
       "a\rb\nc",
       {fix_of({edit(2, 1, 2, "B")}), fix_of({edit(3, 2, 2, "!")})},
       "a\rB\nc!",
       {true, true}},
      {"an insertion at the end of the file, one line past the last",
       crlf_text,
       {fix_of({edit(3, 1, 1, "[fine]\r\n")})},
       crlf_text + "[fine]\r\n",
       {true}},
      {"a second fix of the same bytes is left out",
       crlf_text,
       {fix_of({edit(1, 1, 3, "X")}), fix_of({edit(1, 2, 4, "Y")})},
       "X cd\r\nef\r\n",
       {true, false}},
      {"two insertions at one place: the second is left out",
       crlf_text,
       {fix_of({edit(1, 1, 1, "X")}), fix_of({edit(1, 1, 1, "Y")})},
       "Xab cd\r\nef\r\n",
       {true, false}},
      {"a fix one of whose edits is stale is not made at all",
       crlf_text,
       {fix_of({edit(1, 1, 2, "A"), edit(2, 1, 9, "?")}), fix_of({edit(2, 3, 3, "g")})},
       "ab cd\r\nefg\r\n",
       {false, true}},
      {"an edit across a line end",
       crlf_text,
       {fix_of({edit(1, 6, 1, " ", 2)})},
       "ab cd ef\r\n",
       {true}},
      {"a column past the line's end is no place of the file",
       crlf_text,
       {fix_of({edit(2, 4, 4, "x")})},
       crlf_text,
       {false}},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const Fix*> fixes;
    for (const Fix& f : c.fixes) fixes.push_back(&f);
    const FixOutcome out = apply_fixes(c.text, "f.txt", fixes);
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(out.applied, c.applied);
  }
  // An edit of another file is never made in this one.
  const Fix other = [] {
    Fix f = fix_of({edit(1, 1, 1, "X")});
    f.edits[0].file = "g.txt";
    return f;
  }();
  EXPECT_EQ(apply_fixes(crlf_text, "f.txt", {&other}).text, crlf_text);
}

TEST(UnifiedDiff, HunksWithThreeLinesOfContext) {
  EXPECT_EQ(unified_diff("a\r\nb\r\n", "a\r\nb\r\n", "x", "x"), "");
  std::string before, after;
  for (int i = 1; i <= 20; ++i) {
    before += "l" + std::to_string(i) + "\r\n";
    after += (i == 2 ? "L2" : i == 15 ? "L15" : "l" + std::to_string(i)) + "\r\n";
    if (i == 16) after += "new\r\n";
  }
  EXPECT_EQ(unified_diff(before, after, "a.txt", "a.txt"),
            "--- a.txt\n+++ a.txt\n"
            "@@ -1,5 +1,5 @@\n l1\n-l2\n+L2\n l3\n l4\n l5\n"
            "@@ -12,8 +12,9 @@\n l12\n l13\n l14\n-l15\n+L15\n l16\n+new\n l17\n l18\n l19\n");
  // Everything removed: the empty side names line 0.
  EXPECT_EQ(unified_diff("a\n", "", "f", "f"), "--- f\n+++ f\n@@ -1,1 +0,0 @@\n-a\n");
}

const std::string kLineLeaf = "Roccalta_ Valfiorita_linea.txt";
const std::string kTrainLeaf = "Roccalta_ Valfiorita_LINEA 7-.txt";
const std::vector<std::string> kNames = {"Roccalta_ Valfiorita", "LINEA 7"};

struct Mistake {
  const char* what;
  bool train;        // in the train file (else the line file)
  std::string from;  // the first occurrence of this text ...
  std::string to;    // ... becomes this
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string> args(std::vector<std::string> head) {
  head.insert(head.end(), kNames.begin(), kNames.end());
  return head;
}

// Each mistake, put into the built-in files, is fixed by `check --fix`: the check after it is
// clean and the compiled files are those of the files without the mistake.
TEST(CheckFix, EachCertainMistakeIsFixedToTheFilesWithoutIt) {
  TempDir clean;
  ASSERT_EQ(run_program({"sources", "--dir", clean.path()}, clean.path()).status, 0);
  ASSERT_EQ(run_program(args({"compile", "--out", "out"}), clean.path()).status, 0);
  const Mistake mistakes[] = {
      {"misspelt line keyword", false, "lunghezza percorso", "lunghezza percoso"},
      {"misspelt train keyword", true, "aderenza,", "aderenze,"},
      {"case-sensitive keyword capitalised", false, "progressiva chilometrica uno",
       "Progressiva chilometrica uno"},
      {"tab between values", false, "curvad4,  1500", "curvad4,\t1500"},
      {"number with a blank", false, "18000", "18 000"},
      {"blanks after a name", true, "ROCCALTA", "ROCCALTA   "},
      {"missing general section", true, "[generale]\r\n", ""},
      {"section line holding a keyword", false, "[montagne]", "[montagna]"},
      {"semicolon between values", true, "stazione,     800, 28,", "stazione,     800; 28,"},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.what);
    TempDir dir;
    ASSERT_EQ(run_program({"sources", "--dir", dir.path()}, dir.path()).status, 0);
    const std::string leaf = m.train ? kTrainLeaf : kLineLeaf;
    const std::string path = dir.file(leaf);
    write_bytes(path, replaced(read_bytes(path), m.from, m.to));
    const std::string other = dir.file(m.train ? kLineLeaf : kTrainLeaf);
    const std::string other_before = read_bytes(other);

    const ProgramResult dry = run_program(args({"check", "--fix", "--dry-run"}), dir.path());
    EXPECT_EQ(dry.status, 1) << dry.err;
    EXPECT_EQ(dry.out.rfind("--- " + leaf + "\n+++ " + leaf + "\n@@ -", 0), 0u) << dry.out;
    EXPECT_NE(dry.err.find("would fix"), std::string::npos) << dry.err;

    const ProgramResult fixed = run_program(args({"check", "--fix"}), dir.path());
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_NE(fixed.err.find(": fixed: "), std::string::npos) << fixed.err;
    EXPECT_EQ(read_bytes(other), other_before);  // the file without the mistake is kept
    ASSERT_EQ(run_program(args({"compile", "--out", "out"}), dir.path()).status, 0);
    for (const std::string leaf :
         {"Roccalta_ Valfiorita_linea.dat", "Roccalta_ Valfiorita_LINEA 7.dat",
          "Roccalta_ Valfiorita_LINEA 7.sim"}) {
      EXPECT_EQ(read_bytes(dir.file("out/" + leaf)), read_bytes(clean.file("out/" + leaf))) << leaf;
    }
    // Once fixed, nothing is left to fix.
    const ProgramResult again = run_program(args({"check", "--fix", "--dry-run"}), dir.path());
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("nothing to fix"), std::string::npos) << again.err;
  }
}

// A fault without a certain fix (a station off the 50 m marks) is left to the author: the check
// says what is left, and the file stays as it was, byte for byte.
TEST(CheckFix, UncertainFixesAndFaultsAreLeft) {
  TempDir dir;
  ASSERT_EQ(run_program({"sources", "--dir", dir.path()}, dir.path()).status, 0);
  const std::string path = dir.file(kTrainLeaf);
  const std::string text = replaced(read_bytes(path), "stazione,     800,", "stazione,     825,");
  write_bytes(path, text);
  const ProgramResult r = run_program(args({"check", "--fix"}), dir.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("nothing to fix"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(path), text);
  EXPECT_EQ(run_program(args({"check", "--dry-run"}), dir.path()).status, 2);
}

}  // namespace
}  // namespace sb::test
