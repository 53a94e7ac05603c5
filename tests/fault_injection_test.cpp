// Faults injected into runs of the real program: names that would choose a folder, inputs that
// are not ordinary files or are too large, a disk that fills up on the last compiled file, an
// interrupt while a long scenario is written, and runs that compete for one folder. Every row
// checks the exit status, the message and the exact state of the folders afterwards; every run
// is bounded by a time-out, so a program that hangs fails its row instead of the test run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
// FIFOs, mounts and /proc for the rows that only POSIX systems have.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../bench/long_scenario.h"
#include "compiler/memorizza_percorso.h"
#include "driver/compile_run.h"
#include "model/quoting.h"
#include "platform/files.h"
#include "platform/printable_text.h"
#include "svg_reading.h"
#include "test_support.h"
#include "viewer/text_escape.h"
#include "writers/builtin_sources.h"

// The tests are built with the program's sanitizers; gcc and clang tell the address sanitizer
// apart differently.
#if defined(__SANITIZE_ADDRESS__)
#define SB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SB_ADDRESS_SANITIZER 1
#endif
#endif

namespace sb::test {
namespace {

namespace fs = std::filesystem;

const std::string kScenario = "Roccalta_ Valfiorita";
const std::string kLine = "LINEA 7";
const std::string kLineFile = kScenario + "_linea.txt";
const std::string kTrainFile = kScenario + "_" + kLine + "-.txt";
const std::string kRouteFile = kScenario + "_linea.dat";
const std::string kStationFile = kScenario + "_" + kLine + ".sim";
const std::string kTrackFile = kScenario + "_" + kLine + ".dat";
const std::vector<std::string> kOutputs = {kRouteFile, kStationFile, kTrackFile};

constexpr double kTimeout = 10;  // seconds; no row may take longer

RunLimits bounded() {
  RunLimits limits;
  limits.timeout = kTimeout;
  return limits;
}

// The built-in scenario's five text files in `folder`.
void write_sources(const std::string& folder) {
  const auto r = run_program({"sources", "--dir", folder}, folder, SB_PROGRAM, bounded());
  ASSERT_EQ(r.status, 0) << r.err;
}

// Files of an earlier build where the compiled files go.
void write_old_outputs(const std::string& folder) {
  for (std::size_t k = 0; k < kOutputs.size(); ++k) {
    write_bytes(folder + "/" + kOutputs[k], "old " + kOutputs[k] + std::string(100 * k, '#'));
  }
}

// The built-in scenario's sources and an earlier build's compiled files in `folder`.
void write_sources_and_old_outputs(const std::string& folder) {
  write_sources(folder);
  write_old_outputs(folder);
}

ProgramResult compile_in(const std::string& folder, const std::string& scenario = kScenario,
                         const std::string& line = kLine) {
  return run_program({"compile", "--dir", folder, "--out", folder, scenario, line}, folder,
                     SB_PROGRAM, bounded());
}

void expect_message(const ProgramResult& r, const std::string& message) {
  EXPECT_FALSE(r.timed_out) << "the program hung";
  EXPECT_NE(r.err.find(message), std::string::npos) << "stderr:\n" << r.err;
}

// ---- Names ------------------------------------------------------------------------------------

// SCENARIO and LINE are parts of file names. Every name below would let the program read and
// write elsewhere than --dir and --out, and each target is made real (sources are waiting
// there) so that a program that followed the name would succeed: it must refuse it before
// anything is read or written.
TEST(FaultInjection, NamesThatWouldChooseAFolderAreRefused) {
  TempDir root;
  const std::string work = root.file("work");
  fs::create_directory(work);
  write_sources_and_old_outputs(work);
  // Sources under the names the attacks point at.
  const std::string line_text = read_bytes(work + "/" + kLineFile);
  const std::string train_text = read_bytes(work + "/" + kTrainFile);
  const auto plant = [&](const std::string& prefix) {
    write_bytes(prefix + "_linea.txt", line_text);
    write_bytes(prefix + "_" + kLine + "-.txt", train_text);
  };
  plant(root.file("x"));
  fs::create_directory(work + "/a");
  plant(work + "/a/b");
  plant(root.file("abs"));

  struct Row {
    std::string scenario;
    std::string line;
    std::string message;
  };
  const std::string abs = root.file("abs");
  const Row rows[] = {
      {"../x", kLine, "SCENARIO name \"../x\" cannot be used: it holds \"/\", which separates"},
      {"a/b", kLine, "SCENARIO name \"a/b\" cannot be used: it holds \"/\""},
      // On Windows an absolute path begins with a drive, "C:".
      {abs, kLine,
       "SCENARIO name " + quoted_name(abs) + " cannot be used: it holds " +
           (kWindows ? "\":\"" : "\"/\"")},
      {"", kLine, "SCENARIO name \"\" cannot be used: it is empty"},
      {"..", kLine, "SCENARIO name \"..\" cannot be used: it is \"..\", which stands for a folder"},
      {".", kLine, "SCENARIO name \".\" cannot be used: it is \".\", which stands for a folder"},
      {"a\\b", kLine,
       "SCENARIO name \"a\\\\b\" cannot be used: it holds \"\\\", which separates folders on "
       "some systems"},
      {"x\x1b[2J", kLine, "SCENARIO name \"x\\x1b[2J\" cannot be used: it holds the control"},
      {"C:x", kLine,
       "SCENARIO name \"C:x\" cannot be used: it holds \":\", which Windows does not allow in "
       "a file name"},
      {"a|b", kLine, "SCENARIO name \"a|b\" cannot be used: it holds \"|\", which Windows"},
      {kScenario, "../" + kLine, "LINE name \"../LINEA 7\" cannot be used: it holds \"/\""},
  };
  const FolderState before = folder_state(root.path());
  for (const Row& row : rows) {
    for (const std::string mode : {"compile", "plan"}) {
      SCOPED_TRACE(mode + " '" + row.scenario + "' '" + row.line + "'");
      std::vector<std::string> args{mode, "--dir", work};
      if (mode == "compile") args.insert(args.end(), {"--out", work});
      args.insert(args.end(), {row.scenario, row.line});
      const ProgramResult r = run_program(args, work, SB_PROGRAM, bounded());
      EXPECT_EQ(r.status, 2);
      expect_message(r, "scenario_builder: " + row.message);
      EXPECT_EQ(r.out, "");
      const FolderState after = folder_state(root.path());
      EXPECT_EQ(after, before) << describe(after);
    }
  }
}

// "--" ends the options, so a name may begin with "-"; without it such a name is an option.
TEST(FaultInjection, NamesAfterDoubleDashMayBeginWithADash) {
  TempDir dir;
  write_sources(dir.path());
  fs::rename(dir.file(kLineFile), dir.file("-x_linea.txt"));
  fs::rename(dir.file(kTrainFile), dir.file("-x_" + kLine + "-.txt"));
  const ProgramResult refused =
      run_program({"compile", "-x", kLine}, dir.path(), SB_PROGRAM, bounded());
  EXPECT_EQ(refused.status, 2);
  expect_message(refused, "unknown option \"-x\"");
  const ProgramResult r =
      run_program({"compile", "--", "-x", kLine}, dir.path(), SB_PROGRAM, bounded());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(exists(dir.file("-x_linea.dat")));
  EXPECT_TRUE(exists(dir.file("-x_" + kLine + ".sim")));
  EXPECT_TRUE(exists(dir.file("-x_" + kLine + ".dat")));
}

// The longest names that the file system allows: the route matrix file of a 245-byte
// scenario name, and the station and track files beside a train file, are exactly as long as
// a file name may be (255 bytes), and their temporary names must fit as well.
TEST(FaultInjection, OutputsWithTheLongestFileNames) {
  struct Row {
    const char* what;
    std::string scenario;
    std::string line;
    std::size_t longest;  // the length of the longest name written
  };
  const Row rows[] = {
      {"route matrix file of 255 bytes", std::string(245, 's'), "L", 255},
      {"train file of 255 bytes, station and track files of 254", std::string(200, 's'),
       std::string(49, 'l'), 254},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    write_sources(dir.path());
    const std::string line_file = row.scenario + "_linea.txt";
    const std::string train_file = row.scenario + "_" + row.line + "-.txt";
    ASSERT_LE(std::max(line_file.size(), train_file.size()), 255u);
    fs::rename(fs_path(dir.file(kLineFile)), fs_path(dir.file(line_file)));
    fs::rename(fs_path(dir.file(kTrainFile)), fs_path(dir.file(train_file)));
    FolderState expected = folder_state(dir.path());
    const ProgramResult r = compile_in(dir.path(), row.scenario, row.line);
    EXPECT_EQ(r.status, 0) << r.err;
    const FolderState after = folder_state(dir.path());
    std::size_t longest = 0;
    for (const std::string& leaf :
         {row.scenario + "_linea.dat", row.scenario + "_" + row.line + ".sim",
          row.scenario + "_" + row.line + ".dat"}) {
      ASSERT_EQ(after.count(leaf), 1u) << leaf.size() << " bytes missing";
      EXPECT_GT(fs::file_size(fs_path(dir.file(leaf))), 0u) << leaf.size();
      expected[leaf] = after.at(leaf);
      longest = std::max(longest, leaf.size());
    }
    EXPECT_EQ(longest, row.longest);
    EXPECT_EQ(after, expected) << describe(after);
  }
}

// A LINE named "linea" makes the track file "SCENARIO_linea.dat", the route matrix file's
// name; Windows, where the files go, compares names without case, so "LINEA" does too. The
// compile is refused before anything is read, naming both files, and the folder (sources
// under that LINE name and an earlier build's files) stays as it was.
TEST(FaultInjection, OutputsThatWouldBeOneFileAreRefused) {
  for (const std::string line : {"linea", "LINEA", "LiNeA"}) {
    SCOPED_TRACE(line);
    TempDir dir;
    write_sources_and_old_outputs(dir.path());
    fs::rename(fs_path(dir.file(kTrainFile)), fs_path(dir.file(kScenario + "_" + line + "-.txt")));
    const FolderState before = folder_state(dir.path());
    const ProgramResult r = compile_in(dir.path(), kScenario, line);
    EXPECT_EQ(r.status, 2);
    expect_message(r, "scenario_builder: the route matrix file \"" + kRouteFile +
                          "\" and the track file \"" + kScenario + "_" + line +
                          ".dat\" would be one file: file names are compared without case on "
                          "Windows, where the compiled files go; choose another LINE name\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folder_state(dir.path()), before) << describe(folder_state(dir.path()));
  }
  // check writes nothing, so nothing can collide: it reads and reports as usual.
  TempDir dir;
  write_sources(dir.path());
  fs::rename(fs_path(dir.file(kTrainFile)), fs_path(dir.file(kScenario + "_linea-.txt")));
  const ProgramResult r = run_program({"check", "--dir", dir.path(), kScenario, "linea"},
                                      dir.path(), SB_PROGRAM, bounded());
  EXPECT_EQ(r.status, 0) << r.err;
}

// ---- Echoes -----------------------------------------------------------------------------------

// True when `text` holds a byte that a terminal acts on: a control byte other than the line
// feed that ends each message line.
bool holds_control_bytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\n') || b == 0x7F;
  });
}

