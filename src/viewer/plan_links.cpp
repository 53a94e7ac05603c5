/*
 * Links what the plan draws to the build's source lines and checks that the build gives the
 * compiled files. plan_links keeps the origins of cells, station slots and other entries whose
 * file number is known. RouteComparison is fed by the build as a RouteSink: begin resets it,
 * int16_point and steps compare each metre with the compiled matrix, and first_difference reads
 * the result. compiled_difference checks the stations, then the track, then that route.
 */
#include "viewer/plan_links.h"

#include <algorithm>
#include <bit>

#include "model/cell_geometry.h"
#include "model/route_steps.h"

namespace sb {
namespace {

bool same_number(double a, double b) {
  // Compares bits rather than values, so 0.0 and -0.0 differ, as their bytes in the file do.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

PlanLinks plan_links(const Scenario& built) {
  PlanLinks links;
  links.files = built.diagnostics.files;
  // File numbers are an index + 1, so 0 and numbers past the list stay unlinked.
  const auto known = [&](std::uint32_t file) { return file > 0 && file <= links.files.size(); };
  for (const auto& [n, origin] : built.cell_origin) {
    if (known(origin.file)) links.cells[n] = {origin.file, origin.line};
  }
  links.slots.resize(kStationSlots);
  for (const EntryOrigin& e : built.entry_origin) {
    if (!known(e.file)) continue;
    if (e.sort != EntryOrigin::Sort::kStation) {
      links.entries.push_back(e);
    } else if (e.slot >= 0 && e.slot < kStationSlots) {
      links.slots[static_cast<std::size_t>(e.slot)] = {e.file, e.line};
    }
  }
  return links;
}

void RouteComparison::begin(std::int32_t upper) {
  begun_ = true;
  next_ = 0;
  points_ = 0;
  differs_at_.reset();
  // A different upper bound is a difference at metre 0 before any point arrives.
  if (upper != compiled_.upper()) differs_at_ = 0;
}

void RouteComparison::compare(std::int32_t metre, ElementTag tag, double x, double y) {
  ++points_;
  next_ = std::int64_t{metre} + 1;
  // After the first difference nothing more is compared; a metre missing from the file is a
  // difference at that metre.
  if (differs_at_ || !compiled_.contains(metre)) {
    if (!differs_at_) differs_at_ = metre;
    return;
  }
  const RouteElement a = compiled_.get(metre, 0), b = compiled_.get(metre, 1);
  if (a.tag != tag || b.tag != tag || !same_number(a.value, x) || !same_number(b.value, y)) {
    differs_at_ = metre;
  }
}

void RouteComparison::int16_point(std::int32_t metre, std::int16_t x, std::int16_t y) {
  compare(metre, ElementTag::kInt16, x, y);
}

void RouteComparison::steps(std::int32_t first, std::int32_t last, RouteTail& tail, double c,
                            bool curved) {
  std::int32_t metre = first;
  route_steps(tail, std::int64_t{last} - first + 1, c, curved, [&](double x, double y) {
    // Once a difference is found the steps are still made (the build's faults come from
    // them), but no longer compared.
    if (!differs_at_) compare(metre, ElementTag::kFloat64, x, y);
    ++metre;
  });
}

std::optional<std::int64_t> RouteComparison::first_difference() const {
  // A comparison never begun reports metre 0.
  if (!begun_) return 0;
  if (differs_at_) return differs_at_;
  // Every point compared was equal; the file holds no point the build left out when it holds
  // as many in each coordinate.
  for (int c = 0; c < 2; ++c) {
    // When either coordinate holds a different number of elements than points compared, the
    // difference is put at the metre after the last one compared.
    if (compiled_.int16_count(c) + compiled_.float64_count(c) != points_) return next_;
  }
  return std::nullopt;
}

std::optional<std::string> compiled_difference(const Scenario& built, const RouteComparison& route,
                                               const std::vector<StationRecord>& stations,
                                               const std::vector<TrackCell>& track) {
  // The common slots are compared first, then the sizes, so 3 records against 5 are reported at
  // slot 3.
  const std::size_t slots = std::min(stations.size(), built.station_table.size());
  for (std::size_t k = 0; k < slots; ++k) {
    if (!(stations[k] == built.station_table[k])) {
      return "the station file, slot " + std::to_string(k);
    }
  }
  if (stations.size() != built.station_table.size()) {
    return "the station file, slot " + std::to_string(slots);
  }
  const std::size_t cells = std::min(track.size(), built.track_table.size());
  for (std::size_t n = 0; n < cells; ++n) {
    if (!(track[n] == built.track_table[n])) {
      return "the track file, cell " + std::to_string(n) + " (" +
             cell_range(static_cast<std::int64_t>(n)) + ")";
    }
  }
  if (track.size() != built.track_table.size()) {
    return "the track file, " + std::to_string(track.size()) + " cells against " +
           std::to_string(built.track_table.size());
  }
  if (const auto metre = route.first_difference()) {
    return "the route matrix file, metre " + std::to_string(*metre);
  }
  return std::nullopt;
}

}  // namespace sb
