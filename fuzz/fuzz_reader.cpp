// Fuzz target: an author's line file and train file, read and compiled in process.
//
// Input layout: the first byte chooses the route plan (its lowest bit is `j`: 1 builds and
// writes the route plan, 0 does not); the rest is the line file up to the first byte 0x00 and
// the train file after it. Without a 0x00 there is no train file at all.
//
// Every outcome the compiler can report is legitimate: a fault code, a build with nothing to
// compile, the error stop. A crash, a sanitizer report, a hang or output files that do not
// hold the tables they were written from are findings. So is a round trip that fails: the
// files of an input that compiles without a fault must decompile to text that compiles to the
// same bytes, and the decompiler's own check may never call other bytes the same (for the
// files `compile --force` writes after a fault too).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "compiler/error_stop.h"
#include "compiler/memorizza_percorso.h"
#include "decompiler/decompile.h"
#include "format/route_matrix_file.h"
#include "format/station_file.h"
#include "format/track_file.h"
#include "model/file_names.h"
#include "model/number_field.h"
#include "model/syntax_tree.h"
#include "platform/files.h"

namespace {

// One working folder per process, removed when the process ends normally. The name is kept
// on the heap for the whole process so that the removal at exit can still read it.
const std::string& work_folder();

void remove_work_folder() {
  std::error_code ec;
  std::filesystem::remove_all(work_folder(), ec);
}

const std::string& work_folder() {
  static const std::string* const folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sb_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* name = new std::string(pattern);
    std::atexit(remove_work_folder);
    return name;
  }();
  return *folder;
}

sb::Scenario fresh_scenario() {
  sb::Scenario s;
  sb::set_names(s, "Fuzz", "L1");
  s.source_folder = work_folder();
  s.output_folder = work_folder();
  s.delete_sources = false;
  return s;
}

// The station and track files just written must decode to the tables they came from.
void check_written_files(const sb::Scenario& s) {
  const auto stations = sb::decode_station_file(sb::read_file(sb::station_file_name(s)));
  for (std::size_t k = 0; k < stations.size(); ++k) {
    if (!(stations[k] == s.station_table[k])) std::abort();
  }
  if (sb::decode_track_file(sb::read_file(sb::track_file_name(s))) != s.track_table) {
    std::abort();
  }
}

bool same_files(const sb::Scenario& a, const sb::Scenario& b, bool geometry) {
  return sb::encode_station_file(a.station_table) == sb::encode_station_file(b.station_table) &&
         sb::encode_track_file(a.track_table) == sb::encode_track_file(b.track_table) &&
         (!geometry || sb::encode_route_matrix_file(a.route_matrix) ==
                           sb::encode_route_matrix_file(b.route_matrix));
}

// The files that the texts compile to (with the route plan when `geometry`) come back from
// the decompiler: byte for byte after a clean compile, and never said to when they do not.
void check_round_trip(std::string_view line, std::string_view train, bool geometry) {
  const sb::MemoryBuild first =
      sb::compile_in_memory("Fuzz", "L1", std::string(line), std::string(train), geometry);
  const sb::Scenario& a = *first.scenario;
  if (!first.stopped.empty() || !a.has_cell(1)) return;  // nothing would be written
  sb::CompiledTables tables;
  tables.track = a.track_table;
  tables.stations.assign(a.station_table.begin(), a.station_table.end());
  if (geometry) tables.route = a.route_matrix;
  const sb::DecompiledFiles d = sb::decompile(tables, "Fuzz", "L1");
  const sb::MemoryBuild again =
      sb::compile_in_memory("Fuzz", "L1", d.line_file, d.train_file, geometry);
  const bool same = again.stopped.empty() && same_files(a, *again.scenario, geometry);
  if (a.diagnostics.faults() == 0 && (!same || !d.same_bytes)) std::abort();
  if (d.same_bytes && !same) std::abort();
}

// The syntax tree of a file the reading read: its lines print the file back byte for byte, and
// its fields stand in order, each inside one line, each number reading as the number recorded.
void check_tree(const sb::SyntaxTree& t, std::string_view text) {
  if (t.line_count() == 0) return;  // the reading never opened the file
  if (t.text() != text || t.printed() != text) std::abort();
  std::size_t previous_end = 0;
  for (std::size_t i = 0; i < t.field_count(); ++i) {
    const sb::SyntaxField f = t.field(i);
    if (f.start < previous_end || f.end < f.start || f.end > t.line(t.line_at(f.start)).end) {
      std::abort();
    }
    previous_end = f.end;
    if (f.role == sb::FieldRole::kNumber) {
      const auto n = sb::parse_number_field(text.substr(f.start, f.end - f.start));
      if (n.outcome != sb::NumberField::Outcome::kNumber) std::abort();
    }
    if (sb::is_value(f.role) && t.entry_of(i) == sb::SyntaxTree::kNone) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int32_t j = data[0] & 1;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = rest.find('\0');

  sb::Scenario s = fresh_scenario();
  sb::write_file(sb::line_file_name(s), rest.substr(0, cut));
  if (cut == std::string_view::npos) {
    sb::delete_file(sb::train_file_name(s));
  } else {
    sb::write_file(sb::train_file_name(s), rest.substr(cut + 1));
  }

  sb::SyntaxTrees trees;
  s.syntax = &trees;
  try {
    if (sb::memorizza_percorso(s, j)) check_written_files(s);
  } catch (const sb::ErrorStop&) {
    // The stamping found a header field in use: the build stops, which is its sound outcome.
  }
  check_tree(trees.line, rest.substr(0, cut));
  if (cut != std::string_view::npos) check_tree(trees.train, rest.substr(cut + 1));
  check_round_trip(rest.substr(0, cut),
                   cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1),
                   j != 0);
  return 0;
}