// Whatever a command echoes (a file, a folder, an option, an argument, a name to explain) is
// shown printably, escapes in place of control bytes, and cut short when it is very long.
TEST(FaultInjection, EchoesArePrintableAndBounded) {
  TempDir dir;
  const std::string hostile = "A\x1b]0;OWNED\x07\r\x1b[2J";
  const std::string shown = "A\\x1b]0;OWNED\\x07\\r\\x1b[2J";
  const std::string huge(120000, 'x');
  struct Row {
    const char* what;
    std::vector<std::string> args;
  };
  const auto rows = [&](const std::string& text) {
    return std::vector<Row>{
        {"dump of a missing file", {"dump", text + ".sim"}},
        {"dump of a file of unknown type", {"dump", text}},
        {"--dir naming a missing folder", {"plan", "--dir", text}},
        {"an unknown option", {"compile", "--" + text}},
        {"an unexpected argument", {"sources", text}},
        {"explain of an unknown name", {"explain", text}},
    };
  };
  for (const Row& row : rows(hostile)) {
    SCOPED_TRACE(row.what);
    const ProgramResult r = run_program(row.args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(holds_control_bytes(r.err)) << printable(r.err, 0);
    EXPECT_NE(r.err.find(shown), std::string::npos) << printable(r.err, 0);
  }
  for (const Row& row : rows(huge)) {
    SCOPED_TRACE(row.what);
    const ProgramResult r = run_program(row.args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 2000u);
    EXPECT_NE(r.err.find(std::string(kEchoedBytes - 10, 'x') + "\xE2\x80\xA6"), std::string::npos)
        << r.err.substr(0, 300);
  }
}

// plan without names lists the compiled scenarios of the folder: a name read from the folder
// is echoed printably, and a folder of many lists 20 of them and how many more there are.
TEST(FaultInjection, PlanListsFoundScenariosPrintablyAndAtMostTwenty) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names hold no control bytes";
#else
  TempDir dir;
  write_sources(dir.path());
  ASSERT_EQ(compile_in(dir.path()).status, 0);
  const auto copy_as = [&](const std::string& scenario) {
    for (const auto& [from, to] : {std::pair{kRouteFile, scenario + "_linea.dat"},
                                   std::pair{kStationFile, scenario + "_L.sim"},
                                   std::pair{kTrackFile, scenario + "_L.dat"}}) {
      fs::copy_file(dir.file(from), dir.file(to));
    }
  };
  copy_as("A\x1b]0;OWNED\x07");
  const ProgramResult two = run_program({"plan"}, dir.path(), SB_PROGRAM, bounded());
  EXPECT_EQ(two.status, 2);
  EXPECT_FALSE(holds_control_bytes(two.err)) << printable(two.err, 0);
  EXPECT_NE(two.err.find("2 compiled scenarios in the current folder: \"A\\x1b]0;OWNED\\x07\" "
                         "\"L\", \"" +
                         kScenario + "\" \"" + kLine + "\"; give SCENARIO"),
            std::string::npos)
      << two.err;

  for (int k = 0; k < 23; ++k) copy_as("S" + std::to_string(100 + k));
  const ProgramResult many = run_program({"plan"}, dir.path(), SB_PROGRAM, bounded());
  EXPECT_EQ(many.status, 2);
  EXPECT_NE(many.err.find("25 compiled scenarios in the current folder: "), std::string::npos)
      << many.err;
  EXPECT_NE(many.err.find(" and 5 more; give SCENARIO and LINE"), std::string::npos) << many.err;
  EXPECT_EQ(std::count(many.err.begin(), many.err.end(), ','), 19) << many.err;
#endif
}

