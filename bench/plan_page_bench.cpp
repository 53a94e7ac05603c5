// The plan as a user meets it, the page beside the SVG picture, for the built-in scenario and
// the 1 000 000 m one (bench/long_scenario.h), each compiled with its text files beside it so
// that the drawing is linked to them:
//
//   plan_page_bench [--runs N] PROGRAM
//
// For each scenario and drawing it prints one Markdown table row: the file's size; the median
// wall and CPU time of `plan -o FILE` (a process per run, as process_bench runs them); and, in
// headless Chromium (a fresh browser and profile each run, driven through the DevTools
// protocol as the browser tests drive it), the median time from the start of the navigation
// until the drawing is drawn: for the page, its first frame (its script marks it); for the
// picture, a page that shows it in an image and draws that into a canvas. An empty page gives
// Chromium's own share of that time. For the page it also gives the share of its script (from
// its start to the first frame), and for a pan of 60 frames of 10 pixels, at the whole route
// and zoomed to 2 m a pixel, each frame drawn and read back from the canvas (so that the
// browser rasterises it): the mean and the worst wall time of a frame, and the CPU time the
// page's thread spent on a frame (Chromium's own count), which a busy machine inflates less.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_run.h"
#include "devtools_pipe.h"
#include "long_scenario.h"

namespace sb::bench {
namespace {

namespace fs = std::filesystem;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Pans the page 60 times by 10 pixels and gives "MEAN WORST" (ms), each frame read back.
const char* const kPan = R"((() => {
  const plan = window.scenarioPlan, canvas = document.getElementById('plan-canvas');
  const v = plan.view();
  let sum = 0, worst = 0;
  for (let i = 1; i <= 60; ++i) {
    const t = performance.now();
    plan.setView({ x: v.x + i * 10 * v.metresPerPixel, y: v.y });
    canvas.getContext('2d').getImageData(0, 0, 1, 1);
    const d = performance.now() - t;
    sum += d; worst = Math.max(worst, d);
  }
  return (sum / 60) + ' ' + worst;
})())";

// The CPU time of the page's main thread so far, in milliseconds.
double thread_ms(sb::test::DevToolsPipe& b) {
  const sb::Json metrics = b.call("Performance.getMetrics");
  for (const sb::Json& m : metrics["metrics"].items) {
    if (m["name"].text == "ThreadTime") return m["value"].number * 1000;
  }
  throw std::runtime_error("Chromium gives no ThreadTime");
}

struct Pan {
  double mean = 0, worst = 0, cpu = 0;
};

Pan pan(sb::test::DevToolsPipe& b) {
  const double before = thread_ms(b);
  const std::string r = b.text(kPan);
  Pan p;
  p.cpu = (thread_ms(b) - before) / 60;
  if (std::sscanf(r.c_str(), "%lf %lf", &p.mean, &p.worst) != 2) {
    throw std::runtime_error("the page did not pan");
  }
  return p;
}

// Shows plan.svg in an image and draws it into a canvas once it has loaded (the image is of
// another file, so the canvas cannot be read back).
const char* const kSvgPage = R"(<!DOCTYPE html><html><body style="margin:0">
<img id="p" src="plan.svg" width="1000" height="1110">
<canvas id="c" width="1000" height="1110"></canvas>
<script>
document.getElementById('p').addEventListener('load', () => {
  const c = document.getElementById('c').getContext('2d');
  c.drawImage(document.getElementById('p'), 0, 0);
  window.drawnMs = performance.now();
});
</script></body></html>
)";

const char* const kEmptyPage = R"(<!DOCTYPE html><html><body><script>
window.drawnMs = performance.now();
</script></body></html>
)";

// A fresh browser loads `file` of `folder`; the time from the navigation's start until it is
// drawn.
double drawn_after(const std::string& folder, const std::string& file, int run) {
  sb::test::DevToolsPipe b(folder + "/profile-" + std::to_string(run), 1200, 900);
  b.open("file://" + folder + "/" + file, "window.drawnMs !== undefined");
  return b.number("window.drawnMs");
}

struct Scenario {
  std::string name;
  std::string scenario, line;
  std::function<void(const std::string& program, const std::string& folder)> prepare;
};

