// Scenarios for the decompiler's round trip: a generator of boundary scenarios (route lengths
// down to the shortest track, positions at 0, before it and at the last one the track takes,
// overlapping stretches, off-grid positions, values that wrap in their fields, objects that
// overwrite one another) and one of random scenarios that mix every entry. Many of them compile
// with a fault: those are the sets that `compile --force` writes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sb::test {

// One case for the round trip: a line file and a train file as complete texts with "\r\n" line
// ends, a label for failure messages, and whether the case is built with the route plan.
struct ScenarioText {
  std::string what;  // what the case is about, for a failure message
  std::string line_file;
  std::string train_file;
  // True builds with the route plan. boundary_scenarios adds a second, false copy only when the
  // line file has a body or general entries.
  bool geometry = true;
};

namespace scenario_text {

// Builds one entry line: the keyword, then ", " before each value, then the text if it is not
// empty, then "\r\n". For example, row("pendenza", {2000, 5}) gives "pendenza, 2000, 5\r\n". An
// empty text adds no field at all, so a signboard with "" ends after its position.
inline std::string row(const std::string& keyword, const std::vector<std::int64_t>& values,
                       const std::string& text = "") {
  std::string r = keyword;
  for (std::int64_t v : values) r += ", " + std::to_string(v);
  if (!text.empty()) r += ", " + text;
  return r + "\r\n";
}

// The cell count of a route length: round((length + 7000) / 50), halves to even.
inline std::int64_t cell_count(std::int64_t length) {
  // The track runs 7000 m past the route length. For example, length 1000 gives 8000 m, so q = 160
  // and r = 0, which is 160 cells.
  const std::int64_t extended = length + 7000;
  std::int64_t q = extended / 50;
  std::int64_t r = extended % 50;
  // C++ division truncates toward zero, so a negative extended length leaves a negative remainder.
  // This step turns it into floor division with r in 0..49: for extended -1, q = 0 and r = -1
  // become q = -1 and r = 49, and the rounding below then lifts q back to 0.
  if (r < 0) {
    r += 50;
    --q;
  }
  // A remainder of exactly 25 rounds up only from an odd q. Length 3025 gives 10025, so q = 200
  // and r = 25; q is even, so the count stays 200. Length 3075 gives q = 201 and r = 25; q is odd,
  // so the count becomes 202.
  if (r > 25 || (r == 25 && q % 2 != 0)) ++q;
  return q;
}

// The last position a positioned entry may take (a station takes 700 m less).
inline std::int64_t last_position(std::int64_t length) {
  // Length 1000 has 160 cells, so the last position is 7900, the spot the gradient and curve cases
  // use. Length 0 has 140 cells, giving 6900. Length -6925 has 2 cells, giving 0.
  return 50 * cell_count(length) - 100;
}

// The parts of one scenario, put together by text in a fixed order. The defaults are a 10000 m
// route, a speed list with 30 at 0 and an adhesion list with 100 at 0. Clearing speed or adhesion
// drops that list from the train file altogether.
struct Files {
  std::int64_t length = 10000;
  std::string general;        // the line file's general section, after the route length
  std::string line_body;      // the line file's body
  std::string train_general;  // the train file's entries before the lists
  std::string speed = row("velocita", {0, 30});
  std::string adhesion = row("aderenza", {0, 100});
  std::string train_body;

  // Every line-file body entry, whatever its keyword, follows the single "[pendenze]" line. The
  // general entries come between the route length and that line.
  ScenarioText text(std::string what, bool geometry = true) const {
    ScenarioText t;
    t.what = std::move(what);
    // The general section ends at the first section line.
    t.line_file = "[generale]\r\n" + row("lunghezza percorso", {length}) + general +
                  "[pendenze]\r\n" + line_body + "[fine]\r\n";
    // The train file has only its "[generale]" line. The general entries, the two lists and the
    // body follow it with no section line of their own, up to "[fine]".
    t.train_file = "[generale]\r\n" + train_general + speed + adhesion + train_body + "[fine]\r\n";
    t.geometry = geometry;
    return t;
  }
};

}  // namespace scenario_text

