/*
 * Holds the program's command and option tables as constant arrays, with the lookups over them.
 * Each command row ties a typed name to a Mode, with its synopsis and help text. Each option row
 * names the commands that take it and a store function that writes its value into Options. The
 * parser in options.cpp finds a row, checks the typed value against the row's choices, and only
 * then calls store, so a store function with choices gets only listed words from it. Lookups scan
 * the arrays in table order, and the first match wins.
 */
#include "driver/option_table.h"

#include <charconv>
#include <optional>
#include <string>

namespace sb {
namespace {

// These are the allowed values of --type, --color, --diagnostics and --format. A refused value is
// answered with its list in this order, e.g. "track, stations or route".
constexpr std::string_view kTypes[] = {"track", "stations", "route"};
constexpr std::string_view kColors[] = {"auto", "always", "never"};
constexpr std::string_view kFormats[] = {"json", "text"};
constexpr std::string_view kPlanFormats[] = {"html", "svg"};

// A flag sets its field.
template <bool Options::*field>
bool flag(Options& o, std::string_view) {
  // The typed value is ignored: the parser passes an empty string for a flag, and a repeated flag
  // just sets the field again.
  o.*field = true;
  return true;
}

// A name or a path is kept as typed.
template <std::optional<std::string> Options::*field>
bool text(Options& o, std::string_view value) {
  // Each use replaces the earlier value, so the last one on the line wins. "--dir=" stores an
  // empty string, which still counts as given. --out and -o share one field, each within its own
  // commands.
  o.*field = std::string(value);
  return true;
}

// Parses --step as an int. from_chars takes no leading blank or '+', so " 5" and "+5" fail. "-3"
// and "0" parse but fail the lower bound. "10m" stops at 'm' and fails the end check. A number
// beyond int gives result_out_of_range.
bool whole_metres(Options& o, std::string_view value) {
  int step = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), step);
  // All three tests must pass before the field changes. A refused value leaves step as it was, and
  // the caller reports the row's wanted text.
  if (r.ec != std::errc() || r.ptr != value.data() + value.size() || step < 1) return false;
  o.step = step;
  return true;
}

// A count of diagnostics to show; 0 shows all of them.
template <std::size_t Options::*field>
bool count_limit(Options& o, std::string_view value) {
  // from_chars into an unsigned type takes no sign, so "-1" fails instead of wrapping to a huge
  // limit; "0" passes and means no limit.
  std::size_t limit = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), limit);
  // The whole text must be digits: "20x" and the empty string fail, and a value too large for
  // size_t fails with result_out_of_range.
  if (r.ec != std::errc() || r.ptr != value.data() + value.size()) return false;
  o.*field = limit;
  return true;
}

// The values of an option with `choices` come here checked against them.
bool color(Options& o, std::string_view value) {
  // Any word other than "always" or "never" maps to kAuto, so "auto" is handled by the fallback;
  // this leans on the choices check having refused other words.
  o.color = value == "always"  ? ColorChoice::kAlways
            : value == "never" ? ColorChoice::kNever
                               : ColorChoice::kAuto;
  return true;
}

bool diagnostics_format(Options& o, std::string_view value) {
  // Only the exact word "json" turns JSON on. "text" clears it, so a later --diagnostics text
  // undoes an earlier json.
  o.json_diagnostics = value == "json";
  return true;
}

