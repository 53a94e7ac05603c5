#include "compiler/source_format.h"

#include <optional>

#include "compiler/memory_build.h"
#include "format/station_file.h"
#include "format/track_file.h"
#include "model/route_steps.h"
#include "writers/source_layout.h"

namespace sb {
namespace {

// The route plan as the reading hands it out, call by call: the same calls make the same
// points to the last bit, so that two plans are compared without either being held whole.
class RecordedPlan final : public RouteSink {
 public:
  void begin(std::int32_t upper) override { put('b', upper); }
  void int16_point(std::int32_t metre, std::int16_t x, std::int16_t y) override {
    put('i', metre, x, y);
  }
  void steps(std::int32_t first, std::int32_t last, RouteTail& tail, double c,
             bool curved) override {
    put('s', first, last, tail.x0, tail.y0, tail.x1, tail.y1, c, curved);
    route_steps(tail, std::int64_t{last} - first + 1, c, curved, [](double, double) {});
  }
  const std::string& calls() const { return calls_; }

 private:
  template <typename... T>
  void put(char kind, T... values) {
    calls_ += kind;
    (calls_.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
  }
  std::string calls_;
};

struct Build {
  Scenario scenario;
  RecordedPlan plan;
  std::string stopped;
};

void build(Build& b, const std::string& scenario, const std::string& line,
           const std::string& line_text, const std::string& train_text, SyntaxTrees* trees) {
  b.scenario.syntax = trees;
  b.scenario.route_matrix.stream_to(&b.plan);
  build_in_memory(b.scenario, scenario, line, line_text, train_text, true, b.stopped);
  b.scenario.route_matrix.detach_sink();
  b.scenario.syntax = nullptr;
}

// The first of the compiled files in which two builds differ, in words; nothing when every
// byte is the same.
std::optional<std::string> changed_output(const Build& a, const Build& b) {
  if (encode_track_file(a.scenario.track_table) != encode_track_file(b.scenario.track_table)) {
    return "the track file";
  }
  if (encode_station_file(a.scenario.station_table) !=
      encode_station_file(b.scenario.station_table)) {
    return "the station file";
  }
  if (a.plan.calls() != b.plan.calls()) return "the route matrix file";
  if (a.stopped != b.stopped || a.scenario.error_code != b.scenario.error_code ||
      a.scenario.error_position != b.scenario.error_position) {
    return "the faults the compile reports";
  }
  return std::nullopt;
}

// The laid-out text of a file the reading read to its end; its own text otherwise (a reading
// that stopped at a fault, or never reached the file, leaves its fields unknown).
std::string layout_of(const SyntaxTree& tree, const std::string& own, FormattedFile& f) {
  if (tree.complete() && tree.text() == own) return laid_out(tree);
  if (!own.empty()) {
    f.refused =
        "the reading stops at a fault before the end of this file, so it is left as it is; "
        "fix what `check` reports first";
  }
  return own;
}

std::string refusal(const std::string& what) {
  return "its new layout would change " + what + ", so it is left as it is";
}

}  // namespace

FormattedSources format_sources(const std::string& scenario, const std::string& line,
                                const std::string& line_text, const std::string& train_text) {
  FormattedSources out;
  out.line.text = line_text;
  out.train.text = train_text;
  SyntaxTrees trees;
  Build before;
  build(before, scenario, line, line_text, train_text, &trees);
  std::string new_line = layout_of(trees.line, line_text, out.line);
  std::string new_train = layout_of(trees.train, train_text, out.train);
  const bool line_changes = new_line != line_text;
  const bool train_changes = new_train != train_text;
  if (!line_changes && !train_changes) return out;

  Build after;
  build(after, scenario, line, new_line, new_train, nullptr);
  std::optional<std::string> changed = changed_output(before, after);
  if (!changed) {
    out.line.text = std::move(new_line);
    out.line.changed = line_changes;
    out.train.text = std::move(new_train);
    out.train.changed = train_changes;
    return out;
  }
  if (!(line_changes && train_changes)) {
    (line_changes ? out.line : out.train).refused = refusal(*changed);
    return out;
  }
  // Both files change and the pair compiles otherwise: each is tried alone.
  Build line_alone;
  build(line_alone, scenario, line, new_line, train_text, nullptr);
  if (const auto c = changed_output(before, line_alone)) {
    out.line.refused = refusal(*c);
  } else {
    out.line.text = std::move(new_line);
    out.line.changed = true;
  }
  Build train_alone;
  build(train_alone, scenario, line, out.line.text, new_train, nullptr);
  if (const auto c = changed_output(before, train_alone)) {
    out.train.refused = refusal(*c);
  } else {
    out.train.text = std::move(new_train);
    out.train.changed = true;
  }
  return out;
}

}  // namespace sb
