// The author's own text files, rewritten by `check --fix` and `fmt`, exist nowhere else: a
// read-only file, a full disk, a symbolic link, something other than a file in a source's
// place, or a kill at any moment leaves each file's old text or its new, never less, and a
// failure says what went wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace sb::test {
namespace {

namespace fs = std::filesystem;

const std::string kScenario = "Roccalta_ Valfiorita";
const std::string kLine = "LINEA 7";
const std::string kLineFile = kScenario + "_linea.txt";
const std::string kTrainFile = kScenario + "_" + kLine + "-.txt";

RunLimits bounded() {
  RunLimits limits;
  limits.timeout = 10;
  return limits;
}

std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A rewriting command, and the spoiling of the built-in files that gives it work to do.
struct Rewrite {
  const char* name;
  std::vector<std::string> args;
  std::string (*spoil)(const std::string& text);
};

const Rewrite kRewrites[] = {
    // Squashed separators: the formatter lays every entry out again.
    {"fmt",
     {"fmt", kScenario, kLine},
     [](const std::string& text) { return replaced_all(text, ", ", ","); }},
    // Misspelt keywords: each is a certain fix.
    {"check --fix",
     {"check", "--fix", kScenario, kLine},
     [](const std::string& text) {
       return replaced_all(replaced_all(text, "lunghezza percorso", "lunghezza percoso"),
                           "aderenza,", "aderenze,");
     }},
};

// The built-in files, spoilt for `w`, in `folder`; returns the spoilt texts.
struct Texts {
  std::string line;
  std::string train;
};
Texts spoilt_sources(const std::string& folder, const Rewrite& w) {
  EXPECT_EQ(run_program({"sources", "--dir", folder}, folder, SB_PROGRAM, bounded()).status, 0);
  Texts t{w.spoil(read_bytes(folder + "/" + kLineFile)),
          w.spoil(read_bytes(folder + "/" + kTrainFile))};
  write_bytes(folder + "/" + kLineFile, t.line);
  write_bytes(folder + "/" + kTrainFile, t.train);
  return t;
}

TEST(SourceFaults, AReadOnlyFileIsLeftAsItIsAndSaidSo) {
  for (const Rewrite& w : kRewrites) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const Texts spoilt = spoilt_sources(dir.path(), w);
    fs::permissions(dir.file(kTrainFile),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const ProgramResult r = run_program(w.args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot write \"" + kTrainFile +
                         "\": the file is read-only; it was left as it is"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_bytes(dir.file(kTrainFile)), spoilt.train);
    fs::permissions(dir.file(kTrainFile), fs::perms::owner_write, fs::perm_options::add);
  }
}

#ifndef _WIN32
// What the command makes of the spoilt files where nothing goes wrong.
Texts rewritten(const Rewrite& w) {
  TempDir dir;
  const Texts spoilt = spoilt_sources(dir.path(), w);
  run_program(w.args, dir.path(), SB_PROGRAM, bounded());
  Texts t{read_bytes(dir.file(kLineFile)), read_bytes(dir.file(kTrainFile))};
  EXPECT_NE(t.line, spoilt.line) << w.name << " changed nothing";
  EXPECT_NE(t.train, spoilt.train) << w.name << " changed nothing";
  return t;
}

TEST(SourceFaults, TheNewTextKeepsTheFilesPermissionsAndItsLink) {
  for (const Rewrite& w : kRewrites) {
    SCOPED_TRACE(w.name);
    const Texts wanted = rewritten(w);
    TempDir dir;
    TempDir elsewhere;
    spoilt_sources(dir.path(), w);
    ::chmod(dir.file(kLineFile).c_str(), 0640);
    // The train file is a link to a file in another folder.
    fs::rename(dir.file(kTrainFile), elsewhere.file("train.txt"));
    fs::create_symlink(elsewhere.file("train.txt"), dir.file(kTrainFile));
    const ProgramResult r = run_program(w.args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(kLineFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read_bytes(dir.file(kLineFile)), wanted.line);
    EXPECT_TRUE(fs::is_symlink(dir.file(kTrainFile)));
    EXPECT_EQ(read_bytes(elsewhere.file("train.txt")), wanted.train);
    EXPECT_EQ(elsewhere.entries(), std::vector<std::string>{"train.txt"});
  }
}

TEST(SourceFaults, AFullDiskLeavesTheOldText) {
  for (const Rewrite& w : kRewrites) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const Texts spoilt = spoilt_sources(dir.path(), w);
    const std::vector<std::string> before = dir.entries();
    RunLimits limits = bounded();
    // Less than either file, more than the messages on standard error (a file too).
    limits.file_size = std::min(spoilt.line.size(), spoilt.train.size()) / 2;
    const ProgramResult r = run_program(w.args, dir.path(), SB_PROGRAM, limits);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(read_bytes(dir.file(kLineFile)), spoilt.line);
    EXPECT_EQ(read_bytes(dir.file(kTrainFile)), spoilt.train);
    EXPECT_EQ(dir.entries(), before);
  }
}

TEST(SourceFaults, SomethingOtherThanAFileInASourcesPlaceIsRefused) {
  for (const Rewrite& w : kRewrites) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const Texts spoilt = spoilt_sources(dir.path(), w);
    fs::remove(dir.file(kTrainFile));
    ASSERT_EQ(::mkfifo(dir.file(kTrainFile).c_str(), 0644), 0);
    const ProgramResult r = run_program(w.args, dir.path(), SB_PROGRAM, bounded());
    EXPECT_FALSE(r.timed_out);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("\"" + kTrainFile + "\": it is a FIFO (named pipe), not an ordinary file"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(fs::status(dir.file(kTrainFile)).type(), fs::file_type::fifo);
  }
}

// Waits until the run is the program itself (no longer the test's own process setting up its
// output), for at most 5 seconds.
void started(const RunningProgram& run) {
  const std::string exe = "/proc/" + std::to_string(run.pid()) + "/exe";
  for (int i = 0; i < 5000 && !run.ended(); ++i) {
    std::error_code ignored;
    if (fs::read_symlink(exe, ignored).filename() == fs::path(SB_PROGRAM).filename()) return;
    ::usleep(1000);
  }
}

// Killed at moments spread over the run: each file holds its old text or its new, and no
// temporary file is left beside it.
TEST(SourceFaults, AKillAtAnyMomentLeavesTheOldTextOrTheNew) {
  for (const Rewrite& w : kRewrites) {
    const Texts wanted = rewritten(w);
    int killed = 0;
    for (const int delay_us : {0, 500, 1000, 2000, 4000, 8000, 16000, 32000}) {
      SCOPED_TRACE(std::string(w.name) + ", killed " + std::to_string(delay_us) + " us in");
      TempDir dir;
      const Texts spoilt = spoilt_sources(dir.path(), w);
      const std::vector<std::string> before = dir.entries();
      RunningProgram run(w.args, dir.path(), SB_PROGRAM, bounded());
      started(run);
      ::usleep(static_cast<useconds_t>(delay_us));
      run.send(SIGKILL);
      const ProgramResult r = run.wait();
      killed += r.signal == SIGKILL ? 1 : 0;
      const std::string line = read_bytes(dir.file(kLineFile));
      const std::string train = read_bytes(dir.file(kTrainFile));
      EXPECT_TRUE(line == spoilt.line || line == wanted.line);
      EXPECT_TRUE(train == spoilt.train || train == wanted.train);
      EXPECT_EQ(dir.entries(), before);
    }
    // The moments reach into the run: most kills find it still running.
    EXPECT_GT(killed, 0) << w.name;
  }
}
#endif

}  // namespace
}  // namespace sb::test