// In the order of the usage text. A mistyped command close to two names is offered the later.
constexpr CommandRow kCommands[] = {
    {"", Mode::kBuiltin, "",
     R"(      Build the built-in scenario "Roccalta_ Valfiorita" (line "LINEA 7"): write its five
      text files, read them back, and write the three binary files for the simulator.
      The files go into the program's own folder, or into DIR.
)"},
    {"sources", Mode::kSources, "",
     R"(      Write only the five text files of the built-in scenario, as a starting point, into
      DIR (default: the current folder; created when missing).
)"},
    {"compile", Mode::kCompile, "[--] SCENARIO LINE",
     R"(      Compile an author's scenario: read SCENARIO_linea.txt and SCENARIO_LINE-.txt from
      --dir (default: the current folder) and write the binary files into --out (default:
      the --dir folder; created when missing). The text files are never changed.
      --no-geometry skips the route plan and its file. When a fault is found no file is
      written and the old ones stay; --force writes them anyway. -v prints a summary of
      the scenario and the files written.
)"},
    {"check", Mode::kCheck, "[--] SCENARIO LINE",
     R"(      Everything compile does except writing: report every fault and warning, and print
      a one-line summary of the scenario on standard output. --fix first makes in the
      text files the fixes that are certainly meant (a misspelt keyword or section name
      with one close name, a keyword's case, a tab, a blank inside a number, blanks after
      a name, a missing [generale]), each file replaced whole or not at all, then checks
      again; --dry-run prints those fixes as a unified diff and changes nothing.
)"},
    {"dump", Mode::kDump, "FILE",
     R"(      Print a compiled file readably: the track file (the cells that hold an object, or
      every cell with --all), the station file (the non-empty slots, or all 87 with --all)
      or the route matrix file (every N-th metre, default 1). The type comes from the
      name ("_linea.dat" route, other ".dat" track, ".sim" stations) unless --type
      track, stations or route is given. --units adds the values as written in the
      text files (km/h, signed gradients, hh:mm:ss) and names what each cell or slot
      holds. --json prints the same as JSON.
)"},
    {"plan", Mode::kPlan, "[SCENARIO LINE]",
     R"(      Draw a compiled scenario: the route's plan with everything placed on it, and a strip
      of the line with its speed limit, gradient and stations. It reads the three binary
      files from DIR (default: the current folder); without names, those of the one
      compiled scenario there. The drawing goes to FILE (default: SCENARIO.svg in DIR; "-"
      for standard output): an SVG picture, or, when FILE ends in ".html" or with --format
      html, one page to explore in a browser (pan, zoom, search, a minimap, the details of
      each object). When the scenario's text files are in DIR (or in the --sources DIR)
      and compile to the same bytes, each object is linked to the line that placed it.
)"},
    {"decompile", Mode::kDecompile, "[--] [SCENARIO LINE]",
     R"(      Recover the text files of a compiled scenario: read its binary files from --dir
      (default: the current folder; without names, those of the one compiled scenario
      there) and write SCENARIO_linea.txt and SCENARIO_LINE-.txt into --out (default: the
      --dir folder; created when missing). The recovered files are compiled in memory and
      compared with the binary files: the exit status is 0 when they give the same bytes,
      1 when not, with a warning for each place. Existing text files are replaced only
      with --force. --check writes nothing and names the first difference.
)"},
    {"fmt", Mode::kFmt, "[--] [SCENARIO LINE]",
     R"(      Lay out a scenario's two text files as the built-in files are: one entry per line,
      a comma and the values in the columns of their section. Notes, blank lines, line
      ends and every byte of every name stay as they are. The files are read from --dir
      (default: the current folder; without names, those of the one scenario there) and
      compiled in memory before and after: a file whose new layout would change a single
      byte of the compiled files is left as it is, with the reason (exit status 1). Only
      the files that change are written. --check writes nothing: exit status 1 when a
      file would change, naming it, 0 otherwise.
)"},
    {"explain", Mode::kExplain, "[CODE | NAME | COMMAND]",
     R"(      Explain a fault code or a warning: why it comes, a scenario that gives it, and how
      to fix it; or a command: its usage. Without an operand, list the codes, the warnings
      and the commands.
)"},
    {"lsp", Mode::kLsp, "",
     R"(      Serve the Language Server Protocol on standard input and output, for editors: the
      faults and warnings of the open files as they are typed, hover, signature help,
      completion, the outline and quick fixes. It never writes a file.
)"},
    // Its usage is the whole text; its line says how else to ask for it.
    {"help", Mode::kHelp, "[COMMAND] | COMMAND --help | --help | --version", ""},
};

using enum Mode;
using enum OptionGroup;

