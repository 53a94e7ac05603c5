// The route as few points as draw it to within a tolerance: its straights as their two ends,
// its curves as chords short enough for the tolerance. The page draws the route from these
// points at every zoom, and finds the point of a chainage between two of them by
// interpolation.
#pragma once

#include <cstdint>
#include <vector>

#include "model/route_matrix.h"
#include "viewer/route_points.h"

namespace sb {

struct OutlinePoint {
  std::int64_t metre = 0;
  PlanPoint at;
};

// The points of metres 0 to `last` (metres without a point are passed over), in order: the
// first and the last, and between them the fewest a single pass finds such that every point
// of the route lies within 2 x `tolerance` metres of the polyline through them.
std::vector<OutlinePoint> route_outline(const RouteMatrix& route, std::int64_t last,
                                        double tolerance);

}  // namespace sb
