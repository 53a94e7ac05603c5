// The SVG document: the title and the summary that counts every sort of object, the plan in
// its frame (clipped to it, so that the run-out ends at the frame), the legend, and the strip.
#include "viewer/plan_svg.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "viewer/plan_numbers.h"
#include "viewer/plan_svg_parts.h"
#include "viewer/svg_text.h"
#include "viewer/text_width.h"

namespace sb {
namespace {

constexpr double kSummaryFont = 11;

}  // namespace

// Takes the smaller of the two area-to-extent ratios so the box fits both ways. An axis with no
// extent gives infinity and drops out of the choice. left_ and bottom_ then centre the scaled box.
// Example: a 2000 x 500 m scene in an 800 x 560 area gives scale 0.4, a 200-unit-high drawing, and
// 180 units of margin above and below.
Projection::Projection(const PlanScene& scene, const ViewBox& area) : low_(scene.low) {
  const double dx = scene.high.x - scene.low.x, dy = scene.high.y - scene.low.y;
  const double inf = std::numeric_limits<double>::infinity();
  scale_ = std::min(dx > 0 ? area.width() / dx : inf, dy > 0 ? area.height() / dy : inf);
  // Catches both infinity, when neither axis has extent, and NaN; either case gets scale 1.
  if (!(scale_ < inf)) scale_ = 1;
  left_ = area.left + (area.width() - dx * scale_) / 2;
  bottom_ = area.bottom - (area.height() - dy * scale_) / 2;
}

std::string svg_title(const std::string& text) {
  return "<title>" + xml_text(text) + "</title>";
}

std::string svg_link(const PlanScene& scene, const PlanObject& object) {
  const SourceLine& at = object.source;
  // Both file 0 and a file past the list give no attributes, so the index below, counting from 1,
  // stays inside source_files.
  if (at.file == 0 || at.file > scene.source_files.size()) return "";
  return " data-file=\"" + xml_text(scene.source_files[at.file - 1]) + "\" data-line=\"" +
         std::to_string(at.line) + "\"";
}

std::string svg_label(const std::string& cls, const std::string& text, const ViewBox& box,
                      double font_size, const char* fill) {
  // text-anchor middle centres the text across the box, and dy 0.35em moves its baseline so the
  // text sits about halfway up.
  return "<text class=\"label " + cls + "\" x=\"" + svg_number((box.left + box.right) / 2) +
         "\" y=\"" + svg_number((box.top + box.bottom) / 2) +
         "\" dy=\"0.35em\" text-anchor=\"middle\" font-size=\"" + svg_number(font_size) +
         "\" fill=\"" + fill + "\">" + xml_text(text) + "</text>";
}

std::string plan_svg(const PlanScene& scene) {
  std::ostringstream out;
  // The route is fitted to kPlanArea, which lies inside kPlanFrame, so labels have room before the
  // clip at the frame.
  const Projection at(scene, kPlanArea);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << kViewWidth << " "
      << kViewHeight << "\" width=\"" << kViewWidth << "\" height=\"" << kViewHeight
      << "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
  const std::string title = xml_text(scene.scenario_name) + " - " + xml_text(scene.line_name);
  out << "<title>" << title << "</title>\n";
  out << "<defs><clipPath id=\"plan-clip\"><rect x=\"" << kPlanFrame.left << "\" y=\""
      << kPlanFrame.top << "\" width=\"" << kPlanFrame.width() << "\" height=\""
      << kPlanFrame.height() << "\"/></clipPath></defs>\n";
  out << "<rect width=\"" << kViewWidth << "\" height=\"" << kViewHeight
      << "\" fill=\"#ffffff\"/>\n";
  out << "<text x=\"" << kPlanFrame.left << "\" y=\"30\" font-size=\"20\" font-weight=\"bold\">"
      << title << "</text>\n";
  // The summary takes one line, smaller when the counts run long.
  const std::string counts = plan_summary(scene);
  // The font never grows past kSummaryFont and shrinks in proportion to the overflow; a summary
  // measuring twice the frame width is drawn at 5.5.
  const double size =
      std::min(kSummaryFont, kSummaryFont * kPlanFrame.width() / text_width(counts, kSummaryFont));
  out << "<text id=\"summary\" x=\"" << kPlanFrame.left << "\" y=\"52\" font-size=\""
      << svg_number(size) << "\">" << xml_text(counts) << "</text>\n";
  // The frame is drawn before the plan group, so the plan is painted over the frame's fill.
  out << "<rect class=\"plan-frame\" x=\"" << kPlanFrame.left << "\" y=\"" << kPlanFrame.top
      << "\" width=\"" << kPlanFrame.width() << "\" height=\"" << kPlanFrame.height()
      << "\" fill=\"#fbfbf8\" stroke=\"#bbbbbb\" stroke-width=\"1\"/>\n";
  // Only the plan is clipped; the legend and the strip below are drawn outside the clip group.
  out << "<g id=\"plan\" clip-path=\"url(#plan-clip)\">\n";
  draw_plan(scene, at, out);
  out << "</g>\n";
  draw_legend(at, out);
  draw_strip(scene, kStripArea, out);
  out << "</svg>\n";
  return out.str();
}

}  // namespace sb
