/*
 * Turns the words after the program name into an Options value or a one-line usage error, driven
 * by the option and command tables. The first word picks the mode, or --help or --version ends the
 * parse at once. The remaining words are walked in order: "--" ends options, a lone "-" or a word
 * without a leading '-' becomes an operand, and each option is looked up, checked against the mode
 * and stored through its row. Only after every word is read does check_operands validate the
 * operands for the mode. When parsing fails, the words are scanned again to decide whether the
 * error is reported as JSON.
 */
#include "driver/options.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "driver/option_table.h"
#include "driver/scenario_names.h"
#include "model/edit_distance.h"
#include "model/file_names.h"
#include "platform/printable_text.h"

namespace sb {
namespace {

// For a file's name typed alone where SCENARIO and LINE go: the names to give instead, after
// ": ", or nothing when the operand is no scenario file's name.
std::string names_hint(std::string_view operand) {
  const std::string line_ending = line_file_leaf("");
  const std::string train_ending = train_file_leaf("", "").substr(1);  // "-.txt"
  const std::string intro = ": SCENARIO and LINE are names, not file names: give ";
  if (operand.size() > line_ending.size() && operand.ends_with(line_ending)) {
    const std::string scenario(operand.substr(0, operand.size() - line_ending.size()));
    return intro + echoed(scenario) + " and the LINE of a train file " +
           echoed(train_file_leaf(scenario, "LINE"));
  }
  if (operand.ends_with(train_ending)) {
    const std::string_view stem = operand.substr(0, operand.size() - train_ending.size());
    // Splits at the last '_', so a scenario name may itself hold '_' but a line name may not. For
    // example, "north_L2-.txt" gives scenario "north" and line "L2".
    const std::size_t cut = stem.rfind('_');
    // An empty scenario (cut 0) or an empty line (nothing after the '_') gives no hint.
    if (cut == std::string_view::npos || cut == 0 || cut + 1 == stem.size()) return "";
    const std::string scenario(stem.substr(0, cut)), line(stem.substr(cut + 1));
    return intro + echoed(scenario) + " and " + echoed(line) + " to read " +
           echoed(line_file_leaf(scenario)) + " and " + echoed(train_file_leaf(scenario, line));
  }
  return "";
}

bool builds(Mode mode) {
  return mode == Mode::kCompile || mode == Mode::kCheck;
}

// "a, b or c"
std::string listed(std::span<const std::string_view> values) {
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Before item k goes nothing for the first, " or " before the last and ", " otherwise. One
    // value gives just itself, and two give "a or b".
    if (k > 0) text += k + 1 == values.size() ? " or " : ", ";
    text += values[k];
  }
  return text;
}

// "; did you mean \"compile\"?" when one of `names` is near `typed`; empty otherwise.
std::string suggestion(std::string_view typed, const std::vector<std::string_view>& names) {
  const std::string_view close = closest_word(typed, names);
  return close.empty() ? std::string() : "; did you mean " + echoed(close) + "?";
}

// The names of the commands that are typed.
std::vector<std::string_view> command_names() {
  std::vector<std::string_view> names;
  for (const CommandRow& c : command_table()) {
    if (!c.name.empty()) names.push_back(c.name);
  }
  return names;
}

// The options `mode` takes, by the names its usage shows.
std::vector<std::string_view> option_names(Mode mode) {
  std::vector<std::string_view> names;
  for (const OptionRow& option : option_table()) {
    if (option.taken_by(mode)) names.push_back(option.name);
  }
  return names;
}

// Stores the value of `option`, typed as `typed`, or says why it is refused.
bool set_value(Options& o, const OptionRow& option, std::string_view typed,
               const std::string& value, UsageError& error) {
  const auto& choices = option.choices;
  // The choices check is exact and case-sensitive, and store runs only after it passes. "--color
  // blue" fails here, while "--step 0" passes it and is refused by store.
  const bool chosen =
      choices.empty() || std::find(choices.begin(), choices.end(), value) != choices.end();
  if (chosen && option.store(o, value)) return true;
  // The message names the list of choices when there are any, else the row's wanted text, and it
  // uses the spelling the user typed.
  const std::string wanted = choices.empty() ? std::string(option.wanted) : listed(choices);
  error.message = std::string(typed) + " takes " + wanted + ", not " + echoed(value);
  return false;
}

bool check_operands(Options& o, UsageError& error) {
  const std::size_t n = o.operands.size();
  if (o.mode == Mode::kHelp) {
    if (n > 1) {
      error.message = "unexpected argument " + echoed(o.operands[1]);
      return false;
    }
    if (n == 1) {
      // help_topic still holds kHelp here, so an operand that names no command leaves it there.
      // "help help" is accepted because its topic is kHelp and its name is "help".
      if (const CommandRow* c = find_command(o.operands[0])) o.help_topic = c->mode;
      if (o.help_topic == Mode::kHelp && o.operands[0] != "help") {
        error.message =
            "no help on " + echoed(o.operands[0]) + suggestion(o.operands[0], command_names());
        return false;
      }
    }
    return true;
  }
  const bool names_optional =
      o.mode == Mode::kPlan || o.mode == Mode::kDecompile || o.mode == Mode::kFmt;
  if (builds(o.mode) || names_optional) {
    if (names_optional && n == 0) return true;
    if (names_optional && n == 1) {
      error.message =
          std::string(command_of(o.mode)->name) + " takes SCENARIO and LINE, or nothing";
      return false;
    }
    if (n < 2) {
      error.message =
          n == 0 ? "missing SCENARIO and LINE" : "missing LINE" + names_hint(o.operands[0]);
      return false;
    }
    if (n > 2) {
      error.message = "unexpected argument " + echoed(o.operands[2]);
      return false;
    }
    // This is checked after every option is read, so --dry-run may come before --fix on the line.
    if (o.dry_run && !o.fix) {
      error.message = "--dry-run goes with --fix: \"check --fix --dry-run\"";
      return false;
    }
    const char* const what[] = {"SCENARIO", "LINE"};
    for (std::size_t k = 0; k < 2; ++k) {
      if (auto problem = name_problem(o.operands[k], what[k])) {
        error.message = *problem;
        return false;
      }
    }
    return true;
  }
  if (o.mode == Mode::kExplain && n <= 1) return true;  // a code or a name, or the list
  // Dump needs exactly one FILE. An explain run reaching here has two or more operands, and every
  // other mode takes none.
  const std::size_t wanted = o.mode == Mode::kDump || o.mode == Mode::kExplain ? 1 : 0;
  if (n < wanted) {
    error.message = "missing FILE";
    return false;
  }
  if (n > wanted) {
    error.message = "unexpected argument " + echoed(o.operands[wanted]);
    // A misspelt mode name is the likeliest cause of a stray first argument.
    if (o.mode == Mode::kBuiltin) {
      for (const CommandRow& c : command_table()) {
        if (!c.name.empty() && edit_distance(o.operands[0], c.name, 2) <= 2) {
          error.message =
              "unknown command " + echoed(o.operands[0]) + "; did you mean " + echoed(c.name) + "?";
        }
      }
    }
    return false;
  }
  return true;
}

// Whether the command line asks for diagnostics as JSON: the last value of --diagnostics,
// given to a command that takes it. Read apart from the parse, so that a usage error before
// the option, or in the option itself, is still reported in the form asked for.
bool json_diagnostics_asked(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const CommandRow* command = find_command(args[0]);
  const OptionRow* diagnostics = find_option("--diagnostics");
  // Without a known command word the mode stays the built-in run, so only a command that takes
  // --diagnostics can ask for JSON.
  if (command == nullptr || diagnostics == nullptr || !diagnostics->taken_by(command->mode)) {
    return false;
  }
  bool json = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") break;
    if (a.size() < 2 || a[0] != '-') continue;
    const std::size_t equals = a.find('=');
    const OptionRow* row = find_option(std::string_view(a).substr(0, equals));
    // A value-taking option swallows the next word, as parse does. In "--dir --diagnostics json",
    // the word --diagnostics is a folder name, and JSON is not asked for.
    if (row == nullptr || !row->takes_value()) continue;
    if (equals != std::string::npos) {
      // Each --diagnostics overwrites the answer, so the last one wins: "--diagnostics=json
      // --diagnostics text" gives false.
      if (row == diagnostics) json = a.substr(equals + 1) == "json";
    } else if (i + 1 < args.size()) {
      ++i;  // the option's value, even when it looks like an option
      if (row == diagnostics) json = args[i] == "json";
    }
  }
  return json;
}

