/*
 * Writes the recovered entries back as the text of the line file and of the train file. Each
 * section gathers its rows in a Rows object, which lays them out in shared columns and prints them
 * under a section line. Both files end with their stop rows, which carry no section line of their
 * own, and then "[fine]". The train file's objects follow the recovered reading order, with a new
 * section line wherever the kind changes.
 */
#include "decompiler/decompile_text.h"

#include <algorithm>
#include <vector>

#include "writers/entry_layout.h"

namespace sb {
namespace {

// Every written line ends in CR LF.
constexpr const char* kEnd = "\r\n";

// The section line of each kind of object of the train file, as TrainItem::Kind numbers them.
constexpr const char* kSectionOf[] = {"[stazioni]", "[rallentamenti]", "[segnali]", "[codici]"};

// One section's entries: the keyword of each row, its numbers and an optional text last, laid
// out in the section's columns.
class Rows {
 public:
  // Numbers become decimal text through std::to_string; a given text is copied into the row.
  void add(std::string keyword, const std::vector<std::int64_t>& numbers,
           const std::string* text = nullptr) {
    std::vector<std::string> fields;
    for (std::int64_t n : numbers) fields.push_back(std::to_string(n));
    add_fields(std::move(keyword), std::move(fields), text);
  }
  // A RowEntry's fields go in already as text, with no trailing text field.
  void add(const RowEntry& e) { add_fields(e.keyword, e.fields, nullptr); }

  void add_fields(std::string keyword, std::vector<std::string> fields, const std::string* text) {
    rows_.push_back(Row{std::move(keyword), std::move(fields), text != nullptr,
                        text != nullptr ? *text : std::string()});
  }

  // Two passes: every row widens the columns before any is printed, so all rows of one Rows share
  // widths. A single pass would align each row only with the rows before it.
  void write(std::string& out) const {
    EntryColumns columns;
    for (const Row& r : rows_) columns.widen(r.keyword, values_of(r));
    for (const Row& r : rows_) out += entry_line(r.keyword, values_of(r), columns) + kEnd;
  }

 private:
  struct Row {
    std::string keyword;
    std::vector<std::string> numbers;
    // Keeps an empty text apart from none, so a signboard with an empty name still gets its text
    // field.
    bool has_text = false;
    std::string text;
  };
  std::vector<Row> rows_;