void run_scenario(const Scenario& s, const std::string& program, int runs) {
  const Scratch scratch("sb_page");
  const std::string& folder = scratch.path();
  s.prepare(program, folder);
  for (const bool page : {false, true}) {
    const std::string file = page ? "plan.html" : "plan.svg";
    const std::vector<std::string> plan = {program, "plan", "-o", file, s.scenario, s.line};
    std::vector<double> wall, cpu, drawn, script, whole_mean, whole_worst, whole_cpu, zoomed_mean,
        zoomed_worst, zoomed_cpu;
    for (int k = 0; k < runs; ++k) {
      const ChildCost c = run_child(plan, folder);
      wall.push_back(c.wall_ms);
      cpu.push_back(c.cpu_ms);
    }
    const std::string drawing = read_text(folder + "/" + file);
    if (page && drawing.find("data-file") == std::string::npos &&
        drawing.find("\"file\":") == std::string::npos) {
      throw std::runtime_error(s.name + ": the page is not linked to the text files");
    }
    write_text(folder + "/svg.html", kSvgPage);
    for (int k = 0; k < runs; ++k) {
      if (!page) {
        drawn.push_back(drawn_after(folder, "svg.html", k));
        continue;
      }
      sb::test::DevToolsPipe b(folder + "/profile-page-" + std::to_string(k), 1200, 900);
      b.open("file://" + folder + "/plan.html",
             "window.scenarioPlan && scenarioPlan.stats().firstDrawMs !== null");
      drawn.push_back(b.number("scenarioPlan.stats().firstDrawMs"));
      script.push_back(
          b.number("scenarioPlan.stats().firstDrawMs - scenarioPlan.stats().scriptStartMs"));
      b.call("Performance.enable");
      const Pan whole = pan(b);
      b.evaluate("scenarioPlan.fit(), scenarioPlan.setView({ metresPerPixel: 2 })");
      const Pan zoomed = pan(b);
      whole_mean.push_back(whole.mean);
      whole_worst.push_back(whole.worst);
      whole_cpu.push_back(whole.cpu);
      zoomed_mean.push_back(zoomed.mean);
      zoomed_worst.push_back(zoomed.worst);
      zoomed_cpu.push_back(zoomed.cpu);
    }
    std::printf("| %s | %s | %.0f KB | %.1f ms / %.1f ms | %.0f ms", s.name.c_str(),
                page ? "page (.html)" : "picture (.svg)",
                static_cast<double>(drawing.size()) / 1000, median(wall), median(cpu),
                median(drawn));
    if (page) {
      std::printf(
          " (script %.0f ms) | %.1f / %.1f ms, CPU %.1f ms | %.1f / %.1f ms, CPU %.1f ms |\n",
          median(script), median(whole_mean), median(whole_worst), median(whole_cpu),
          median(zoomed_mean), median(zoomed_worst), median(zoomed_cpu));
    } else {
      std::printf(" | | |\n");
    }
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace sb::bench

int main(int argc, char** argv) {
  using namespace sb::bench;
  int runs = 7;
  std::vector<std::string> programs;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++k]));
    } else {
      programs.push_back(argv[k]);
    }
  }
  if (programs.size() != 1) {
    std::fprintf(stderr, "usage: plan_page_bench [--runs N] PROGRAM\n");
    return 2;
  }
  const std::string program = std::filesystem::absolute(programs[0]).string();
  try {
    std::printf("%d runs each; medians\n\n", runs);
    {
      const Scratch scratch("sb_page");
      write_text(scratch.path() + "/empty.html", kEmptyPage);
      std::vector<double> drawn;
      for (int k = 0; k < runs; ++k) drawn.push_back(drawn_after(scratch.path(), "empty.html", k));
      std::printf("An empty page's script runs %.0f ms after the navigation starts.\n\n",
                  median(drawn));
    }
    std::printf(
        "| scenario | drawing | size | plan -o: wall / CPU | Chromium: drawn after | pan frame at "
        "the whole route: mean / worst, CPU | pan frame at 2 m a pixel: mean / worst, CPU |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    const Scenario scenarios[] = {
        {"built-in scenario", "Roccalta_ Valfiorita", "LINEA 7",
         [](const std::string& program, const std::string& folder) {
           run_child({program, "sources", "--dir", "."}, folder);
           run_child({program, "compile", "Roccalta_ Valfiorita", "LINEA 7"}, folder);
         }},
        {"long scenario, 1 000 000 m", "Lungo", "L",
         [](const std::string& program, const std::string& folder) {
           write_long_scenario(folder, "Lungo", "L");
           run_child({program, "compile", "Lungo", "L"}, folder);
         }},
    };
    for (const Scenario& s : scenarios) run_scenario(s, program, runs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plan_page_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