// ---- Inputs that are not ordinary files -------------------------------------------------------

enum class Thing { kFifo, kDevice, kDirectory, kOversized };

struct ThingRow {
  const char* name;
  Thing thing;
  std::string reason;  // what the program says about it
};

const ThingRow kThings[] = {
    {"FIFO", Thing::kFifo, "it is a FIFO (named pipe), not an ordinary file"},
    {"device", Thing::kDevice, "it is a device, not an ordinary file"},
    {"directory", Thing::kDirectory, "it is a directory, not an ordinary file"},
    {"oversized file", Thing::kOversized,
     "it holds " + std::to_string(kMaxReadBytes + 1) + " bytes, more than the " +
         std::to_string(kMaxReadBytes) + " bytes the program reads from one file"},
};

// Puts the thing in place of `path` (a file there is removed first). The device is reached
// through a link, as an author's link to /dev/zero would be; the oversized file is sparse.
void plant(Thing thing, const std::string& path) {
  fs::remove(path);
  switch (thing) {
#ifndef _WIN32
    case Thing::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case Thing::kDevice:
      fs::create_symlink("/dev/zero", path);
      break;
#else
    case Thing::kFifo:
    case Thing::kDevice:
      FAIL() << "Windows has no FIFO or device to put in a file's place";
#endif
    case Thing::kDirectory:
      fs::create_directory(fs_path(path));
      break;
    case Thing::kOversized:
      write_bytes(path, "");
      fs::resize_file(fs_path(path), kMaxReadBytes + 1);
      break;
  }
}

// The rows that can be planted here: Windows has no FIFO, and no device at a path of its own.
std::vector<ThingRow> things_here() {
  std::vector<ThingRow> rows;
  for (const ThingRow& row : kThings) {
    if (!kWindows || (row.thing != Thing::kFifo && row.thing != Thing::kDevice)) {
      rows.push_back(row);
    }
  }
  return rows;
}

// A line file that is not an ordinary file is no line file: fault 101, saying what stands
// there (an oversized one is an ordinary file that cannot be read: fault 25). Nothing is
// compiled, and the old compiled files stay.
TEST(FaultInjection, LineFileThatIsNotAnOrdinaryFile) {
  for (const ThingRow& row : things_here()) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    write_sources_and_old_outputs(dir.path());
    plant(row.thing, dir.file(kLineFile));
    const FolderState before = folder_state(dir.path());
    const ProgramResult r = compile_in(dir.path());
    EXPECT_EQ(r.status, 1);
    const std::string path = dir.file(kLineFile);
    if (row.thing == Thing::kOversized) {
      expect_message(r, "error 25: cannot read " + echoed(path) + ": " + row.reason);
    } else {
      expect_message(r, "error 101: no line file " + quoted(path, 0) + ": " + row.reason);
    }
    EXPECT_EQ(folder_state(dir.path()), before);
  }
}

// A train file that is not an ordinary file cannot be opened: fault 25 naming what it is,
// and the build ends exactly as it does when the train file is missing.
TEST(FaultInjection, TrainFileThatIsNotAnOrdinaryFile) {
  TempDir missing;
  write_sources_and_old_outputs(missing.path());
  fs::remove(missing.file(kTrainFile));
  const ProgramResult reference = compile_in(missing.path());
  ASSERT_EQ(reference.status, 1) << reference.err;
  const FolderState expected = folder_state(missing.path());

  for (const ThingRow& row : things_here()) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    write_sources_and_old_outputs(dir.path());
    plant(row.thing, dir.file(kTrainFile));
    const FolderState planted = folder_state(dir.path());
    const ProgramResult r = compile_in(dir.path());
    EXPECT_EQ(r.status, 1);
    const std::string action = row.thing == Thing::kOversized ? "read" : "open";
    expect_message(
        r, "error 25: cannot " + action + " " + echoed(dir.file(kTrainFile)) + ": " + row.reason);
    FolderState after = folder_state(dir.path());
    // The train file stands as it was; everything else as after a build without it.
    for (const auto& [name, what] : planted) {
      if (name.rfind(kTrainFile, 0) == 0) {
        EXPECT_EQ(after[name], what) << name;
        after.erase(name);
      }
    }
    EXPECT_EQ(after, expected) << describe(after);
  }
}