std::optional<Options> parse(const std::vector<std::string>& args, UsageError& error) {
  Options o;
  std::size_t i = 0;
  if (!args.empty()) {
    // --help as the first word must stand alone; any following word is a usage error.
    if (args[0] == "--help" || args[0] == "-h") {
      o.mode = Mode::kHelp;
      if (args.size() == 1) return o;
      error.message = "unexpected argument " + echoed(args[1]);
      return std::nullopt;
    }
    if (args[0] == "--version") {
      o.mode = Mode::kVersion;
      return o;
    }
    // A first word that is no command leaves i at 0, so the loop below reads it again as an
    // operand or an option. A misspelt command thus becomes a stray operand for check_operands to
    // name.
    if (const CommandRow* c = find_command(args[0])) {
      o.mode = c->mode;
      i = 1;
    }
  }
  bool options_ended = false;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the first "--" ends options; a later one is kept as an operand.
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    if (options_ended || a.size() < 2 || a[0] != '-') {
      o.operands.push_back(a);
      continue;
    }
    if (a == "--help" || a == "-h") {
      // --help after a command asks for that command's help. It discards any operands, ignores the
      // remaining words and skips the operand checks.
      o.help_topic = o.mode == Mode::kBuiltin ? Mode::kHelp : o.mode;
      o.mode = Mode::kHelp;
      o.operands.clear();
      return o;
    }
    // "--color=always" is "--color always".
    const std::size_t equals = a.find('=');
    // Without '=', find returns npos and substr keeps the whole word.
    const std::string option = a.substr(0, equals);
    const OptionRow* row = find_option(option);
    if (!row || !row->taken_by(o.mode)) {
      error.message = "unknown option " + echoed(option);
      const CommandRow* command = command_of(o.mode);
      // Built-in and help runs have no command word to name, so the message names only the option.
      if (command && o.mode != Mode::kBuiltin && o.mode != Mode::kHelp) {
        error.message += " for " + std::string(command->name);
      }
      error.message += suggestion(option, option_names(o.mode));
      return std::nullopt;
    }
    if (!row->takes_value()) {
      if (equals != std::string::npos) {
        error.message = "option " + echoed(option) + " takes no value";
        return std::nullopt;
      }
      row->store(o, "");
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken as the value even when it starts with '-', so "--dir -x" sets the
      // folder to "-x".
      value = args[++i];
    } else {
      error.message = "option " + echoed(option) + " needs a value";
      return std::nullopt;
    }
    if (!set_value(o, *row, option, value, error)) return std::nullopt;
  }
  // Operands are checked last, so their rules see every option already set.
  if (!check_operands(o, error)) return std::nullopt;
  return o;
}

}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, UsageError& error) {
  std::optional<Options> o = parse(args, error);
  // error.json is computed only on failure; a successful parse leaves error untouched.
  if (!o) error.json = json_diagnostics_asked(args);
  return o;
}

}  // namespace sb
