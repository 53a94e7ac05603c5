// The program's modes, run through the built executable in temporary folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/printable_text.h"
#include "test_support.h"

namespace sb::test {
namespace {

// The names of the built-in scenario's five text files and three binary files. The scenario and
// line names each hold a blank, which stays part of the name.
const std::string kLine = "Roccalta_ Valfiorita_linea.txt";
const std::string kTrain = "Roccalta_ Valfiorita_LINEA 7-.txt";
const std::string kCard = "Roccalta_ Valfiorita_LINEA 7_scheda_treno.txt";
const std::string kNotes = "Roccalta_ Valfiorita_LINEA 7_note.txt";
const std::string kSlow = "Roccalta_ Valfiorita_LINEA 7_rallentamenti.txt";
const std::string kRoute = "Roccalta_ Valfiorita_linea.dat";
const std::string kStations = "Roccalta_ Valfiorita_LINEA 7.sim";
const std::string kTrack = "Roccalta_ Valfiorita_LINEA 7.dat";

// A small author's scenario "Prova", line "L1": a 3000 m line with two stations.
const std::vector<std::string> kAuthorLine = {
    "[generale]", "lunghezza percorso, 3000", "[curve]", "curvad4, 500, 200", "[fine]",
};
const std::vector<std::string> kAuthorTrain = {
    "[generale]",
    "velocita, 0, 30",
    "aderenza, 0, 100",
    "[stazioni]",
    "stazione, 0, 22, 400, 0,0,0, 0,0,0, 0,0,0, 1, 12,0,0, PRIMA",
    "stazione, 2000, 22, 400, 0,0,0, 0,0,0, 0,0,0, 1, 12,5,0, SECONDA",
    "[fine]",
};

// The expected lists are sorted by bytes to match dir.entries(), just as the literal lists of the
// --no-geometry test already are.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Unlike with() in the build report tests, these lists carry their own "[fine]" and are written as
// given, with CRLF line ends.
void write_author_files(const TempDir& dir, const std::vector<std::string>& line,
                        const std::vector<std::string>& train) {
  write_bytes(dir.file("Prova_linea.txt"), crlf(line));
  write_bytes(dir.file("Prova_L1-.txt"), crlf(train));
}

// Built-in mode leaves the three binary files plus three of the texts: the train card, the notes
// and the slow orders.
TEST(BuiltinMode, LeavesSixFilesAndSaysAttendere) {
  TempDir dir;
  const auto r = run_program({"--dir", dir.path()}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Attendere\n");
  // The listing must hold exactly these six names, nothing more.
  EXPECT_EQ(dir.entries(), sorted({kRoute, kTrack, kCard, kNotes, kSlow, kStations}));
  // 7515 = 15 × 501. That is 15-byte cells, as in the 3000 m compile below, and (18000 + 7000) /
  // 50 + 1 = 501 of them.
  EXPECT_EQ(read_bytes(dir.file(kTrack)).size(), 7515u);
  // 499964 = 2 × (10 × 25000 − 18). This is the formula of the 3000 m line's route file below,
  // with 25000 m in place of 10000 m.
  EXPECT_EQ(read_bytes(dir.file(kRoute)).size(), 499964u);
}

// The second run writes over the first in the same folder, and its files must not differ by a
// byte.
TEST(BuiltinMode, TwoRunsGiveIdenticalFiles) {
  TempDir dir;
  ASSERT_EQ(run_program({"--dir", dir.path()}, dir.path()).status, 0);
  const std::string track = read_bytes(dir.file(kTrack));
  const std::string stations = read_bytes(dir.file(kStations));
  const std::string route = read_bytes(dir.file(kRoute));
  ASSERT_EQ(run_program({"--dir", dir.path()}, dir.path()).status, 0);
  EXPECT_EQ(read_bytes(dir.file(kTrack)), track);
  EXPECT_EQ(read_bytes(dir.file(kStations)), stations);
  EXPECT_EQ(read_bytes(dir.file(kRoute)), route);
}

TEST(BuiltinMode, MissingFolderIsAUsageFailure) {
  TempDir dir;
  // A --dir folder that does not exist is a usage failure, status 2, and the message names that
  // folder.
  const auto r = run_program({"--dir", dir.file("nowhere")}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
}

TEST(SourcesMode, WritesOnlyTheFiveTextFiles) {
  TempDir dir;
  const auto r = run_program({"sources", "--dir", dir.path()}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // sources writes the line and train files and the card, notes and slow-order texts, but none of
  // the binary files.
  EXPECT_EQ(dir.entries(), sorted({kCard, kTrain, kNotes, kSlow, kLine}));
  EXPECT_EQ(read_bytes(dir.file(kLine)).size(), 1031u);
}

// Compiling the five texts must give built-in mode's three binaries byte for byte, so the built-in
// data and the sources cannot drift apart.
TEST(SourcesMode, CompilingTheSourcesGivesTheBuiltinRunsFiles) {
  TempDir builtin, authored;
  ASSERT_EQ(run_program({"--dir", builtin.path()}, builtin.path()).status, 0);
  ASSERT_EQ(run_program({"sources", "--dir", authored.path()}, authored.path()).status, 0);
  const auto r = run_program({"compile", "Roccalta_ Valfiorita", "LINEA 7"}, authored.path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& leaf : {kTrack, kStations, kRoute}) {
    EXPECT_EQ(read_bytes(authored.file(leaf)), read_bytes(builtin.file(leaf))) << leaf;
  }
  // compile only reads the author's files and leaves them in place.
  EXPECT_TRUE(exists(authored.file(kLine)));  // the author's files stay
  EXPECT_TRUE(exists(authored.file(kTrain)));
}

TEST(CompileMode, CompilesAnAuthorsScenarioAndKeepsItsFiles) {
  TempDir dir;
  write_author_files(dir, kAuthorLine, kAuthorTrain);
  const std::string line_before = read_bytes(dir.file("Prova_linea.txt"));
  const std::string train_before = read_bytes(dir.file("Prova_L1-.txt"));
  const auto r = run_program({"compile", "Prova", "L1"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The sources are compared byte for byte after the compile, which must not rewrite them.
  EXPECT_EQ(read_bytes(dir.file("Prova_linea.txt")), line_before);
  EXPECT_EQ(read_bytes(dir.file("Prova_L1-.txt")), train_before);
  // 3000 m + 7000 m of run-out: 200 cells of 50 m, and 10001 route points.
  EXPECT_EQ(read_bytes(dir.file("Prova_L1.dat")).size(), 15u * 201);
  // 2 × (10 × 10000 − 18) = 199964 bytes, for 3000 m of route plus 7000 m of run-out.
  EXPECT_EQ(read_bytes(dir.file("Prova_linea.dat")).size(), 2u * (10 * 10000 - 18));
  EXPECT_TRUE(exists(dir.file("Prova_L1.sim")));
}

TEST(CompileMode, NoGeometryWritesNoRouteFileAndOutChoosesTheFolder) {
  TempDir dir, out;
  write_author_files(dir, kAuthorLine, kAuthorTrain);
  // The program runs from "/", so only --dir and --out decide where files are read and written.
  const auto r = run_program(
      {"compile", "--dir", dir.path(), "--out", out.path(), "--no-geometry", "Prova", "L1"}, "/");
  EXPECT_EQ(r.status, 0) << r.err;
  // --no-geometry leaves out the route file, and the source folder receives nothing new.
  EXPECT_EQ(out.entries(), (std::vector<std::string>{"Prova_L1.dat", "Prova_L1.sim"}));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Prova_L1-.txt", "Prova_linea.txt"}));
}

// Each fault is reported on the line of the field being read, with its position.
TEST(CompileMode, FaultsPointAtTheirSourceLine) {
  // Each case gives the sources with one mistake, together with the place and message the report
  // must hold.
  struct Case {
    const char* name;
    std::vector<std::string> line;
    std::vector<std::string> train;
    std::string expected;
  };
  // Both helpers copy the author's lists and insert one line before the given index.
  auto train_with = [](std::size_t at, const std::string& text) {
    auto t = kAuthorTrain;
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), text);
    return t;
  };
  auto line_with = [](std::size_t at, const std::string& text) {
    auto l = kAuthorLine;
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(at), text);
    return l;
  };
  // Columns count from 1. "stazione, " is ten characters, so 2525 starts at column 11. Likewise
  // "montagna, 100, " puts abc at column 16, and "curvad4, " puts 9950 at column 10.
  const Case cases[] = {
      {"station not on a 50 m mark",
       {},
       train_with(6, "stazione, 2525, 22, 400, 0,0,0, 0,0,0, 0,0,0, 1, 12,9,0, TERZA"),
       "Prova_L1-.txt:7:11: error 8: the station position is not a multiple of 50 (at 2525 m)"},
      {"signal on a station stop",
       {},
       train_with(6, "segnale, 100, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0"),
       "Prova_L1-.txt:7:1: error 16: the signal's cell at 100 to 150 m already holds an object "
       "(at 100 m)"},
      {"slow order starting on a station stop",
       {},
       train_with(6, "rallentamento, 100, 30, 400, 1, 0, 0"),
       "Prova_L1-.txt:7:1: error 18: the slow order's start cell at 100 to 150 m already holds an "
       "object (at 100 m)"},
      // Cells 96, 95 and 94, the first band before the slow order's start cell 101, are taken:
      // the compiler's fault points at the slow order's line, without a column.
      {"no room for a protection point",
       {},
       [&] {
         // Each point is inserted at index 6, ahead of the one inserted before it. The file then
         // reads 4700, 4750, 4800 and then the slow order, whose line becomes 10.
         auto t = train_with(6, "rallentamento, 5000, 30, 400, 1, 0, 0");
         for (const char* x : {"4800", "4750", "4700"}) {
           t.insert(t.begin() + 6, std::string("abbattimento, ") + x + ", 60");
         }
         return t;
       }(),
       "Prova_L1-.txt:10:1: error 12: no free cell for a protection point 250 to 350 m before the "
       "start of the slow order at 5000 m (at 5050 m)"},
      {"entry beyond the table",
       {"[generale]", "lunghezza percorso, 3000", "[curve]", "curvad4, 9950, 10", "[fine]"},
       {},
       "Prova_linea.txt:4:10: error 15: \"curva\" lies beyond the end of the track table"},
      {"curve without class", line_with(4, "curvad, 1000, 100"), kAuthorTrain,
       "Prova_linea.txt:5:1: error 103:"},
      {"not a number", line_with(3, "montagna, 100, abc, 2"), kAuthorTrain,
       "Prova_linea.txt:4:16: error 25: \"abc\" is not a number (value 2 of \"montagna\")"},
  };
  // Every case runs in its own folder, so no output of one case can be taken for another's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // An empty list stands for the author's file. The first cases use this for the line file, and
    // "entry beyond the table" uses it for its train file.
    const auto line = c.line.empty() ? kAuthorLine : c.line;
    write_author_files(dir, line, c.train.empty() ? kAuthorTrain : c.train);
    // --force makes every case write its files, so the fault, "written all the same" and the track
    // file are checked together.
    const auto r = run_program({"compile", "--force", "Prova", "L1"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("written all the same"), std::string::npos) << r.err;
    EXPECT_TRUE(exists(dir.file("Prova_L1.dat")));
  }
}

TEST(CompileMode, MissingLineFileNamesTheFileLookedFor) {
  TempDir dir;
  // A missing line file is a fault of the sources, status 1, not a usage failure, and the folder
  // stays empty.
  const auto r = run_program({"compile", "Nessuno", "L1"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scenario_builder: error 101: line file \"Nessuno_linea.txt\" not found"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(dir.entries().empty());
}

// A misspelt scenario or line name, or the wrong folder: the note says which names the
// folder does hold, so the author sees the slip at once.
TEST(CompileMode, MissingSourceFileNotesTheNamesTheFolderHolds) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // written beside the author's Prova / L1 pair
    std::vector<std::string> args;
    std::string note;
  };
  // A note lists either the scenarios that have a line file or the lines that have a train file of
  // the scenario asked for.
  const std::vector<Case> cases = {
      {"scenario misspelt",
       {},
       {"Prva", "L1"},
       "note: the folder holds the line files of the scenario \"Prova\"\n"},
      {"several scenarios",
       {"Monte_linea.txt"},
       {"Prva", "L1"},
       "note: the folder holds the line files of the scenarios \"Monte\", \"Prova\"\n"},
      {"line misspelt",
       {"Prova_L2-.txt"},
       {"Prova", "L3"},
       "note: the folder holds train files of the scenario \"Prova\" for the lines \"L1\", "
       "\"L2\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_author_files(dir, kAuthorLine, kAuthorTrain);
    // Empty files are enough, since the notes are built from the names in the folder, not from
    // their content.
    for (const std::string& leaf : c.files) write_bytes(dir.file(leaf), "");
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run_program(args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
  }
  // In a folder with no line file at all, the note says so and points to --dir.
  TempDir empty;
  const auto r = run_program({"check", "Prova", "L1"}, empty.path());
  EXPECT_NE(r.err.find("error 101: line file \"Prova_linea.txt\" not found\nnote: the folder "
                       "holds no line file (a file whose name ends in \"_linea.txt\"); give the "
                       "scenario's folder with --dir\n"),
            std::string::npos)
      << r.err;
}

// A file saved under a name near the one looked for, or a file's name typed for SCENARIO or
// LINE: the note names the file and why it was not taken, or the names to give. The exit
// status stays that of the missing file.
TEST(CompileMode, MissingSourceFileNotesNearNamesAndFileNamesTypedAsNames) {
  // Only the cases whose line file is missing end with this line. The cases that miss only the
  // train file end with their note.
  const std::string kNothingCompiled =
      "scenario_builder: nothing compiled: the reading ended before the route length gave a "
      "track; no binary file was written\n";
  struct Case {
    const char* name;
    std::vector<std::string> line_files, train_files;  // in the folder, with the author's text
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Each err is the whole of standard error. It is compared exactly except on Windows, where only
  // its part after the first line is sought.
  const std::vector<Case> cases = {
      {"line file in another case",
       {"Valserena_Linea.txt"},
       {"Valserena_L1-.txt"},
       {"check", "Valserena", "L1"},
       1,
       "scenario_builder: error 101: line file \"Valserena_linea.txt\" not found\n"
       "Valserena_Linea.txt: note: did you mean \"Valserena_Linea.txt\"? the simulator's Windows "
       "would find it, this "
       "program looks for the exact name\n" +
           kNothingCompiled},
      {"train file without its \"-\"",
       {"Monte_linea.txt"},
       {"Monte_L1.txt", "Monte_L2-.txt"},
       {"check", "Monte", "L1"},
       1,
       "Monte_L1-.txt: error 25: cannot open \"Monte_L1-.txt\": No such file or directory\n"
       "Monte_L1.txt: note: did you mean \"Monte_L1.txt\"? it differs from \"Monte_L1-.txt\" in "
       "its \"-\": "
       "rename it, the simulator would not find it either\n"},
      {"train file with a blank and in another case",
       {"Monte_linea.txt"},
       {"monte_l1 -.TXT"},
       {"check", "Monte", "L1"},
       1,
       "Monte_L1-.txt: error 25: cannot open \"Monte_L1-.txt\": No such file or directory\n"
       "monte_l1 -.TXT: note: did you mean \"monte_l1 -.TXT\"? it differs from \"Monte_L1-.txt\" "
       "in blanks and "
       "case: rename it, the simulator would not find it either\n"},
      {"line file's name for SCENARIO",
       {"Valserena_linea.txt"},
       {"Valserena_L1-.txt"},
       {"check", "Valserena_linea.txt", "L1"},
       1,
       "scenario_builder: error 101: line file \"Valserena_linea.txt_linea.txt\" not found\n"
       "note: SCENARIO and LINE are names, not file names: give \"Valserena\" and \"L1\" to read "
       "\"Valserena_linea.txt\" and \"Valserena_L1-.txt\"\n" +
           kNothingCompiled},
      {"both files' names",
       {"Monte_linea.txt"},
       {"Monte_L1-.txt"},
       {"compile", "Monte_linea.txt", "Monte_L1-.txt"},
       1,
       "scenario_builder: error 101: line file \"Monte_linea.txt_linea.txt\" not found\n"
       "note: SCENARIO and LINE are names, not file names: give \"Monte\" and \"L1\" to read "
       "\"Monte_linea.txt\" and \"Monte_L1-.txt\"\n" +
           kNothingCompiled},
      {"train file's name for LINE",
       {"Monte_linea.txt"},
       {"Monte_L1-.txt"},
       {"check", "Monte", "Monte_L1-.txt"},
       1,
       "Monte_Monte_L1-.txt-.txt: error 25: cannot open \"Monte_Monte_L1-.txt-.txt\": No such file "
       "or directory\n"
       "note: SCENARIO and LINE are names, not file names: give \"Monte\" and \"L1\" to read "
       "\"Monte_linea.txt\" and \"Monte_L1-.txt\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows opens a name written in another case, as the simulator does there: the file is
    // found, and nothing is missing.
    if (kWindows && std::string_view(c.name) == "line file in another case") continue;
    TempDir dir;
    for (const std::string& leaf : c.line_files) write_bytes(dir.file(leaf), crlf(kAuthorLine));
    for (const std::string& leaf : c.train_files) write_bytes(dir.file(leaf), crlf(kAuthorTrain));
    const auto r = run_program(c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    if (kWindows) {
      // The system's words for a missing file differ there; the notes do not.
      const std::size_t notes = c.err.find('\n') + 1;
      EXPECT_NE(r.err.find(c.err.substr(notes)), std::string::npos) << r.err;
    } else {
      // Elsewhere the whole of standard error must match exactly, notes and final line included.
      EXPECT_EQ(r.err, c.err);
    }
  }
}

TEST(CompileMode, LineFileWithoutGeneralSectionIsNamedAndNothingIsCompiled) {
  TempDir dir;
  write_bytes(dir.file("Vuota_linea.txt"), "");
  // An empty line file has no [generale], so nothing is read. Error 102 comes with a fix line, and
  // the compile stops before any binary file.
  const auto r = run_program({"compile", "Vuota", "X"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Vuota_linea.txt: error 102: no \"[generale]\" section in the line file: nothing was "
            "read from it\n"
            "fix: Insert \"[generale]\" as the first line\n"
            "scenario_builder: nothing compiled: the reading ended before the route length gave a "
            "track; no binary file was written\n");
  // Only the source file remains, since nothing was written.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Vuota_linea.txt"});
}

TEST(CompileMode, ErrorStopKeepsItsTextAndWritesNothing) {
  // A signal at 0 m lands in cell 1, the header cell of the compiled track.
  TempDir dir;
  auto train = kAuthorTrain;
  train.insert(train.begin() + 6, "segnale, 0, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0");
  // The first station moves from 0 m to 1000 m, so the signal is the object in cell 1 that the
  // note names.
  train[4] = "stazione, 1000, 22, 400, 0,0,0, 0,0,0, 0,0,0, 1, 12,0,0, PRIMA";
  write_author_files(dir, kAuthorLine, train);
  const auto r = run_program({"compile", "Prova", "L1"}, dir.path());
  EXPECT_EQ(r.status, 1);
  // Without --force, the exact report is three lines: the error, its note, and the "Errore n.
  // 1250" line.
  EXPECT_EQ(r.err,
            "Prova_L1-.txt:7:1: error 1250: the header marker field is already set, so the build "
            "cannot stamp it; nothing is written\n"
            "Prova_L1-.txt:7:1: note: the track's header cell 1 (0 to 50 m) holds a signal at 0 m: "
            "the header cell must stay empty, so move that entry further along the line\n"
            " Errore n. 1250\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Prova_L1-.txt", "Prova_linea.txt"}));
}

TEST(Usage, ErrorsHelpAndVersion) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    // status is the exit code. out_has and err_has are texts that must appear somewhere in
    // standard output and standard error.
    int status;
    std::string out_has;
    std::string err_has;
  };
  // An empty out_has or err_has is found at position 0 by find, so it asserts nothing for that
  // stream.
  const Case cases[] = {
      {{"--help"}, 0, "Exit status:", ""},
      {{"--version"}, 0, "scenario_builder ", ""},
      {{"compile", "--help"}, 0, "scenario_builder compile [--dir DIR]", ""},
      {{"help", "check"}, 0, "scenario_builder check [--dir DIR]", ""},
      {{"help"}, 0, "Exit status:", ""},
      {{"--frobnicate"}, 2, "", "unknown option \"--frobnicate\""},
      {{"compile", "OnlyOne"}, 2, "", "missing LINE\n"},
      {{"check", "Monte_L1-.txt"},
       2,
       "",
       "missing LINE: SCENARIO and LINE are names, not file names: give \"Monte\" and \"L1\" to "
       "read \"Monte_linea.txt\" and \"Monte_L1-.txt\"\n"},
      {{"compile", "Monte_linea.txt"},
       2,
       "",
       "missing LINE: SCENARIO and LINE are names, not file names: give \"Monte\" and the LINE of "
       "a train file \"Monte_LINE-.txt\"\n"},
      {{"compile"}, 2, "", "missing SCENARIO and LINE"},
      {{"compil", "A", "B"}, 2, "", "unknown command \"compil\"; did you mean \"compile\"?"},
      {{"check", "--out", "x", "A", "B"}, 2, "", "unknown option \"--out\" for check"},
      {{"compile", "--color=pink", "A", "B"}, 2, "", "--color takes auto, always or never"},
      {{"compile", "--out"}, 2, "", "option \"--out\" needs a value"},
      {{"sources", "extra"}, 2, "", "unexpected argument \"extra\""},
  };
  for (const Case& c : cases) {
    const auto r = run_program(c.args, dir.path());
    // The trace names the first argument, which tells most of the cases apart.
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    // Every usage failure ends with the pointer to --help.
    if (c.status == 2) {
      EXPECT_NE(r.err.find("Try 'scenario_builder --help'"), std::string::npos);
    }
  }
  // No usage error leaves a file in the folder.
  EXPECT_TRUE(dir.entries().empty());
}

// A tool that asks for its diagnostics as JSON gets a usage error as one item of that array,
// wherever the option stands on the line; a line that does not ask for JSON, or gives the option
// to a command without diagnostics, gets the two text lines.
TEST(Usage, ErrorsAsJsonWhenTheLineAsksForJson) {
  TempDir dir;
  // The whole of standard error, as reviewed.
  const auto item = [](const std::string& message, const std::string& notes) {
    return "[\n  {\"severity\": \"error\", \"code\": null, \"name\": null, \"file\": null, "
           "\"line\": null, \"column\": null, \"position\": null, \"message\": " +
           message + ", \"notes\": [" + notes +
           "], \"fixes\": [], \"decides_outputs\": false}\n]\n";
  };
  const std::string hint =
      "{\"message\": \"Try 'scenario_builder --help' for more information.\", \"file\": null, "
      "\"line\": null, \"column\": null}";
  struct Case {
    std::vector<std::string> args;
    // err is the whole of standard error, compared exactly.
    std::string err;
  };
  // When --diagnostics is given twice, the last one decides, which is why the stray "C" still
  // comes as JSON. The --dir case gets no hint note.
  const Case cases[] = {
      {{"check", "--diagnostics=json", "--frobnicate", "A", "B"},
       item(R"("unknown option \"--frobnicate\" for check")", hint)},
      {{"compile", "OnlyOne", "--diagnostics", "json"}, item(R"("missing LINE")", hint)},
      {{"check", "--color=pink", "--diagnostics=json", "A", "B"},
       item(R"("--color takes auto, always or never, not \"pink\"")", hint)},
      {{"compile", "--diagnostics=text", "--diagnostics=json", "A", "B", "C"},
       item(R"("unexpected argument \"C\"")", hint)},
      {{"compile", "--diagnostics=json", "--dir", "none", "A", "B"},
       item(R"("no such folder for --dir: \"none\"")", "")},
      // Text: the last --diagnostics says text, the value is refused, the command has no
      // diagnostics, or the option stands after "--" among the names.
      {{"check", "--diagnostics=json", "--diagnostics=text", "A"},
       "scenario_builder: missing LINE\nTry 'scenario_builder --help' for more information.\n"},
      {{"check", "--diagnostics=xml", "A", "B"},
       "scenario_builder: --diagnostics takes json or text, not \"xml\"\n"
       "Try 'scenario_builder --help' for more information.\n"},
      {{"dump", "--diagnostics=json", "x.dat"},
       "scenario_builder: unknown option \"--diagnostics\" for dump\n"
       "Try 'scenario_builder --help' for more information.\n"},
      {{"check", "A", "--", "--diagnostics=json", "B"},
       "scenario_builder: unexpected argument \"B\"\n"
       "Try 'scenario_builder --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The joined arguments name the case in a failure, since several cases start with the same
    // command.
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    const auto r = run_program(c.args, dir.path());
    // Every case is a usage failure, with nothing on standard output.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(dir.entries().empty());
}

TEST(Usage, MissingFolderIsNamed) {
  TempDir dir;
  const auto r = run_program({"compile", "--dir", dir.file("none"), "A", "B"}, dir.path());
  EXPECT_EQ(r.status, 2);
  // The path is matched in the form echoed() gives it.
  EXPECT_NE(r.err.find("no such folder for --dir: " + echoed(dir.file("none"))), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace sb::test
