// The difference of two versions of a text file as a unified diff ("--- a", "+++ b", hunks of
// "@@ -l,n +l,n @@" with three lines of context), as `check --fix --dry-run` prints it.
#pragma once

#include <string>
#include <string_view>

namespace sb {

// Empty when the texts are the same. Lines are split as the reader splits them; each is shown
// without its line end.
std::string unified_diff(std::string_view before, std::string_view after,
                         std::string_view before_name, std::string_view after_name);

}  // namespace sb
