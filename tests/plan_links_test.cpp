// The plan linked to the scenario's text files. With the text files beside the compiled files
// (or in --sources), every object drawn names the file and line of the entry that placed it,
// in the SVG picture and in the page's scene; text files that compile to other bytes give a
// message and a drawing without links. The route plan a build makes is compared with the
// route matrix file point by point.
#include "viewer/plan_links.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "author_fixture.h"
#include "compiler/memorizza_percorso.h"
#include "lsp/json.h"
#include "model/file_names.h"
#include "reader/memorizza_dati.h"
#include "svg_reading.h"
#include "test_support.h"

namespace sb::test {
namespace {

const std::string kLineLeaf = "Collina_linea.txt";
const std::string kTrainLeaf = "Collina_L2-.txt";

// An object of the author's scenario and the entry that placed it: its file and the words its
// line begins with (empty: an object that no entry of its own placed).
struct Linked {
  std::string file;
  std::string line_start;
};

// Per class of the SVG, its elements in document order.
struct ClassLinks {
  const char* cls;
  std::vector<Linked> objects;
};

std::vector<ClassLinks> author_links() {
  const Linked monte{kTrainLeaf, "stazione,   300"}, borgo{kTrainLeaf, "stazione,  2200"},
      piana{kTrainLeaf, "stazione,  4200"}, fondovalle{kTrainLeaf, "stazione,  6800"},
      slow{kTrainLeaf, "rallentamento"}, generated{"", ""};
  return {
      {"station", {monte, borgo, piana, fondovalle}},  // PIANA has no stop cell
      {"strip-station", {monte, borgo, piana, fondovalle}},
      {"signal", {{kTrainLeaf, "segnale"}}},
      {"speed-board",
       {{kLineLeaf, "indicatori_vmax,  1200"}, {kLineLeaf, "indicatori_vmax,  4700"}}},
      {"signboard", {{kLineLeaf, "indicatori cartello"}}},
      {"slow-order", {slow}},
      {"slow-order-band", {slow}},
      {"warning-board", {slow}},
      // The four points the compiler adds around the slow order have no entry of their own.
      {"abbattimento", {generated, generated, generated, generated, {kTrainLeaf, "abbattimento"}}},
      {"curve",
       {{kLineLeaf, "curvad4"},
        {kLineLeaf, "curvas3"},
        {kLineLeaf, "curvad5"},
        {kLineLeaf, "curvas2"}}},
      {"mountain-side", {{kLineLeaf, "montagna"}}},
      // The gradient holds 0 from 0 m until the first entry.
      {"gradient-step",
       {generated,
        {kLineLeaf, "pendenza,  1000"},
        {kLineLeaf, "pendenza,  2500"},
        {kLineLeaf, "pendenza,  4000"},
        {kLineLeaf, "pendenza,  5200"}}},
  };
}

std::string expected_line(const Linked& l) {
  if (l.file.empty()) return "";
  const std::int64_t line = author_line(l.file, l.line_start);
  EXPECT_GT(line, 0) << l.file << " has no line " << l.line_start;
  return std::to_string(line);
}

void expect_author_links(const std::string& svg, const std::string& folder_prefix) {
  const XmlElement root = parse_svg(svg);
  for (const ClassLinks& c : author_links()) {
    SCOPED_TRACE(c.cls);
    const auto elements = root.with_class(c.cls);
    ASSERT_EQ(elements.size(), c.objects.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
      const Linked& want = c.objects[k];
      EXPECT_EQ(elements[k]->attribute("data-file"),
                want.file.empty() ? "" : folder_prefix + want.file)
          << "element " << k;
      EXPECT_EQ(elements[k]->attribute("data-line"), expected_line(want)) << "element " << k;
    }
  }
}

TEST(PlanLinks, EveryObjectNamesTheLineOfItsEntry) {
  TempDir dir;
  compile_author_fixture(dir);
  const ProgramResult r = run_program({"plan", "-o", "-"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  expect_author_links(r.out, "");

  // The text files in a folder of their own: the links name them by their path.
  TempDir sources;
  for (const std::string& leaf : {kLineLeaf, kTrainLeaf}) {
    write_bytes(sources.file(leaf), read_bytes(dir.file(leaf)));
  }
  TempDir compiled;
  for (const char* leaf : {"Collina_linea.dat", "Collina_L2.sim", "Collina_L2.dat"}) {
    write_bytes(compiled.file(leaf), read_bytes(dir.file(leaf)));
  }
  const ProgramResult moved =
      run_program({"plan", "--dir", compiled.path(), "--sources", sources.path(), "-o", "-"}, "/");
  ASSERT_EQ(moved.status, 0) << moved.err;
  expect_author_links(moved.out, sources.file(""));
}

// The page carries the same links in its scene, sort by sort.
TEST(PlanLinks, ThePageSceneLinksWhatTheSvgLinks) {
  TempDir dir;
  compile_author_fixture(dir);
  const ProgramResult r = run_program({"plan", "--format=html", "-o", "-"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string open = "<script id=\"plan-scene\" type=\"application/json\">";
  const std::size_t from = r.out.find(open);
  ASSERT_NE(from, std::string::npos);
  const std::size_t to = r.out.find("</script>", from);
  const Json scene = parse_json(r.out.substr(from + open.size(), to - from - open.size()));
  ASSERT_EQ(scene["files"].items.size(), 2u);
  const std::map<std::string, std::string> sort_of_class = {{"station", "station"},
                                                            {"signal", "signal"},
                                                            {"speed-board", "speedBoard"},
                                                            {"signboard", "signboard"},
                                                            {"slow-order", "slowOrder"},
                                                            {"warning-board", "warningBoard"},
                                                            {"abbattimento", "abbattimento"},
                                                            {"curve", "curve"},
                                                            {"mountain-side", "mountainSide"},
                                                            {"gradient-step", "gradient"}};
  std::size_t sorts = 0;
  for (const ClassLinks& c : author_links()) {
    const auto sort = sort_of_class.find(c.cls);
    if (sort == sort_of_class.end()) continue;  // drawn twice in the SVG, once in the scene
    ++sorts;
    SCOPED_TRACE(sort->second);
    const auto& objects = scene["objects"][sort->second].items;
    ASSERT_EQ(objects.size(), c.objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const Json* file = objects[k].find("file");
      if (c.objects[k].file.empty()) {
        EXPECT_EQ(file, nullptr) << "object " << k << " is linked";
        continue;
      }
      ASSERT_NE(file, nullptr) << "object " << k << " is not linked";
      const auto index = static_cast<std::size_t>(file->number);
      ASSERT_TRUE(index >= 1 && index <= 2);
      EXPECT_EQ(scene["files"].items[index - 1].text, c.objects[k].file);
      EXPECT_EQ(std::to_string(static_cast<std::int64_t>(objects[k]["line"].number)),
                expected_line(c.objects[k]));
    }
  }
  EXPECT_EQ(sorts, sort_of_class.size());
  EXPECT_EQ(scene["linksNote"].text, "linked to " + kLineLeaf + " and " + kTrainLeaf);
}

// Without links: text files that compile to other bytes (the drawing says where they first
// differ), no text files (nothing said), or --sources naming a folder without them (refused).
TEST(PlanLinks, TextFilesThatDoNotGiveTheCompiledFilesAreNotLinked) {
  TempDir dir;
  compile_author_fixture(dir);
  // A speed board's first speed changed after the compile.
  std::string line = read_bytes(dir.file(kLineLeaf));
  const std::string board = "indicatori_vmax,  4700,  80";
  const std::size_t at = line.find(board);
  ASSERT_NE(at, std::string::npos);
  line.replace(at, board.size(), "indicatori_vmax,  4700,  90");
  write_bytes(dir.file(kLineLeaf), line);
  const ProgramResult changed = run_program({"plan", "-o", "-"}, dir.path());
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(changed.err, "scenario_builder: the drawing is not linked to \"" + kLineLeaf +
                             "\" and \"" + kTrainLeaf +
                             "\": they compile to other bytes than the compiled files (first in "
                             "the track file, cell 95 (4700 to 4750 m)); compile them again to "
                             "link the drawing to them\n");
  EXPECT_EQ(changed.out.find("data-file"), std::string::npos);

  const ProgramResult page = run_program({"plan", "--format", "html", "-o", "-"}, dir.path());
  ASSERT_EQ(page.status, 0);
  EXPECT_NE(page.out.find("\"linksNote\":\"not linked to the text files: they compile to other "
                          "bytes than the compiled files (first in the track file, cell 95"),
            std::string::npos);

  for (const std::string& leaf : {kLineLeaf, kTrainLeaf}) {
    ASSERT_TRUE(std::filesystem::remove(fs_path(dir.file(leaf))));
  }
  const ProgramResult none = run_program({"plan", "-o", "-"}, dir.path());
  ASSERT_EQ(none.status, 0);
  EXPECT_EQ(none.err, "");
  EXPECT_EQ(none.out.find("data-file"), std::string::npos);
  EXPECT_EQ(without_source_links(changed.out), none.out);

  TempDir empty;
  const ProgramResult refused =
      run_program({"plan", "--sources", empty.path(), "-o", dir.file("x.svg")}, dir.path());
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("the text files of the scenario are not there"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(exists(dir.file("x.svg")));
}

// The drawing's kind: from --format, else from the name's ending; the default name follows it.
TEST(PlanLinks, TheFormatComesFromTheOptionOrTheName) {
  TempDir dir;
  compile_author_fixture(dir);
  struct Case {
    std::vector<std::string> args;
    std::string file;  // written
    bool page;
  };
  const Case cases[] = {
      {{"-o", "a.html"}, "a.html", true},
      {{"-o", "b.HTM"}, "b.HTM", true},
      {{"-o", "c.svg"}, "c.svg", false},
      {{"-o", "d.html.svg"}, "d.html.svg", false},
      {{"--format=html", "-o", "e.svg"}, "e.svg", true},
      {{"--format", "svg", "-o", "f.html"}, "f.html", false},
      {{"--format=html"}, "Collina.html", true},
      {{}, "Collina.svg", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"plan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = run_program(args, dir.path());
    ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
    const std::string bytes = read_bytes(dir.file(c.file));
    EXPECT_EQ(bytes.rfind(c.page ? "<!DOCTYPE html>" : "<?xml", 0), 0u) << c.file;
  }
  const ProgramResult wrong = run_program({"plan", "--format=pdf"}, dir.path());
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("html"), std::string::npos) << wrong.err;
}

// The page stands alone: no element loads anything, and its policy forbids every request.
TEST(PlanLinks, ThePageFetchesNothing) {
  TempDir dir;
  compile_author_fixture(dir);
  const ProgramResult r = run_program({"plan", "-o", "plan.html"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = read_bytes(dir.file("plan.html"));
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"),
            std::string::npos);
  for (const char* loads : {" src=", "<link", "url(", "@import", "http:", "https:", "fetch("}) {
    EXPECT_EQ(page.find(loads), std::string::npos) << loads;
  }
}

// ---- The route plan compared point by point ---------------------------------------------------

Scenario author_build(bool keep_route) {
  Scenario s;
  set_names(s, kAuthorScenario, kAuthorLine);
  s.delete_sources = false;
  s.output_policy = Scenario::OutputPolicy::kNever;
  s.source_texts = {
      {line_file_name(s), read_bytes(std::string(SB_FIXTURES) + "/author/" + kLineLeaf)},
      {train_file_name(s), read_bytes(std::string(SB_FIXTURES) + "/author/" + kTrainLeaf)}};
  s.write_geometry = 1;
  if (keep_route) memorizza_dati(s);  // the route plan stays in memory
  return s;
}

TEST(RouteComparison, FindsTheFirstMetreWhereThePlansDiffer) {
  const Scenario reference = author_build(true);
  ASSERT_TRUE(reference.route_matrix.exists());
  ASSERT_FALSE(reference.route_matrix.streamed());
  struct Case {
    const char* what;
    std::int32_t changed_metre;  // -1: none
    bool as_int;
    std::optional<std::int64_t> difference;
  };
  const Case cases[] = {
      {"the same plan", -1, false, std::nullopt},
      {"a float changed", 3210, false, 3210},
      {"an element of another type", 4000, true, 4000},
      {"the last metre, left empty by the build, filled", reference.route_matrix.upper(), false,
       reference.route_matrix.upper() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatrix file = reference.route_matrix;
    if (c.changed_metre >= 0) {
      if (c.as_int) {
        file.set_int16(c.changed_metre, 0, 7);
      } else {
        file.set_float64(c.changed_metre, 1, file.number(c.changed_metre, 1) + 1e-9);
      }
    }
    Scenario build = author_build(false);
    RouteComparison compared(file);
    build.unwritten_route = &compared;
    ASSERT_TRUE(memorizza_percorso(build, 1));
    EXPECT_EQ(compared.first_difference(), c.difference);
  }
}

}  // namespace
}  // namespace sb::test