// dump and plan read compiled files: anything but an ordinary file of at most the limit is
// refused with exit status 2, saying what it is; nothing is printed or drawn.
TEST(FaultInjection, DumpAndPlanInputsThatAreNotOrdinaryFiles) {
  struct Target {
    const char* name;
    std::string file;  // the compiled file replaced by the thing
    bool plan;         // plan (drawing all three) or dump (of this one file)
  };
  const Target targets[] = {
      {"dump of the track file", kTrackFile, false},
      {"dump of the route matrix file", kRouteFile, false},
      {"plan, route matrix file", kRouteFile, true},
      {"plan, station file", kStationFile, true},
  };
  for (const Target& target : targets) {
    for (const ThingRow& row : things_here()) {
      SCOPED_TRACE(std::string(target.name) + ", " + row.name);
      TempDir dir;
      write_sources(dir.path());
      ASSERT_EQ(compile_in(dir.path()).status, 0);
      const std::string path = dir.file(target.file);
      plant(row.thing, path);
      const FolderState before = folder_state(dir.path());
      const ProgramResult r = target.plan
                                  ? run_program({"plan", "--dir", dir.path(), kScenario, kLine},
                                                dir.path(), SB_PROGRAM, bounded())
                                  : run_program({"dump", path}, dir.path(), SB_PROGRAM, bounded());
      EXPECT_EQ(r.status, 2);
      const std::string action = row.thing == Thing::kOversized ? "read" : "open";
      expect_message(r,
                     "scenario_builder: cannot " + action + " " + echoed(path) + ": " + row.reason);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(folder_state(dir.path()), before);
    }
  }
}

// ---- Outputs that are not ordinary files ------------------------------------------------------

#ifndef _WIN32
enum class Unreplaceable { kFifo, kDevice, kSocket };

struct UnreplaceableRow {
  const char* name;
  Unreplaceable thing;
  std::string reason;
};

const UnreplaceableRow kUnreplaceable[] = {
    {"FIFO", Unreplaceable::kFifo, "it is a FIFO (named pipe), not an ordinary file"},
    {"device", Unreplaceable::kDevice, "it is a device, not an ordinary file"},
    {"socket", Unreplaceable::kSocket, "it is a socket, not an ordinary file"},
};

// Puts the thing at `path` (a file there is removed first); returns why it cannot be done here,
// or "" when it stands there. The device is the null device's twin, made with mknod (root).
std::string plant_unreplaceable(Unreplaceable thing, const std::string& path) {
  fs::remove(path);
  switch (thing) {
    case Unreplaceable::kFifo:
      if (::mkfifo(path.c_str(), 0644) != 0) return std::string("mkfifo: ") + std::strerror(errno);
      return "";
    case Unreplaceable::kDevice:
      if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        return std::string("a device can only be made as root (mknod: ") + std::strerror(errno) +
               ")";
      }
      return "";
    case Unreplaceable::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.size() >= sizeof address.sun_path) return "the socket's path is too long";
      std::strcpy(address.sun_path, path.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      ::close(fd);
      if (bound != 0) return std::string("bind: ") + std::strerror(errno);
      return "";
    }
  }
  return "unknown thing";
}
#endif  // _WIN32

