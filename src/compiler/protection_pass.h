// The steps of the protection pass, over any view of the track's cells: the compiler's view
// places the points into the track table (protection.cpp); another view can watch where the
// pass looks for room and what it finds there.
//
// A view `Cells` gives:
//   std::int32_t last() const                the highest cell the pass may touch
//   std::uint8_t kind(std::int32_t c)        a cell's kind (c in 0 .. last())
//   std::int16_t value1(std::int32_t c)      a cell's first value
//   bool is_free(std::int32_t c)             whether c is in the table and plain or a marker
//   void mark(std::int32_t c)                places a point (c is free)
//   void lower(std::int32_t c)               lowers the point in c to at most 180
//   void no_room_before_signal(std::int32_t signal, std::int32_t board)
//   void no_room_before_start(std::int32_t start, int band)
//   void no_room_along(std::int32_t near, std::int32_t start)
//   void no_room_after_end(std::int32_t signal, std::int32_t end, std::int32_t start)
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/track_cell.h"

namespace sb {

namespace protection {

inline constexpr int kBoardLookBack = 20;
inline constexpr std::int32_t kLowestBoardSignalCell = 3;
inline constexpr std::int16_t kFastSlowOrder = 110;
inline constexpr std::int32_t kPointSpacing = 8;
inline constexpr std::int32_t kSignalSearchAfterEnd = 12;

struct Band {
  std::int32_t nearest;  // candidates: nearest, nearest + 1, nearest + 2 cells before
  std::int32_t farthest;
};
inline constexpr Band kBands[] = {{5, 7}, {11, 13}, {18, 20}};

template <typename Cells>
bool has_kind(Cells& cells, std::int64_t c, std::uint8_t kind) {
  return c >= 0 && c <= cells.last() && cells.kind(static_cast<std::int32_t>(c)) == kind;
}

// A warning board at cell i: every signal in the 20 cells before it (not below cell 3) gets a
// point in one of the two cells before the signal, or an existing point there is lowered.
template <typename Cells>
void protect_signals_before_board(Cells& cells, std::int32_t i) {
  for (std::int32_t back = 1; back <= kBoardLookBack; ++back) {
    const std::int32_t c = i - back;
    if (c < kLowestBoardSignalCell) break;
    if (!has_kind(cells, c, kSignal)) continue;
    if (cells.is_free(c - 1)) {
      cells.mark(c - 1);
    } else if (cells.is_free(c - 2)) {
      cells.mark(c - 2);
    } else if (has_kind(cells, c - 1, kAbbattimento)) {
      cells.lower(c - 1);
    } else if (has_kind(cells, c - 2, kAbbattimento)) {
      cells.lower(c - 2);
    } else {
      cells.no_room_before_signal(c, i);
    }
  }
}

// A slow-order start at cell i: one point in each band of three cells before it that lies
// wholly above cell 0.
template <typename Cells>
void protect_bands_before_start(Cells& cells, std::int32_t i) {
  for (int b = 0; b < static_cast<int>(std::size(kBands)); ++b) {
    const Band& band = kBands[b];
    if (i <= band.farthest) continue;
    bool placed = false;
    for (std::int32_t back = band.nearest; back <= band.farthest && !placed; ++back) {
      if (cells.is_free(i - back)) {
        cells.mark(i - back);
        placed = true;
      }
    }
    if (!placed) cells.no_room_before_start(i, b);
  }
}

// Walks from the start cell i to the end of the slow order (the first kind-2 cell after it,
// or the table's last cell), placing a point every 8 cells. Returns the end cell.
template <typename Cells>
std::int32_t protect_along_slow_order(Cells& cells, std::int32_t i) {
  const std::int32_t last = cells.last();
  // Cells walked since the last point: 0, 1 or -1 after a point, so that the next one comes
  // 8 cells after the point wherever it landed; past 8 after a fault, so no more come.
  std::int32_t since_point = 0;
  std::int32_t c = i;
  for (;;) {
    ++c;
    ++since_point;
    if (since_point == kPointSpacing) {
      if (cells.is_free(c)) {
        cells.mark(c);
        since_point = 0;
      } else if (cells.is_free(c - 1)) {
        cells.mark(c - 1);
        since_point = 1;
      } else if (cells.is_free(c + 1)) {
        cells.mark(c + 1);
        since_point = -1;
      } else {
        cells.no_room_along(c, i);
      }
    }
    if (has_kind(cells, c, kSlowOrderEnd) || c >= last) return c;
  }
}

// For a slow order that gets no points along it: the end cell found by the same walk, so the
// signal search after it starts from this slow order's own end.
template <typename Cells>
std::int32_t find_slow_order_end(Cells& cells, std::int32_t i) {
  const std::int32_t last = cells.last();
  std::int32_t c = i;
  do {
    ++c;
  } while (!has_kind(cells, c, kSlowOrderEnd) && c < last);
  return c;
}

// The first signal among the end cell and the 12 cells after it gets a point in the cell
// before it, or the one before that.
template <typename Cells>
void protect_signal_after_end(Cells& cells, std::int32_t i, std::int32_t end) {
  const std::int32_t limit = std::min(end + kSignalSearchAfterEnd, cells.last());
  std::int32_t before_signal = 0;
  for (std::int32_t c = end; c <= limit; ++c) {
    if (has_kind(cells, c, kSignal)) {
      before_signal = c - 1;
      break;
    }
  }
  if (before_signal <= 0) return;
  if (cells.is_free(before_signal)) {
    cells.mark(before_signal);
  } else if (cells.is_free(before_signal - 1)) {
    cells.mark(before_signal - 1);
  } else {
    cells.no_room_after_end(before_signal + 1, end, i);
  }
}

}  // namespace protection

// Visits cells 1 .. last() - 2 in increasing order and adds the points through `cells`, so a
// point generated for an earlier cell occupies its place when a later one looks for room.
template <typename Cells>
void protection_pass(Cells& cells) {
  using namespace protection;
  const std::int32_t last_visited = cells.last() - 2;
  for (std::int32_t i = 1; i <= last_visited; ++i) {
    const std::uint8_t kind = cells.kind(i);
    if (kind == kWarningBoard) {
      protect_signals_before_board(cells, i);
    } else if (kind == kSlowOrderStart) {
      protect_bands_before_start(cells, i);
      const std::int32_t end = cells.value1(i) < kFastSlowOrder ? protect_along_slow_order(cells, i)
                                                                : find_slow_order_end(cells, i);
      protect_signal_after_end(cells, i, end);
    }
  }
}

}  // namespace sb
