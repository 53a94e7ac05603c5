// A scenario compiled from two texts in memory, as `compile` would compile its files: nothing
// is read from the folder and nothing is written.
#pragma once

#include <string>

#include "model/scenario.h"

namespace sb {

// Reads and compiles the two texts into `s` (the protection pass and the stamping), with the
// route plan when `geometry`. `s.syntax`, when set, records the texts' syntax trees. The error
// stop of the stamping is caught: its message goes into `stopped`.
void build_in_memory(Scenario& s, const std::string& scenario, const std::string& line,
                     const std::string& line_text, const std::string& train_text, bool geometry,
                     std::string& stopped);

}  // namespace sb