// The boundary scenarios, in a fixed order.
inline std::vector<ScenarioText> boundary_scenarios() {
  using scenario_text::Files;
  using scenario_text::last_position;
  using scenario_text::row;
  std::vector<ScenarioText> out;
  // With and without the route plan; a case whose line file has no body needs no second
  // build: the route plan is the straight one either way.
  const auto add = [&](const Files& f, const std::string& what) {
    // The route-plan build is added for every case. The second build needs general entries or a
    // body, since without them both builds see a straight line.
    out.push_back(f.text(what, true));
    if (!f.line_body.empty() || !f.general.empty()) out.push_back(f.text(what, false));
  };
  // Track lengths (length + 7000) run from 25 m up. At -6975 the 25 m rounds half to even down to
  // 0 cells, and at -6925 the 75 m rounds up to 2 cells.
  const std::int64_t lengths[] = {-6975, -6950, -6925, -6900, -6875, -6850, -6800,
                                  -6700, -6600, -6000, -1,    0,     1,     24,
                                  25,    26,    75,    1000,  3025,  10000};
  // A smaller set of lengths for the cross product of every position with every entry below, which
  // multiplies the case count.
  const std::int64_t short_lengths[] = {-6925, -6850, -6600, 0, 25, 3025};
  // Positions near the start of the route and near the last one the track takes.
  const auto positions = [](std::int64_t length) {
    const std::int64_t e = last_position(length);
    // Positions straddle 0 and the half-cell and cell boundaries at 25, 50 and 75, reach up to 101
    // m before the track, and approach the last position e from below. For route length -6925, e
    // is 0, so the "end" positions overlap the start ones or precede them.
    std::vector<std::int64_t> p = {-101, -76, -75, -26, -25, -1,     0,      1,      24,    25, 26,
                                   49,   50,  51,  75,  99,  e - 50, e - 26, e - 25, e - 1, e};
    return p;
  };

  // The route length alone, and a gradient at the last position.
  for (std::int64_t length : lengths) {
    Files f;
    f.length = length;
    add(f, "route length " + std::to_string(length));
    f.line_body = row("pendenza", {last_position(length), 7});
    add(f, "a gradient at the last position of route length " + std::to_string(length));
  }

  for (std::int64_t length : short_lengths) {
    const std::string route = " (route length " + std::to_string(length) + ")";
    for (std::int64_t p : positions(length)) {
      const std::string at = " at " + std::to_string(p) + route;
      // Gradients on both sides of -100 and of 155, plus 0 and 300.
      for (std::int64_t g : {-100, -101, 0, 155, 156, 300}) {
        Files f;
        f.length = length;
        f.line_body = row("pendenza", {p, g});
        add(f, "gradient " + std::to_string(g) + at);
      }
      for (const char* keyword : {"curvad1", "curvas6", "curvad4"}) {
        // Curves from 1 m up to 7000 m; the longest is longer than the whole track at these short
        // lengths.
        for (std::int64_t n : {1, 2, 50, 7000}) {
          Files f;
          f.length = length;
          f.line_body = row(keyword, {p, n});
          add(f, std::string(keyword) + " of " + std::to_string(n) + " m" + at);
        }
      }
      // Stretch types, including 0, 256 and -1 beside 1, 12 and 3, each 400 m long from p.
      for (std::int64_t tipo : {1, 12, 3, 0, 256, -1}) {
        Files f;
        f.length = length;
        f.line_body = row("montagna", {p, p + 400, tipo});
        add(f, "stretch of type " + std::to_string(tipo) + at);
      }
      {
        Files f;
        f.length = length;
        // A speed board at p and a signboard 100 m after it, in the same line file.
        f.line_body = row("indicatori_vmax", {p, 60, 60, 60, 1, 60, 60, 60, 2}) +
                      row("indicatore cartello", {p + 100}, "USCITA");
        add(f, "speed board and signboard" + at);
      }
      for (std::int64_t v : {0, 5, 1275, 7}) {
        Files f;
        f.length = length;
        // The list keeps its entry at 0 and adds a second one at p.
        f.speed = row("velocita", {0, 30}) + row("velocita", {p, v});
        add(f, "speed " + std::to_string(v) + at);
      }
      for (std::int64_t h : {0, 255, 256, -1}) {
        Files f;
        f.length = length;
        f.adhesion = row("aderenza", {0, 100}) + row("aderenza", {p, h});
        add(f, "adhesion " + std::to_string(h) + at);
      }
      {
        Files f;
        f.length = length;
        f.train_body = row("segnale", {p, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0});
        add(f, "signal" + at);
      }
      // abbattimento values include a negative one and 65716, beyond 16 bits.
      for (std::int64_t w : {0, 180, 300, -5, 65716}) {
        Files f;
        f.length = length;
        f.train_body = row("abbattimento", {p, w});
        add(f, "abbattimento " + std::to_string(w) + at);
      }
      for (std::int64_t l : {0, 50, 400}) {
        Files f;
        f.length = length;
        f.train_body = row("rallentamento", {p, 60, l, 1, 1, 0});
        add(f, "slow order of " + std::to_string(l) + " m" + at);
      }
      for (std::int64_t kind : {22, 6, 7, 30}) {
        Files f;
        f.length = length;
        // The station is moved down to the 50 m grid. C++ % keeps the sign of p, so negative
        // positions move toward zero: 51 becomes 50, -26 becomes 0 and -76 becomes -50.
        const std::int64_t station = p - p % 50;
        f.train_body =
            row("stazione", {station, kind, 300, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, "A");
        add(f,
            "station of kind " + std::to_string(kind) + " at " + std::to_string(station) + route);
      }
    }
  }

  // Curves at the start of the route plan and up to its end.
  for (std::int64_t length : {-6950, -6925, -6900, 0, 1000}) {
    // The track's length in metres. Curves start at 0 to 3 m and end 0 to 3 m short of it.
    const std::int64_t upper = length + 7000;
    for (std::int64_t p : {0, 1, 2, 3}) {
      for (std::int64_t end : {upper - 3, upper - 2, upper - 1, upper}) {
        // Skips curves of no length and curves that start after the last position. At -6925 the
        // last position is 0, so only p = 0 is kept.
        if (end - p < 1 || p > last_position(length)) continue;
        Files f;
        f.length = length;
        f.line_body = row("curvas2", {p, end - p});
        add(f, "a curve from " + std::to_string(p) + " to " + std::to_string(end) +
                   " m (route length " + std::to_string(length) + ")");
      }
    }
    // Four curves: two adjacent 10 m ones at p and p + 10, a 5 m one at p + 20, and a 30 m one
    // from p + 10 that overlaps all three.
    for (std::int64_t p : {std::int64_t{0}, upper / 2}) {
      if (p > last_position(length)) continue;
      Files f;
      f.length = length;
      f.line_body = row("curvad3", {p, 10}) + row("curvad3", {p + 10, 10}) +
                    row("curvas3", {p + 20, 5}) + row("curvad5", {p + 10, 30});
      add(f, "adjacent and overlapping curves at " + std::to_string(p) + " m");
    }
  }

  // Gradients near the end of the track, in and out of order: each entry at or before the
  // cells already filled still fills one more.
  for (std::int64_t length : {-6900, -6850, 0, 1000}) {
    const std::int64_t e = last_position(length);
    // Orders that repeat a position, go backwards from e, or hold -50, each written as a run of
    // entries at those positions.
    const std::vector<std::vector<std::int64_t>> orders = {
        {e, 50, 50},      {e - 50, e},      {e, e},          {50, 50, 50},
        {e - 25, 25, 50}, {e, 50, 50, 50},  {0, e, 100, 50}, {e - 100, 50, 75},
        {e, -50, 50},     {e - 50, e - 50}, {e, 0, 50, 0},   {100, 50, 50, 50, 50}};
    for (const auto& order : orders) {
      for (int values = 0; values < 2; ++values) {
        Files f;
        f.length = length;
        std::string what = "gradients at";
        // With values 0 the gradients go 3, 7, 11 and so on. With values 1 they alternate -100 and
        // 155.
        int g = values == 0 ? 3 : -100;
        for (std::int64_t p : order) {
          f.line_body += row("pendenza", {p, g});
          what += " " + std::to_string(p);
          g = values == 0 ? g + 4 : (g == -100 ? 155 : -100);
        }
        add(f, what + " (route length " + std::to_string(length) + ")");
      }
    }
  }

  // Two mountain-side stretches: every overlap, gap and type.
  {
    const std::int64_t a0 = 2000, a1 = 3000;
    // The second stretch starts before, inside, at the end of and after 2000-3000. A span of -100
    // ends it before it starts, and a span of 0 gives it no length.
    for (std::int64_t b0 : {1900, 2000, 2025, 2100, 2950, 3000, 3100, 3150, 3151, 3200}) {
      for (std::int64_t span : {-100, 0, 25, 75, 200, 1000, 1600}) {
        // Type pairs in both orders, a repeated type, and pairs from the groups 1-4 and 11-14
        // mixed.
        for (auto [ta, tb] : {std::pair{12, 2}, {2, 12}, {12, 14}, {1, 3}, {13, 13}, {11, 1}}) {
          Files f;
          f.line_body = row("montagna", {a0, a1, ta}) + row("montagna", {b0, b0 + span, tb});
          add(f, "stretches " + std::to_string(a0) + "-" + std::to_string(a1) + " type " +
                     std::to_string(ta) + " and " + std::to_string(b0) + "-" +
                     std::to_string(b0 + span) + " type " + std::to_string(tb));
        }
      }
    }
    // A third stretch inside both, and one that ends before it starts.
    Files f;
    // 2000-2200 lies inside 1500-2500, which lies inside 1000-4000. 5000-4900 ends before it
    // starts, and 5200-6000 stands alone.
    f.line_body = row("montagna", {1000, 4000, 12}) + row("montagna", {1500, 2500, 14}) +
                  row("montagna", {2000, 2200, 11}) + row("montagna", {5000, 4900, 12}) +
                  row("montagna", {5200, 6000, 2});
    add(f, "nested stretches");
    // f keeps its line body, so the second case puts a signal at 1550 and an abbattimento at 1700
    // inside the nested stretches.
    f.speed = row("velocita", {0, 30});
    f.train_body =
        row("segnale", {1550, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}) + row("abbattimento", {1700, 0});
    add(f, "nested stretches with objects on marker cells");
  }

  // Values that wrap in their fields, one at a time.
  const std::int64_t wrapped[] = {-1, -10, 10, 12, 256, 32768, 65536, 65546, 70000, -32769};
  // Each value after the position is replaced in turn by every wrapped value, and the position
  // stays 5000. The label counts the position as value 1.
  for (std::size_t k = 1; k <= 10; ++k) {
    for (std::int64_t v : wrapped) {
      std::vector<std::int64_t> values = {5000, 2, 3, 0, 0, 0, 2, 2, 0, 0, 0};
      values[k] = v;
      Files f;
      f.train_body = row("segnale", values);
      add(f, "signal value " + std::to_string(k + 1) + " = " + std::to_string(v));
    }
  }
  for (std::size_t k = 1; k <= 5; ++k) {
    for (std::int64_t v : wrapped) {
      std::vector<std::int64_t> values = {5000, 60, 400, 1, 1, 70};
      values[k] = v;
      // The third slow-order value is its length. Of the wrapped values only -1, -10, 10, 12 and
      // 256 are kept there; 32768, 65536, 65546, 70000 and -32769 fall outside -5000..20000.
      if (k == 2 && (v < -5000 || v > 20000)) continue;
      Files f;
      f.train_body = row("rallentamento", values);
      add(f, "slow-order value " + std::to_string(k + 1) + " = " + std::to_string(v));
    }
  }
  for (std::size_t k = 0; k < 8; ++k) {
    for (std::int64_t v : {-5, 7, 1275, 2000, 32767, 65536}) {
      std::vector<std::int64_t> values = {3000, 60, 60, 60, 1, 60, 60, 60, 2};
      // Values 2 to 9 of the board are replaced in turn; the position 3000 stays.
      values[k + 1] = v;
      Files f;
      f.line_body = row("indicatori_vmax", values);
      add(f, "speed-board value " + std::to_string(k + 2) + " = " + std::to_string(v));
    }
  }

  // Slow orders off the grid, near the warning board's limit, short and reversed.
  for (std::int64_t x : {1500, 1501, 1510, 1524, 1525, 1526, 1549, 1550, 1575, 2025, 2075, 2010}) {
    // Negative, zero and quarter-cell lengths, each with the fourth value 0 or 1 and the sixth
    // value 0 or 70.
    for (std::int64_t l : {-100, 0, 24, 25, 26, 75, 400}) {
      for (std::int64_t f_ta : {0, 1}) {
        for (std::int64_t d_v : {0, 70}) {
          Files f;
          f.train_body = row("rallentamento", {x, 60, l, 1, f_ta, d_v});
          add(f, "slow order at " + std::to_string(x) + " of " + std::to_string(l) +
                     " m, pre-warning " + std::to_string(f_ta) + ", second speed " +
                     std::to_string(d_v));
        }
      }
    }
  }

  // Objects that overwrite one another: a station stop over a signboard, a signal, a speed
  // board and a mountain marker; approach marks over approach marks.
  for (std::int64_t board : {4000, 4050, 4100, 4150, 4200}) {
    // The empty text leaves the signboard row without its text field, as row drops it.
    for (const char* text : {"CARTELLO", ""}) {
      Files f;
      f.line_body = row("indicatore cartello", {1000}, "PRIMO") +
                    row("indicatore cartello", {board}, text) +
                    row("indicatore cartello", {6000}, "ULTIMO");
      f.train_body = row("stazione", {4000, 22, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, "S");
      add(f, "a signboard \"" + std::string(text) + "\" at " + std::to_string(board) +
                 " m and a station stop");
    }
  }
  for (std::int64_t signal : {3900, 3950, 4000, 4050, 4100, 4200, 4300, 4400}) {
    for (int order = 0; order < 2; ++order) {
      Files f;
      // Every field of the signal is nonzero, so any overwritten value shows in the bytes.
      const std::string s = row("segnale", {signal, 1, 1, 2, 3, 4, 1, 5, 6, 7, 8});
      const std::string st =
          row("stazione", {4000, 22, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, "S");
      // Both file orders, so that whichever entry is read second can take over the shared cells.
      f.train_body = order == 0 ? s + st : st + s;
      add(f, std::string(order == 0 ? "a signal at " : "a station, then a signal at ") +
                 std::to_string(signal) + " m");
    }
  }
  {
    Files f;
    // A board at 4100 and a stretch over both stations. The stations at 4000 and 5000 have 200 m
    // platforms.
    f.line_body = row("indicatori_vmax", {4100, 60, 60, 60, 0, 60, 60, 60, 0}) +
                  row("montagna", {3000, 5000, 12});
    f.train_body = row("stazione", {4000, 22, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, "S") +
                   row("stazione", {5000, 22, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, "T");
    add(f, "station stops over a speed board and a marker");
  }

  // Stations near the start, of every kind of platform.
  for (std::int64_t p : {0, 50, 100, 150, 200, 400, 800}) {
    for (std::int64_t kind : {0, 5, 6, 7, 8, 22, 24, 25, 255}) {
      // Here length is the station's third value, the platform. The route keeps its 10000 m
      // default.
      for (std::int64_t length : {0, 100, 200, 600, 1000, -200}) {
        for (std::int64_t c : {0, 1}) {
          Files f;
          f.train_body =
              row("stazione", {p, kind, length, 1, 2, c, -3, 4, 5, 6, 7, 8, 9, 1, 2, 3},
                  "STAZIONE") +
              row("stazione", {8000, 26, 300, 0, 1, c, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0}, "SECONDA");
          add(f, "station of kind " + std::to_string(kind) + " at " + std::to_string(p) +
                     ", platform " + std::to_string(length) + ", value 6 " + std::to_string(c));
        }
      }
    }
  }
  return out;
}

// A random scenario: a route of random length (now and then a very short one) and entries of
// every kind at random places, on and off the grid, inside and outside the track, with values
// in and out of their fields' ranges, in random order.
inline ScenarioText random_scenario(unsigned seed) {
  using scenario_text::row;
  std::mt19937 rng(seed);
  // Both bounds are inclusive. Every draw comes from the one generator, so a seed fixes the whole
  // scenario only while the order of calls stays the same.
  const auto pick = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  // True with the given percent chance, since pick(1, 100) is at most percent that often.
  const auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  scenario_text::Files f;
  // About 10% very short routes, then 18% from 0 to 2000 m and 72% from 2000 to 30000 m.
  f.length = chance(10) ? pick(-6975, -6000) : chance(20) ? pick(0, 2000) : pick(2000, 30000);
  // This can be negative: length -6975 has 0 cells, so end is -100.
  const std::int64_t end = scenario_text::last_position(f.length);
  // Case 0 lands near the start and case 1 near the end, mostly 20 to 300 m before it. Case 2
  // lands on the grid, and the other three cases anywhere from -50 to end. max with 0 keeps each
  // upper bound at or above the lower one, as uniform_int_distribution needs, when end is
  // negative.
  const auto position = [&]() -> std::int64_t {
    switch (pick(0, 5)) {
      case 0:
        return chance(80) ? pick(0, 100) : pick(-100, 0);
      case 1:
        return end - (chance(90) ? pick(20, 300) : pick(-10, 20));
      case 2:
        return pick(0, std::max<std::int64_t>(end, 0) / 50) * 50;
      default:
        return pick(-50, std::max<std::int64_t>(end, 0));
    }
  };
  // A digit 85% of the time, otherwise a value that is negative or beyond 8 or 16 bits.
  const auto small = [&]() -> std::int64_t {
    if (chance(85)) return pick(0, 9);
    const std::int64_t odd[] = {-1, -7, 10, 25, 255, 256, 32768, 65536, 65545, -32769};
    return odd[pick(0, 9)];
  };
  const auto value16 = [&]() -> std::int64_t {
    if (chance(80)) return pick(0, 120);
    const std::int64_t odd[] = {-1, -120, 32767, 32768, 65536, 65646, 70000, -70000};
    return odd[pick(0, 7)];
  };
  if (chance(70)) {
    const char* words[] = {"uno", "due", "tre"};
    for (const char* w : words) {
      // Positions on the 50 m grid, the second one 5% of the time off it by 25.
      f.general += row(std::string("progressiva chilometrica ") + w,
                       {pick(0, 40) * 50, pick(0, 40) * 50 + (chance(5) ? 25 : 0), pick(0, 2)});
    }
  }
  if (chance(50)) {
    f.general += row("sfondo uno", {pick(0, 5)}) + row("sfondo due", {pick(0, 5)}) +
                 row("sfondo tre", {pick(-1, 5)});
  }
  if (chance(60)) {
    f.general += row(std::string("ripetizione segnali ") + (chance(50) ? "4" : "9") + " codici",
                     {pick(0, 20) * 50 + (chance(5) ? 10 : 0), pick(0, 1) * pick(1, 20) * 50});
  }
  std::vector<std::string> line_entries, train_entries;
  const std::int64_t count = pick(0, 30);
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t p = position();
    // Fourteen cases. Signals take two of them, and case 12 adds a gradient only 30% of the time.
    // The default puts a sabbia or numero vetture entry in the train body, after the lists.
    switch (pick(0, 13)) {
      case 0:
        line_entries.push_back(row("pendenza", {p, chance(90) ? pick(-40, 40) : pick(-300, 300)}));
        break;
      case 1: {
        const std::string keyword =
            std::string("curva") + (chance(50) ? "s" : "d") + std::to_string(pick(1, 6));
        line_entries.push_back(row(keyword, {p, chance(80) ? pick(1, 600) : pick(-5, 8000)}));
        break;
      }
      case 2: {
        const std::int64_t types[] = {1, 2, 3, 4, 11, 12, 13, 14, 0, 256, -2};
        line_entries.push_back(row("montagna", {p, p + pick(-100, 3000), types[pick(0, 10)]}));
        break;
      }
      case 3: {
        std::vector<std::int64_t> v = {p};
        for (int j = 0; j < 8; ++j) {
          v.push_back(j == 3 || j == 7 ? small() : (chance(90) ? pick(0, 24) * 5 : value16()));
        }
        line_entries.push_back(row("indicatori_vmax", v));
        break;
      }
      case 4:
        line_entries.push_back(
            row("indicatore cartello", {p}, chance(90) ? "CARTELLO " + std::to_string(k) : ""));
        break;
      case 5:
        train_entries.push_back(
            row("velocita", {p, chance(97) ? pick(0, 30) * 5 : pick(-2, 1280)}));
        break;
      case 6:
        train_entries.push_back(row("aderenza", {p, chance(90) ? pick(30, 100) : value16()}));
        break;
      case 7:
      case 8: {
        std::vector<std::int64_t> v = {p};
        for (int j = 0; j < 9; ++j) v.push_back(small());
        // The eleventh value is 0 half the time, so signals both with and without it appear.
        v.push_back(chance(50) ? 0 : (chance(80) ? pick(0, 300) : value16()));
        train_entries.push_back(row("segnale", v));
        break;
      }
      case 9:
        train_entries.push_back(
            row("rallentamento", {p, chance(80) ? pick(6, 24) * 5 : value16(),
                                  chance(90) ? pick(0, 40) * 25 : pick(-500, 40), small(),
                                  pick(0, 1), chance(50) ? 0 : value16()}));
        break;
      case 10:
        train_entries.push_back(
            row("abbattimento", {p, chance(30) ? 180 : (chance(50) ? pick(0, 300) : value16())}));
        break;
      case 11:
        train_entries.push_back(row("velocita", {p, pick(0, 30) * 5}));
        break;
      case 12:
        if (chance(30)) line_entries.push_back(row("pendenza", {p, pick(-40, 40)}));
        break;
      default:
        train_entries.push_back(row(chance(50) ? "sabbia" : "numero vetture", {pick(-3, 9)}));
        break;
    }
  }
  // Stations in increasing order, their platforms mostly far enough apart.
  std::int64_t at = pick(-2, 20) * 50;
  const std::int64_t stations = pick(0, 6);
  std::int64_t last_station = 0;
  // The loop stops once a station would start within 700 m of the last position.
  for (std::int64_t k = 0; k < stations && at <= end - 700; ++k) {
    const std::int64_t kinds[] = {22, 26, 28, 5, 6, 7, 8, 24, 25, 30, 0};
    const std::int64_t platform = chance(99) ? pick(0, 10) * 100 : pick(-300, 1000);
    // 1% of stations are off the grid by 1 to 49 m.
    std::vector<std::int64_t> v = {chance(99) ? at : at + pick(1, 49), kinds[pick(0, 10)],
                                   platform};
    for (int j = 0; j < 10; ++j) {
      // j counts from the station's fourth value, so these are its values 7, 8, 10, 11 and 12.
      const bool wide = j == 3 || j == 4 || j == 6 || j == 7 || j == 8;  // 16-bit values
      v.push_back(wide && chance(10) ? pick(-32768, 32767)
                  : chance(97)       ? pick(0, 9)
                                     : pick(0, 255));
    }
    v.push_back(chance(95) ? pick(0, 23) : pick(-30, 30));
    v.push_back(pick(0, 59));
    v.push_back(pick(0, 59));
    // After the station before it, so that they keep their order.
    last_station = pick(last_station, static_cast<std::int64_t>(train_entries.size()));
    train_entries.insert(train_entries.begin() + last_station,
                         row("stazione", v, "STAZIONE " + std::to_string(k)));
    ++last_station;
    // Twice the platform, with a negative one counted as 0, plus 400 m and up to 2000 m more. 10%
    // of the time it is 300 m back instead, which puts the next station near the previous one.
    at += 2 * std::max<std::int64_t>(platform, 0) + 400 + (chance(90) ? pick(0, 40) * 50 : -300);
  }
  for (const std::string& e : line_entries) f.line_body += e;
  for (const std::string& e : train_entries) f.train_body += e;
  // Replaces the default list with a single entry, perhaps at a negative position.
  if (chance(20)) f.speed = row("velocita", {pick(-50, 200), pick(0, 20) * 5});
  if (chance(20)) f.adhesion = row("aderenza", {pick(-50, 200), pick(0, 100)});
  // The route plan is used 80% of the time.
  return f.text("random scenario " + std::to_string(seed), !chance(20));
}

// A random scenario packed tight: a short route and many objects close together, so that
// stations' stops take other objects over, approach marks overwrite one another, authors'
// points stand where the protection pass looks for room and stretches overlap; now and then
// without a speed or adhesion list, or a train file without its general section.
inline ScenarioText dense_scenario(unsigned seed) {
  using scenario_text::row;
  std::mt19937 rng(seed);
  const auto pick = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  const auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  scenario_text::Files f;
  f.length = pick(2000, 6000);
  const std::int64_t end = scenario_text::last_position(f.length);
  // The end is above 8000 here, since the route is at least 2000 m. 10% of positions are off the
  // grid by 1 to 49 m.
  const auto cell_position = [&] {
    return pick(0, end / 50) * 50 + (chance(10) ? pick(1, 49) : 0);
  };
  const auto digit = [&] { return chance(90) ? pick(0, 9) : pick(10, 300); };
  std::vector<std::string> line_entries, train_entries;
  const std::int64_t count = pick(5, 40);
  // Station positions come only from station_at, which only grows, so stations stay in order.
  // Other entries take random cells among them.
  std::int64_t station_at = pick(0, 10) * 50;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t p = cell_position();
    switch (pick(0, 10)) {
      case 0:
        line_entries.push_back(row("montagna", {p, p + pick(0, 40) * 50, pick(0, 15)}));
        break;
      case 1:
        line_entries.push_back(row(
            "indicatori_vmax", {p, pick(0, 24) * 5, pick(0, 24) * 5, pick(0, 24) * 5, pick(0, 3),
                                pick(0, 24) * 5, pick(0, 24) * 5, pick(0, 24) * 5, pick(0, 3)}));
        break;
      case 2:
        line_entries.push_back(row("indicatore cartello", {p}, "C" + std::to_string(k)));
        break;
      case 3:
      case 4:
        train_entries.push_back(
            row("segnale", {p, pick(0, 2), digit(), digit(), digit(), digit(), pick(0, 2), digit(),
                            digit(), digit(), chance(50) ? 0 : pick(0, 300)}));
        break;
      case 5:
        train_entries.push_back(
            row("rallentamento", {p, chance(70) ? pick(6, 21) * 5 : 120, pick(-2, 20) * 50,
                                  pick(0, 3), pick(0, 1), chance(50) ? 0 : 70}));
        break;
      case 6:
        train_entries.push_back(row("abbattimento", {p, chance(50) ? 180 : pick(0, 300)}));
        break;
      case 7:
      case 8: {
        const std::int64_t kinds[] = {22, 26, 5, 6, 7, 8, 0, 24};
        const std::int64_t platform = pick(0, 6) * 100;
        train_entries.push_back(
            row("stazione",
                {station_at, kinds[pick(0, 7)], platform, pick(0, 3), pick(0, 3), pick(0, 1),
                 pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 9),
                 pick(0, 23), pick(0, 59), pick(0, 59)},
                "S" + std::to_string(k)));
        // The gap to the next station is at least 400 m more than twice the platform.
        station_at += 2 * platform + 400 + pick(0, 10) * 50;
        break;
      }
      case 9:
        line_entries.push_back(row("pendenza", {p, pick(-30, 30)}));
        break;
      default:
        line_entries.push_back(
            row(std::string("curva") + (chance(50) ? "s" : "d") + std::to_string(pick(1, 6)),
                {p, pick(1, 300)}));
        break;
    }
  }
  for (const std::string& e : line_entries) f.line_body += e;
  for (const std::string& e : train_entries) f.train_body += e;
  // An empty list string leaves no list line at all in the train file.
  if (chance(10)) f.speed.clear();
  if (chance(10)) f.adhesion.clear();
  ScenarioText t = f.text("dense scenario " + std::to_string(seed), !chance(30));
  // text always begins the train file with "[generale]\r\n", so this cuts exactly that line and
  // the file starts with its first entry.
  if (chance(3)) t.train_file = t.train_file.substr(std::string("[generale]\r\n").size());
  return t;
}

}  // namespace sb::test
