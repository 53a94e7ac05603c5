/*
 * Turns the route matrix, the station records and the track cells into a PlanScene. It finds the
 * last point of the route and throws when there is none. It takes the names and the line length
 * from fixed station slots, thins the route and the run-out to at most about kMaxPlanPoints
 * points, and fits the bounding box. It then adds the objects. The order is fixed:
 * add_track_objects returns the slow-order stretches that add_strip needs, and add_gradients reads
 * the gradient steps that add_strip has just filled in. Links to the source entries are optional,
 * and every link step is skipped when `links` is null.
 */
#include "viewer/plan_scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/cell_geometry.h"
#include "model/rounding.h"
#include "viewer/author_values.h"
#include "viewer/cell_descriptions.h"
#include "viewer/plan_numbers.h"
#include "viewer/route_curves.h"
#include "viewer/station_slots.h"

namespace sb {
namespace {

// Half the length over which the route's direction at an object is measured.
constexpr std::int64_t kDirectionReach = 10;
// About this many kilometre ticks along the line, never closer than 1 km on a long line.
constexpr double kTickCount = 20;
// Lines at least this many metres long get ticks spaced 1000 m or more, whatever kTickCount would
// give.
constexpr double kLongLine = 5000;

// Scans from the matrix's upper index down to 0 and returns the highest metre that has a point, or
// -1 when none has.
std::int64_t last_point(const RouteMatrix& m) {
  for (std::int64_t k = m.upper(); k >= 0; --k) {
    if (has_point(m, k)) return k;
  }
  return -1;
}

// The points at `from`, at every multiple of `stride` between, and at `to`.
std::vector<PlanPoint> sample(const RouteMatrix& m, std::int64_t from, std::int64_t to,
                              std::int64_t stride) {
  // Example with from 250, to 1000 and stride 300: the points taken are 250, 300 (the next
  // multiple, (250/300+1)*300), 600, 900 and 1000. When from equals to, one point is taken; when
  // from is greater than to, none. Any metre without a point in the matrix is simply skipped.
  std::vector<PlanPoint> points;
  if (from > to) return points;
  auto add = [&](std::int64_t k) {
    if (has_point(m, k)) points.push_back(point_at(m, k));
  };
  add(from);
  for (std::int64_t k = (from / stride + 1) * stride; k < to; k += stride) add(k);
  if (to > from) add(to);
  return points;
}

// An object at `metre`, placed on the route when the route has a point there.
PlanObject object_at(const RouteMatrix& m, std::int64_t metre, std::int64_t last) {
  // An object off the route keeps its chainage but has on_route false and a zero `at` and
  // `direction`. The direction runs from metre-10 to metre+10, clamped to [0, last]; for example,
  // metre 5 measures from 0 to 15. The direction stays zero when either end has no point.
  PlanObject object;
  object.metre = object.to_m = metre;
  if (metre < 0 || metre > last || !has_point(m, metre)) return object;
  object.on_route = true;
  object.at = point_at(m, metre);
  const std::int64_t a = std::max<std::int64_t>(0, metre - kDirectionReach);
  const std::int64_t b = std::min(last, metre + kDirectionReach);
  if (a < b && has_point(m, a) && has_point(m, b)) {
    const PlanPoint pa = point_at(m, a), pb = point_at(m, b);
    const double dx = pb.x - pa.x, dy = pb.y - pa.y;
    const double length = std::hypot(dx, dy);
    if (length > 0 && std::isfinite(length)) object.direction = {dx / length, dy / length};
  }
  return object;
}

// A stretch from `from` to `to`, with its part of the route.
PlanObject stretch(const RouteMatrix& m, std::int64_t from, std::int64_t to, std::int64_t last,
                   std::int64_t stride) {
  // A stretch is placed at its middle, clamped onto the route; for example, 100 to 300 is placed
  // at 200. metre and to_m are then reset to the stretch's own ends, and its line is clipped to
  // [0, last].
  const std::int64_t middle = from + (to - from) / 2;
  PlanObject object = object_at(m, std::clamp(middle, std::int64_t{0}, last), last);
  object.metre = from;
  object.to_m = to;
  object.line = sample(m, std::max<std::int64_t>(0, from), std::min(to, last), stride);
  return object;
}

std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

std::string at_text(std::int64_t metre) {
  return " at " + metres_text(metre);
}

std::string from_to_text(std::int64_t from, std::int64_t to) {
  return " from " + metres_text(from) + " to " + metres_text(to);
}

std::string title_at(const Description& d, std::int64_t metre) {
  return description_text(d, quoted, at_text(metre));
}

const StationRecord* slot_or_null(const std::vector<StationRecord>& stations, std::int64_t k) {
  if (k < 0 || k >= static_cast<std::int64_t>(stations.size())) return nullptr;
  return &stations[static_cast<std::size_t>(k)];
}

void add_step(std::vector<PlanStep>& steps, std::int64_t from, std::int64_t to, int value) {
  // Merges a step into the previous one when it has the same value and starts where that one ends.
  // For example, (0,50,80) followed by (50,100,80) becomes (0,100,80); a different value or a gap
  // starts a new step.
  if (!steps.empty() && steps.back().value == value && steps.back().to_m == from) {
    steps.back().to_m = to;
  } else {
    steps.push_back({from, to, value});
  }
}

std::string curve_title(const RouteCurve& c) {
  // Positive curvature is a right-hand curve. A classed curve shows the radius of its class; an
  // unclassed one shows its own radius. For example, curvature -0.002 gives a left-hand curve of
  // radius 500 m.
  const bool right = c.curvature > 0;
  std::string details = right ? "right-hand" : "left-hand";
  if (c.curve_class != 0) {
    details += ", class " + std::to_string(c.curve_class) + " (" + (right ? "curvad" : "curvas") +
               std::to_string(c.curve_class) + "), radius " +
               metres_text(std::llround(1 / class_curvature(c.curve_class)));
  } else {
    details +=
        ", radius " + metres_text(std::llround(1 / std::fabs(c.curvature))) + ", of no curve class";
  }
  return "curve" + from_to_text(c.from_m, c.to_m) + " (" + metres_text(c.to_m - c.from_m) +
         "): " + details;
}

void link(PlanObject& object, const SourceLine& line) {
  object.source = line;
}

void link_cell(PlanObject& object, const PlanLinks* links, std::int64_t n) {
  if (links == nullptr) return;
  if (const auto it = links->cells.find(n); it != links->cells.end()) link(object, it->second);
}

// A stretch found in the compiled files is linked to the entry of its sort that covers most of
// it (two entries that meet may make one stretch).
void link_stretch(PlanObject& object, const PlanLinks* links, EntryOrigin::Sort sort) {
  // The overlap is min(ends) minus max(starts). The greatest overlap wins, and on a tie the first
  // entry wins because the test is strict. Entries that only touch (overlap 0) still link.
  // Example: for a stretch 100–400, an entry at 0–200 shares 100 and one at 200–450 shares 200, so
  // the second is chosen.
  if (links == nullptr) return;
  const EntryOrigin* best = nullptr;
  std::int64_t most = -1;
  for (const EntryOrigin& e : links->entries) {
    if (e.sort != sort) continue;
    const std::int64_t shared = std::min<std::int64_t>(object.to_m, e.to_m) -
                                std::max<std::int64_t>(object.metre, e.from_m);
    if (shared > most) {
      most = shared;
      best = &e;
    }
  }
  if (best != nullptr && most >= 0) link(object, {best->file, best->line});
}

void add_curves(PlanScene& scene, const RouteMatrix& route, std::int64_t last, std::int64_t stride,
                const PlanLinks* links) {
  for (const RouteCurve& c : find_route_curves(route, last)) {
    PlanObject curve = stretch(route, c.from_m, c.to_m, last, stride);
    curve.variant = c.curve_class;
    curve.side = c.curvature > 0 ? 1 : -1;
    curve.title = curve_title(c);
    link_stretch(curve, links, EntryOrigin::Sort::kCurve);
    scene.curves.push_back(std::move(curve));
  }
}

void add_kilometre_ticks(PlanScene& scene, const RouteMatrix& route, std::int64_t last) {
  const auto length = static_cast<double>(scene.line_length_m);
  if (length <= 0) return;
  // The step is a nice length of at least a twentieth of the line; on a long line it is raised to
  // at least 1000 m. Ticks are placed at 0, step, 2×step and so on, rounded to whole metres, and
  // ticks off the route are dropped.
  double step = nice_length_above(length / kTickCount);
  if (length >= kLongLine) step = std::max(step, 1000.0);
  for (double m = 0; m <= length; m += step) {
    PlanObject tick = object_at(route, std::llround(m), last);
    if (!tick.on_route) continue;
    tick.label = distance_label(m);
    tick.title = "chainage " + metres_text(tick.metre);
    scene.kilometre_ticks.push_back(std::move(tick));
  }
}

void add_stations(PlanScene& scene, const RouteMatrix& route,
                  const std::vector<StationRecord>& stations, std::int64_t last,
                  const PlanLinks* links) {
  // Only slots that is_station_slot accepts become stations. The slot index k is also used to
  // index links->slots, checked against its size. Stations off the route are kept, with on_route
  // false.
  for (std::size_t k = 0; k < stations.size(); ++k) {
    const auto slot = static_cast<int>(k);
    const StationRecord& r = stations[k];
    if (!is_station_slot(slot, r)) continue;
    PlanObject station = object_at(route, r.position_m, last);
    station.label = r.name;
    station.variant = has_stop_cell(r) ? 1 : 0;
    station.title = title_at(describe_slot(slot, r), r.position_m);
    if (links != nullptr && k < links->slots.size()) link(station, links->slots[k]);
    scene.stations.push_back(std::move(station));
  }
}

// The point objects of the track and the slow orders; returns the slow orders' stretches
// with their speeds, for the strip.
std::vector<PlanStep> add_track_objects(PlanScene& scene, const RouteMatrix& route,
                                        const std::vector<StationRecord>& stations,
                                        const std::vector<TrackCell>& track, std::int64_t last,
                                        std::int64_t stride, const PlanLinks* links) {
  std::vector<PlanStep> slowed;
  // Cells are examined from index 1, so cell 0 never becomes a point object.
  for (std::size_t n = 1; n < track.size(); ++n) {
    const TrackCell& cell = track[n];
    // Station stops are drawn from the station table; markers and pre-warning cells are told
    // in the hover texts of their stretch and their warning board.
    if (cell.kind == kPlain || cell.kind == kStationStop || cell.kind == kMountainMarker ||
        cell.kind == kPreWarning || cell.kind == kSlowOrderEnd) {
      continue;
    }
    const std::int64_t metre = point_chainage(n);
    const Description d = describe_cell(track, n, &stations);
    PlanObject object = object_at(route, metre, last);
    object.title = title_at(d, metre);
    link_cell(object, links, static_cast<std::int64_t>(n));
    switch (cell.kind) {
      case kSignal:
        scene.signals.push_back(std::move(object));
        break;
      case kSpeedBoard:
        object.label = speed_board_label(read_speed_board(cell));
        scene.speed_boards.push_back(std::move(object));
        break;
      case kSignboard:
        object.label = d.name.value_or("");
        scene.signboards.push_back(std::move(object));
        break;
      case kWarningBoard: {
        int pre_warning = 0;
        // Counts the consecutive pre-warning cells just before the board, looking back at most 4
        // cells and never at cell 0. For example, with the board at cell 10, where cells 9, 8 and
        // 7 are pre-warning and cell 6 is not, the count is 3.
        for (std::size_t k = n - 1; k > 0 && k + 4 >= n && track[k].kind == kPreWarning; --k) {
          ++pre_warning;
        }
        if (pre_warning > 0)
          object.title += ", " + std::to_string(pre_warning) + " pre-warning cells";
        scene.warning_boards.push_back(std::move(object));
        break;
      }
      case kAbbattimento:
      case kAbbattimentoNoValue:
        scene.abbattimento.push_back(std::move(object));
        break;
      case kSlowOrderStart: {
        const std::int64_t to = slow_order_end(track, n);
        PlanObject order = stretch(route, metre, to, last, stride);
        order.label = std::to_string(cell.value1) + " km/h";
        order.title =
            description_text({"slow order", std::nullopt, d.details}, quoted, at_text(metre));
        link_cell(order, links, static_cast<std::int64_t>(n));
        scene.slow_orders.push_back(std::move(order));
        // The strip's step is at least one cell long, so an order whose end equals its start still
        // lowers one cell's speed.
        slowed.push_back({metre, std::max(to, metre + kCellLength), cell.value1});
        break;
      }
      default:
        break;
    }
  }
  return slowed;
}

void add_mountain_sides(PlanScene& scene, const RouteMatrix& route,
                        const std::vector<TrackCell>& track, std::int64_t last, std::int64_t stride,
                        const PlanLinks* links) {
  // Finds each run of consecutive cells with the same non-zero mountain_side. For example, cells 4
  // to 6 of type 2 give one stretch from layer_chainage(4) to layer_chainage(7), marked "with
  // markers" when any cell of the run is a marker. A stretch whose line has fewer than two points
  // is dropped.
  for (std::size_t n = 0; n < track.size();) {
    const int type = track[n].mountain_side;
    if (type == 0) {
      ++n;
      continue;
    }
    std::size_t end = n;
    bool markers = track[n].kind == kMountainMarker;
    while (end + 1 < track.size() && track[end + 1].mountain_side == type) {
      ++end;
      markers = markers || track[end].kind == kMountainMarker;
    }
    const std::int64_t from = layer_chainage(n), to = layer_chainage(end + 1);
    PlanObject side = stretch(route, from, to, last, stride);
    side.variant = type;
    side.title = "mountain side" + from_to_text(from, to) + ": type " + std::to_string(type) +
                 (markers ? ", with markers" : "");
    link_stretch(side, links, EntryOrigin::Sort::kMountainSide);
    if (side.line.size() >= 2) scene.mountain_sides.push_back(std::move(side));
    n = end + 1;
  }
}

// The strip's values, cell by cell from chainage 0: a cell's running values start at n x 50.
void add_strip(PlanScene& scene, const std::vector<TrackCell>& track,
               const std::vector<PlanStep>& slowed) {
  // The last cell is clipped to strip_length_m. A cell's speed is the lowest of its line speed and
  // every slow order that covers the cell's start. For example, a cell from 1000 under an order
  // from 980 to 1100 at 30, on an 80 km/h line, gets speed 30 and line speed 80.
  for (std::size_t n = 0; n < track.size() && layer_chainage(n) < scene.strip_length_m; ++n) {
    const std::int64_t from = layer_chainage(n);
    const std::int64_t to = std::min(from + kCellLength, scene.strip_length_m);
    const int line_speed = speed_kmh(track[n].speed_limit);
    int speed = line_speed;
    for (const PlanStep& s : slowed) {
      if (from >= s.from_m && from < s.to_m) speed = std::min(speed, s.value);
    }
    add_step(scene.line_speed_kmh, from, to, line_speed);
    add_step(scene.speed_kmh, from, to, speed);
    add_step(scene.gradient, from, to, gradient_per_mille(track[n].gradient));
  }
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The gradient's steps as objects, each linked to the last entry that starts at its first
// cell (a gradient holds from round(p / 50) x 50).
void add_gradients(PlanScene& scene, const PlanLinks* links) {
  for (const PlanStep& step : scene.gradient) {
    PlanObject g;
    g.metre = step.from_m;
    g.to_m = step.to_m;
    g.variant = step.value;
    g.title =
        "gradient " + signed_text(step.value) + " per mille" + from_to_text(step.from_m, step.to_m);
    if (links != nullptr) {
      for (const EntryOrigin& e : links->entries) {
        if (e.sort != EntryOrigin::Sort::kGradient) continue;
        // Following the rounding rule above, an entry at 125 m gives 2.5 cells, which rounds
        // half-even to 2 and so matches a step starting at 100 m. Every matching entry is linked
        // in turn, so the last match is the one kept.
        const double cell = std::max(0.0, round_half_even(in_cells(e.from_m)));
        if (static_cast<std::int64_t>(cell) * kCellLength == step.from_m) {
          link(g, {e.file, e.line});
        }
      }
    }
    scene.gradients.push_back(std::move(g));
  }
}

}  // namespace

PlanScene build_plan_scene(const RouteMatrix& route, const std::vector<StationRecord>& stations,
                           const std::vector<TrackCell>& track, const PlanSceneOptions& options) {
  const PlanLinks* links = options.links;
  const std::int64_t last = last_point(route);
  if (last < 0) throw std::invalid_argument("the route matrix holds no point of the route");

  PlanScene scene;
  if (const auto* r = slot_or_null(stations, kScenarioSlot)) scene.scenario_name = r->name;
  if (const auto* r = slot_or_null(stations, kLineSlot)) scene.line_name = r->name;
  const auto* train = slot_or_null(stations, kTrainDataSlot);
  // The line length is the train-data slot's end when that is positive; otherwise it is the last
  // point of the route.
  scene.line_length_m = train && train->end_m > 0 ? train->end_m : last;

  // The drawn lines are thinned out to one point every `stride` metres.
  const auto max_points = static_cast<std::int64_t>(kMaxPlanPoints);
  // For example, last 9999 gives a stride of 13999/4000 = 3, about 3334 points; any route up to
  // 3999 m gives a stride of 1.
  const std::int64_t stride = std::max<std::int64_t>(1, (last + max_points) / max_points);
  // The route and the run-out share the point at line_end. When the line reaches the last point,
  // the run-out has at most one point and is not drawn.
  const std::int64_t line_end = std::min(scene.line_length_m, last);
  scene.route = sample(route, 0, line_end, stride);
  scene.run_out = sample(route, line_end, last, stride);

  add_stations(scene, route, stations, last, links);
  // The strip reaches the farthest station, even one off the route. The fitted box is extended
  // only for stations on the route.
  scene.strip_length_m = scene.line_length_m;
  std::int64_t fit_end = line_end;
  for (const PlanObject& s : scene.stations) {
    scene.strip_length_m = std::max(scene.strip_length_m, s.metre);
    if (s.on_route) fit_end = std::max(fit_end, s.metre);
  }
  bool first = true;
  // The box is taken over every metre up to fit_end, not over the thinned samples; low and high
  // keep their defaults when no metre has a point.
  for (std::int64_t k = 0; k <= fit_end; ++k) {
    if (!has_point(route, k)) continue;
    const PlanPoint p = point_at(route, k);
    scene.low = first ? p : PlanPoint{std::min(scene.low.x, p.x), std::min(scene.low.y, p.y)};
    scene.high = first ? p : PlanPoint{std::max(scene.high.x, p.x), std::max(scene.high.y, p.y)};
    first = false;
  }

  const std::vector<PlanStep> slowed =
      add_track_objects(scene, route, stations, track, last, stride, links);
  add_mountain_sides(scene, route, track, last, stride, links);
  add_curves(scene, route, last, stride, links);
  add_kilometre_ticks(scene, route, last);
  add_strip(scene, track, slowed);
  add_gradients(scene, links);
  if (links != nullptr) scene.source_files = links->files;
  if (options.outline) scene.outline = route_outline(route, last, kOutlineTolerance);
  return scene;
}

std::string plan_summary(const PlanScene& scene) {
  std::size_t stops = 0;
  // A station counts as a stop when its variant is non-zero. Kilometre ticks and gradient steps
  // are left out of the summary.
  for (const PlanObject& s : scene.stations) stops += s.variant != 0;
  return distance_label(static_cast<double>(scene.line_length_m)) +
         " line: " + counted(scene.stations.size(), "station", "stations") + " (" +
         std::to_string(stops) + " with a stop cell), " +
         counted(scene.signals.size(), "signal", "signals") + ", " +
         counted(scene.speed_boards.size(), "speed board", "speed boards") + ", " +
         counted(scene.signboards.size(), "signboard", "signboards") + ", " +
         counted(scene.slow_orders.size(), "slow order", "slow orders") + ", " +
         counted(scene.warning_boards.size(), "warning board", "warning boards") + ", " +
         counted(scene.curves.size(), "curve", "curves") + ", " +
         counted(scene.mountain_sides.size(), "mountain-side stretch", "mountain-side stretches") +
         ", " + counted(scene.abbattimento.size(), "abbattimento point", "abbattimento points");
}

}  // namespace sb
