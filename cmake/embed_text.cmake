# Run as a script (cmake -DIN=FILE -DOUT=SOURCE -DNAME=NAME -P embed_text.cmake): writes SOURCE,
# a C++ source that defines `const std::string_view sb::NAME` holding the text of FILE, for
# text that the program carries inside itself (the plan page's script and style). SOURCE is
# rewritten only when its text changes.
file(READ "${IN}" text)
set(delimiter "sb_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's end )${delimiter}\"")
endif()
set(source "// Made from ${IN} by cmake/embed_text.cmake.
#include <string_view>

namespace sb {
extern const std::string_view ${NAME};
const std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";
}  // namespace sb
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${source}")
