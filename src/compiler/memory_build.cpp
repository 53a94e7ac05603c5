/*
 * Reads the two texts in memory, as the compiler would read its files, under a policy that never
 * writes anything. It then runs the protection pass and the stamping, keeping the stamping's error
 * stop as a message.
 */
#include "compiler/memory_build.h"

#include "compiler/error_stop.h"
#include "compiler/protection.h"
#include "compiler/stamping.h"
#include "model/file_names.h"
#include "reader/memorizza_dati.h"

namespace sb {

void build_in_memory(Scenario& s, const std::string& scenario, const std::string& line,
                     const std::string& line_text, const std::string& train_text, bool geometry,
                     std::string& stopped) {
  set_names(s, scenario, line);
  s.delete_sources = false;
  s.output_policy = Scenario::OutputPolicy::kNever;
  s.source_texts = {{line_file_name(s), line_text}, {train_file_name(s), train_text}};
  s.write_geometry = geometry ? 1 : 0;
  memorizza_dati(s);
  s.source_texts.clear();
  // Cell 1 is the header cell of the compiled track: without it there is nothing to protect or
  // stamp, and `stopped` stays as it was.
  if (s.has_cell(1)) {
    protect_track(s);
    try {
      stamp(s);
    } catch (const ErrorStop& stop) {
      stopped = stop.what();
    }
  }
}

}  // namespace sb
