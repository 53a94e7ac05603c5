// The decompiler's round trip over generated scenarios: every boundary scenario and random
// scenario that compiles without a fault comes back byte for byte, and so does every one that
// compiles with a fault, as `compile --force` writes it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "decompile_scenarios.h"
#include "decompiler/decompile.h"
#include "format/route_matrix_file.h"
#include "format/station_file.h"
#include "format/track_file.h"

namespace sb::test {
namespace {

enum class Trip {
  kNothing,       // no compiled file: the reading left no header cell, or the error stop
  kClean,         // a clean compile that came back
  kCleanWarned,   // a clean compile that did not, with a warning
  kCleanSilent,   // a clean compile that did not, without a warning
  kForced,        // a compile with a fault that came back
  kForcedWarned,  // ... that did not, with a warning
  kForcedSilent,  // ... that did not, without a warning
};

struct Tally {
  std::map<Trip, int> count;
  std::string failures;  // the first few, in words
  int failed = 0;
};

bool same_bytes(const Scenario& a, const Scenario& b, bool geometry) {
  return encode_station_file(a.station_table) == encode_station_file(b.station_table) &&
         encode_track_file(a.track_table) == encode_track_file(b.track_table) &&
         (!geometry ||
          encode_route_matrix_file(a.route_matrix) == encode_route_matrix_file(b.route_matrix));
}

Trip round_trip(const ScenarioText& t, std::string& said) {
  const MemoryBuild first = compile_in_memory("S", "L", t.line_file, t.train_file, t.geometry);
  if (!first.stopped.empty() || !first.scenario->has_cell(1)) return Trip::kNothing;
  const Scenario& a = *first.scenario;
  CompiledTables tables;
  tables.track = a.track_table;
  tables.stations.assign(a.station_table.begin(), a.station_table.end());
  if (t.geometry) tables.route = a.route_matrix;
  const DecompiledFiles d = decompile(tables, "S", "L");
  const MemoryBuild again = compile_in_memory("S", "L", d.line_file, d.train_file, t.geometry);
  const bool clean = a.diagnostics.faults() == 0;
  std::size_t warnings = d.warnings.size();
  if (!t.geometry && warnings > 0) --warnings;  // the one for a build without route plan
  const bool same = again.stopped.empty() && same_bytes(a, *again.scenario, t.geometry);
  said =
      (d.same_bytes ? "(the check found no difference) " : "(the check: " + d.difference + ") ") +
      first_difference(tables, *again.scenario).value_or("") +
      (d.warnings.empty() ? "" : "\n  warning: " + d.warnings.front()) + "\n" + t.line_file +
      t.train_file + "--- decompiled:\n" + d.line_file + d.train_file;
  if (!same && d.same_bytes) return clean ? Trip::kCleanSilent : Trip::kForcedSilent;
  if (!same || !d.same_bytes) return clean ? Trip::kCleanWarned : Trip::kForcedWarned;
  // A clean compile comes back without a warning (but the one for a build without route plan).
  if (clean && warnings > 0) return Trip::kCleanWarned;
  return clean ? Trip::kClean : Trip::kForced;
}

void tally(Tally& t, const ScenarioText& s) {
  std::string said;
  const Trip trip = round_trip(s, said);
  ++t.count[trip];
  if (trip == Trip::kNothing || trip == Trip::kClean || trip == Trip::kForced) return;
  if (++t.failed <= 3) t.failures += "\n--- " + s.what + ":\n" + said;
}

std::string summary(const Tally& t) {
  const auto n = [&](Trip k) {
    const auto it = t.count.find(k);
    return it == t.count.end() ? 0 : it->second;
  };
  return "clean compiles: " + std::to_string(n(Trip::kClean)) + " came back, " +
         std::to_string(n(Trip::kCleanWarned)) + " did not (warned), " +
         std::to_string(n(Trip::kCleanSilent)) +
         " did not (silent); compiles with a fault: " + std::to_string(n(Trip::kForced)) +
         " came back, " + std::to_string(n(Trip::kForcedWarned)) + " did not (warned), " +
         std::to_string(n(Trip::kForcedSilent)) + " did not (silent); " +
         std::to_string(n(Trip::kNothing)) + " wrote nothing";
}

TEST(DecompileBoundary, EveryBoundaryScenarioComesBack) {
  Tally t;
  const std::vector<ScenarioText> cases = boundary_scenarios();
  for (const ScenarioText& s : cases) tally(t, s);
  std::printf("%zu boundary scenarios: %s\n", cases.size(), summary(t).c_str());
  EXPECT_EQ(t.failed, 0) << summary(t) << t.failures;
}

TEST(DecompileBoundary, RandomScenariosComeBackSlow) {
  Tally t;
  for (unsigned seed = 1; seed <= 3000; ++seed) tally(t, random_scenario(seed));
  std::printf("3000 random scenarios: %s\n", summary(t).c_str());
  EXPECT_EQ(t.failed, 0) << summary(t) << t.failures;
}

TEST(DecompileBoundary, DenseScenariosComeBackSlow) {
  Tally t;
  for (unsigned seed = 1; seed <= 3000; ++seed) tally(t, dense_scenario(seed));
  std::printf("3000 dense scenarios: %s\n", summary(t).c_str());
  EXPECT_EQ(t.failed, 0) << summary(t) << t.failures;
}

}  // namespace
}  // namespace sb::test
