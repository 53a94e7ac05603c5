// The route's outline, the few points the plan's page draws the route from: every metre of the
// route lies within twice the tolerance of it, a straight keeps only its ends, and a curve
// keeps about as many points as its radius needs.
#include "viewer/route_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sb::test {
namespace {

// A route of `straight` metres along the first axis, an arc of radius `radius` for `arc`
// metres turning left, and `straight` metres more, one point a metre; the metres in `gaps`
// have no point.
RouteMatrix route(std::int32_t straight, std::int32_t arc, double radius,
                  const std::vector<std::int32_t>& gaps = {}) {
  const std::int32_t upper = 2 * straight + arc;
  RouteMatrix m;
  m.allocate(upper);
  double x = 0, y = 0, heading = 0;
  for (std::int32_t k = 0; k <= upper; ++k) {
    if (std::find(gaps.begin(), gaps.end(), k) == gaps.end()) {
      m.set_float64(k, 0, x);
      m.set_float64(k, 1, y);
    }
    if (k >= straight && k < straight + arc) heading += 1 / radius;
    x += std::cos(heading);
    y += std::sin(heading);
  }
  return m;
}

double distance_to_segment(const PlanPoint& p, const PlanPoint& a, const PlanPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// The largest distance of a metre's point from the outline's segment that spans it.
double largest_stray(const RouteMatrix& m, const std::vector<OutlinePoint>& outline) {
  double worst = 0;
  std::size_t s = 0;
  for (std::int64_t k = 0; k <= m.upper(); ++k) {
    const auto p = point_if_any(m, k);
    if (!p) continue;
    while (s + 2 < outline.size() && outline[s + 1].metre < k) ++s;
    worst = std::max(worst, distance_to_segment(*p, outline[s].at, outline[s + 1].at));
  }
  return worst;
}

TEST(RouteOutline, KeepsEveryMetreWithinTwiceTheTolerance) {
  struct Case {
    double radius;
    double tolerance;
  };
  for (const Case c : {Case{500, 0.05}, Case{5000, 0.05}, Case{190, 0.05}, Case{500, 1.0}}) {
    SCOPED_TRACE("radius " + std::to_string(c.radius) + ", tolerance " +
                 std::to_string(c.tolerance));
    const std::int32_t straight = 3000, arc = 800;
    const RouteMatrix m = route(straight, arc, c.radius);
    const std::vector<OutlinePoint> outline = route_outline(m, m.upper(), c.tolerance);
    ASSERT_GE(outline.size(), 2u);
    EXPECT_EQ(outline.front().metre, 0);
    EXPECT_EQ(outline.back().metre, m.upper());
    for (std::size_t k = 1; k < outline.size(); ++k) {
      EXPECT_LT(outline[k - 1].metre, outline[k].metre);
    }
    EXPECT_LE(largest_stray(m, outline), 2 * c.tolerance);
    // The first straight keeps no point but its start (give or take the metres where the
    // curve starts to pull away); the second at most one besides its end, where the last
    // chord from the curve leaves the tolerance.
    std::size_t in_first = 0, in_second = 0;
    for (const OutlinePoint& p : outline) {
      in_first += p.metre > 0 && p.metre < straight - 50;
      in_second += p.metre > straight + arc + 50 && p.metre < m.upper();
    }
    EXPECT_EQ(in_first, 0u);
    EXPECT_LE(in_second, 1u);
    // A chord of length l strays l^2 / (8 r) from its arc: the arc needs at least
    // arc / sqrt(16 t r) chords to stay within 2 t, and no pass needs more than twice the
    // chords of length sqrt(8 t r).
    const double fewest = arc / std::sqrt(16 * c.tolerance * c.radius);
    const double most = 2 * arc / std::sqrt(8 * c.tolerance * c.radius) + 4;
    EXPECT_GE(static_cast<double>(outline.size()), fewest);
    EXPECT_LE(static_cast<double>(outline.size()), most);
  }
}

TEST(RouteOutline, PassesOverMetresWithoutAPoint) {
  const RouteMatrix m = route(100, 200, 300, {0, 1, 150, 151, 400});
  const std::vector<OutlinePoint> outline = route_outline(m, m.upper(), 0.05);
  ASSERT_GE(outline.size(), 2u);
  EXPECT_EQ(outline.front().metre, 2);
  EXPECT_EQ(outline.back().metre, 399);
  for (const OutlinePoint& p : outline) {
    EXPECT_TRUE(has_point(m, p.metre)) << p.metre;
  }
  EXPECT_LE(largest_stray(m, outline), 0.1);
}

}  // namespace
}  // namespace sb::test
