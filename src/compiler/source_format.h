// The formatter: a scenario's two text files laid out as the built-in files are, proven by
// compiling them before and after in memory. A file whose new layout would change a single
// byte of the compiled files (the track file, the station file, the route matrix file) keeps
// its text, with the reason.
#pragma once

#include <string>

namespace sb {

struct FormattedFile {
  std::string text;      // the laid-out text, or the file's own when it is kept
  bool changed = false;  // `text` differs from the file's own
  // Why the file keeps its text although its layout differs; empty otherwise.
  std::string refused;
};

struct FormattedSources {
  FormattedFile line;
  FormattedFile train;
};

// Lays out the texts of the scenario `scenario` on the line `line`.
FormattedSources format_sources(const std::string& scenario, const std::string& line,
                                const std::string& line_text, const std::string& train_text);

}  // namespace sb
