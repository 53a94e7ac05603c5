// The steps of a route plan: each point made again from the two points before it, and
// recognised as a straight step or as a turn by one of the curve classes' angles. The reader
// starts the plan with two integer points, steps on one metre at a time as far as its curves
// and the run-out take it, and leaves every metre after that empty; a plan whose every point is
// such a step is made again, to the last bit, by any reading that takes the same steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decompiler/decompiled_entries.h"
#include "model/route_matrix.h"
#include "model/route_steps.h"

namespace sb {

// Metres first .. last, each a straight step, or each turned by the same curvature c.
struct RouteRun {
  std::int64_t first = 0, last = 0;
  bool curved = false;
  double c = 0.0;
  friend bool operator==(const RouteRun&, const RouteRun&) = default;
};

// The steps a route plan is made of, merged into runs; "reached" is the first metre that no
// step reached (every metre from it on is empty).
struct RouteSteps {
  std::int32_t upper = -1;  // the last metre of the plan
  bool started = false;     // metres 0 and 1 hold the reader's start
  std::int64_t reached = 0;
  std::vector<RouteRun> runs;
  // Adds metre `metre` as a step (straight, or turned by c); runs are merged as they grow.
  void add(std::int64_t first, std::int64_t last, bool curved, double c);
  friend bool operator==(const RouteSteps&, const RouteSteps&) = default;
};

struct RecoveredRoute {
  RouteSteps steps;
  // Metres whose points no step of the reader makes, in order; at most a few are kept,
  // `unexplained` counts them all. The first is said in words.
  std::vector<std::int64_t> unexplained_metres;
  std::int64_t unexplained = 0;
  std::string first_unexplained;
};

// Takes the points of a route plan of metres 0 .. upper one metre after the other, so that a
// plan read from its file need never be held whole.
class CurveFinder {
 public:
  explicit CurveFinder(std::int32_t upper);
  // The two coordinates of the next metre, from metre 0 on.
  void point(ElementTag x_tag, double x, ElementTag y_tag, double y);
  RecoveredRoute finish();

 private:
  void unexplained(std::int64_t metre, const std::string& what);
  bool matches(bool curved, double c, double x, double y);

  // How the plan starts: metres 0 and 1 as the reader makes them, or empty.
  enum class Start { kNone, kFirstPoint, kStarted, kEmpty, kOther };
  Start start_ = Start::kNone;
  std::int32_t metre_ = 0;
  RouteTail tail_{0.0, 0.0, 0.0, 1.0};
  RouteTail next_{};
  bool ended_ = false;  // an empty metre was met after the start
  bool open_ = false;   // the metre before this one turned
  double last_c_ = 0.0;
  RecoveredRoute found_;
};

RecoveredRoute recover_route(const RouteMatrix& route);

// The class (1 to 6) of a curvature, and 0 when it is none of theirs.
int curve_class_of(double c);

// A sink for the route plan of a build that keeps only its steps: what a compile of the
// recovered files makes, to compare with the steps of the plan in the file.
class RecordedRoute final : public RouteSink {
 public:
  void begin(std::int32_t upper) override;
  void int16_point(std::int32_t metre, std::int16_t x, std::int16_t y) override;
  void steps(std::int32_t first, std::int32_t last, RouteTail& tail, double c,
             bool curved) override;
  const RouteSteps& result() const { return steps_; }

 private:
  RouteSteps steps_;
  int start_points_ = 0;
};

// Where two plans' steps first differ, in words ("metre 2040: a turn of class 4 to the right
// in the file, a straight step compiled again"); nothing when they agree.
std::string route_steps_difference(const RouteSteps& file, const RouteSteps& built);

}  // namespace sb
