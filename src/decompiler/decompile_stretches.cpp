#include "decompiler/decompile_stretches.h"

#include <algorithm>

#include "model/cell_geometry.h"

namespace sb {
namespace {

// A stretch that starts no more than this after the end of the stretch read before it gets
// type 3 from the reader.
constexpr std::int64_t kTypeThreeGap = 150;
constexpr std::uint8_t kJoinedType = 3;
// A marked stretch marks its 4th, 8th, 12th ... cell.
constexpr std::int64_t kMarkerStep = 4;
// A stretch that ends this far before the start places no cell; read between two stretches,
// it keeps the reader from turning the second one's type into 3.
constexpr std::int64_t kSpacerEnd = -1000;

// The entry's type value: above 10 it marks, and 10 is taken off; the cell keeps the low 8
// bits.
std::int64_t marked_tipo(std::uint8_t type) {
  return type == 0 ? 266 : std::int64_t{type} + 10;
}
std::int64_t plain_tipo(std::uint8_t type) {
  return type > 10 ? std::int64_t{type} - 256 : type;
}

struct Run {
  std::int64_t first = 0, last = 0;
  std::uint8_t type = 0;
};

// A stretch to write: the cells it paints and its type value.
struct Paint {
  std::int64_t first = 0, last = 0;
  std::int64_t tipo = 0;
  // The type its cells end with (3 from the reader would do as well).
  std::uint8_t type = 0;
};

bool holds_object(const TrackCell& c) {
  return c.kind != kPlain && c.kind != kMountainMarker;
}

}  // namespace

std::vector<StretchEntry> stretch_entries(const std::vector<TrackCell>& track,
                                          std::int64_t cell_count) {
  const auto size = static_cast<std::int64_t>(track.size());
  const auto cell = [&](std::int64_t n) -> const TrackCell& {
    return track[static_cast<std::size_t>(n)];
  };
  // An entry's first cell is round(inizio / 50), and inizio may stand up to 100 m before the
  // end of the track.
  const std::int64_t last_first = cell_count - 2;
  std::vector<StretchEntry> entries;
  if (last_first < 0 || size == 0) return entries;

  std::vector<Run> runs;
  for (std::int64_t n = 0; n < size;) {
    std::int64_t end = n;
    while (end + 1 < size && cell(end + 1).mountain_side == cell(n).mountain_side) ++end;
    runs.push_back({n, end, cell(n).mountain_side});
    n = end + 1;
  }
  std::vector<bool> covered(track.size(), false);  // markers already placed by an entry
  // A run whose markers are exactly those of one stretch over it is one marked entry.
  std::vector<bool> marked(runs.size(), false);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    if (run.first > last_first) continue;
    bool aligned = true, any = false;
    for (std::int64_t n = run.first; n <= run.last; ++n) {
      const bool step = (n - run.first + 1) % kMarkerStep == 0;
      if (cell(n).kind == kMountainMarker) {
        aligned = aligned && step;
        any = true;
      } else if (step && !holds_object(cell(n))) {
        aligned = false;
      }
    }
    if (!aligned || !any) continue;
    marked[r] = true;
    for (std::int64_t n = run.first + kMarkerStep - 1; n <= run.last; n += kMarkerStep) {
      covered[static_cast<std::size_t>(n)] = true;
    }
  }

  std::vector<Paint> paints;
  // The other markers: every fourth cell from each, as far as the next is a marker, or a cell
  // that a later object took (which would have replaced a marker). Type 0, painted over below.
  for (std::int64_t m = kMarkerStep - 1; m < size; ++m) {
    if (cell(m).kind != kMountainMarker || covered[static_cast<std::size_t>(m)]) continue;
    std::int64_t last = m;
    for (std::int64_t n = m; n < size && cell(n).kind != kPlain; n += kMarkerStep) {
      if (cell(n).kind == kMountainMarker) {
        last = n;
        covered[static_cast<std::size_t>(n)] = true;
      }
    }
    paints.push_back({m - kMarkerStep + 1, last, marked_tipo(0), 0});
  }
  // Runs that start in the last two cells, which no entry starts in, are painted from the
  // first cell that one can, after the markers and before the runs there paint over it again.
  std::vector<Paint> late;
  bool late_runs = false;
  for (std::size_t r = runs.size(); r-- > 0;) {
    if (runs[r].first <= last_first) break;
    late_runs = true;
    late.push_back({last_first, runs[r].last, plain_tipo(runs[r].type), runs[r].type});
  }
  std::vector<Paint> ordered = paints;
  ordered.insert(ordered.end(), late.begin(), late.end());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    if (run.first > last_first) break;
    const bool repaint = late_runs && run.last >= last_first;
    if (run.type == 0 && !repaint && !marked[r]) continue;
    ordered.push_back(
        {run.first, run.last, marked[r] ? marked_tipo(run.type) : plain_tipo(run.type), run.type});
  }

  // The reader turns a stretch into type 3 when it starts within 150 m of the end of the one
  // read before it: a stretch that places nothing is read in between where that would change
  // a type.
  const std::int64_t spacer_start = std::min<std::int64_t>(0, layer_chainage(last_first));
  for (const Paint& p : ordered) {
    const StretchEntry e{layer_chainage(p.first), layer_chainage(p.last + 1), p.tipo};
    if (!entries.empty() && e.inizio - entries.back().fine <= kTypeThreeGap &&
        p.type != kJoinedType) {
      entries.push_back({spacer_start, kSpacerEnd, 0});
    }
    entries.push_back(e);
  }
  return entries;
}

}  // namespace sb
