// Where the objects of the plan were written. A build of the scenario's text files knows the
// file and line of the entry behind every object it places; the plan links what it draws to
// those lines, but only when that build gives exactly the compiled files it draws, which
// RouteComparison and compiled_difference tell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/route_matrix.h"
#include "model/scenario.h"
#include "model/station_record.h"
#include "model/track_cell.h"

namespace sb {

struct SourceLine {
  std::uint32_t file = 0;  // index + 1 into PlanLinks::files; 0: not linked
  std::int64_t line = 0;
};

struct PlanLinks {
  std::vector<std::string> files;                      // as the build named them
  std::unordered_map<std::int64_t, SourceLine> cells;  // the entry behind each cell's object
  std::vector<SourceLine> slots;                       // each station slot's entry
  std::vector<EntryOrigin> entries;  // curves, gradients and mountain-side stretches, as read
};

// The links of a build read with `keep_entry_origins`.
PlanLinks plan_links(const Scenario& built);

// Set as the `unwritten_route` of a build, compares its route plan, point by point as the
// build computes it, with the route matrix read from the file.
class RouteComparison final : public RouteSink {
 public:
  explicit RouteComparison(const RouteMatrix& compiled) : compiled_(compiled) {}

  void begin(std::int32_t upper) override;
  void int16_point(std::int32_t metre, std::int16_t x, std::int16_t y) override;
  void steps(std::int32_t first, std::int32_t last, RouteTail& tail, double c,
             bool curved) override;

  // The first metre where the build's plan and the file's differ (the file's size counts as a
  // difference at metre 0); nothing when they hold the same elements.
  std::optional<std::int64_t> first_difference() const;

 private:
  void compare(std::int32_t metre, ElementTag tag, double x, double y);

  const RouteMatrix& compiled_;
  bool begun_ = false;
  std::optional<std::int64_t> differs_at_;
  std::int64_t next_ = 0;  // the metre after the last point compared
  std::size_t points_ = 0;
};

// Where a build differs from the compiled files read ("the track file, cell 294 (14650 to
// 14700 m)"); nothing when it gives the same bytes. `route` compared the build's route plan.
std::optional<std::string> compiled_difference(const Scenario& built, const RouteComparison& route,
                                               const std::vector<StationRecord>& stations,
                                               const std::vector<TrackCell>& track);

}  // namespace sb
