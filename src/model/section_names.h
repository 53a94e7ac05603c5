// The section lines of each text file, as the built-in files use them. The reader reads any
// text between brackets as a section line; these are the names an author is offered, and
// those that a misspelt section line is mended to.
#pragma once

#include <string_view>

namespace sb {

inline constexpr std::string_view kLineSections[] = {
    "[generale]", "[curve]", "[pendenze]", "[montagne]", "[cartelli]", "[indicazioni]", "[fine]"};
inline constexpr std::string_view kTrainSections[] = {
    "[generale]",      "[aderenze]", "[vel_limite]", "[stazioni]",
    "[rallentamenti]", "[segnali]",  "[codici]",     "[fine]"};

}  // namespace sb
