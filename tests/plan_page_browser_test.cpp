// The plan's page in a real browser, headless Chromium driven through the DevTools protocol
// with real mouse, wheel, touch and key events: the page draws the author's scenario and asks
// for nothing from the network; it zooms, pans, fits, finds a station and a position, shows an
// object's details on hover and on click with the FILE:LINE of its entry, and answers an
// editor's calls. The page of the 1 000 000 m scenario draws what its scale shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "../bench/long_scenario.h"
#include "author_fixture.h"
#include "devtools_pipe.h"
#include "test_support.h"

namespace sb::test {
namespace {

#ifndef _WIN32

const std::string kReady = "window.scenarioPlan && scenarioPlan.stats().firstDrawMs !== null";

const std::string kTrainLeaf = "Collina_L2-.txt";
const std::string kLineLeaf = "Collina_linea.txt";

std::string skip_reason() {
  if (::access(kChromium.c_str(), X_OK) != 0) {
    return "Chromium is not installed (" + kChromium + ", Debian package chromium)";
  }
  return "";
}

struct View {
  double x, y, mpp;
};

View view_of(DevToolsPipe& b) {
  const Json v = b.evaluate("scenarioPlan.view()");
  return {v["x"].number, v["y"].number, v["metresPerPixel"].number};
}

// The centre of the plan's canvas, in the page's coordinates.
std::pair<double, double> plan_centre(DevToolsPipe& b) {
  const Json r = b.evaluate(
      "(() => { const b = document.getElementById('plan-canvas').getBoundingClientRect();"
      " return {x: b.left + b.width / 2, y: b.top + b.height / 2}; })()");
  return {r["x"].number, r["y"].number};
}

// Waits for the page to draw the frame it has asked for.
void next_frame(DevToolsPipe& b) {
  b.evaluate("new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)))");
}

class PlanPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = skip_reason(); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_F(PlanPageInBrowser, DrawsTheAuthorScenarioAndFetchesNothing) {
  TempDir dir;
  compile_author_fixture(dir);
  const ProgramResult r = run_program({"plan", "-o", "plan.html"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  DevToolsPipe b(dir.file("profile"), 1200, 900);
  b.call("Network.enable");
  const std::string url = "file://" + dir.file("plan.html");
  b.open(url, kReady);

  // The only request is the page's own.
  std::size_t requests = 0;
  for (const Json& e : b.events()) {
    const Json* method = e.find("method");
    if (method == nullptr || method->text != "Network.requestWillBeSent") continue;
    ++requests;
    EXPECT_EQ(e["params"]["request"]["url"].text, url);
  }
  EXPECT_EQ(requests, 1u);

  // Fitted to the route: the whole line in the strip and every object drawn.
  const Json stats = b.evaluate("scenarioPlan.stats()");
  const std::pair<const char*, double> drawn[] = {
      {"station", 4},      {"signal", 1},    {"speedBoard", 2},
      {"signboard", 1},    {"slowOrder", 1}, {"warningBoard", 1},
      {"abbattimento", 5}, {"curve", 4},     {"mountainSide", 1}};
  for (const auto& [sort, count] : drawn) {
    const Json* n = stats["drawn"].find(sort);
    EXPECT_EQ(n != nullptr ? n->number : 0, count) << sort;
  }
  const Json chainages = b.evaluate("scenarioPlan.view().chainages");
  EXPECT_EQ(chainages.items[0].number, 0);
  EXPECT_EQ(chainages.items[1].number, 7000);
  // The canvas holds the route's colour, the slow order's and the strip's speed line.
  const Json inked = b.evaluate(
      "(() => { const count = (id, r, g, bl) => { const c = document.getElementById(id);"
      " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; let n = 0;"
      " for (let i = 0; i < d.length; i += 4) n += Math.abs(d[i] - r) + Math.abs(d[i + 1] - g)"
      " + Math.abs(d[i + 2] - bl) < 40; return n; };"
      " return [count('plan-canvas', 0x1f, 0x4e, 0x9a), count('strip-canvas', 0x2a, 0x7d, 0x2a)];"
      " })()");
  EXPECT_GT(inked.items[0].number, 300) << "the route is not drawn";
  EXPECT_GT(inked.items[1].number, 300) << "the speed limit is not drawn";
}

TEST_F(PlanPageInBrowser, ZoomsPansFindsAndLinksWhatIsClicked) {
  TempDir dir;
  compile_author_fixture(dir);
  ASSERT_EQ(run_program({"plan", "-o", "plan.html"}, dir.path()).status, 0);
  DevToolsPipe b(dir.file("profile"), 1200, 900);
  b.open("file://" + dir.file("plan.html"), kReady);
  const auto [cx, cy] = plan_centre(b);
  const View fitted = view_of(b);

  // The wheel zooms about the pointer: at the centre, the centre stays.
  b.wheel(cx, cy, -400);
  next_frame(b);
  View v = view_of(b);
  EXPECT_NEAR(fitted.mpp / v.mpp, std::exp(400 * 0.0015), 0.01);
  // Within a pixel: the page's centre may fall between two.
  EXPECT_NEAR(v.x, fitted.x, fitted.mpp);
  EXPECT_NEAR(v.y, fitted.y, fitted.mpp);
  // A drag moves the plan with the pointer.
  const View before_drag = v;
  b.drag(cx, cy, 120, -80);
  next_frame(b);
  v = view_of(b);
  EXPECT_NEAR(v.x, before_drag.x - 120 * v.mpp, v.mpp);
  EXPECT_NEAR(v.y, before_drag.y - 80 * v.mpp, v.mpp);
  // Keys: "0" fits the route again, "+" zooms in.
  b.key("0");
  next_frame(b);
  v = view_of(b);
  EXPECT_NEAR(v.x, fitted.x, 1e-6);
  EXPECT_NEAR(v.mpp, fitted.mpp, 1e-9);
  b.key("+");
  next_frame(b);
  EXPECT_NEAR(fitted.mpp / view_of(b).mpp, 1.5, 1e-6);
  // Two fingers spread twice as far apart zoom in twice.
  b.key("0");
  b.call("Emulation.setTouchEmulationEnabled", Json::object().set("enabled", Json::of(true)));
  b.pinch({cx - 50, cy, cx + 50, cy}, {cx - 100, cy, cx + 100, cy});
  next_frame(b);
  EXPECT_NEAR(fitted.mpp / view_of(b).mpp, 2, 0.05);
  b.call("Emulation.setTouchEmulationEnabled", Json::object().set("enabled", Json::of(false)));

  // A station found by part of its name: selected, in the middle of the view, its entry shown.
  b.evaluate("scenarioPlan.onReveal = (l) => { window.revealed = l.file + ':' + l.line; }");
  const Json box = b.evaluate(
      "(() => { const r = document.getElementById('plan-search').getBoundingClientRect();"
      " return {x: r.left, y: r.top}; })()");
  b.click(box["x"].number + 10, box["y"].number + 5);
  b.type("bor");
  b.key("Enter");
  next_frame(b);
  const Json selected = b.evaluate("scenarioPlan.selection()");
  ASSERT_FALSE(selected.is_null());
  EXPECT_EQ(selected["label"].text, "BORGO");
  const Json borgo = b.evaluate("scenarioPlan.objects('station')[1]");
  v = view_of(b);
  EXPECT_NEAR(v.x, borgo["x"].number, 1e-6);
  EXPECT_NEAR(v.y, borgo["y"].number, 1e-6);
  const std::string borgo_line =
      kTrainLeaf + ":" + std::to_string(author_line(kTrainLeaf, "stazione,  2200"));
  EXPECT_EQ(b.text("document.getElementById('plan-details-link').textContent"), borgo_line);
  const Json range = b.evaluate("scenarioPlan.view().chainages");
  EXPECT_LT(range.items[0].number, 2200);
  EXPECT_GT(range.items[1].number, 2200);
  EXPECT_LT(range.items[1].number - range.items[0].number, 7000) << "the strip follows the view";

  // A position in metres: the route's point there, with what the line holds at it.
  b.evaluate("document.getElementById('plan-search').value = ''");
  b.click(box["x"].number + 10, box["y"].number + 5);
  b.type("3000 m");
  b.key("Enter");
  next_frame(b);
  EXPECT_TRUE(b.evaluate("scenarioPlan.selection()").is_null());
  EXPECT_EQ(b.text("document.getElementById('plan-details-title').textContent"),
            "chainage 3000 m: speed limit 30 km/h (the line\u2019s own 60 km/h), gradient -8 "
            "per mille");

  // The signal, clicked where the page draws it: its details, and its FILE:LINE reported.
  const std::string signal_line = std::to_string(author_line(kTrainLeaf, "segnale"));
  EXPECT_TRUE(b.evaluate("scenarioPlan.highlight('" + kTrainLeaf + "', " + signal_line +
                         ") && scenarioPlan.highlight('nothing.txt', 1) === false")
                  .boolean);
  b.key("Escape");
  next_frame(b);
  const Json at = b.evaluate("scenarioPlan.locate('" + kTrainLeaf + "', " + signal_line + ")");
  ASSERT_FALSE(at.is_null()) << "the signal is not drawn";
  b.mouse("mouseMoved", at["x"].number, at["y"].number);
  next_frame(b);
  EXPECT_EQ(b.text("getComputedStyle(document.getElementById('plan-hover')).display"), "block");
  EXPECT_NE(b.text("document.getElementById('plan-hover').textContent")
                .find("signal at 5600 m: sx 2, s1 3"),
            std::string::npos);
  b.click(at["x"].number, at["y"].number);
  next_frame(b);
  EXPECT_EQ(b.text("window.revealed"), kTrainLeaf + ":" + signal_line);
  EXPECT_EQ(b.text("scenarioPlan.selection().sort"), "signal");
  EXPECT_EQ(b.text("document.getElementById('plan-details-link').textContent"),
            kTrainLeaf + ":" + signal_line);
}

// What an editor's panel relies on: a new scene keeps the view and the selection; an entry's
// line brings its object into view, by call or by message; a click is posted as a message.
TEST_F(PlanPageInBrowser, AnEditorDrivesItByCallsAndMessages) {
  TempDir dir;
  compile_author_fixture(dir);
  ASSERT_EQ(run_program({"plan", "-o", "plan.html"}, dir.path()).status, 0);
  write_bytes(dir.file("frame.html"),
              "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" width=\"1100\" "
              "height=\"800\" style=\"border:0\"></iframe><script>window.addEventListener("
              "'message', (e) => { if (e.data && e.data.type === 'reveal') window.posted = "
              "e.data.file + ':' + e.data.line; });</script></body></html>");
  DevToolsPipe b(dir.file("profile"), 1200, 900);
  b.open("file://" + dir.file("plan.html"), kReady);

  const std::string stretch = std::to_string(author_line(kLineLeaf, "montagna"));
  EXPECT_TRUE(b.evaluate("scenarioPlan.highlight('" + kLineLeaf + "', " + stretch + ")").boolean);
  EXPECT_EQ(b.text("scenarioPlan.selection().sort"), "mountainSide");
  EXPECT_FALSE(b.evaluate("scenarioPlan.highlight('" + kLineLeaf + "', 1)").boolean);
  // A path that ends in the file's name finds it too.
  const std::string curve = std::to_string(author_line(kLineLeaf, "curvas3"));
  EXPECT_TRUE(
      b.evaluate("scenarioPlan.highlight('/somewhere/" + kLineLeaf + "', " + curve + ")").boolean);
  EXPECT_EQ(b.number("scenarioPlan.selection().metre"), 2000);

  b.evaluate("scenarioPlan.zoom(3)");
  const View before = view_of(b);
  b.evaluate("scenarioPlan.setScene(document.getElementById('plan-scene').textContent)");
  const View after = view_of(b);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.mpp, before.mpp);
  EXPECT_EQ(b.number("scenarioPlan.selection().metre"), 2000);

  const std::string station = std::to_string(author_line(kTrainLeaf, "stazione,  6800"));
  b.evaluate("window.postMessage({type: 'highlight', file: '" + kTrainLeaf + "', line: " + station +
             "}, '*')");
  b.evaluate("new Promise((done) => setTimeout(done, 50))");
  EXPECT_EQ(b.text("scenarioPlan.selection().label"), "FONDOVALLE");

  // In a frame, a click on a linked object is posted to the frame's parent.
  b.open("file://" + dir.file("frame.html"), "true");
  b.evaluate("document.getElementById('f').srcdoc = " +
             to_json_text(Json::string(read_bytes(dir.file("plan.html")))));
  const std::string plan = "document.getElementById('f').contentWindow.scenarioPlan";
  b.wait_for(plan + " && " + plan + ".stats().firstDrawMs !== null");
  const std::string speed_board = std::to_string(author_line(kLineLeaf, "indicatori_vmax,  4700"));
  ASSERT_TRUE(b.evaluate(plan + ".highlight('" + kLineLeaf + "', " + speed_board + ")").boolean);
  next_frame(b);
  const Json at = b.evaluate(plan + ".locate('" + kLineLeaf + "', " + speed_board + ")");
  ASSERT_FALSE(at.is_null());
  b.click(at["x"].number, at["y"].number);
  b.wait_for("window.posted");
  EXPECT_EQ(b.text("window.posted"), kLineLeaf + ":" + speed_board);
}

// The 1 000 000 m scenario: under 8 MB; the whole line shows its stations and bands but not
// the objects of its cells, which appear once a station is found and the view is close.
TEST_F(PlanPageInBrowser, TheLongScenarioDrawsWhatItsScaleShows) {
  TempDir dir;
  bench::write_long_scenario(dir.path(), "Lungo", "L");
  ASSERT_EQ(run_program({"compile", "Lungo", "L"}, dir.path()).status, 0);
  const ProgramResult r = run_program({"plan", "-o", "long.html"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(read_bytes(dir.file("long.html")).size(), 8u * 1000 * 1000);
  DevToolsPipe b(dir.file("profile"), 1200, 900);
  b.open("file://" + dir.file("long.html"), kReady);

  Json stats = b.evaluate("scenarioPlan.stats()");
  EXPECT_EQ(stats["drawn"]["station"].number, bench::kLongStations);
  for (const char* sort : {"signal", "speedBoard", "warningBoard", "abbattimento"}) {
    EXPECT_EQ(stats["drawn"].find(sort), nullptr) << sort << " drawn on the whole line";
  }
  EXPECT_EQ(b.number("scenarioPlan.view().chainages[1]"), bench::kLongRouteLength);

  EXPECT_EQ(b.text("scenarioPlan.search('FERMATA 40')"), "FERMATA 40 \u2013 station at 499200 m");
  next_frame(b);
  stats = b.evaluate("scenarioPlan.stats()");
  const Json* signals = stats["drawn"].find("signal");
  ASSERT_NE(signals, nullptr) << "no signal drawn near the station";
  EXPECT_GT(signals->number, 0);
  EXPECT_LT(signals->number, 20) << "signals drawn beyond the view";
  const Json range = b.evaluate("scenarioPlan.view().chainages");
  EXPECT_LT(range.items[0].number, 499200);
  EXPECT_GT(range.items[1].number, 499200);
  EXPECT_LT(range.items[1].number - range.items[0].number, 20000);
}

#endif

}  // namespace
}  // namespace sb::test
