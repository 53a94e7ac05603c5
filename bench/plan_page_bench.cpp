// The plan as a user meets it, the page beside the SVG picture, for the built-in scenario and
// the 1 000 000 m one (bench/long_scenario.h), each compiled with its text files beside it so
// that the drawing is linked to them:
//
//   plan_page_bench [--runs N] PROGRAM [CHROMIUM]
//
// For each scenario and drawing it prints one Markdown table row: the file's size; the median
// wall and CPU time of `plan -o FILE` (a process per run, as process_bench runs them); and,
// in headless Chromium (default /usr/bin/chromium, a fresh profile each run), the median time
// from the start of the navigation until the drawing is drawn: for the page, its first frame
// (the page marks it on its root element); for the picture, a page that shows it in an image
// and draws that into a canvas. An empty page gives Chromium's own share of that time. For the
// page it also gives the share of its script (from its start to the first frame), and the mean
// and the worst time of a frame while the view pans 60 times by 10 pixels, at the whole route
// and zoomed to 2 m a pixel, each frame drawn and read back from the canvas (so that the
// browser rasterises it), measured by a script added to a copy of the page.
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
#include "long_scenario.h"

namespace sb::bench {
namespace {

namespace fs = std::filesystem;

std::string chromium = "/usr/bin/chromium";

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

// The DOM that Chromium dumps once `file` has loaded (paths here hold no blanks).
std::string dumped_dom(const std::string& folder, const std::string& file, int run) {
  const std::string command = chromium +
                              " --headless --no-sandbox --disable-gpu --disable-quic"
                              " --no-first-run --disable-background-networking"
                              " --disable-component-update --disable-sync --user-data-dir=" +
                              folder + "/profile-" + std::to_string(run) +
                              " --window-size=1200,900 --dump-dom file://" + folder + "/" + file +
                              " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + chromium);
  std::string dom;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) dom.append(buffer, n);
  ::pclose(pipe);
  std::error_code ec;
  fs::remove_all(folder + "/profile-" + std::to_string(run), ec);
  return dom;
}

// The value of the root element's attribute `name` in a dumped DOM, or "".
std::string attribute(const std::string& dom, const std::string& name) {
  const std::size_t at = dom.find(name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t from = at + name.size() + 2;
  return dom.substr(from, dom.find('"', from) - from);
}

// Appended to a copy of the page: pans at the whole route and zoomed in, and marks the times.
const char* const kPanning = R"(<script>
(function () {
  const plan = window.scenarioPlan, canvas = document.getElementById('plan-canvas');
  const pan = () => {
    const v = plan.view();
    let sum = 0, worst = 0;
    for (let i = 1; i <= 60; ++i) {
      const t = performance.now();
      plan.setView({ x: v.x + i * 10 * v.metresPerPixel, y: v.y });
      canvas.getContext('2d').getImageData(0, 0, 1, 1);
      const d = performance.now() - t;
      sum += d; worst = Math.max(worst, d);
    }
    return (sum / 60).toFixed(2) + '/' + worst.toFixed(2);
  };
  const stats = plan.stats();
  const share = (stats.firstDrawMs - stats.scriptStartMs).toFixed(1);
  const whole = pan();
  plan.fit();
  plan.setView({ metresPerPixel: 2 });
  const zoomed = pan();
  document.documentElement.setAttribute('data-pan', share + ' ' + whole + ' ' + zoomed);
})();
</script>
)";

// Shows plan.svg in an image and draws it into a canvas once it has loaded.
const char* const kSvgPage = R"(<!DOCTYPE html><html><body style="margin:0">
<img id="p" src="plan.svg" width="1000" height="1110">
<canvas id="c" width="1000" height="1110"></canvas>
<script>
document.getElementById('p').addEventListener('load', () => {
  const c = document.getElementById('c').getContext('2d');
  c.drawImage(document.getElementById('p'), 0, 0);
  document.documentElement.setAttribute('data-first-draw-ms', performance.now().toFixed(1));
});
</script></body></html>
)";

const char* const kEmptyPage = R"(<!DOCTYPE html><html><body><script>
document.documentElement.setAttribute('data-first-draw-ms', performance.now().toFixed(1));
</script></body></html>
)";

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
    std::vector<double> wall, cpu, drawn, script, whole_mean, whole_worst, zoomed_mean,
        zoomed_worst;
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
    if (page) write_text(folder + "/panning.html", drawing + kPanning);
    write_text(folder + "/svg.html", kSvgPage);
    for (int k = 0; k < runs; ++k) {
      const std::string dom = dumped_dom(folder, page ? "plan.html" : "svg.html", k);
      drawn.push_back(std::atof(attribute(dom, "data-first-draw-ms").c_str()));
      if (page) {
        const std::string panned = attribute(dumped_dom(folder, "panning.html", k), "data-pan");
        double share = 0, a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(panned.c_str(), "%lf %lf/%lf %lf/%lf", &share, &a, &b, &c, &d) != 5) {
          throw std::runtime_error(s.name + ": the page did not pan");
        }
        script.push_back(share);
        whole_mean.push_back(a);
        whole_worst.push_back(b);
        zoomed_mean.push_back(c);
        zoomed_worst.push_back(d);
      }
    }
    std::printf("| %s | %s | %.0f KB | %.1f ms / %.1f ms | %.0f ms", s.name.c_str(),
                page ? "page (.html)" : "picture (.svg)",
                static_cast<double>(drawing.size()) / 1000, median(wall), median(cpu),
                median(drawn));
    if (page) {
      std::printf(" (script %.0f ms) | %.2f / %.2f ms | %.2f / %.2f ms |\n", median(script),
                  median(whole_mean), median(whole_worst), median(zoomed_mean),
                  median(zoomed_worst));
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
  if (programs.empty() || programs.size() > 2) {
    std::fprintf(stderr, "usage: plan_page_bench [--runs N] PROGRAM [CHROMIUM]\n");
    return 2;
  }
  const std::string program = std::filesystem::absolute(programs[0]).string();
  if (programs.size() == 2) chromium = programs[1];
  try {
    std::printf("%d runs each; medians\n\n", runs);
    {
      const Scratch scratch("sb_page");
      write_text(scratch.path() + "/empty.html", kEmptyPage);
      std::vector<double> drawn;
      for (int k = 0; k < runs; ++k) {
        drawn.push_back(std::atof(
            attribute(dumped_dom(scratch.path(), "empty.html", k), "data-first-draw-ms").c_str()));
      }
      std::printf("An empty page's script runs %.0f ms after the navigation starts.\n\n",
                  median(drawn));
    }
    std::printf(
        "| scenario | drawing | size | plan -o: wall / CPU | Chromium: drawn after | pan frame at "
        "the whole route: mean / worst | pan frame at 2 m a pixel: mean / worst |\n");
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
