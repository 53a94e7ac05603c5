// The `decompile` command: the files it writes compile to the same bytes; what it cannot give
// back is a warning with exit status 1; damaged input is an error naming the file and the
// byte, and existing text files stay unless --force.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "author_fixture.h"
#include "format/station_file.h"
#include "lsp/scenario_check.h"
#include "test_support.h"

namespace sb::test {
namespace {

const std::string kLineText = "Collina_linea.txt";
const std::string kTrainText = "Collina_L2-.txt";
const std::string kRoute = "Collina_linea.dat";
const std::string kStations = "Collina_L2.sim";
const std::string kTrack = "Collina_L2.dat";

ProgramResult decompile(const TempDir& dir, std::vector<std::string> options) {
  std::vector<std::string> args = {"decompile"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(kAuthorScenario);
  args.push_back(kAuthorLine);
  return run_program(args, dir.path());
}

// A folder holding only the compiled files of the author's fixture.
void compiled_only(const TempDir& dir, const std::vector<std::string>& compile_options = {}) {
  for (const std::string& leaf : {kLineText, kTrainText}) {
    write_bytes(dir.file(leaf), read_bytes(std::string(SB_FIXTURES) + "/author/" + leaf));
  }
  std::vector<std::string> args = {"compile"};
  args.insert(args.end(), compile_options.begin(), compile_options.end());
  args.push_back(kAuthorScenario);
  args.push_back(kAuthorLine);
  ASSERT_EQ(run_program(args, dir.path()).status, 0);
  std::filesystem::remove(fs_path(dir.file(kLineText)));
  std::filesystem::remove(fs_path(dir.file(kTrainText)));
}

// Compiles the text files in `from` into `to` and compares the compiled files with `reference`.
void expect_same_compiled_files(const TempDir& reference, const std::string& from,
                                const std::vector<std::string>& leaves, bool geometry = true) {
  TempDir to;
  std::vector<std::string> args = {"compile", "--dir", from, "--out", to.path()};
  if (!geometry) args.push_back("--no-geometry");
  args.push_back(kAuthorScenario);
  args.push_back(kAuthorLine);
  const ProgramResult r = run_program(args, to.path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& leaf : leaves) {
    EXPECT_EQ(read_bytes(to.file(leaf)), read_bytes(reference.file(leaf))) << leaf;
  }
}

TEST(DecompileCommand, WritesFilesThatCompileToTheSameBytesIntoANewFolder) {
  TempDir dir;
  compiled_only(dir);
  const std::string out = dir.file("recovered/sources");
  const ProgramResult r = decompile(dir, {"--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  expect_same_compiled_files(dir, out, {kRoute, kStations, kTrack});
  const ProgramResult check = decompile(dir, {"--check"});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "decompiled files compile to the same bytes\n");
}

TEST(DecompileCommand, BuiltInRunRoundTrips) {
  TempDir dir;
  ASSERT_EQ(run_program({"--dir", dir.path()}, dir.path()).status, 0);
  const ProgramResult r =
      run_program({"decompile", "--check", "Roccalta_ Valfiorita", "LINEA 7"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "decompiled files compile to the same bytes\n");
}

TEST(DecompileCommand, ExistingTextFilesAreReplacedOnlyWithForce) {
  TempDir dir;
  compiled_only(dir);
  write_bytes(dir.file(kTrainText), "mine\r\n");
  const ProgramResult r = decompile(dir, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(kTrainText), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(dir.file(kTrainText)), "mine\r\n");
  EXPECT_FALSE(exists(dir.file(kLineText)));

  const ProgramResult forced = decompile(dir, {"--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(read_bytes(dir.file(kTrainText)), "mine\r\n");
  EXPECT_TRUE(exists(dir.file(kLineText)));
}

// Without a route matrix file the curves are unknown: a warning says so, and the files come back
// byte for byte as a compile without the route plan makes them, so the exit status is 0.
TEST(DecompileCommand, WithoutRouteMatrixWarnsAndWritesNoCurves) {
  TempDir dir;
  compiled_only(dir, {"--no-geometry"});
  const std::string out = dir.file("out");
  const ProgramResult r = decompile(dir, {"--out", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: there is no route matrix file"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(out + "/" + kLineText).find("curva"), std::string::npos);
  expect_same_compiled_files(dir, out, {kStations, kTrack}, false);
}

// Each edit is one no source can make: the command warns at the place, still writes the files
// and exits with 1; --check names the place too.
TEST(DecompileCommand, HandEditedFilesWarnAtThePlace) {
  struct Case {
    std::string file;
    std::size_t offset;
    char byte;
    std::string said;
  } cases[] = {
      // The approach mark of cell 40, which no signal or station marks.
      {kTrack, 40 * 15 + 10, 77, "the track file, cell 40 (1950 to 2000 m), field approach_mark"},
      // A signal time in a plain cell: only a signal writes one.
      {kTrack, 41 * 15 + 9, 5, "the track file, cell 41 (2000 to 2050 m), field signal_time"},
      // The lowest bit of metre 500's first coordinate in the route plan.
      {kRoute, 8 + 10 * 498 + 2, 1,
       "that no step of the route plan makes (metre 500, 501, 502): metre 500 holds "
       "(4.9406564584124654e-324, 500), which neither a straight step nor a turn of one of "
       "the six curve classes makes from the two metres before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    TempDir dir;
    compiled_only(dir);
    std::string bytes = read_bytes(dir.file(c.file));
    const std::size_t at = c.offset;
    bytes[at] = static_cast<char>(bytes[at] ^ c.byte);
    write_bytes(dir.file(c.file), bytes);
    const ProgramResult r = decompile(dir, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_TRUE(exists(dir.file(kLineText)));
    const ProgramResult check = decompile(dir, {"--check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("decompiled files compile to other bytes: the "), std::string::npos)
        << check.out;
  }
}

TEST(DecompileCommand, ForcedCompileAfterAFaultWarns) {
  TempDir dir;
  const std::string line =
      "[generale]\r\nlunghezza percorso, 5000\r\nprogressiva chilometrica uno, 0, 25, 0\r\n"
      "[fine]\r\n";
  const std::string train =
      "[generale]\r\nvelocita, 0, 30\r\naderenza, 0, 100\r\nstazione, 1000, 22, 300, 0, 0, 0, "
      "0,0,0, 0,0,0, 1, 12, 0, 0, A\r\n[fine]\r\n";
  write_bytes(dir.file("Collina_linea.txt"), line);
  write_bytes(dir.file("Collina_L2-.txt"), train);
  ASSERT_EQ(run_program({"compile", "--force", kAuthorScenario, kAuthorLine}, dir.path()).status,
            1);
  const ProgramResult r = decompile(dir, {"--out", dir.file("out")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("compiling the recovered files reports fault 2"), std::string::npos)
      << r.err;
}

TEST(DecompileCommand, DamagedInputIsAnErrorAndNothingIsWritten) {
  struct Case {
    std::string file;
    std::size_t cut;  // bytes taken off the end
    std::string said;
  } cases[] = {
      {kTrack, 7, "Collina_L2.dat\": malformed track file at byte"},
      {kTrack, 15, "the file holds 280 cells, but the route length of 7000 m"},
      {kStations, 3, "Collina_L2.sim\": malformed station file at byte"},
      {kRoute, 4, "malformed route matrix file at byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    TempDir dir;
    compiled_only(dir);
    const std::string bytes = read_bytes(dir.file(c.file));
    write_bytes(dir.file(c.file), bytes.substr(0, bytes.size() - c.cut));
    const FolderState before = folder_state(dir.path());
    const ProgramResult r = decompile(dir, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(folder_state(dir.path()), before);
  }
}

}  // namespace
}  // namespace sb::test

namespace sb::test {
namespace {

// A decompile killed between its two renames leaves the new line file in place, the new train
// file under its temporary name beside the old one, and the record of the set. Every reader of
// text files completes the set first, says so, and reads the new pair: check, a compile into
// another folder, and the language server's check. The old train file has a fault, so a
// reader of the mixed pair would report it.
TEST(DecompileCommand, ReadersOfTextFilesCompleteADecompileLeftHalfReplaced) {
  TempDir compiled;
  compiled_only(compiled);
  ASSERT_EQ(decompile(compiled, {}).status, 0);
  const std::string new_line = read_bytes(compiled.file(kLineText));
  const std::string new_train = read_bytes(compiled.file(kTrainText));
  const std::string old_train =
      "[generale]\r\nvelocita, 0, 30\r\naderenza, 0, 100\r\n"
      "stazione, 2925, 26, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,0,0, MONTE\r\n[fine]\r\n";
  const auto leave_half_replaced = [&](const TempDir& dir) {
    write_bytes(dir.file(kLineText), new_line);
    write_bytes(dir.file(kTrainText + ".tmp7"), new_train);
    write_bytes(dir.file(kTrainText), old_train);
    write_bytes(dir.file(kTrainText + ".tmp7.1"), old_train);
    write_bytes(dir.file("scenario_builder.replacing"),
                "scenario_builder replacing text files\n" + kLineText + ".tmp6\t" + kLineText +
                    "\t" + kLineText + ".tmp6.1\n" + kTrainText + ".tmp7\t" + kTrainText + "\t" +
                    kTrainText + ".tmp7.1\nend\n");
  };
  const std::string account =
      "scenario_builder: a decompile was stopped while it replaced its text files; the "
      "replacement is completed now: \"" +
      kLineText + "\" and \"" + kTrainText + "\" are all new\n";
  const auto expect_completed = [&](const TempDir& dir) {
    EXPECT_EQ(read_bytes(dir.file(kTrainText)), new_train);
    EXPECT_FALSE(exists(dir.file("scenario_builder.replacing")));
    EXPECT_FALSE(exists(dir.file(kTrainText + ".tmp7.1")));
  };
  {
    SCOPED_TRACE("check");
    TempDir dir;
    leave_half_replaced(dir);
    const ProgramResult r = run_program({"check", kAuthorScenario, kAuthorLine}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(account), std::string::npos) << r.err;
    expect_completed(dir);
  }
  {
    SCOPED_TRACE("compile into another folder");
    TempDir dir, out;
    leave_half_replaced(dir);
    const ProgramResult r = run_program(
        {"compile", "--dir", dir.path(), "--out", out.path(), kAuthorScenario, kAuthorLine},
        out.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(account), std::string::npos) << r.err;
    expect_completed(dir);
    for (const std::string& leaf : {kRoute, kStations, kTrack}) {
      EXPECT_EQ(read_bytes(out.file(leaf)), read_bytes(compiled.file(leaf))) << leaf;
    }
  }
  {
    SCOPED_TRACE("the language server's check of an open line file");
    TempDir dir;
    leave_half_replaced(dir);
    const CheckedPair checked =
        check_scenario_texts(dir.path(), kAuthorScenario, kAuthorLine, {{kLineText, new_line}});
    for (const Diagnostic& d : checked.diagnostics) {
      EXPECT_NE(d.severity, Severity::kError) << d.code << " " << d.message;
    }
    expect_completed(dir);
  }
}

}  // namespace
}  // namespace sb::test

namespace sb::test {
namespace {

// Without names the command takes the folder's one compiled scenario, with or without its
// route matrix file (the station file then tells where the scenario's name ends, also when
// both names hold "_"); with several it names them, and with none it says what it looked for.
TEST(DecompileCommand, WithoutNamesTakesTheFoldersOnlyScenario) {
  const std::string line =
      "[generale]\r\nlunghezza percorso, 6000\r\n[curve]\r\ncurvad4, 2000, 500\r\n[fine]\r\n";
  const std::string train =
      "[generale]\r\nvelocita, 0, 60\r\naderenza, 0, 100\r\n"
      "stazione, 500, 22, 300, 0,0,0, 0,0,0, 0,0,0, 30, 8,0,0, MONTE\r\n[fine]\r\n";
  struct Case {
    const char* what;
    std::string scenario, line;
    std::vector<std::string> compile_options;
  } cases[] = {
      {"with its route matrix file", "Monte", "L1", {}},
      {"without it", "Monte", "L1", {"--no-geometry"}},
      {"without it, names with \"_\"", "Mon_te", "L_1", {"--no-geometry"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_bytes(dir.file(c.scenario + "_linea.txt"), line);
    write_bytes(dir.file(c.scenario + "_" + c.line + "-.txt"), train);
    std::vector<std::string> args = {"compile"};
    args.insert(args.end(), c.compile_options.begin(), c.compile_options.end());
    args.push_back(c.scenario);
    args.push_back(c.line);
    ASSERT_EQ(run_program(args, dir.path()).status, 0);
    const ProgramResult r = run_program({"decompile", "--out", "out"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(exists(dir.file("out/" + c.scenario + "_linea.txt")));
    EXPECT_TRUE(exists(dir.file("out/" + c.scenario + "_" + c.line + "-.txt")));
  }
}

TEST(DecompileCommand, WithoutNamesNamesTheChoices) {
  TempDir dir;
  compiled_only(dir);
  ASSERT_EQ(run_program({"--dir", dir.path()}, dir.path()).status, 0);  // the built-in scenario
  const FolderState before = folder_state(dir.path());
  const ProgramResult several = run_program({"decompile"}, dir.path());
  EXPECT_EQ(several.status, 2);
  EXPECT_EQ(several.err,
            "scenario_builder: 2 compiled scenarios in the current folder: \"Collina\" \"L2\", "
            "\"Roccalta_ Valfiorita\" \"LINEA 7\"; give SCENARIO and LINE to say which one to "
            "decompile\n");
  EXPECT_EQ(folder_state(dir.path()), before);
  TempDir empty;
  const ProgramResult none = run_program({"decompile", "--dir", empty.path()}, dir.path());
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no compiled scenario in "), std::string::npos) << none.err;
  const ProgramResult one_name = run_program({"decompile", kAuthorScenario}, dir.path());
  EXPECT_EQ(one_name.status, 2);
  EXPECT_NE(one_name.err.find("decompile takes SCENARIO and LINE, or nothing"), std::string::npos)
      << one_name.err;
}

// A compile --force whose line file held a second route length that leaves no track: the
// track keeps the first length's size while the station file holds the second. The set comes
// back with both entries, the second one stopping the reading again. A track file of another
// size than the station file's route length is named with the byte where it parts, counted
// as a signed size.
TEST(DecompileCommand, SizesAreSignedQuantities) {
  TempDir dir;
  write_bytes(dir.file(kLineText),
              "[generale]\r\nlunghezza percorso, 5000\r\nlunghezza percorso, -7100\r\n[fine]\r\n");
  write_bytes(dir.file(kTrainText),
              "[generale]\r\nvelocita, 0, 60\r\naderenza, 0, 100\r\n[fine]\r\n");
  ASSERT_EQ(run_program({"compile", "--force", kAuthorScenario, kAuthorLine}, dir.path()).status,
            1);
  const ProgramResult r = decompile(dir, {"--out", dir.file("out")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("stopped the reading in the line file's general section; the recovered "
                       "files stop at the same place, with fault 25: "),
            std::string::npos)
      << r.err;
  EXPECT_NE(read_bytes(dir.file("out/" + kLineText)).find(" -7100\r\n"), std::string::npos);

  // The route length -6800 m makes 5 cells (bytes 0 to 74); the track holds 281.
  TempDir other;
  compiled_only(other);
  const std::vector<StationRecord> decoded = decode_station_file(read_bytes(other.file(kStations)));
  std::array<StationRecord, kStationSlots> stations;
  std::copy(decoded.begin(), decoded.end(), stations.begin());
  stations[kTrainDataSlot].end_m = -6800;
  write_bytes(other.file(kStations), encode_station_file(stations));
  const ProgramResult damaged = decompile(other, {});
  EXPECT_EQ(damaged.status, 2);
  EXPECT_NE(damaged.err.find("malformed track file at byte 75: the file holds 281 cells, but the "
                             "route length of -6800 m in the station file makes 5"),
            std::string::npos)
      << damaged.err;
}

}  // namespace
}  // namespace sb::test

namespace sb::test {
namespace {

// The two text files are put in place together or not at all, and a failure says that no
// text file was changed.
TEST(DecompileCommand, AFolderInATextFilesPlaceChangesNoTextFile) {
  TempDir dir;
  compiled_only(dir);
  write_bytes(dir.file(kLineText), "mine\r\n");
  std::filesystem::create_directory(fs_path(dir.file(kTrainText)));
  const ProgramResult r = decompile(dir, {"--force"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("\"" + kTrainText + "\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("; no text file was changed\n"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(dir.file(kLineText)), "mine\r\n");
}

// A station off the grid stops the train file's reading: the recovered files stop there with
// the same fault, which a warning gives with its message.
TEST(DecompileCommand, AReadingStoppedByAFaultComesBackWithItsMessage) {
  TempDir dir;
  write_bytes(dir.file(kLineText), "[generale]\r\nlunghezza percorso, 6000\r\n[fine]\r\n");
  write_bytes(dir.file(kTrainText),
              "[generale]\r\nvelocita, 0, 30\r\naderenza, 0, 100\r\n"
              "stazione, 1000, 22, 300, 0,0,0, 0,0,0, 0,0,0, 30, 8,0,0, A\r\n"
              "velocita, 2000, 60\r\n"
              "stazione, 2925, 26, 300, 0,0,0, 0,0,0, 0,0,0, 60, 12,0,0, MONTE\r\n[fine]\r\n");
  ASSERT_EQ(run_program({"compile", "--force", kAuthorScenario, kAuthorLine}, dir.path()).status,
            1);
  const ProgramResult r = decompile(dir, {"--out", "out"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "scenario_builder: warning: the compiled files were written after a fault that "
            "stopped the reading in the train file; the recovered files stop at the same "
            "place, with fault 8: the station position is not a multiple of 50 (at 2925 m) "
            "[recovered-stop]\n");
}

}  // namespace
}  // namespace sb::test
