// Every fault stands at a place of the author's text, once. Generated boundary scenarios (route
// lengths from a track of two cells up, positions at 0, before it, at the route's end and at
// the run-out's end, values beyond what their fields store) are checked in process, and no
// fault of theirs may lack a line or come twice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lsp/scenario_check.h"
#include "model/file_names.h"

namespace sb::test {
namespace {

struct Generated {
  std::string line_file;
  std::string train_file;
};

std::vector<Generated> boundary_scenarios() {
  const auto line = [](int length, const std::string& body) {
    return "[generale]\r\nlunghezza percorso, " + std::to_string(length) + "\r\n[curve]\r\n" +
           body + "[fine]\r\n";
  };
  const auto train = [](const std::string& body) {
    return "[generale]\r\nvelocita, 0, 60\r\naderenza, 0, 100\r\n" + body + "[fine]\r\n";
  };
  const auto line_entries = [](int p) {
    const std::string at = std::to_string(p);
    return std::vector<std::string>{
        "pendenza, " + at + ", 5\r\n",
        "pendenza, " + at + ", 2147483600\r\n",
        "curvad4, " + at + ", 300\r\n",
        "montagna, " + at + ", " + std::to_string(p + 500) + ", 2\r\n",
        "montagna, " + at + ", 9000, 2\r\n",
        "indicatori_vmax, " + at + ", 80,80,80,0, 80,80,80,0\r\n",
        "indicatore cartello, " + at + ", X\r\n",
    };
  };
  const auto train_entries = [](int p) {
    const std::string at = std::to_string(p);
    const std::string next = std::to_string(p + 50);
    return std::vector<std::string>{
        "velocita, " + at + ", 3000\r\n",
        "velocita, " + at + ", 3000\r\nvelocita, " + next + ", 60\r\n",
        "aderenza, " + at + ", 300\r\n",
        "segnale, " + at + ", 2, 3, 0, 0, 0, 2, 2, 0, 0, 0\r\n",
        "segnale, " + at + ", 2, 3, 0, 0, 0, 2, 2, 0, 0, 0\r\nrallentamento, " + next +
            ", 30, 400, 1, 0, 0\r\n",
        "rallentamento, " + at + ", 30, 400, 1, 0, 0\r\n",
        "rallentamento, " + at + ", 30, -400, 1, 0, 0\r\n",
        "rallentamento, " + at + ", 60, 2000, 1, 1, 30\r\n",
        "abbattimento, " + at + ", 60\r\n",
        "abbattimento, " + at + ", 0\r\nsegnale, " + next + ", 2, 3, 0, 0, 0, 2, 2, 0, 0, 0\r\n",
        "stazione, " + at + ", 22, 300, 0,0,0, 0,0,0, 0,0,0, 30, 8,0,0, A\r\n",
        "stazione, " + at + ", 22, 300, 0,0,0, 0,0,0, 0,0,0, 30, 8,0,0, A\r\nstazione, " + at +
            ", 22, 300, 0,0,0, 0,0,0, 0,0,0, 30, 8,0,0, B\r\n",
    };
  };
  std::vector<Generated> out;
  for (const int length : {-7000, -6951, -6950, -6900, -6000, -100, 0, 50, 3000, 20000}) {
    const int end = length + 7000;  // the run-out's end
    std::set<int> positions = {-100, -76, -75, -1, 0, 1, 25, 50};
    for (const int p : {std::max(length, 0), end - 200, end - 100, end - 50, end, end + 50}) {
      positions.insert(p);
    }
    for (const int p : positions) {
      for (const std::string& e : line_entries(p)) out.push_back({line(length, e), train("")});
      for (const std::string& e : train_entries(p)) out.push_back({line(length, ""), train(e)});
    }
  }
  return out;
}

TEST(PlacedFaults, EveryFaultOfTheBoundaryScenariosHasAPlaceAndComesOnce) {
  const std::vector<Generated> cases = boundary_scenarios();
  std::size_t faults = 0;
  for (const Generated& g : cases) {
    const CheckedPair checked = check_scenario_texts(
        "", "Prova", "L1",
        {{line_file_leaf("Prova"), g.line_file}, {train_file_leaf("Prova", "L1"), g.train_file}});
    std::set<std::tuple<std::int32_t, std::string, std::int64_t, std::string>> seen;
    for (const Diagnostic& d : checked.diagnostics) {
      if (d.severity != Severity::kError) continue;
      ++faults;
      SCOPED_TRACE(g.line_file + "----\n" + g.train_file);
      EXPECT_GT(d.where.line, 0) << d.code << ": " << d.message;
      EXPECT_FALSE(d.where.file.empty()) << d.code << ": " << d.message;
      EXPECT_TRUE(seen.emplace(d.code, d.where.file, d.where.line, d.message).second)
          << "twice: " << d.code << ": " << d.message;
    }
  }
  // The generator reaches faults at all: most of its scenarios have one.
  EXPECT_GT(faults, cases.size() / 2);
}

}  // namespace
}  // namespace sb::test
