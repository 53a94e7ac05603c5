// `scenario_builder fmt`: a scenario's text files laid out as the built-in files are.
#pragma once

#include "driver/options.h"

namespace sb {

// Exit status: 0 when every file is laid out (or, with --check, already was), 1 when a file
// would change (--check) or keeps its text because its new layout would compile otherwise, 2
// for a usage or platform failure.
int run_fmt(const Options& o);

}  // namespace sb
