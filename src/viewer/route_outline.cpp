// One pass over the route with a sleeve: from the last point kept (the anchor), the directions
// of the lines that pass within the tolerance of every point since then form a wedge, which
// each new point narrows. When a point leaves no direction, the point before it is kept and
// becomes the anchor. Every point passed lies within the tolerance of a line from the anchor
// whose direction is in the final wedge, and so does the point kept, so the chord between the
// two strays at most twice the tolerance from them. Each point costs a square root and a few
// products, so the million metres of the longest route take milliseconds.
#include "viewer/route_outline.h"

#include <cmath>
#include <optional>

namespace sb {
namespace {

struct Direction {
  double x = 0, y = 0;
};

double cross(const Direction& a, const Direction& b) {
  return a.x * b.y - a.y * b.x;
}

class Sleeve {
 public:
  explicit Sleeve(double tolerance) : tolerance_(tolerance) {}

  void start(const PlanPoint& anchor) {
    anchor_ = anchor;
    open_ = false;
  }

  // Narrows the wedge to the directions that also pass within the tolerance of `p`; false,
  // leaving the wedge as it was, when none does.
  bool admit(const PlanPoint& p) {
    const Direction v{p.x - anchor_.x, p.y - anchor_.y};
    const double d = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(d > tolerance_)) return true;  // near the anchor: any direction passes near it
    const Direction u{v.x / d, v.y / d};
    const double s = tolerance_ / d, c = std::sqrt(1 - s * s);
    // u turned clockwise and counterclockwise by the angle whose sine is s.
    const Direction right{u.x * c + u.y * s, u.y * c - u.x * s};
    const Direction left{u.x * c - u.y * s, u.y * c + u.x * s};
    if (!open_) {
      right_ = right;
      left_ = left;
      open_ = true;
      return true;
    }
    // A point behind the wedge leaves no direction (the cross products below would mislead).
    if (u.x * (right_.x + left_.x) + u.y * (right_.y + left_.y) <= 0) return false;
    const Direction r = cross(right_, right) > 0 ? right : right_;
    const Direction l = cross(left_, left) < 0 ? left : left_;
    if (cross(r, l) < 0) return false;
    right_ = r;
    left_ = l;
    return true;
  }

 private:
  double tolerance_;
  PlanPoint anchor_;
  bool open_ = false;  // a point beyond the tolerance has set the wedge
  Direction right_, left_;
};

}  // namespace

std::vector<OutlinePoint> route_outline(const RouteMatrix& route, std::int64_t last,
                                        double tolerance) {
  std::vector<OutlinePoint> kept;
  Sleeve sleeve(tolerance);
  std::optional<OutlinePoint> previous;  // the last point passed
  for (std::int64_t k = 0; k <= last; ++k) {
    const std::optional<PlanPoint> p = point_if_any(route, k);
    if (!p) continue;
    if (kept.empty()) {
      kept.push_back({k, *p});
      sleeve.start(*p);
      continue;
    }
    // The first point after an anchor is always admitted, so `previous` is set here.
    if (!sleeve.admit(*p) && previous) {
      kept.push_back(*previous);
      sleeve.start(previous->at);
      sleeve.admit(*p);
    }
    previous = OutlinePoint{k, *p};
  }
  if (previous && previous->metre != kept.back().metre) kept.push_back(*previous);
  return kept;
}

}  // namespace sb
