/*
 * Builds the whole plan page as one HTML string: a head whose content security policy allows only
 * inline script and style, a title made from the escaped scenario and line names, the carried
 * stylesheet, an empty container div, then two JSON blocks (the colour palette and the scene)
 * followed by the carried script. Because inline scripts run as they are parsed, placing the
 * script last means both JSON blocks and the container already exist when it runs.
 */
#include "viewer/plan_page.h"

#include <string_view>

#include "viewer/plan_scene_json.h"
#include "viewer/plan_svg_parts.h"
#include "viewer/svg_text.h"

namespace sb {

// Made from plan_page.js and plan_page.css by the build.
extern const std::string_view kPlanPageScript;
extern const std::string_view kPlanPageStyle;

namespace {

// The colours of the SVG picture, for the script.
std::string palette() {
  std::string out = "{";
  // The comma goes before every entry except the first; the first is recognised because `out`
  // still holds only "{", so its size is 1.
  const auto add = [&](const char* name, const char* colour) {
    out += std::string(out.size() > 1 ? "," : "") + "\"" + name + "\":\"" + colour + "\"";
  };
  add("route", colour::kRoute);
  add("runOut", colour::kRunOut);
  add("mountainSide", colour::kMountainSide);
  add("station", colour::kStation);
  add("noStopStation", colour::kNoStopStation);
  add("signal", colour::kSignal);
  add("speedBoard", colour::kSpeedBoard);
  add("signboard", colour::kSignboard);
  add("slowOrder", colour::kSlowOrder);
  add("warningBoard", colour::kWarningBoard);
  add("abbattimento", colour::kAbbattimento);
  add("tick", colour::kTick);
  add("speed", colour::kSpeed);
  add("gradient", colour::kGradient);
  out += ",\"curve\":[";
  // The curve colours are written as an array in index order, so entry k is the colour for curve
  // class k, and entry 0 is the colour for a curve of no class.
  for (std::size_t k = 0; k < std::size(colour::kCurve); ++k) {
    out += std::string(k > 0 ? "," : "") + "\"" + colour::kCurve[k] + "\"";
  }
  return out + "]}";
}

}  // namespace

std::string plan_page(const PlanScene& scene) {
  const std::string json = plan_scene_json(scene);
  std::string out;
  // The estimate is the three large parts plus 2048 bytes for the fixed markup, so the appends
  // below seldom reallocate.
  out.reserve(json.size() + kPlanPageScript.size() + kPlanPageStyle.size() + 2048);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out +=
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Both names go through xml_text before they are placed inside the title element.
  out += "<title>" + xml_text(scene.scenario_name) + " - " + xml_text(scene.line_name) +
         "</title>\n<style>\n";
  out += kPlanPageStyle;
  out += "</style>\n</head>\n<body>\n<div id=\"scenario-plan\"></div>\n";
  out += "<script id=\"plan-palette\" type=\"application/json\">" + palette() + "</script>\n";
  out += "<script id=\"plan-scene\" type=\"application/json\">";
  out += json;
  out += "</script>\n<script>\n";
  out += kPlanPageScript;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace sb