#ifndef _WIN32
// Every file a run writes replaces only an ordinary file or a link: the thing of `row` in its
// place is refused with exit status 2, naming what stands there, before anything is read or
// written; the folder is left exactly as it was, the thing included. Returns why the thing
// cannot be made here, or "".
std::string expect_unreplaceable_refused(const UnreplaceableRow& row) {
  struct Target {
    const char* name;
    std::string leaf;  // the output that the thing takes the place of
    std::vector<std::string> args;
    bool sources;  // the folder holds the sources and an earlier build's files
  };
  const Target targets[] = {
      {"compile, route matrix file", kRouteFile, {"compile"}, true},
      {"compile, station file", kStationFile, {"compile"}, true},
      {"compile, track file", kTrackFile, {"compile"}, true},
      {"built-in run, train card", kScenario + "_" + kLine + "_scheda_treno.txt", {}, false},
      {"built-in run, track file", kTrackFile, {}, false},
      {"sources, notes file", kScenario + "_" + kLine + "_note.txt", {"sources"}, false},
      {"plan -o", "picture.svg", {"plan", "-o"}, true},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(std::string(target.name) + ", " + row.name);
    TempDir dir;
    if (target.sources) {
      write_sources(dir.path());
      EXPECT_EQ(compile_in(dir.path()).status, 0);
    }
    const std::string path = dir.file(target.leaf);
    if (std::string why = plant_unreplaceable(row.thing, path); !why.empty()) return why;
    const FolderState before = folder_state(dir.path());
    std::vector<std::string> args = target.args;
    if (!args.empty() && args.back() == "-o") args.push_back(path);
    args.insert(args.end(), {"--dir", dir.path()});
    if (target.sources) args.insert(args.end(), {kScenario, kLine});
    const ProgramResult r = run_program(args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_EQ(r.status, 2);
    expect_message(r, "scenario_builder: cannot write " + echoed(path) + ": " + row.reason);
    EXPECT_EQ(r.out, "");
    const FolderState after = folder_state(dir.path());
    EXPECT_EQ(after, before) << describe(after);
  }
  return "";
}
#endif  // _WIN32

TEST(FaultInjection, OutputsInPlaceOfAFifoOrASocketAreRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFO or socket to put in a file's place";
#else
  for (const UnreplaceableRow& row : kUnreplaceable) {
    if (row.thing == Unreplaceable::kDevice) continue;
    const std::string why = expect_unreplaceable_refused(row);
    EXPECT_EQ(why, "");
  }
#endif
}

TEST(FaultInjection, OutputsInPlaceOfADeviceAreRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device at a path of its own";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "a device can only be made as root";
  const std::string why = expect_unreplaceable_refused(kUnreplaceable[1]);
  if (!why.empty()) GTEST_SKIP() << why;
#endif
}

// A source file that the built-in run cannot delete after reading it is a run-time failure of
// the reading: fault 25 naming the file, exit status 1, and the binary files are written from
// what was read, as the built-in run always does. The line file is made undeletable by
// mounting it onto itself (a mount point cannot be removed), where the machine allows it.
TEST(FaultInjection, BuiltinRunWithASourceFileThatCannotBeDeleted) {
#ifdef _WIN32
  GTEST_SKIP() << "mounts are POSIX; on Windows a file held open is undeletable "
                  "(WindowsLineFile.HeldOpenLineFileCannotBeDeleted)";
#else
  TempDir dir;
  Scenario s = builtin_scenario(dir.path());
  write_scenario_sources(s);
  const std::string line_file = dir.file(kLineFile);
  if (::mount(line_file.c_str(), line_file.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot mount a file here: " << std::strerror(errno);
  }
  const std::int32_t j = 1;
  const bool compiled = memorizza_percorso(s, j);
  ::umount2(line_file.c_str(), MNT_DETACH);

  EXPECT_TRUE(compiled);
  EXPECT_EQ(s.error_code, 25);
  ASSERT_EQ(s.diagnostics.faults(), 1u);
  const std::string reason = "cannot delete " + echoed(line_file) + ": " + std::strerror(EBUSY);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(report_build(s, compiled, DiagnosticStyle{}));  // exit status 1
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error 25: " + reason), std::string::npos) << err;
  // The failure path deletes the train file, unread; the line file stays, undeletable.
  EXPECT_FALSE(exists(dir.file(kTrainFile)));
  for (const std::string& leaf : {kLineFile, kRouteFile, kStationFile, kTrackFile}) {
    EXPECT_TRUE(exists(dir.file(leaf))) << leaf;
  }
#endif
}

// ---- A full disk ------------------------------------------------------------------------------

#ifndef _WIN32
// A small file system of its own, mounted for the test where the machine lets the tests mount
// one (as root), and unmounted when the test ends.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at) : at_(at) {
    fs::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=4m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the disk with a file `filler` until only `free_bytes` are left.
  void fill_leaving(std::uint64_t free_bytes, const std::string& filler) const {
    struct statvfs st {};
    ASSERT_EQ(::statvfs(at_.c_str(), &st), 0);
    const std::uint64_t free_now = std::uint64_t{st.f_bavail} * st.f_bsize;
    ASSERT_GT(free_now, free_bytes);
    write_bytes(filler, std::string(free_now - free_bytes, 'f'));
    ASSERT_EQ(::statvfs(at_.c_str(), &st), 0);
    ASSERT_EQ(std::uint64_t{st.f_bavail} * st.f_bsize, free_bytes);
  }

 private:
  std::string at_;
  bool mounted_ = false;
};

std::uint64_t whole_pages(std::uint64_t bytes) {
  return (bytes + 4095) / 4096 * 4096;
}
#endif  // _WIN32

// The disk fills up on the third compiled file, after the route matrix and station files
// have been written in full: all three old files stay, and no temporary file is left. Where
// no file system can be mounted, a file size limit makes the last file of a build without
// the route plan fail instead.
TEST(FaultInjection, DiskFullOnTheThirdFileLeavesAllOldFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a small file system mounted for the test or a file size limit, "
                  "neither of which Windows has";
#else
  TempDir root;
  TempDir reference;
  write_sources(reference.path());
  ASSERT_EQ(compile_in(reference.path()).status, 0);

  const SmallDisk disk(root.file("disk"));
  const std::string work = root.file("disk");
  write_sources_and_old_outputs(work);
  ProgramResult r;
  FolderState before;
  if (disk.mounted()) {
    // Room for the route matrix and station files, and one page of the track file's two.
    const std::uint64_t room = whole_pages(fs::file_size(reference.file(kRouteFile))) +
                               whole_pages(fs::file_size(reference.file(kStationFile))) + 4096;
    ASSERT_GT(fs::file_size(reference.file(kTrackFile)), 4096u);
    disk.fill_leaving(room, work + "/filler");
    before = folder_state(work);
    r = compile_in(work);
    expect_message(r, "scenario_builder: cannot write \"" + work + "/" + kTrackFile +
                          "\": No space left on device; no compiled file was changed");
  } else {
    RunLimits limits = bounded();
    limits.file_size = fs::file_size(reference.file(kTrackFile)) / 2;
    ASSERT_LT(fs::file_size(reference.file(kStationFile)), *limits.file_size);
    before = folder_state(work);
    r = run_program({"compile", "--no-geometry", "--dir", work, kScenario, kLine}, work, SB_PROGRAM,
                    limits);
    expect_message(r, "scenario_builder: cannot write \"" + work + "/" + kTrackFile +
                          "\": File too large; no compiled file was changed");
  }
  EXPECT_EQ(r.status, 2);
  const FolderState after = folder_state(work);
  EXPECT_EQ(after, before) << describe(after);
#endif
}

// With too few files allowed open at once, whichever open fails first, the run is a failure of
// the system (exit status 2, "Too many open files"), never a fault of the author's files; the
// old compiled files stay.
TEST(FaultInjection, TooManyOpenFilesIsAFailureOfTheSystem) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no limit on open files per process to set";
#elif defined(SB_ADDRESS_SANITIZER)
  GTEST_SKIP() << "a program built with the address sanitizer opens its shared libraries and "
                  "the sanitizer's own files as it starts, which a limit of a few open files "
                  "refuses before the program's own handling";
#else
  TempDir reference;
  write_sources(reference.path());
  ASSERT_EQ(compile_in(reference.path()).status, 0);
  int refused = 0;
  for (int open_files = 3; open_files <= 12; ++open_files) {
    SCOPED_TRACE("at most " + std::to_string(open_files) + " open files");
    TempDir dir;
    write_sources_and_old_outputs(dir.path());
    const FolderState before = folder_state(dir.path());
    RunLimits limits = bounded();
    limits.open_files = open_files;
    const ProgramResult r =
        run_program({"compile", kScenario, kLine}, dir.path(), SB_PROGRAM, limits);
    if (r.status == 0) {
      FolderState expected = before;
      for (const std::string& leaf : kOutputs)
        expected[leaf] = folder_state(reference.path())[leaf];
      EXPECT_EQ(folder_state(dir.path()), expected) << describe(folder_state(dir.path()));
      continue;
    }
    ++refused;
    EXPECT_EQ(r.status, 2) << r.err;
    expect_message(r, ": Too many open files");
    EXPECT_EQ(r.err.find("error 25"), std::string::npos) << r.err;
    EXPECT_EQ(folder_state(dir.path()), before) << describe(folder_state(dir.path()));
  }
  EXPECT_GT(refused, 2);
#endif
}

// The lock is taken on the output folder itself, which the system opens only for reading, and
// no lock file is made: where the folder cannot be opened so, the run says exactly why and
// writes nothing. As root, the program runs as an unprivileged user, for whom modes count.
TEST(FaultInjection, LockOnAFolderThatCannotBeRead) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no folder modes";
#else
  struct Row {
    const char* what;
    ::mode_t mode;  // the output folder's
    const char* reason;
  };
  const Row rows[] = {
      {"written but not read (-wx)", 0333,
       "this user may write in the folder but not read it, and a run locks a folder by opening "
       "it for reading (it makes no lock file); give the user permission to read it"},
      {"neither read nor written (--x)", 0111,
       "this user may not read the folder, and a run locks a folder by opening it for reading"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    write_sources(dir.path());
    const std::string out = dir.file("out");
    fs::create_directory(out);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // Without root the owner's bits alone decide.
    ASSERT_EQ(::chmod(out.c_str(), ::geteuid() == 0 ? row.mode : row.mode & 0700), 0);
    RunLimits limits = bounded();
    limits.unprivileged = true;
    const ProgramResult r =
        run_program({"compile", "--dir", dir.path(), "--out", out, kScenario, kLine}, dir.path(),
                    SB_PROGRAM, limits);
    ASSERT_EQ(::chmod(out.c_str(), 0700), 0);
    if (r.status == 127) GTEST_SKIP() << "the program cannot be run as an unprivileged user here";
    EXPECT_EQ(r.status, 2);
    expect_message(r, "scenario_builder: cannot lock the folder " + echoed(out) +
                          ": Permission denied: " + row.reason);
    EXPECT_TRUE(fs::is_empty(out));
  }
#endif
}

