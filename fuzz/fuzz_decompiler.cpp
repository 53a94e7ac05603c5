// Fuzz target: `decompile`, from compiled files on disk to the two text files it writes.
//
// Input layout: the first byte holds the flags, then a 4-byte little-endian length R, a 4-byte
// length S, R bytes of route matrix file (none at all when R is 0), S bytes of station file and
// the rest as track file, written as the files of scenario "Fuzz", line "L1". Flags:
//   bit 0  --check: compile the recovered files in memory and compare, writing nothing
//   bit 1  the output folder holds text files of an earlier run, which --force replaces
//   bit 2  a folder stands where the train file goes, so that putting it in place fails
//
// Compiled files that cannot be read are a legitimate outcome (exit status 2), and so is a
// place the text files cannot give back (a warning, status 1). A crash, a sanitizer report, a
// hang or any other exception is a finding; so is an output folder that holds anything but
// the old text files untouched (nothing written, or a failure) or the two new ones complete,
// exactly the texts that the compiled files decompile to: never one of each, never a
// temporary file left behind.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "decompiler/decompile.h"
#include "driver/decompile_run.h"
#include "driver/options.h"
#include "format/byte_reader.h"
#include "format/route_matrix_file.h"
#include "format/station_file.h"
#include "format/track_file.h"
#include "model/file_names.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "viewer/compiled_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kScenario = "Fuzz";
const std::string kLine = "L1";
const std::string kOldLine = "[generale]\r\nlunghezza percorso, 1000\r\n[fine]\r\n";
const std::string kOldTrain = "[generale]\r\nvelocita, 0, 30\r\n[fine]\r\n";

// One working folder per process, removed when the process ends normally. The name is kept
// on the heap for the whole process so that the removal at exit can still read it.
const std::string& work_folder();

void remove_work_folder() {
  std::error_code ec;
  fs::remove_all(work_folder(), ec);
}

const std::string& work_folder() {
  static const std::string* const folder = [] {
    std::string pattern = (fs::temp_directory_path() / "sb_fuzz_decompile_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* name = new std::string(pattern);
    std::atexit(remove_work_folder);
    return name;
  }();
  return *folder;
}

// `name` under the working folder, emptied.
std::string fresh_folder(const std::string& name) {
  const std::string path = sb::join_path(work_folder(), name);
  std::error_code ec;
  fs::remove_all(path, ec);
  fs::create_directory(path);
  return path;
}

std::uint32_t le32(std::string_view bytes) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[k]);
  return v;
}

// What a folder holds: each entry's name with its bytes, or "/" for a folder.
std::map<std::string, std::string> contents(const std::string& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string path = entry.path().string();
    found[entry.path().filename().string()] =
        entry.is_directory() ? std::string("/") : sb::read_file(path);
  }
  return found;
}

sb::Scenario named(const std::string& folder) {
  sb::Scenario s;
  sb::set_names(s, kScenario, kLine);
  s.source_folder = folder;
  s.output_folder = folder;
  return s;
}

// The texts the compiled files decompile to, decoded here apart from the command (the route
// plan whole); nothing when they do not decode.
std::optional<sb::DecompiledFiles> expected_texts(std::string_view route, std::string_view stations,
                                                  std::string_view track) {
  try {
    sb::CompiledTables tables;
    tables.stations = sb::decode_station_file(stations);
    tables.track = sb::decode_track_file(track);
    if (!route.empty()) tables.route = sb::decode_route_matrix_file(route);
    return sb::decompile(tables, kScenario, kLine);
  } catch (const sb::DecodeError&) {
    return std::nullopt;
  }
}

}  // namespace

// The command's own messages are not what is tested: they are thrown away (a sanitizer's
// report goes to the standard error file itself, not through the streams).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::cout.rdbuf(nullptr);
  std::cerr.rdbuf(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const std::uint8_t flags = data[0];
  const bool check = (flags & 1) != 0;
  const bool old_files = (flags & 2) != 0;
  const bool blocked = (flags & 4) != 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t r = le32(bytes.substr(0, 4));
  const std::size_t s = le32(bytes.substr(4, 4));
  bytes.remove_prefix(8);
  if (r > bytes.size() || s > bytes.size() - r) return 0;
  const std::string_view route = bytes.substr(0, r);
  const std::string_view stations = bytes.substr(r, s);
  const std::string_view track = bytes.substr(r + s);

  const sb::Scenario in = named(fresh_folder("in"));
  if (r > 0) sb::write_file(sb::route_matrix_file_name(in), route);
  sb::write_file(sb::station_file_name(in), stations);
  sb::write_file(sb::track_file_name(in), track);
  const sb::Scenario out = named(fresh_folder("out"));
  if (old_files) sb::write_file(sb::line_file_name(out), kOldLine);
  if (blocked) {
    fs::create_directory(sb::train_file_name(out));
  } else if (old_files) {
    sb::write_file(sb::train_file_name(out), kOldTrain);
  }
  const auto before = contents(out.source_folder);

  sb::Options o;
  o.mode = sb::Mode::kDecompile;
  o.operands = {kScenario, kLine};
  o.dir = in.source_folder;
  o.out = out.source_folder;
  o.force = true;
  o.round_trip = check;
  int status = 2;
  try {
    status = sb::run_decompile(o);
  } catch (const sb::DecodeError&) {
    // Not compiled files of those kinds: the command says which and exits with status 2.
  } catch (const sb::MalformedFile&) {
  } catch (const sb::PlatformError&) {
    // The folder in the train file's place: the text files cannot be put in place.
  }

  const auto after = contents(out.source_folder);
  if (status != 0 && status != 1 && status != 2) std::abort();
  if (status == 2 || check) {
    // Nothing written, or a failure: the folder as it was.
    if (after != before) std::abort();
    return 0;
  }
  // Both text files, complete, and nothing else.
  if (blocked || after.size() != 2) std::abort();
  const auto expected = expected_texts(route, stations, track);
  if (!expected) std::abort();
  if (after.at(sb::path_leaf(sb::line_file_name(out))) != expected->line_file ||
      after.at(sb::path_leaf(sb::train_file_name(out))) != expected->train_file) {
    std::abort();
  }
  // The in-memory check of every decompile decides the status: 0 when the recovered files
  // compile to the bytes given (warned or not), 1 when they do not.
  if (status != (expected->same_bytes ? 0 : 1)) std::abort();
  return 0;
}