// A command's synopsis shows its own options in this order, and the list of diagnostic
// options shows those in this order.
constexpr OptionRow kOptions[] = {
    {.name = "--dir",
     .value = "DIR",
     .commands = {kBuiltin, kSources, kCompile, kCheck, kPlan, kDecompile, kFmt},
     .also_ignored_by = {kExplain, kHelp},
     .store = text<&Options::dir>},
    {.name = "--out",
     .value = "DIR",
     .commands = {kCompile, kDecompile},
     .store = text<&Options::out>},
    {.name = "--no-geometry", .commands = {kCompile, kCheck}, .store = flag<&Options::no_geometry>},
    {.name = "--force", .commands = {kCompile, kDecompile}, .store = flag<&Options::force>},
    {.name = "--check", .commands = {kDecompile, kFmt}, .store = flag<&Options::round_trip>},
    {.name = "--fix", .commands = {kCheck}, .store = flag<&Options::fix>},
    {.name = "--dry-run", .commands = {kCheck}, .store = flag<&Options::dry_run>},
    {.name = "-v", .alias = "--verbose", .commands = {kCompile}, .store = flag<&Options::verbose>},
    {.name = "-o", .value = "FILE", .commands = {kPlan}, .store = text<&Options::out>},
    {.name = "--format",
     .value = "html|svg",
     .choices = kPlanFormats,
     .commands = {kPlan},
     .store = text<&Options::format>},
    {.name = "--sources", .value = "DIR", .commands = {kPlan}, .store = text<&Options::sources>},
    {.name = "--type",
     .value = "TYPE",
     .choices = kTypes,
     .commands = {kDump},
     .store = text<&Options::type>},
    {.name = "--all", .commands = {kDump}, .store = flag<&Options::all>},
    {.name = "--step",
     .value = "N",
     .wanted = "a whole number of metres above 0",
     .commands = {kDump},
     .store = whole_metres},
    {.name = "--units", .commands = {kDump}, .store = flag<&Options::units>},
    {.name = "--json", .commands = {kDump}, .store = flag<&Options::json>},
    {.name = "--warnings-as-errors",
     .commands = {kCompile, kCheck},
     .group = kDiagnostic,
     .help = "a warning counts as a fault: exit status 1, nothing written",
     .store = flag<&Options::warnings_as_errors>},
    {.name = "--no-warnings",
     .commands = {kCompile, kCheck},
     .group = kDiagnostic,
     .help = "do not show warnings",
     .store = flag<&Options::no_warnings>},
    {.name = "--error-limit",
     .value = "N",
     .wanted = "a whole number, 0 for no limit",
     .commands = {kCompile, kCheck},
     .group = kDiagnostic,
     .help = "show at most N faults (default 20; 0: all)",
     .store = count_limit<&Options::error_limit>},
    {.name = "--warning-limit",
     .value = "N",
     .wanted = "a whole number, 0 for no limit",
     .commands = {kCompile, kCheck},
     .group = kDiagnostic,
     .help = "show at most N warnings per file (default 50; 0: all)",
     .store = count_limit<&Options::warning_limit>},
    {.name = "--color",
     .value = "auto|always|never",
     .choices = kColors,
     .commands = {kCompile, kCheck},
     .group = kDiagnostic,
     .help = "colour the messages (auto: only on a terminal, and only\n"
             "when NO_COLOR is not set)",
     .store = color},
    {.name = "--diagnostics",
     .value = "json|text",
     .choices = kFormats,
     .commands = {kCompile, kCheck},
     .group = kDiagnostic,
     .help = "json: report as one JSON array on standard error;\n"
             "text: as lines, each with its source line (the default)",
     .store = diagnostics_format},
};

}  // namespace

// The tables are namespace-scope constants, so the returned spans stay valid for the whole run.
std::span<const CommandRow> command_table() {
  return kCommands;
}

std::span<const OptionRow> option_table() {
  return kOptions;
}

// Exact, case-sensitive match. Without the empty test, an empty word would match the built-in row,
// whose name is empty, and be taken as a command.
const CommandRow* find_command(std::string_view name) {
  if (name.empty()) return nullptr;  // the built-in run is not typed
  for (const CommandRow& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Returns the first row with that mode. kVersion has no row, so it gives nullptr, and a caller
// holding an arbitrary mode must check.
const CommandRow* command_of(Mode mode) {
  for (const CommandRow& c : kCommands) {
    if (c.mode == mode) return &c;
  }
  return nullptr;
}

// Matches the main name or the alias, so "-v" and "--verbose" give the same row. The empty-alias
// test keeps an empty name from matching rows that have no alias. There is no prefix matching:
// "--col" finds nothing.
const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& option : kOptions) {
    if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
  }
  return nullptr;
}

}  // namespace sb
