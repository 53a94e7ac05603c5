// The plan's scene as compact JSON, for the page that draws it in a browser: the route's
// outline as one flat list of chainages and coordinates, every object by its sort with its
// place, label, hover text and entry, and the strip's speed steps.
#pragma once

#include <string>

#include "viewer/plan_scene.h"

namespace sb {

// The version of the layout below; a page checks it before it draws.
inline constexpr int kPlanSceneFormat = 1;

// {"format", "scenario", "line", "lineLength", "stripLength", "last", "box": [x0, y0, x1, y1],
//  "summary", "files": [...], "linksNote", "outline": [m, x, y, ...],
//  "objects": {SORT: [{"m", "to", "x", "y", "dx", "dy", "label", "title", "variant", "side",
//  "file", "line"}, ...]}, "strip": {"speed": [from, to, km/h, ...], "lineSpeed": [...]}}.
// SORT is station, signal, speedBoard, signboard, slowOrder, warningBoard, abbattimento,
// curve, mountainSide or gradient. An object leaves out "to" when it is a point, "x" to "dy"
// when it is not on the route, and the others when empty or 0; "file" counts from 1 into
// "files". Names are in Unicode (the files' Windows-1252 converted), and "<" is escaped, so
// that the text can stand inside a <script> element.
std::string plan_scene_json(const PlanScene& scene);

}  // namespace sb