// ---- Interrupts -------------------------------------------------------------------------------

#ifndef _WIN32
// True once the program holds a temporary file open in `folder`: an unnamed one shows as
// "FOLDER/#INODE (deleted)", a named one as "FOLDER/NAME.tmpPID".
bool writing_in(int pid, const std::string& folder) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (ec || target.rfind(folder + "/", 0) != 0) continue;
    if (target.find(" (deleted)") != std::string::npos ||
        target.find(".tmp") != std::string::npos) {
      return true;
    }
  }
  return false;
}
#endif  // _WIN32

#ifndef _WIN32
// True when `after` is what a kill while the three outputs were put in place leaves: the
// record of the replacement, every output either already new or still old with its complete
// new bytes under a temporary name beside it, old outputs kept under a second name, and
// nothing else changed.
// True when `after` is `before` with only temporary names of the outputs added.
bool only_temporaries_added(const FolderState& after, const FolderState& before,
                            const std::vector<std::string>& outputs) {
  FolderState rest = after;
  for (auto it = rest.begin(); it != rest.end();) {
    const bool temporary = std::any_of(
        outputs.begin(), outputs.end(),
        [&](const std::string& leaf) { return it->first.rfind(leaf + ".tmp", 0) == 0; });
    it = temporary ? rest.erase(it) : std::next(it);
  }
  return rest == before && after != before;
}

bool caught_replacing(const FolderState& after, const FolderState& before,
                      const FolderState& complete, const std::vector<std::string>& outputs) {
  FolderState rest = after;
  if (rest.erase("scenario_builder.replacing") != 1) return false;
  for (const std::string& leaf : outputs) {
    const auto it = rest.find(leaf);
    if (it == rest.end()) return false;
    if (it->second == before.at(leaf)) {
      const auto tmp = std::find_if(rest.begin(), rest.end(), [&](const auto& entry) {
        return entry.first.rfind(leaf + ".tmp", 0) == 0 && entry.second == complete.at(leaf);
      });
      if (tmp == rest.end()) return false;
      rest.erase(tmp);
    } else if (it->second != complete.at(leaf)) {
      return false;
    }
    rest.erase(leaf);
    // The old output's second name, while it was being replaced.
    for (auto kept = rest.begin(); kept != rest.end();) {
      const bool old = kept->first.rfind(leaf + ".tmp", 0) == 0 && kept->second == before.at(leaf);
      kept = old ? rest.erase(kept) : std::next(kept);
    }
  }
  FolderState sources = before;
  for (const std::string& leaf : outputs) sources.erase(leaf);
  return rest == sources;
}
#endif  // _WIN32

// An interrupt while the long scenario's 20 MB route plan is being written, at several points
// of the write: the process ends as the signal asks, no temporary file is left, and the three
// old files are whole. SIGKILL, which no program can catch, leaves nothing either: the
// temporary files have no name until the three are complete. A signal that can be caught and
// comes while the files are renamed into place waits until all three are new; a run that
// finishes before the signal lands must have replaced all three files too.
TEST(FaultInjection, InterruptDuringTheWriteLeavesNoTemporaryFile) {
#ifdef _WIN32
  GTEST_SKIP() << "signals and /proc are POSIX";
#else
  const std::vector<std::string> outputs = {"Lungo_linea.dat", "Lungo_L.sim", "Lungo_L.dat"};
  TempDir reference;
  bench::write_long_scenario(reference.path(), "Lungo", "L");
  ASSERT_EQ(run_program({"compile", "Lungo", "L"}, reference.path(), SB_PROGRAM, bounded()).status,
            0);
  const FolderState complete = folder_state(reference.path());

  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGKILL};
  for (const int sig : signals) {
    TempDir dir;
    bench::write_long_scenario(dir.path(), "Lungo", "L");
    int interrupted = 0;
    for (const int delay_us : {0, 1000, 3000, 8000}) {
      SCOPED_TRACE(std::string(::strsignal(sig)) + " " + std::to_string(delay_us) + " us into it");
      for (const std::string& leaf : outputs) write_bytes(dir.file(leaf), "old " + leaf);
      const FolderState before = folder_state(dir.path());
      RunningProgram run({"compile", "Lungo", "L"}, dir.path(), SB_PROGRAM, bounded());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!writing_in(run.pid(), dir.path()) && !run.ended() &&
             std::chrono::steady_clock::now() < deadline) {
        ::usleep(50);
      }
      ::usleep(delay_us);
      run.send(sig);
      const ProgramResult r = run.wait();
      EXPECT_FALSE(r.timed_out);
      const FolderState after = folder_state(dir.path());
      if (r.signal != sig) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(after, complete) << describe(after);
      } else if (after != complete) {
        ++interrupted;
        if (sig == SIGKILL && caught_replacing(after, before, complete, outputs)) {
          // No program can hold SIGKILL off while it puts the three files in place: the next
          // run completes the replacement from its record, says so, and then compiles.
          const ProgramResult next =
              run_program({"compile", "Lungo", "L"}, dir.path(), SB_PROGRAM, bounded());
          ASSERT_EQ(next.status, 0) << next.err;
          expect_message(next, "the replacement is completed now: ");
          EXPECT_EQ(folder_state(dir.path()), complete) << describe(folder_state(dir.path()));
        } else if (sig == SIGKILL && only_temporaries_added(after, before, outputs)) {
          // Killed once the new files were written under their temporary names, before the
          // record of the replacement: the old outputs stand untouched, and the next run
          // clears the temporary names away as stale ones.
          const ProgramResult next =
              run_program({"compile", "Lungo", "L"}, dir.path(), SB_PROGRAM, bounded());
          ASSERT_EQ(next.status, 0) << next.err;
          EXPECT_EQ(folder_state(dir.path()), complete) << describe(folder_state(dir.path()));
        } else {
          EXPECT_EQ(after, before) << describe(after);
        }
      }
      // Otherwise the signal came while the files were renamed into place, and waited for it.
    }
    EXPECT_GT(interrupted, 0) << ::strsignal(sig) << ": no run was interrupted while writing";
  }
#endif
}

// ---- Replacing the set: roll-back, completion by the next run, readers ---------------------

#ifndef _WIN32
// Makes `path` immutable (or mutable again); false where the file system or the user cannot.
bool set_immutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}
#endif  // _WIN32

