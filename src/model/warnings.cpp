#include "model/warnings.h"

namespace sb {
namespace {

constexpr WarningInfo kTable[] = {
    // ---- The reading -------------------------------------------------------------------------
    {.warning = Warning::kUnknownKeyword,
     .name = "unknown-keyword",
     .summary =
         "a field that matches no keyword is skipped (misspelt keyword, value too many or too few)",
     .cause = "A field read where a keyword is expected matches no keyword of its file and is "
              "skipped. Mostly a keyword is misspelt, or an entry has a value too many, which is "
              "then read as a keyword. Section lines in brackets and separator fields with a "
              "\"-\" are not reported.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[pendenze]\n"
                              "pendensa, 2000, 5\n"
                              "[fine]\n"},
     .fix = "Correct the keyword's spelling, or the number of the entry's values."},
    {.warning = Warning::kNoGeneralSection,
     .name = "no-general-section",
     .summary = "the train file has no \"[generale]\" section, so nothing was read from it",
     .cause = "The train file has no field holding \"[generale]\" before its last line. "
              "Everything before \"[generale]\" is ignored, so nothing was read from the train "
              "file: the line has no speed limit, no adhesion, no station and no signal.",
     .example = {.train_file = "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "[fine]\n"},
     .fix = "Begin the train file with the line \"[generale]\"."},
    {.warning = Warning::kMisplacedEntry,
     .name = "misplaced-entry",
     .summary =
         "an entry of the general section after it, or a body entry inside it, is not recognised",
     .cause = "An entry of the line file's general section stands after that section, or a "
              "body entry (gradient, curve, mountain side, board) stands inside it. Each entry "
              "is recognised only in its own part of the file, so this one is skipped, and its "
              "values are read as keywords.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[cartelli]\n"
                              "sfondo uno, 1\n"
                              "[fine]\n"},
     .fix = "Move the entry: the general entries between \"[generale]\" and the next section "
            "line, every other entry after that line."},
    {.warning = Warning::kKeywordCase,
     .name = "keyword-case",
     .summary =
         "a general keyword that must be written in lower case has capitals, and is not recognised",
     .cause = "The general section's keywords other than \"lunghezza percorso\" are recognised "
              "only in lower case; this one has capitals, so it is skipped and its values are "
              "read as keywords.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "Sfondo uno, 1\n"
                              "[fine]\n"},
     .fix = "Write the keyword in lower case."},
    {.warning = Warning::kSuspiciousName,
     .name = "suspicious-name",
     .summary =
         "a name or text that is a number or holds a keyword: the entry has a value too many or "
         "too few",
     .cause = "A station's name or a signboard's text is a number, is empty, is a section "
              "line, or was read from a later line. It is stored as it stands, but mostly the "
              "entry has a value too many (a value became the name) or too few (the name, or "
              "the next line, was read as a value).",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "stazione, 1000, 26, 200, 0,0,0, 0,0,0, 0,0,0, 60, 12,0,0, 7\n"
                               "[fine]\n"},
     .fix = "Count the entry's values: a station has sixteen numbers before its name, a "
            "signboard one."},
    {.warning = Warning::kInRunOut,
     .name = "in-run-out",
     .summary = "an entry lies beyond the route length, in the 7000 m run-out",
     .cause = "An entry lies beyond the route length, in the 7000 m of run-out that the track "
              "table adds after it. It is compiled, but the train only reaches it after the "
              "line's end.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "segnale, 12000, 0, 1,0,0, 0, 0, 1,0,0, 0\n"
                               "[fine]\n"},
     .fix = "Correct the position, or the route length."},
    {.warning = Warning::kCurveOrder,
     .name = "curve-order",
     .summary = "a curve starts before the route plan has reached it (out of order or overlapping)",
     .cause = "A curve starts before the route plan has reached its position: the curves are "
              "out of order, or this one starts inside the one before. The plan is drawn one "
              "metre after the other, so the curve only turns from where the plan stands, and "
              "a curve that ends there turns nothing.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[curve]\n"
                              "curvad4, 3000, 500\n"
                              "curvas4, 2000, 300\n"
                              "[fine]\n"},
     .fix = "Write the curves in the order of their positions, each starting after the end of "
            "the one before."},
    {.warning = Warning::kListStart,
     .name = "list-start",
     .summary = "the speed or adhesion list does not start at position 0",
     .cause = "The speed list (\"velocita\") or the adhesion list (\"aderenza\") does not "
              "start at position 0, or the train file has none. The cells before its first "
              "entry (all of them, without one) take a value carried over from the line file "
              "(the second value of its last mountain-side or speed-board entry, the fifth of "
              "its last speed-board entry), which an author rarely means: the end of a "
              "mountain-side stretch, in metres, taken as a speed makes the reading fail with "
              "code 25.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 1000, 100\n"
                               "[fine]\n"},
     .fix = "Start both lists with an entry at position 0."},
    {.warning = Warning::kNameEncoding,
     .name = "name-encoding",
     .summary = "a name holds UTF-8 characters, which the simulator's single-byte code page shows "
                "garbled",
     .cause = "A station's name or a signboard's text holds bytes that form UTF-8 characters. "
              "The simulator reads names in its single-byte code page (Windows-1252), where each "
              "such character shows as two or three wrong ones (\"CITTÀ\" as \"CITTÃ€\").",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "stazione, 1000, 26, 200, 0,0,0, 0,0,0, 0,0,0, 60, 12,0,0, "
                               "CITT\xC3\x80\n"
                               "[fine]\n"},
     .fix = "Save the train file (and the line file) in the Windows-1252 encoding, or keep the "
            "names to plain ASCII."},
    {.warning = Warning::kNameCharacters,
     .name = "name-characters",
     .summary = "a name ends in blanks or holds control characters",
     .cause = "A station's name or a signboard's text ends in blanks or holds control "
              "characters (a tab, for instance). The name is stored with them, and the "
              "simulator shows them as they are.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "stazione, 1000, 26, 200, 0,0,0, 0,0,0, 0,0,0, 60, 12,0,0, MONTE \n"
                               "[fine]\n"},
     .fix = "Remove the blanks after the name and the control characters in it."},
    {.warning = Warning::kValueWrapped,
     .name = "value-wrapped",
     .summary =
         "a value that its stored field does not keep as written: the simulator reads another one",
     .cause = "A value is read without a fault, but the field of the compiled files it is "
              "stored in does not keep it as written, so the simulator reads another value: a "
              "gradient outside -100 to 155 (stored as a byte, plus 100), an adhesion or a "
              "mountain-side type outside 0 to 255, a slow order's speed, fourth value or second "
              "speed or an \"abbattimento\" value outside -32768 to 32767, and a signal's time "
              "outside 0 to 255 keep only their low bits; a speed board's speeds are packed in "
              "steps of 5 km/h below 500 km/h, so 52 km/h comes back as 50 km/h. The warning "
              "says what will be stored.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[pendenze]\n"
                              "pendenza, 2000, 250\n"
                              "[fine]\n"},
     .fix = "Write the value within the range of its field (chapters 5 to 9 give each range)."},
    {.warning = Warning::kValueRange,
     .name = "value-range",
     .summary = "a value outside its documented range, which the simulator does not read as meant",
     .cause = "A value is stored as written but lies outside the range the simulator reads it "
              "with: a signal's digits outside 0 to 9 (sx and dx outside 0 to 2), which its "
              "packed values no longer keep apart; a speed board's stripe count outside 0 to 9; "
              "a negative route length; a curve of length 0 or less, which turns nothing.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "segnale, 5000, 0, 12,0,0, 0, 0, 1,0,0, 0\n"
                               "[fine]\n"},
     .fix = "Write the value within its range (chapters 5 to 9 give each range)."},
    {.warning = Warning::kZeroSpeedBoard,
     .name = "zero-speed-board",
     .summary = "a speed board whose speeds are all 0",
     .cause = "A speed board (\"indicatori_vmax\") has 0 km/h for all six of its speeds, so it "
              "shows no speed at all. Mostly its values are shifted: after the position come "
              "three s-side speeds, the s-side stripes, three d-side speeds and the d-side "
              "stripes.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[indicatori]\n"
                              "indicatori_vmax, 3000, 0,0,0,0, 0,0,0,0\n"
                              "[fine]\n"},
     .fix = "Give the board its speeds, in km/h."},
    {.warning = Warning::kTimeOfDay,
     .name = "time-of-day",
     .summary =
         "a clock or stop time with an hour of 24 or more, or minutes or seconds of 60 or more",
     .cause = "The clock (\"orologio\") or a station's stop time has an hour of 24 or more, or "
              "minutes or seconds of 60 or more (or a negative part). A stop time is stored as "
              "one number of seconds, so 8, 75, 0 becomes 09:15:00 and 25, 0, 0 a time past the "
              "day's end; the clock keeps its three values as written, a time that does not "
              "exist.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "orologio, 8, 75, 0\n"
                               "[fine]\n"},
     .fix = "Write hours 0 to 23, minutes and seconds 0 to 59."},
    {.warning = Warning::kSlowOrderLength,
     .name = "slow-order-length",
     .summary = "a slow order whose length (its third value) is negative, 0 or below 50 m",
     .cause = "A slow order's third value, its length in metres, is negative, 0 or below 50. "
              "With a negative length the end is placed before the start; with less than 50 m "
              "the slow order can end in its own start cell, and then the compiler finds no end "
              "to it and protects the track up to the end of the line.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "rallentamento, 5000, 30, -300, 0, 0, 0\n"
                               "[fine]\n"},
     .fix = "Give the slow order's length, at least 50 m, as its third value; its end is the "
            "start plus the length."},
    {.warning = Warning::kSlowOrderSpan,
     .name = "slow-order-span",
     .summary =
         "a slow order that runs across another one or across stations: its third value is likely "
         "its end, not its length",
     .cause = "A slow order runs across another slow order, or across two or more stations, "
              "or its length is larger than its start position and it runs past a station. "
              "Mostly the third value was written as the slow order's end, where the reader "
              "takes it as its length: \"rallentamento, 11500, 30, 11900\" runs from 11500 m to "
              "23400 m. The warning is given once the whole train file is read.",
     .example = {.train_file = "[generale]\n"
                               "velocita, 0, 60\n"
                               "aderenza, 0, 100\n"
                               "stazione, 3000, 28, 200, 0,0,0, 0,0,0, 0,0,0, 60, 12,0,0, MONTE\n"
                               "rallentamento, 2000, 30, 2400, 0, 0, 0\n"
                               "[fine]\n"},
     .fix = "Give the slow order's length, not its end, as its third value, and keep slow "
            "orders apart."},
    {.warning = Warning::kNumberWithBlank,
     .name = "number-with-blank",
     .summary = "a number written with a blank in it, as \"6 000\", is read as two fields",
     .cause = "A number is written with a blank before a group of three digits, as numbers are "
              "printed (\"6 000\"). A blank ends a number field, so the reader takes the digits "
              "before the blank as the value and the group after it as a field of its own, which "
              "no entry takes. \"lunghezza percorso, 6 000\" makes a route of 6 m, and every "
              "entry after it lies beyond that route.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10 000\n"
                              "[fine]\n"},
     .fix = "Write numbers without blanks: \"10000\". `check --fix` removes the blank."},
    {.warning = Warning::kDecimalComma,
     .name = "decimal-comma",
     .summary = "a value written with a decimal comma, as \"8,5\", is read as two fields",
     .cause = "A value is written with a decimal comma (\"8,5\"). The files hold whole numbers "
              "only, and a comma ends a value: the reader takes the digits before the comma as "
              "the value and those after it as a field of its own, which no entry takes.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[pendenze]\n"
                              "pendenza, 2000, 8,5\n"
                              "[fine]\n"},
     .fix = "Write a whole number in the value's unit."},
    {.warning = Warning::kCurveSide,
     .name = "curve-side",
     .summary = "a curve keyword that names its side in words or holds both side letters",
     .cause = "A curve's side is read from its keyword field: any \"s\" in it makes a left "
              "curve, and only a field without one makes a right curve. A keyword that names "
              "the side in words is read by that rule whatever the words say: \"curva destra "
              "4\" turns left, for the \"s\" of \"destra\". A keyword with both side "
              "letters (\"curvad4 stretta\") turns left too.",
     .example = {.line_file = "[generale]\n"
                              "lunghezza percorso, 10000\n"
                              "[curve]\n"
                              "curva destra 4, 2000, 500\n"
                              "[fine]\n"},
     .fix = "Write \"curvad\" and the class digit for a right curve, \"curvas\" and the "
            "digit for a left one, and nothing else in the keyword field."},
    {.warning = Warning::kGeneralInNotes,
     .name = "general-in-notes",
     .summary =
         "a line that holds \"[generale]\" among other words opens the general section there",
     .cause = "A line before the general section holds \"[generale]\" among other words (a "
              "note such as \"the [generale] section follows\"). Any field that holds "
              "\"[generale]\" opens the section, so the section begins at that line, and the "
              "real \"[generale]\" line below it, a section line, ends it again: the entries "
              "under it are not read as general entries.",
     .example = {.line_file = "Linea di prova, entries from [generale] on\n"
                              "lunghezza percorso, 10000\n"
                              "[fine]\n"},
     .fix = "Keep \"[generale]\" out of the notes at the top of a file; write it on a line of "
            "its own where the section begins."},
    // ---- decompile ---------------------------------------------------------------------------
    {.warning = Warning::kNoRouteMatrix,
     .source = WarningSource::kDecompile,
     .name = "no-route-matrix",
     .summary = "the curves are unknown: there is no route matrix file",
     .cause = "The scenario was compiled without its route plan (--no-geometry), so there is no "
              "route matrix file, and the curves are kept nowhere else. The recovered line file "
              "has no curve entry, and the check compiles it without the route plan: when the "
              "track and station files come back byte for byte, the exit status is 0.",
     .commands = "scenario_builder compile --no-geometry SCENARIO LINE\n"
                 "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Decompile from a compile with the route plan if there is one; otherwise the "
            "recovered files give the same bytes again when compiled with --no-geometry. Add "
            "the curves by hand before compiling with the route plan."},
    {.warning = Warning::kUnexplainedRoutePoints,
     .source = WarningSource::kDecompile,
     .name = "unexplained-route-points",
     .summary = "the route matrix file has points that no step of the route plan makes",
     .cause = "The route plan starts with the integers (0, 0) and (0, 1); every later point is "
              "a step from the two before it, straight on or turned by one of the six curve "
              "classes, as far as the reading went, and every metre after that is empty. Some "
              "points of this file are none of these: the warning names the first of them, what "
              "it holds and what the plan there would be. The curves that explain the rest are "
              "written; at the metres named the recovered files make other points.",
     .commands = "a route matrix file with a changed coordinate, then\n"
                 "scenario_builder decompile SCENARIO LINE\n",
     .fix = "Compile the recovered files and compare the route plan with `plan` or `dump`; put "
            "the curves the author wanted there by hand."},
    {.warning = Warning::kRecoveredErrorStop,
     .source = WarningSource::kDecompile,
     .name = "recovered-error-stop",
     .summary = "compiling the recovered files ends in the error stop",
     .cause = "The compiled files were written after the error stop (\" Errore n. 1250\"), so "
              "the entries recovered from them stop a compile again: no source without that "
              "fault gives these files.",
     .commands = "scenario_builder compile --force SCENARIO LINE   (a compile that stops)\n"
                 "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Look up the stop with `scenario_builder explain 1250` and mend the recovered "
            "files; they then compile to other bytes than the damaged ones."},
    {.warning = Warning::kRecoveredStop,
     .source = WarningSource::kDecompile,
     .name = "recovered-stop",
     .summary = "the compiled files were written after a fault that stopped the reading",
     .cause = "The compiled files were written by compile --force after a fault that stopped "
              "the reading: in the line file's general section, in its body (the train file is "
              "then not read), or in the train file. What was read before the fault is in the "
              "files, and what would have come after it is not (the fills up to the run-out, "
              "the route plan's straight run-out). The recovered files give back what was read "
              "and end, at the same place, with an entry that stops the reading with a fault; "
              "the warning gives that fault's code and message. The files cannot tell which "
              "fault it was at first: only where the reading stopped.",
     .commands =
         "scenario_builder compile --force SCENARIO LINE   (a compile whose reading stops)\n"
         "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Mend the last entry of the section named (or of the train file) as the fault says, "
            "and add what should follow it; the files then compile to other bytes than the "
            "ones written after the fault."},
    {.warning = Warning::kRecoveredFault,
     .source = WarningSource::kDecompile,
     .name = "recovered-fault",
     .summary = "compiling the recovered files reports a fault",
     .cause = "The compiled files were written with --force after a fault, or changed by hand, "
              "so the entries recovered from them give a fault when compiled again. The fault's "
              "code and message follow.",
     .commands = "scenario_builder compile --force SCENARIO LINE   (a compile with a fault)\n"
                 "scenario_builder decompile --out recovered SCENARIO LINE\n",
     .fix = "Look up the code with `scenario_builder explain CODE` and mend the recovered "
            "files."},
    {.warning = Warning::kRoundTripDifference,
     .source = WarningSource::kDecompile,
     .name = "round-trip-difference",
     .summary = "the recovered files compile to other bytes at this place",
     .cause = "A cell of the track file or a slot of the station file holds a value that no "
              "entry of the text files makes, or the recovered entries make it otherwise. The "
              "warning names the file, the cell or slot, the field, and the value in the file "
              "and compiled again; past twelve places the rest are counted.",
     .commands = "a track file with one cell changed by hand, then\n"
                 "scenario_builder decompile SCENARIO LINE\n",
     .fix = "Nothing recovers that value from a text file. Keep the recovered files if the "
            "difference does not matter, or mend them to give what the simulator should have."},
};

}  // namespace

