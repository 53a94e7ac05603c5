/*
 * Recovers a route plan's steps from its points and compares them with the steps a new build
 * records. CurveFinder takes one point per metre, checks that metres 0 and 1 are the reader's
 * integer start, and then rebuilds each later point with route_steps from the two points before
 * it: first the last curvature, then a straight step, then each class on either side. Each point
 * that matches goes into RouteSteps::add, which merges neighbouring metres of the same kind into
 * runs. RecordedRoute keeps only the steps that a compile hands to its sink.
 * route_steps_difference then names the first metre where the two step lists part.
 */
#include "decompiler/decompile_curves.h"

#include <bit>
#include <cstdio>

namespace sb {
namespace {

// Curvature of classes 1 to 6, by index n for class n + 1; each is tried with either sign.
constexpr double kClassCurvature[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
// Only this many unexplained metres are listed; the counter still counts them all.
constexpr std::size_t kKeptMetres = 5;

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string element_text(ElementTag tag, double v) {
  switch (tag) {
    case ElementTag::kEmpty:
      return "empty";
    case ElementTag::kInt16:
      return "the integer " + std::to_string(static_cast<int>(v));
    case ElementTag::kFloat64:
      break;
  }
  char text[40];
  // %.17g prints enough digits to tell apart any two doubles that differ.
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string point_text(ElementTag x_tag, double x, ElementTag y_tag, double y) {
  return "(" + element_text(x_tag, x) + ", " + element_text(y_tag, y) + ")";
}

// "a turn of class 4 to the right", "a straight step".
std::string step_text(const RouteRun& r) {
  if (!r.curved) return "a straight step";
  return "a turn of class " + std::to_string(curve_class_of(r.c)) +
         (r.c < 0 ? " to the left" : " to the right");
}

}  // namespace

// A curvature matches a class only if its bits equal that class's value, with either sign; 0.0 and
// anything near a class give 0.
int curve_class_of(double c) {
  for (int n = 0; n < 6; ++n) {
    if (same_bits(c, kClassCurvature[n]) || same_bits(c, -kClassCurvature[n])) return n + 1;
  }
  return 0;
}

void RouteSteps::add(std::int64_t first, std::int64_t last, bool curved, double c) {
  // A straight step's c is set to 0 so that straight steps always merge by bits. For example, with
  // the run 2..5 straight, add(6, 6, false, 0.3) extends it to 2..6.
  if (!curved) c = 0.0;
  if (!runs.empty() && runs.back().last + 1 == first && runs.back().curved == curved &&
      same_bits(runs.back().c, c)) {
    runs.back().last = last;
  } else {
    runs.push_back({first, last, curved, c});
  }
  // Every metre before `reached` has been stepped, so a later empty metre leaves `reached` where
  // it is.
  reached = last + 1;
}

CurveFinder::CurveFinder(std::int32_t upper) {
  found_.steps.upper = upper;
}

void CurveFinder::unexplained(std::int64_t metre, const std::string& what) {
  if (found_.unexplained == 0) found_.first_unexplained = what;
  if (found_.unexplained_metres.size() < kKeptMetres) found_.unexplained_metres.push_back(metre);
  ++found_.unexplained;
}

bool CurveFinder::matches(bool curved, double c, double x, double y) {
  // Works on a copy, so a failed try leaves tail_ as it was; a match leaves the advanced tail in
  // next_, which point takes over.
  RouteTail t = tail_;
  bool same = false;
  route_steps(t, 1, c, curved,
              [&](double px, double py) { same = same_bits(px, x) && same_bits(py, y); });
  if (same) next_ = t;
  return same;
}

void CurveFinder::point(ElementTag x_tag, double x, ElementTag y_tag, double y) {
  // The counter moves on for every call, so a point past `upper` still uses up its metre.
  const std::int64_t k = metre_++;
  RouteSteps& steps = found_.steps;
  if (k > steps.upper) return;
  const auto metre = [k] { return "metre " + std::to_string(k); };
  const bool empty = x_tag == ElementTag::kEmpty && y_tag == ElementTag::kEmpty;
  // The reader's start: metre 0 at (0, 0), metre 1 at (0, 1), as 16-bit integers; a plan the
  // reading never started is empty throughout.
  if (k <= 1) {
    const bool start = x_tag == ElementTag::kInt16 && y_tag == ElementTag::kInt16 && x == 0 &&
                       y == static_cast<double>(k);
    // Metre 1 counts as the start only after metre 0 was (0, 0); then the plan is started and
    // metres 0 and 1 are reached.
    const bool first_started = k == 0 || start_ == Start::kFirstPoint;
    if (start && first_started) {
      start_ = k == 0 ? Start::kFirstPoint : Start::kStarted;
      if (k == 1) {
        steps.started = true;
        steps.reached = 2;
      }
    } else if (empty && (k == 0 || start_ == Start::kEmpty)) {
      start_ = Start::kEmpty;
      ended_ = true;
    } else {
      unexplained(k, metre() + " holds " + point_text(x_tag, x, y_tag, y) +
                         " where the route plan starts with the integers (0, 0) and (0, 1)");
      start_ = Start::kOther;
      ended_ = true;
    }
    return;
  }
  if (empty) {
    ended_ = true;
    open_ = false;
    return;
  }
  const bool floats = x_tag == ElementTag::kFloat64 && y_tag == ElementTag::kFloat64;
  // A point that is not two floats, or that comes after an empty metre or an unstarted plan, is no
  // step.
  if (!floats || ended_ || !steps.started) {
    unexplained(k, metre() + " holds " + point_text(x_tag, x, y_tag, y) +
                       (!floats ? ", where a step of the route plan gives two floats"
                                : ", after metres that hold no step of the route plan"));
    steps.reached = k + 1;
    // The tail still moves on to this point, so the next metre is tried from the two points
    // actually stored.
    tail_ = {tail_.x1, tail_.y1, x, y};
    open_ = false;
    return;
  }
  bool found = false;
  bool curved = false;
  double c = 0.0;
  // Inside a curve the next metre most likely turns as the last one did: that is tried first.
  if (open_ && matches(true, last_c_, x, y)) {
    found = curved = true;
    c = last_c_;
  } else if (matches(false, 0.0, x, y)) {
    found = true;
  } else {
    // Positive curvatures (turns to the right) are tried before negative ones, each from class 1
    // to 6, and the first match wins.
    for (int side = 0; side < 2 && !found; ++side) {
      for (int n = 0; n < 6 && !found; ++n) {
        const double try_c = side == 0 ? kClassCurvature[n] : -kClassCurvature[n];
        if (matches(true, try_c, x, y)) {
          found = curved = true;
          c = try_c;
        }
      }
    }
  }
  if (!found) {
    unexplained(k, metre() + " holds " + point_text(x_tag, x, y_tag, y) +
                       ", which neither a straight step nor a turn of one of the six curve "
                       "classes makes from the two metres before it");
    steps.reached = k + 1;
    tail_ = {tail_.x1, tail_.y1, x, y};
    open_ = false;
    return;
  }
  steps.add(k, k, curved, c);
  open_ = curved;
  last_c_ = c;
  tail_ = next_;
}

RecoveredRoute CurveFinder::finish() {
  // A plan of metre 0 alone cannot start: the reader never gives it a point.
  if (start_ == Start::kFirstPoint) {
    unexplained(0, "metre 0 holds the start (0, 0) of a route plan that has no metre 1");
  }
  return std::move(found_);
}

RecoveredRoute recover_route(const RouteMatrix& route) {
  CurveFinder finder(route.upper());
  for (std::int32_t k = 0; k <= route.upper(); ++k) {
    const RouteElement x = route.get(k, 0);
    const RouteElement y = route.get(k, 1);
    finder.point(x.tag, x.value, y.tag, y.value);
  }
  return finder.finish();
}

void RecordedRoute::begin(std::int32_t upper) {
  steps_ = RouteSteps{};
  steps_.upper = upper;
  start_points_ = 0;
}

void RecordedRoute::int16_point(std::int32_t metre, std::int16_t x, std::int16_t y) {
  // Bit 0 marks metre 0 at (0, 0) and bit 1 marks metre 1 at (0, 1); the value 3 means both, in
  // either order.
  if (metre <= 1 && x == 0 && y == metre) start_points_ |= 1 << metre;
  if (start_points_ == 3) {
    steps_.started = true;
    steps_.reached = 2;
  }
}

void RecordedRoute::steps(std::int32_t first, std::int32_t last, RouteTail&, double c,
                          bool curved) {
  // The points follow from the steps: only the steps are kept.
  steps_.add(first, last, curved, c);
}

std::string route_steps_difference(const RouteSteps& file, const RouteSteps& built) {
  const std::string where = "the route matrix file";
  if (file.upper != built.upper) {
    return where + ": metres 0 to " + std::to_string(file.upper) + " in the file, 0 to " +
           std::to_string(built.upper) + " compiled again";
  }
  if (file.started != built.started) {
    return where + ", metre 0: " + std::string(file.started ? "the start of the plan" : "empty") +
           " in the file, " + (built.started ? "the start of the plan" : "empty") +
           " compiled again";
  }
  // The first metre where the runs part.
  std::size_t a = 0, b = 0;
  // Metres 0 and 1 are the start, which `started` has already compared; the steps begin at metre
  // 2.
  std::int64_t m = 2;
  while (true) {
    while (a < file.runs.size() && file.runs[a].last < m) ++a;
    while (b < built.runs.size() && built.runs[b].last < m) ++b;
    const bool in_file = a < file.runs.size() && file.runs[a].first <= m;
    const bool in_built = b < built.runs.size() && built.runs[b].first <= m;
    if (!in_file && !in_built) break;
    const auto text = [](bool in, const RouteRun& r) { return in ? step_text(r) : "empty"; };
    const RouteRun none;
    const RouteRun& fr = in_file ? file.runs[a] : none;
    const RouteRun& br = in_built ? built.runs[b] : none;
    if (in_file != in_built || fr.curved != br.curved || !same_bits(fr.c, br.c)) {
      return where + ", metre " + std::to_string(m) + ": " + std::string(text(in_file, fr)) +
             " in the file, " + text(in_built, br) + " compiled again";
    }
    // Jumps to the metre after the run that ends first, where either side may change. For example,
    // file runs 2..9 and 10..20 against built 2..14 give m = 10.
    m = std::min(fr.last, br.last) + 1;
  }
  // When the runs agree, the plans can still stop at different metres; the lower `reached` is the
  // first metre that is empty on one side only.
  if (file.reached != built.reached) {
    const std::int64_t at = std::min(file.reached, built.reached);
    return where + ", metre " + std::to_string(at) + ": " +
           (file.reached > at ? "a point" : "empty") + " in the file, " +
           (built.reached > at ? "a point" : "empty") + " compiled again";
  }
  return {};
}

}  // namespace sb