// An old output that cannot be replaced (made immutable) stops the renames part-way: the
// outputs already replaced are put back from their kept old files, so the folder is exactly as
// it was, and the message says that no compiled file was changed.
TEST(FaultInjection, ARenameThatFailsPartWayPutsTheOldFilesBack) {
#ifdef _WIN32
  GTEST_SKIP() << "needs an immutable file (chattr +i), which Windows does not have";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "making a file immutable needs root";
  for (const std::string& stuck : kOutputs) {
    SCOPED_TRACE(stuck + " immutable");
    TempDir dir;
    write_sources_and_old_outputs(dir.path());
    const std::string path = dir.file(stuck);
    if (!set_immutable(path, true)) GTEST_SKIP() << "this file system cannot make a file immutable";
    const FolderState before = folder_state(dir.path());
    const ProgramResult r = compile_in(dir.path());
    set_immutable(path, false);
    EXPECT_EQ(r.status, 2);
    expect_message(r, "scenario_builder: cannot write " + echoed(path) + ": " +
                          std::strerror(EPERM) + "; no compiled file was changed\n");
    const FolderState after = folder_state(dir.path());
    EXPECT_EQ(after, before) << describe(after);
  }
#endif
}

// A compile killed while it put its files in place leaves a record of them. A reader finds it,
// completes the set, says so in one line, and reads the complete new set: plan draws it and
// dump lists it exactly as they do after a whole compile.
TEST(FaultInjection, ReadersCompleteASetLeftHalfReplaced) {
  TempDir reference;
  write_sources(reference.path());
  ASSERT_EQ(compile_in(reference.path()).status, 0);
  const ProgramResult plan_new =
      run_program({"plan", "-o", "-", kScenario, kLine}, reference.path(), SB_PROGRAM, bounded());
  const ProgramResult dump_new =
      run_program({"dump", "--units", kTrackFile}, reference.path(), SB_PROGRAM, bounded());
  ASSERT_EQ(plan_new.status, 0);
  ASSERT_EQ(dump_new.status, 0);
  const std::string record =
      "scenario_builder replacing compiled files\n" + kRouteFile + ".tmp999999\t" + kRouteFile +
      "\t" + kRouteFile + ".tmp999999.1\n" + kStationFile + ".tmp999999\t" + kStationFile + "\t" +
      kStationFile + ".tmp999999.1\n" + kTrackFile + ".tmp999999\t" + kTrackFile + "\t\nend\n";
  // The route matrix file was renamed into place; the station and track files wait beside
  // their old ones.
  const auto leave_half_replaced = [&](const std::string& folder) {
    write_sources(folder);
    write_old_outputs(folder);
    const auto from = [&](const std::string& leaf) { return read_bytes(reference.file(leaf)); };
    write_bytes(folder + "/" + kRouteFile + ".tmp999999.1", read_bytes(folder + "/" + kRouteFile));
    write_bytes(folder + "/" + kRouteFile, from(kRouteFile));
    write_bytes(folder + "/" + kStationFile + ".tmp999999.1",
                read_bytes(folder + "/" + kStationFile));
    write_bytes(folder + "/" + kStationFile + ".tmp999999", from(kStationFile));
    write_bytes(folder + "/" + kTrackFile + ".tmp999999", from(kTrackFile));
    write_bytes(folder + "/scenario_builder.replacing", record);
  };
  const std::string account =
      "scenario_builder: a compile was stopped while it replaced its compiled files; the "
      "replacement is completed now: " +
      echoed(kRouteFile) + ", " + echoed(kStationFile) + " and " + echoed(kTrackFile) +
      " are all new\n";
  struct Row {
    const char* what;
    std::vector<std::string> args;
    const ProgramResult& expected;
  };
  const Row rows[] = {
      {"plan", {"plan", "-o", "-", kScenario, kLine}, plan_new},
      {"dump of the track file", {"dump", "--units", kTrackFile}, dump_new},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    leave_half_replaced(dir.path());
    const ProgramResult r = run_program(row.args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, account);
    EXPECT_EQ(r.out, row.expected.out);
    FolderState expected = folder_state(reference.path());
    EXPECT_EQ(folder_state(dir.path()), expected) << describe(folder_state(dir.path()));
  }
}

#ifndef _WIN32
// The sources of the built-in scenario under the names "Lungo" and "L", in `folder`.
void write_builtin_sources_as_long(const std::string& folder) {
  write_sources(folder);
  fs::rename(fs_path(folder + "/" + kLineFile), fs_path(folder + "/Lungo_linea.txt"));
  fs::rename(fs_path(folder + "/" + kTrainFile), fs_path(folder + "/Lungo_L-.txt"));
}
#endif  // _WIN32