// Hands out the whole table, all 26 rows in declaration order, as a read-only view. The span
// refers to the static array itself, so nothing is copied and the view stays valid for the whole
// run of the program.
std::span<const WarningInfo> warning_table() {
  // The built-in array converts to a span over its full extent, so a row added to kTable shows up
  // here with no other change.
  return kTable;
}

// Finds the row of `w` by a linear scan of the 26 rows and returns a reference into the static
// table. If two rows carried the same Warning, the first one would win.
const WarningInfo& warning_info(Warning w) {
  for (const WarningInfo& info : kTable) {
    if (info.warning == w) return info;
  }
  // A Warning with no row falls through to the first row, the unknown-keyword one, so the call
  // still returns a valid reference rather than none. The text it carries then describes that
  // other warning.
  return kTable[0];  // every warning has its row (the tests check it)
}

// Looks a warning up by the name a user types, comparing whole names byte for byte. The match is
// exact and case-sensitive: "unknown-keyword" finds its row, while "Unknown-Keyword" or "unknown"
// finds none. The pointer returned points into the static table, so it is never freed and stays
// valid for the program's run.
const WarningInfo* find_warning(std::string_view name) {
  for (const WarningInfo& info : kTable) {
    if (info.name == name) return &info;
  }
  // No row has that name, and callers tell a missing name from a found one only by this null
  // pointer.
  return nullptr;
}

}  // namespace sb
