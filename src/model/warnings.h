// The warnings: things the reader reads without a fault but that an author almost never means,
// and the places where the text files that decompile recovers cannot give the compiled files
// back. A warning never changes what is stored; it only tells the author. One table holds
// every warning as the fault table holds every fault: its name (printed after the message as
// [NAME], and accepted by `explain`), its one-line summary, why it is given, an example and
// the fix. `explain`, the author's manual, the editor and the JSON output all read it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/example_scenario.h"

namespace sb {

enum class Warning : std::uint8_t {
  kUnknownKeyword,    // a field read as a keyword that matches no entry, and is skipped
  kNoGeneralSection,  // a train file without "[generale]": nothing was read from it
  kMisplacedEntry,    // an entry of the general section in the body, or the other way round
  kKeywordCase,       // a case-sensitive general keyword written with other capitals
  kSuspiciousName,    // a name or text field that is a number or holds a keyword
  kInRunOut,          // a positioned entry beyond the route length, in the run-out
  kCurveOrder,        // a curve that starts before the route plan has reached it
  kListStart,         // the speed or adhesion list does not start at position 0
  kNameEncoding,      // a name whose bytes above 127 form UTF-8
  kNameCharacters,    // a name with trailing blanks or control characters
  kValueWrapped,      // a value its stored field does not keep as written
  kValueRange,        // a value stored as written but outside its documented range
  kZeroSpeedBoard,    // a speed board whose speeds are all 0
  kTimeOfDay,         // a clock or stop time with hour >= 24 or minute or second >= 60
  kSlowOrderLength,   // a slow order shorter than 50 m, or of a negative length
  kSlowOrderSpan,     // a slow order across another one or across stations
  kNumberWithBlank,   // a number written with a blank before a group of three digits
  kDecimalComma,      // a whole-number value written with a decimal comma
  kCurveSide,         // a curve keyword that names its side in words, or both side letters
  kGeneralInNotes,    // "[generale]" inside a line of notes, which opens the section there
  // Given by decompile, about the text files it recovers:
  kNoRouteMatrix,           // no route matrix file: the curves are unknown
  kUnexplainedRoutePoints,  // route points that no step of the route plan makes
  kRecoveredErrorStop,      // the recovered files end in the error stop
  kRecoveredStop,           // the compiled files were written after a fault that stopped reading
  kRecoveredFault,          // the recovered files compile with a fault
  kRoundTripDifference,     // the recovered files compile to other bytes at a place
};

// Who gives a warning: the reading and building of a scenario, or decompile.
enum class WarningSource : std::uint8_t { kReading, kDecompile };

struct WarningInfo {
  Warning warning = Warning::kUnknownKeyword;
  WarningSource source = WarningSource::kReading;
  std::string_view name;     // as printed in brackets and accepted by `explain`
  std::string_view summary;  // one line, for the list that `explain` prints
  std::string_view cause;    // why it is given
  // A scenario that gives a warning of the reading (the tests compile each one); for one of
  // decompile, the commands that give it, one a line.
  ExampleScenario example = {};
  std::string_view commands = {};
  std::string_view fix;  // what the author does about it
};

// Every warning: those of the reading in the order they are documented, then decompile's.
std::span<const WarningInfo> warning_table();

// The row of a warning.
const WarningInfo& warning_info(Warning w);
// The row of the warning of that name; nullptr for a name that is no warning's.
const WarningInfo* find_warning(std::string_view name);

inline std::string_view warning_name(Warning w) {
  return warning_info(w).name;
}

}  // namespace sb
