// The entries of a scenario's two text files as the decompiler recovers them from the
// compiled files: what an author would have written, in the order it has to be read back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// A position and one value ("pendenza", "velocita", "aderenza", "abbattimento").
struct PlacedValue {
  std::int64_t position = 0;
  std::int64_t value = 0;
};

struct CurveEntry {
  std::int64_t position = 0;  // the last straight metre before the turn
  std::int64_t length = 0;    // metres that turn
  int curve_class = 1;        // 1 to 6
  bool left = false;          // "curvas" (turns left) or "curvad"
};

struct StretchEntry {
  std::int64_t inizio = 0, fine = 0, tipo = 0;
};

// "indicatori_vmax": the position, then vas, vbs, vcs, strisces, vad, vbd, vcd, strisced.
struct SpeedBoardEntry {
  std::int64_t position = 0;
  std::array<std::int64_t, 8> values{};
};

struct SignboardEntry {
  std::int64_t position = 0;
  std::string text;
};

// "rallentamento": x, v, l, f_tt, f_ta, d_v.
struct SlowOrderEntry {
  std::array<std::int64_t, 6> values{};
};

// "segnale": the position, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo.
struct SignalEntry {
  std::array<std::int64_t, 11> values{};
};

// "stazione": sixteen numbers, then the name.
struct StationEntry {
  std::array<std::int64_t, 16> values{};
  std::string name;
};

// An entry written as it stands, to make the reading stop where the reading of the compiled
// files stopped: its keyword and its fields (which need not be numbers).
struct RowEntry {
  std::string keyword;
  std::vector<std::string> fields;
};

// "ripetizione segnali": the digit of its keyword ('4', '9', or 0 for neither) and its values.
struct RepetitionEntry {
  char codes = '4';
  std::array<std::int64_t, 2> values{};
};

struct LineEntries {
  std::int64_t route_length = 0;
  // "progressiva chilometrica uno", "due", "tre", in that order: the three values of each.
  std::array<std::array<std::int64_t, 3>, 3> chainage{};
  std::array<std::int64_t, 3> background{};  // "sfondo uno", "due", "tre"
  std::vector<RepetitionEntry> repetitions = {RepetitionEntry{}};
  // Entries after those of the general section, read last in it: the one where its reading
  // stopped.
  std::vector<RowEntry> general_stop;
  std::vector<CurveEntry> curves;
  std::vector<PlacedValue> gradients;
  std::vector<StretchEntry> stretches;
  std::vector<SpeedBoardEntry> speed_boards;
  std::vector<SignboardEntry> signboards;
  // The entry where the reading of the body stopped, read last.
  std::vector<RowEntry> body_stop;
};

// One object of the train file, in reading order.
struct TrainItem {
  enum class Kind { kStation, kSlowOrder, kSignal, kPoint };
  Kind kind = Kind::kStation;
  std::size_t index = 0;  // into the vector of its kind
};

struct TrainEntries {
  std::int64_t cars = 0, braked_mass = 0, sand = 0;
  std::array<std::int64_t, 3> clock{};
  std::vector<PlacedValue> adhesion;
  std::vector<PlacedValue> speed;
  std::vector<SlowOrderEntry> slow_orders;
  std::vector<StationEntry> stations;
  std::vector<SignalEntry> signals;
  std::vector<PlacedValue> abbattimenti;
  std::vector<TrainItem> order;
  // The entry where the reading of the train file stopped, read last.
  std::vector<RowEntry> stop;
};

struct DecompiledEntries {
  LineEntries line;
  TrainEntries train;
  bool has_route = false;  // false: the curves are unknown and none are written
};

}  // namespace sb
