#include "decompiler/decompile_stops.h"

#include <algorithm>

#include "decompiler/decompile_objects.h"
#include "model/cell_geometry.h"

namespace sb {
namespace {

// The first position an entry can take on a track of cell_count + 1 cells: 0, or before it on
// a track too short for 0.
std::int64_t first_position(std::int64_t cell_count) {
  return std::min<std::int64_t>(0, layer_chainage(cell_count - 2));
}

}  // namespace

RowEntry numbers_row(std::string keyword, std::initializer_list<std::int64_t> values) {
  RowEntry e{std::move(keyword), {}};
  for (std::int64_t v : values) e.fields.push_back(std::to_string(v));
  return e;
}

bool is_train_object(std::uint8_t kind) {
  switch (kind) {
    case kSignal:
    case kSlowOrderEnd:
    case kSlowOrderStart:
    case kWarningBoard:
    case kPreWarning:
    case kStationStop:
    case kAbbattimento:
    case kAbbattimentoNoValue:
      return true;
    default:
      return false;
  }
}

RowEntry body_stop_entry(const std::vector<TrackCell>& track, std::int64_t cell_count, bool route) {
  for (std::size_t n = 0; n < track.size(); ++n) {
    if (track[n].kind == kSpeedBoard || track[n].kind == kSignboard) {
      return {"indicatore cartello", {std::to_string(point_at(static_cast<std::int64_t>(n))), "?"}};
    }
  }
  if (route) return numbers_row("curva", {first_position(cell_count), 0});
  return {"pendenza", {std::to_string(first_position(cell_count)), "x"}};
}

RowEntry train_stop_entry(const std::vector<TrackCell>& track, std::int64_t cell_count) {
  // A signal's cell is the next one after its position: the last the track takes is
  // cell_count - 1. The protection pass's points came after the reading.
  const auto cells = std::min<std::int64_t>(static_cast<std::int64_t>(track.size()), cell_count);
  for (std::int64_t n = 0; n < cells; ++n) {
    const std::uint8_t kind = track[static_cast<std::size_t>(n)].kind;
    if (kind == kSpeedBoard || kind == kSignboard ||
        (is_train_object(kind) && kind != kAbbattimento)) {
      RowEntry e = numbers_row("segnale", {point_at(n)});
      for (int k = 0; k < 10; ++k) e.fields.emplace_back("0");
      return e;
    }
  }
  return {"velocita", {std::to_string(first_position(cell_count)), "x"}};
}

}  // namespace sb
