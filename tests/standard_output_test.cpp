// Standard output that cannot be written: every command that prints there (a listing, a
// picture, a help text, a summary, the language server's answers) exits with status 2 and says
// so on standard error, instead of reporting a success for output that was lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace sb::test {
namespace {

const std::string kScenario = "Roccalta_ Valfiorita";
const std::string kLine = "LINEA 7";

// One message to the language server, framed as an editor frames it.
std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Runs the program with `args`, standard input read from `input` and standard output written
// to `output`, through the shell, which opens both before the program starts.
ProgramResult run_with_output(const std::vector<std::string>& args, const std::string& input,
                              const std::string& output, const std::string& cwd) {
  std::vector<std::string> shell{"-c",
                                 "in=$1; out=$2; shift 2; exec \"$0\" \"$@\" <\"$in\" >\"$out\"",
                                 SB_PROGRAM, input, output};
  shell.insert(shell.end(), args.begin(), args.end());
  return run_program(shell, cwd, "/bin/sh");
}

TEST(StandardOutput, EveryCommandThatPrintsFailsWhenItsOutputCannotBeWritten) {
  if (kWindows) GTEST_SKIP() << "Windows has no /dev/full to make standard output fail";
  if (!exists("/dev/full") || !exists("/bin/sh")) {
    GTEST_SKIP() << "the system has no /dev/full (a device on which every write fails)";
  }
  // A compiled scenario beside its text files, and the messages of a short editor session.
  TempDir dir;
  const auto sources = run_program({"sources", "--dir", dir.path()}, dir.path());
  ASSERT_EQ(sources.status, 0) << sources.err;
  const auto compiled = run_program({"compile", "--dir", dir.path(), kScenario, kLine}, dir.path());
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  TempDir io;
  const std::string session = io.file("session");
  write_bytes(session, framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)"
                              R"({"processId":null,"rootUri":null,"capabilities":{}}})") +
                           framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
                           framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                           framed(R"({"jsonrpc":"2.0","method":"exit"})"));
  const std::string nothing = io.file("nothing");
  write_bytes(nothing, "");

  struct Case {
    std::vector<std::string> args;
    int status;  // with an output that takes everything
    const std::string* input;
  };
  const std::string track = dir.file(kScenario + "_" + kLine + ".dat");
  const Case cases[] = {
      {{"--version"}, 0, &nothing},
      {{"--help"}, 0, &nothing},
      {{"help"}, 0, &nothing},
      {{"help", "plan"}, 0, &nothing},
      {{"dump", "--help"}, 0, &nothing},
      {{"explain"}, 0, &nothing},
      {{"explain", "16"}, 0, &nothing},
      {{"explain", "unknown-keyword"}, 0, &nothing},
      {{"explain", "plan"}, 0, &nothing},
      {{"check", "--dir", dir.path(), kScenario, kLine}, 0, &nothing},
      {{"compile", "-v", "--dir", dir.path(), kScenario, kLine}, 0, &nothing},
      {{"dump", track}, 0, &nothing},
      {{"dump", "--json", "--units", track}, 0, &nothing},
      {{"plan", "--dir", dir.path(), "-o", "-"}, 0, &nothing},
      {{"decompile", "--check", "--dir", dir.path(), kScenario, kLine}, 0, &nothing},
      {{"lsp"}, 0, &session},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    // The command prints on standard output when it can...
    const std::string written = io.file("out");
    const auto fine = run_with_output(c.args, *c.input, written, dir.path());
    EXPECT_EQ(fine.status, c.status) << fine.err;
    EXPECT_FALSE(read_bytes(written).empty());
    EXPECT_EQ(fine.err.find("standard output"), std::string::npos) << fine.err;
    // ...and fails, saying why, when it cannot.
    const auto full = run_with_output(c.args, *c.input, "/dev/full", dir.path());
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_EQ(full.signal, 0);
    EXPECT_NE(full.err.find("scenario_builder: cannot write to standard output"), std::string::npos)
        << full.err;
  }
}

}  // namespace
}  // namespace sb::test