  static std::vector<LayoutValue> values_of(const Row& r) {
    std::vector<LayoutValue> values;
    // Numbers are flagged true and the text false; how the flag shapes the layout is up to
    // entry_layout.
    for (const std::string& n : r.numbers) values.push_back({n, true});
    if (r.has_text) values.push_back({r.text, false});
    return values;
  }
};

// The section line is written even when rows is empty, so every section appears in the file.
void section(std::string& out, const char* name, const Rows& rows) {
  out += std::string(name) + kEnd;
  rows.write(out);
}

}  // namespace

std::string decompiled_line_file(const DecompiledEntries& d) {
  const LineEntries& l = d.line;
  std::string out;
  Rows general;
  general.add("lunghezza percorso", {l.route_length});
  const char* words[] = {"uno", "due", "tre"};
  for (std::size_t k = 0; k < 3; ++k) {
    general.add(std::string("progressiva chilometrica ") + words[k],
                {l.chainage[k][0], l.chainage[k][1], l.chainage[k][2]});
  }
  for (std::size_t k = 0; k < 3; ++k)
    general.add(std::string("sfondo ") + words[k], {l.background[k]});
  for (const RepetitionEntry& r : l.repetitions) {
    // A codes of 0 gives the keyword "ripetizione segnali codici"; otherwise that character and a
    // space stand between the two words.
    const std::string codes = r.codes == 0 ? std::string() : std::string(1, r.codes) + " ";
    general.add("ripetizione segnali " + codes + "codici", {r.values[0], r.values[1]});
  }
  for (const RowEntry& e : l.general_stop) general.add(e);
  section(out, "[generale]", general);

  Rows curves;
  for (const CurveEntry& c : l.curves) {
    // The class digit is '0' + curve_class, e.g. a left curve of class 2 gives "curvas2"; this
    // holds only for classes 0 to 9.
    curves.add(std::string(c.left ? "curvas" : "curvad") + static_cast<char>('0' + c.curve_class),
               {c.position, c.length});
  }
  section(out, "[curve]", curves);
  Rows gradients;
  for (const PlacedValue& g : l.gradients) gradients.add("pendenza", {g.position, g.value});
  section(out, "[pendenze]", gradients);
  Rows stretches;
  for (const StretchEntry& m : l.stretches) stretches.add("montagna", {m.inizio, m.fine, m.tipo});
  section(out, "[montagne]", stretches);
  Rows boards;
  for (const SpeedBoardEntry& b : l.speed_boards) {
    std::vector<std::int64_t> v{b.position};
    v.insert(v.end(), b.values.begin(), b.values.end());
    boards.add("indicatori_vmax", v);
  }
  section(out, "[cartelli]", boards);
  Rows signboards;
  for (const SignboardEntry& b : l.signboards) {
    signboards.add("indicatore cartello", {b.position}, &b.text);
  }
  section(out, "[indicazioni]", signboards);
  Rows stop;
  // Body stop rows follow [indicazioni] with no section line, so they end up inside that section,
  // just before "[fine]".
  for (const RowEntry& e : l.body_stop) stop.add(e);
  stop.write(out);
  out += std::string("[fine]") + kEnd;
  return out;
}

std::string decompiled_train_file(const DecompiledEntries& d) {
  const TrainEntries& t = d.train;
  std::string out;
  Rows general;
  general.add("numero vetture", {t.cars});
  general.add("percentuale massa frenata", {t.braked_mass});
  general.add("sabbia", {t.sand});
  general.add("orologio", {t.clock[0], t.clock[1], t.clock[2]});
  section(out, "[generale]", general);
  Rows adhesion;
  for (const PlacedValue& a : t.adhesion) adhesion.add("aderenza", {a.position, a.value});
  section(out, "[aderenze]", adhesion);
  Rows speed;
  for (const PlacedValue& v : t.speed) speed.add("velocita", {v.position, v.value});
  section(out, "[vel_limite]", speed);
  // The objects in their reading order: a section line wherever the kind changes.
  std::size_t k = 0;
  // For example, the order station, station, signal, station writes [stazioni] with two rows,
  // [segnali] with one and [stazioni] again with one. Each run has its own Rows, so each run has
  // its own columns.
  while (k < t.order.size()) {
    const TrainItem::Kind kind = t.order[k].kind;
    Rows rows;
    for (; k < t.order.size() && t.order[k].kind == kind; ++k) {
      const std::size_t i = t.order[k].index;
      switch (kind) {
        case TrainItem::Kind::kStation:
          // A station row is its values followed by its name as text.
          rows.add("stazione", {t.stations[i].values.begin(), t.stations[i].values.end()},
                   &t.stations[i].name);
          break;
        case TrainItem::Kind::kSlowOrder:
          rows.add("rallentamento",
                   {t.slow_orders[i].values.begin(), t.slow_orders[i].values.end()});
          break;
        case TrainItem::Kind::kSignal:
          rows.add("segnale", {t.signals[i].values.begin(), t.signals[i].values.end()});
          break;
        case TrainItem::Kind::kPoint:
          rows.add("abbattimento", {t.abbattimenti[i].position, t.abbattimenti[i].value});
          break;
      }
    }
    section(out, kSectionOf[static_cast<int>(kind)], rows);
  }
  // As in the line file, the stop rows get no section line of their own and end up in the last
  // section.
  Rows stop;
  for (const RowEntry& e : t.stop) stop.add(e);
  stop.write(out);
  out += std::string("[fine]") + kEnd;
  return out;
}

}  // namespace sb
