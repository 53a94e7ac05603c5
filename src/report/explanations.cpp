/*
 * Builds the explain tables from the fault table and the reading warnings, and finds entries by
 * key. Each table is made once, on first use, and find_explanation searches both through
 * explanation_key. An example's files come from the example or from the smallest files, and their
 * repeated lines are written out in full for reading or shortened for an author.
 */
#include "report/explanations.h"

#include <algorithm>
#include <vector>

#include "model/faults.h"
#include "model/warnings.h"

namespace sb {

std::span<const Explanation> fault_explanations() {
  // Built on the first call and kept, so the returned span stays valid for every later caller.
  static const std::vector<Explanation> table = [] {
    std::vector<Explanation> rows;
    for (const FaultInfo& f : kFaults) {
      rows.push_back(
          {.code = fault_number(f.fault), .cause = f.cause, .example = f.example, .fix = f.fix});
    }
    return rows;
  }();
  return table;
}

std::span<const Explanation> warning_explanations() {
  static const std::vector<Explanation> table = [] {
    std::vector<Explanation> rows;
    for (const WarningInfo& w : warning_table()) {
      // Only warnings given while reading are explained.
      if (w.source != WarningSource::kReading) continue;
      rows.push_back({.name = w.name, .cause = w.cause, .example = w.example, .fix = w.fix});
    }
    return rows;
  }();
  return table;
}

const Explanation* find_explanation(std::string_view key) {
  // Fault codes are searched before warning names, so a numeric key finds a fault first.
  for (const auto table : {fault_explanations(), warning_explanations()}) {
    for (const Explanation& e : table) {
      if (explanation_key(e) == key) return &e;
    }
  }
  return nullptr;
}

std::string explanation_key(const Explanation& e) {
  return e.code != 0 ? std::to_string(e.code) : std::string(e.name);
}

std::string explanation_summary(const Explanation& e) {
  if (e.code != 0) {
    const FaultInfo* fault = find_fault(e.code);
    return fault != nullptr ? std::string(fault->message) : std::string();
  }
  // An unknown code or name gives an empty summary.
  const WarningInfo* warning = find_warning(e.name);
  return warning != nullptr ? std::string(warning->summary) : std::string();
}

namespace {

std::string_view line_file_of(const ExampleScenario& x) {
  return x.line_file.empty() ? kSmallestLineFile : x.line_file;
}
std::string_view train_file_of(const ExampleScenario& x) {
  return x.train_file.empty() ? kSmallestTrainFile : x.train_file;
}

// `text` with its line that holds "{p}" written out for p = 0, step, 2 x step ... (`repeat`
// times), or, when `shown`, for the first two of them and a line that tells the rest.
std::string expanded(std::string_view text, const ExampleScenario& x, bool shown) {
  std::string out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(begin, end - begin);
    begin = end;
    const std::size_t mark = line.find("{p}");
    // Lines without "{p}", and every line when repeat is not positive, are copied as they are;
    // only a line's first "{p}" is replaced.
    if (mark == std::string_view::npos || x.repeat <= 0) {
      out += line;
      continue;
    }
    // With repeat 4 and step 50, the shown form writes the lines for 0 and 50, then "... (4 such
    // lines, every 50 m up to 150 m)".
    const int written = shown ? std::min(x.repeat, 2) : x.repeat;
    for (int i = 0; i < written; ++i) {
      out += line.substr(0, mark);
      out += std::to_string(i * x.step);
      out += line.substr(mark + 3);
    }
    if (written < x.repeat) {
      out += "... (" + std::to_string(x.repeat) + " such lines, every " + std::to_string(x.step) +
             " m up to " + std::to_string((x.repeat - 1) * x.step) + " m)\n";
    }
  }
  return out;
}

}  // namespace

std::string example_line_file(const ExampleScenario& x) {
  return expanded(line_file_of(x), x, false);
}
std::string example_train_file(const ExampleScenario& x) {
  return expanded(train_file_of(x), x, false);
}
std::string shown_line_file(const ExampleScenario& x) {
  return expanded(line_file_of(x), x, true);
}
std::string shown_train_file(const ExampleScenario& x) {
  return expanded(train_file_of(x), x, true);
}

}  // namespace sb
