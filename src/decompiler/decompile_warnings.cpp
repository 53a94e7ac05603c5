#include "decompiler/decompile_warnings.h"

namespace sb {
namespace {

constexpr DecompileWarning kTable[] = {
    {.name = kNoRouteMatrix,
     .summary = "the curves are unknown: there is no route matrix file",
     .cause = "The scenario was compiled without its route plan (--no-geometry), so there is no "
              "route matrix file, and the curves are kept nowhere else. The recovered line file "
              "has no curve entry, and the check compiles it without the route plan: when the "
              "track and station files come back byte for byte, the exit status is 0.",
     .example = "scenario_builder compile --no-geometry SCENARIO LINE\n"
                "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Decompile from a compile with the route plan if there is one; otherwise the "
            "recovered files give the same bytes again when compiled with --no-geometry. Add "
            "the curves by hand before compiling with the route plan."},
    {.name = kUnexplainedRoutePoints,
     .summary = "the route matrix file has points that no step of the route plan makes",
     .cause = "The route plan starts with the integers (0, 0) and (0, 1); every later point is "
              "a step from the two before it, straight on or turned by one of the six curve "
              "classes, as far as the reading went, and every metre after that is empty. Some "
              "points of this file are none of these: the warning names the first of them, what "
              "it holds and what the plan there would be. The curves that explain the rest are "
              "written; at the metres named the recovered files make other points.",
     .example = "a route matrix file with a changed coordinate, then\n"
                "scenario_builder decompile SCENARIO LINE\n",
     .fix = "Compile the recovered files and compare the route plan with `plan` or `dump`; put "
            "the curves the author wanted there by hand."},
    {.name = kRecoveredErrorStop,
     .summary = "compiling the recovered files ends in the error stop",
     .cause = "The compiled files were written after the error stop (\" Errore n. 1250\"), so "
              "the entries recovered from them stop a compile again: no source without that "
              "fault gives these files.",
     .example = "scenario_builder compile --force SCENARIO LINE   (a compile that stops)\n"
                "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Look up the stop with `scenario_builder explain 1250` and mend the recovered "
            "files; they then compile to other bytes than the damaged ones."},
    {.name = kRecoveredStop,
     .summary = "the compiled files were written after a fault that stopped the reading",
     .cause = "The compiled files were written by compile --force after a fault that stopped "
              "the reading: in the line file's general section, in its body (the train file is "
              "then not read), or in the train file. What was read before the fault is in the "
              "files, and what would have come after it is not (the fills up to the run-out, "
              "the route plan's straight run-out). The recovered files give back what was read "
              "and end, at the same place, with an entry that stops the reading with a fault; "
              "the warning gives that fault's code and message. The files cannot tell which "
              "fault it was at first: only where the reading stopped.",
     .example = "scenario_builder compile --force SCENARIO LINE   (a compile whose reading stops)\n"
                "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Mend the last entry of the section named (or of the train file) as the fault says, "
            "and add what should follow it; the files then compile to other bytes than the "
            "ones written after the fault."},
    {.name = kRecoveredFault,
     .summary = "compiling the recovered files reports a fault",
     .cause = "The compiled files were written with --force after a fault, or changed by hand, "
              "so the entries recovered from them give a fault when compiled again. The fault's "
              "code and message follow.",
     .example = "scenario_builder compile --force SCENARIO LINE   (a compile with a fault)\n"
                "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Look up the code with `scenario_builder explain CODE` and mend the recovered "
            "files."},
    {.name = kRoundTripDifference,
     .summary = "the recovered files compile to other bytes at this place",
     .cause = "A cell of the track file or a slot of the station file holds a value that no "
              "entry of the text files makes, or the recovered entries make it otherwise. The "
              "warning names the file, the cell or slot, the field, and the value in the file "
              "and compiled again; past twelve places the rest are counted.",
     .example = "a track file with one cell changed by hand, then\n"
                "scenario_builder decompile SCENARIO LINE\n",
     .fix = "Nothing recovers that value from a text file. Keep the recovered files if the "
            "difference does not matter, or mend them to give what the simulator should have."},
};

}  // namespace

std::span<const DecompileWarning> decompile_warnings() {
  // The span views the static array itself, so it stays valid for the whole run and covers all six
  // rows in table order.
  return kTable;
}

const DecompileWarning* find_decompile_warning(std::string_view name) {
  // A linear search is enough for six rows. The comparison is by exact content and is
  // case-sensitive: "No-Route-Matrix" finds nothing.
  for (const DecompileWarning& w : kTable) {
    if (w.name == name) return &w;
  }
  // Both an empty name and an unknown one end here, so the caller must check for nullptr before
  // using the result.
  return nullptr;
}

std::string named_warning(std::string text, std::string_view name) {
  // For example, "the curves are unknown" with kNoRouteMatrix becomes "the curves are unknown
  // [no-route-matrix]". The name is appended as given and is not checked against the table, so a
  // name with no row still prints.
  return std::move(text) + " [" + std::string(name) + "]";
}

}  // namespace sb
