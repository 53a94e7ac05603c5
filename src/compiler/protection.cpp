#include "compiler/protection.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

#include "compiler/protection_pass.h"
#include "model/cell_geometry.h"

namespace sb {
namespace {

// The compiler's view of the track: the points go into the track table, and each point that
// finds no room is a fault at the source line of the object it protects.
class TrackCells {
 public:
  explicit TrackCells(Scenario& s) : s_(s) {
    const auto top = static_cast<std::int64_t>(s.track_table.size()) - 1;
    last_ = static_cast<std::int32_t>(std::min<std::int64_t>(s.cell_count, top));
  }

  std::int32_t last() const { return last_; }
  std::uint8_t kind(std::int32_t c) const { return cell(c).kind; }
  std::int16_t value1(std::int32_t c) const { return cell(c).value1; }
  bool is_free(std::int64_t c) const {
    return c >= 0 && c <= last_ && cell(static_cast<std::int32_t>(c)).is_free();
  }

  void mark(std::int32_t c) {
    TrackCell& point = cell(c);
    point.kind = kAbbattimento;
    point.value1 = kGeneratedPointValue;
    record_origin(s_, c, "a protection point added for a slow order",
                  static_cast<std::int32_t>(point_chainage(c)));
  }

  void lower(std::int32_t c) {
    TrackCell& point = cell(c);
    point.value1 = minimo(kGeneratedPointValue, point.value1);
  }

  void no_room_before_signal(std::int32_t c, std::int32_t i) {
    fault(Fault::kNoRoomBeforeSignal, metres(c), i,
          "no free cell for the protection point of the signal at " + placed_at(c) +
              ", which stands within 1000 m before the warning board of the slow order at " +
              placed_at(i),
          {c - 1, c - 2});
  }

  void no_room_before_start(std::int32_t i, int band) {
    const protection::Band& b = protection::kBands[band];
    fault(Fault::kNoRoomBeforeSlowOrder, metres(i), i,
          "no free cell for a protection point " +
              std::to_string(std::int64_t{b.nearest} * kCellLength) + " to " +
              std::to_string(std::int64_t{b.farthest} * kCellLength) +
              " m before the start of the slow order at " + placed_at(i),
          {i - b.nearest, i - b.nearest - 1, i - b.farthest});
  }

  void no_room_along(std::int32_t c, std::int32_t i) {
    fault(Fault::kNoRoomAlongSlowOrder, metres(c), i,
          "no free cell for a protection point along the slow order at " + placed_at(i) +
              ", near " + std::to_string(point_chainage(c)) + " m",
          {c - 1, c, c + 1});
  }

  void no_room_after_end(std::int32_t signal, std::int32_t end, std::int32_t i) {
    fault(Fault::kNoRoomAlongSlowOrder, metres(end), i,
          "no free cell for the protection point of the signal at " + placed_at(signal) +
              ", after the end of the slow order at " + placed_at(i),
          {signal - 1, signal - 2});
  }

 private:
  TrackCell& cell(std::int32_t c) const { return s_.track_table[static_cast<std::size_t>(c)]; }

  static std::int32_t metres(std::int32_t cell) {
    const std::int64_t m = layer_chainage(cell);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(m, std::numeric_limits<std::int32_t>::max()));
  }

  // The chainage at which the object in cell c was placed, as its entry gave it.
  std::string placed_at(std::int64_t c) const {
    if (const CellOrigin* o = origin_record(s_, c); o != nullptr && o->what[0] != '\0') {
      return std::to_string(o->position) + " m";
    }
    return std::to_string(point_chainage(c)) + " m";
  }

  // Records a fault of the pass at the source line of the object in cell `cause` (the slow
  // order, or its warning board), with a note for each cell that was found taken, at the line
  // of the object that holds it: "the cell at 5800 to 5850 m holds a signal at 5800 m".
  void fault(Fault code, std::int32_t position, std::int32_t cause, std::string message,
             std::initializer_list<std::int64_t> taken) {
    Diagnostic& d = set_error(s_, code, position);
    d.where = origin_spot(s_, cause);
    d.message = std::move(message);
    for (const std::int64_t c : taken) {
      if (c >= 0 && c <= last_) {
        d.note("the cell at " + cell_range(c) + " holds " + origin_of(s_, c), origin_spot(s_, c));
      }
    }
  }

  Scenario& s_;
  std::int32_t last_ = 0;
};

}  // namespace

void protect_track(Scenario& s) {
  if (!s.has_track_table()) return;
  TrackCells cells(s);
  protection_pass(cells);
}

}  // namespace sb
