/*
 * Builds the JSON text of a plan scene by appending to one string. plan_scene_json writes the
 * header fields, the box, the summary, the file list and the flat outline. It then passes each
 * object list to objects, which writes every entry through object, and each speed list to steps.
 * Every string goes through text and every real through number. Fields that equal their defaults
 * are left out, which keeps the output short.
 */
#include "viewer/plan_scene_json.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <tuple>
#include <utility>

#include "viewer/text_escape.h"

namespace sb {
namespace {

// A string literal whose "<" cannot end a script element.
std::string text(const std::string& bytes) {
  const std::string quoted = json_string(bytes);
  std::string out;
  out.reserve(quoted.size());
  for (const char c : quoted) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

// A number with at most `decimals` decimals and no trailing zeros; 0 for what is not finite.
void number(std::string& out, double v, int decimals) {
  // printf would write NaN or infinity as "nan" or "inf", which are not JSON numbers, so they
  // become 0.
  if (!std::isfinite(v)) v = 0;
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  // A failed or truncated print falls back to json_real; for example, 1e300 with "%.2f" needs more
  // than 64 characters.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
    out += json_real(v);
    return;
  }
  std::string_view s(buffer, static_cast<std::size_t>(n));
  // Zeros are trimmed only after a decimal point, so 100 keeps its zeros; with 2 decimals, 12.50
  // gives "12.5" and 3.00 gives "3".
  if (s.find('.') != std::string_view::npos) {
    while (s.back() == '0') s.remove_suffix(1);
    if (s.back() == '.') s.remove_suffix(1);
  }
  // A tiny negative such as -0.001 at 2 decimals prints "-0.00", which trims to "-0" and is
  // written as 0.
  if (s == "-0") s = "0";
  out += s;
}

void whole(std::string& out, std::int64_t v) {
  out += std::to_string(v);
}

void object(std::string& out, const PlanObject& o) {
  out += "{\"m\":";
  whole(out, o.metre);
  // A point object has to_m equal to metre, so "to" appears only for objects that span a stretch.
  if (o.to_m != o.metre) {
    out += ",\"to\":";
    whole(out, o.to_m);
  }
  // An object not on the route gets no coordinates; the position is written with two decimals and
  // the direction with four.
  if (o.on_route) {
    const std::tuple<const char*, double, int> place[] = {
        {"x", o.at.x, 2}, {"y", o.at.y, 2}, {"dx", o.direction.x, 4}, {"dy", o.direction.y, 4}};
    for (const auto& [name, value, decimals] : place) {
      out += ",\"";
      out += name;
      out += "\":";
      number(out, value, decimals);
    }
  }
  if (!o.label.empty()) out += ",\"label\":" + text(o.label);
  out += ",\"title\":" + text(o.title);
  if (o.variant != 0) out += ",\"variant\":" + std::to_string(o.variant);
  if (o.side != 0) out += ",\"side\":" + std::to_string(o.side);
  // A file of 0 means the object has no entry; otherwise the number counts from 1 into "files".
  if (o.source.file != 0) {
    out += ",\"file\":" + std::to_string(o.source.file) + ",\"line\":";
    whole(out, o.source.line);
  }
  out += "}";
}

void objects(std::string& out, const char* sort, const std::vector<PlanObject>& list) {
  out += "\"";
  out += sort;
  out += "\":[";
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k > 0) out += ",";
    object(out, list[k]);
  }
  out += "]";
}

// Each step is written as a flat triple in one array, so two steps give six numbers: from, to,
// value, from, to, value.
void steps(std::string& out, const std::vector<PlanStep>& list) {
  out += "[";
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k > 0) out += ",";
    whole(out, list[k].from_m);
    out += ",";
    whole(out, list[k].to_m);
    out += ",";
    whole(out, list[k].value);
  }
  out += "]";
}

}  // namespace

std::string plan_scene_json(const PlanScene& scene) {
  std::string out;
  // The reserve is only an estimate, 4096 bytes plus about 24 per outline point; the string still
  // grows past it if needed.
  out.reserve(4096 + scene.outline.size() * 24);
  out += "{\"format\":" + std::to_string(kPlanSceneFormat);
  out += ",\"scenario\":" + text(scene.scenario_name);
  out += ",\"line\":" + text(scene.line_name);
  out += ",\"lineLength\":";
  whole(out, scene.line_length_m);
  out += ",\"stripLength\":";
  whole(out, scene.strip_length_m);
  out += ",\"last\":";
  // "last" is the chainage of the final outline point, or the line length when there is no
  // outline.
  whole(out, scene.outline.empty() ? scene.line_length_m : scene.outline.back().metre);
  out += ",\"box\":[";
  for (const double v : {scene.low.x, scene.low.y, scene.high.x, scene.high.y}) {
    // Writes a comma before every value but the first; the first is recognised by the "[" just
    // written.
    if (out.back() != '[') out += ",";
    number(out, v, 2);
  }
  out += "],\"summary\":" + text(plan_summary(scene));
  out += ",\"files\":[";
  for (std::size_t k = 0; k < scene.source_files.size(); ++k) {
    if (k > 0) out += ",";
    out += text(scene.source_files[k]);
  }
  out += "],\"linksNote\":" + text(scene.links_note);
  out += ",\"outline\":[";
  for (std::size_t k = 0; k < scene.outline.size(); ++k) {
    const OutlinePoint& p = scene.outline[k];
    if (k > 0) out += ",";
    whole(out, p.metre);
    out += ",";
    number(out, p.at.x, 2);
    out += ",";
    number(out, p.at.y, 2);
  }
  out += "],\"objects\":{";
  // This order fixes the order of the keys under "objects".
  const std::pair<const char*, const std::vector<PlanObject>*> sorts[] = {
      {"station", &scene.stations},
      {"signal", &scene.signals},
      {"speedBoard", &scene.speed_boards},
      {"signboard", &scene.signboards},
      {"slowOrder", &scene.slow_orders},
      {"warningBoard", &scene.warning_boards},
      {"abbattimento", &scene.abbattimento},
      {"curve", &scene.curves},
      {"mountainSide", &scene.mountain_sides},
      {"gradient", &scene.gradients}};
  for (std::size_t k = 0; k < std::size(sorts); ++k) {
    if (k > 0) out += ",";
    objects(out, sorts[k].first, *sorts[k].second);
  }
  out += "},\"strip\":{\"speed\":";
  steps(out, scene.speed_kmh);
  out += ",\"lineSpeed\":";
  steps(out, scene.line_speed_kmh);
  out += "}}";
  return out;
}

}  // namespace sb