// The long scenario compiled over the built-in one's files (under the same names), killed
// (SIGKILL) at 200 moments spread over the whole compile: plan, run right after, draws the old
// scenario or the new one, never a mix of the two; and the next compile leaves exactly the new
// set, nothing else.
TEST(FaultInjection, KilledAtRandomMomentsThenPlanAndCompileSlow) {
#ifdef _WIN32
  GTEST_SKIP() << "signals are POSIX";
#else
  const std::vector<std::string> outputs = {"Lungo_linea.dat", "Lungo_L.sim", "Lungo_L.dat"};
  const std::vector<std::string> plan = {"plan", "-o", "-", "Lungo", "L"};
  TempDir old_set;
  write_builtin_sources_as_long(old_set.path());
  ASSERT_EQ(run_program({"compile", "Lungo", "L"}, old_set.path(), SB_PROGRAM, bounded()).status,
            0);
  // The pictures are compared without their links to the text files, which are the new ones
  // in the folder whatever the compiled files hold.
  const std::string old_picture =
      without_source_links(run_program(plan, old_set.path(), SB_PROGRAM, bounded()).out);
  TempDir new_set;
  bench::write_long_scenario(new_set.path(), "Lungo", "L");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run_program({"compile", "Lungo", "L"}, new_set.path(), SB_PROGRAM, bounded()).status,
            0);
  const auto compile_us = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
  const std::string new_picture =
      without_source_links(run_program(plan, new_set.path(), SB_PROGRAM, bounded()).out);
  ASSERT_FALSE(old_picture.empty());
  ASSERT_NE(old_picture, new_picture);
  const FolderState complete = folder_state(new_set.path());

  // The old and the new bytes of each output, to tell a mixed set on disk.
  std::vector<std::pair<std::string, std::string>> versions;
  for (const std::string& leaf : outputs) {
    versions.emplace_back(read_bytes(old_set.file(leaf)), read_bytes(new_set.file(leaf)));
  }
  // SB_KILL_MOMENTS runs more kills by hand (the README's measurement used 300).
  const char* wanted = std::getenv("SB_KILL_MOMENTS");
  const int runs = wanted != nullptr ? std::max(1, std::atoi(wanted)) : 200;
  std::mt19937 moments(24);
  std::uniform_int_distribution<long> delay_us(0, compile_us + compile_us / 4);
  int drew_old = 0;
  int drew_new = 0;
  int completed = 0;  // kills among the renames, whose set plan completed first
  int mixed = 0;      // kills that left some outputs old and some new on disk, before plan
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run));
    TempDir dir;
    bench::write_long_scenario(dir.path(), "Lungo", "L");
    for (const std::string& leaf : outputs) {
      fs::copy_file(fs_path(old_set.file(leaf)), fs_path(dir.file(leaf)));
    }
    RunningProgram killed({"compile", "Lungo", "L"}, dir.path(), SB_PROGRAM, bounded());
    // The moments count from the program's start, once the child has become the program.
    const std::string exe = "/proc/" + std::to_string(killed.pid()) + "/exe";
    std::error_code ec;
    while (fs::read_symlink(exe, ec) != fs::path(SB_PROGRAM) && !killed.ended()) ::usleep(20);
    ::usleep(static_cast<useconds_t>(delay_us(moments)));
    killed.send(SIGKILL);
    EXPECT_FALSE(killed.wait().timed_out);
    // What a reader that does not repair the set (the simulator) would find.
    int old_ones = 0, new_ones = 0;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      const std::string bytes = read_bytes(dir.file(outputs[k]));
      old_ones += bytes == versions[k].first;
      new_ones += bytes == versions[k].second;
    }
    if (old_ones != 3 && new_ones != 3) ++mixed;
    const ProgramResult drawn = run_program(plan, dir.path(), SB_PROGRAM, bounded());
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    if (drawn.err.find("the replacement is completed now") != std::string::npos) ++completed;
    const std::string picture = without_source_links(drawn.out);
    if (picture == old_picture) {
      ++drew_old;
    } else {
      ASSERT_EQ(picture == new_picture, true) << "a mixed picture: " << drawn.err;
      ++drew_new;
    }
    const ProgramResult next =
        run_program({"compile", "Lungo", "L"}, dir.path(), SB_PROGRAM, bounded());
    ASSERT_EQ(next.status, 0) << next.err;
    const FolderState after = folder_state(dir.path());
    ASSERT_EQ(after, complete) << describe(after);
  }
  std::cout << "after " << runs << " kills, plan drew the old scenario " << drew_old
            << " times and the new " << drew_new << " times, " << completed
            << " of them after completing the set; " << mixed
            << " kills left a mixed set on disk for plan to complete\n";
#endif
}

// plan, 200 times, beside a run that compiles two different scenarios into the same files one
// after the other: every picture is one scenario's or the other's, never a mix.
TEST(FaultInjection, PlanBesideAlternatingCompilesSlow) {
#ifdef _WIN32
  GTEST_SKIP() << "the sources are swapped with POSIX renames while plans run";
#else
  // Scenario A is the built-in one, B the author fixture, under the same names.
  TempDir a;
  write_sources(a.path());
  TempDir b;
  write_sources(b.path());
  const std::string fixture = std::string(SB_FIXTURES) + "/author/";
  write_bytes(b.file(kLineFile), read_bytes(fixture + "Collina_linea.txt"));
  write_bytes(b.file(kTrainFile), read_bytes(fixture + "Collina_L2-.txt"));
  std::string pictures[2];
  TempDir* sources[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(compile_in(sources[k]->path()).status, 0);
    // Compared without their links: the text files in the folder change beside the plans.
    pictures[k] = without_source_links(run_program({"plan", "-o", "-", kScenario, kLine},
                                                   sources[k]->path(), SB_PROGRAM, bounded())
                                           .out);
  }
  ASSERT_NE(pictures[0], pictures[1]);

  TempDir dir;
  for (const std::string& leaf : {kLineFile, kTrainFile}) {
    write_bytes(dir.file(leaf), read_bytes(a.file(leaf)));
  }
  ASSERT_EQ(compile_in(dir.path()).status, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> compiles{0};
  std::thread writer([&] {
    for (int k = 1; !stop; k = 1 - k) {
      // The next compile's sources; the compiles alone write the compiled files.
      for (const std::string& leaf : {kLineFile, kTrainFile}) {
        write_bytes(dir.file(leaf + ".next"), read_bytes(sources[k]->file(leaf)));
        fs::rename(fs_path(dir.file(leaf + ".next")), fs_path(dir.file(leaf)));
      }
      if (compile_in(dir.path()).status == 0) ++compiles;
    }
  });
  int mixed = 0;
  int drawn[2] = {0, 0};
  for (int read = 0; read < 200; ++read) {
    const ProgramResult r =
        run_program({"plan", "-o", "-", kScenario, kLine}, dir.path(), SB_PROGRAM, bounded());
    const std::string picture = without_source_links(r.out);
    if (r.status == 0 && picture == pictures[0]) {
      ++drawn[0];
    } else if (r.status == 0 && picture == pictures[1]) {
      ++drawn[1];
    } else {
      ++mixed;
      ADD_FAILURE() << "read " << read << ": a mixed picture or a failure: " << r.err;
    }
  }
  stop = true;
  writer.join();
  EXPECT_EQ(mixed, 0);
  EXPECT_GT(compiles.load(), 20) << "the compiles did not run beside the plans";
  std::cout << "200 plans beside " << compiles.load() << " compiles: " << drawn[0]
            << " drew scenario A, " << drawn[1] << " scenario B\n";
#endif
}

// ---- Runs that compete for one folder ---------------------------------------------------------

// Eight built-in runs started together in one folder take turns: each exits 0, and the folder
// ends with the six lasting files of a single run, byte for byte, and nothing else.
TEST(FaultInjection, EightConcurrentBuiltinRunsInOneFolder) {
  TempDir single;
  ASSERT_EQ(run_program({"--dir", single.path()}, single.path(), SB_PROGRAM, bounded()).status, 0);
  const FolderState expected = folder_state(single.path());
  ASSERT_EQ(expected.size(), 6u);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    std::vector<std::unique_ptr<RunningProgram>> runs;
    for (int k = 0; k < 8; ++k) {
      runs.push_back(std::make_unique<RunningProgram>(std::vector<std::string>{"--dir", dir.path()},
                                                      dir.path(), SB_PROGRAM, bounded()));
    }
    for (auto& run : runs) {
      const ProgramResult r = run->wait();
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(r.timed_out);
    }
    const FolderState after = folder_state(dir.path());
    EXPECT_EQ(after, expected) << describe(after);
  }
}

}  // namespace
}  // namespace sb::test
