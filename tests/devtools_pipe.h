// Headless Chromium driven as a user drives it, through the DevTools protocol over a pair of
// pipes (--remote-debugging-pipe: the browser reads NUL-ended JSON messages on its file
// descriptor 3 and writes its answers and events on 4). The tests load a page, send real
// mouse, wheel, touch and key events, and read the page's state back with JavaScript. No
// port is opened and nothing is fetched. POSIX only.
#pragma once

#include <string>
#include <vector>

namespace sb::test {

inline const std::string kChromium = "/usr/bin/chromium";

// Headless, and quiet: nothing fetched from the network, nothing the browser would do of its
// own accord. The profile is given apart, a fresh folder for each browser.
inline const std::vector<std::string> kChromiumOptions = {"--headless",
                                                          "--no-sandbox",
                                                          "--disable-gpu",
                                                          "--disable-quic",
                                                          "--no-first-run",
                                                          "--disable-background-networking",
                                                          "--disable-component-update",
                                                          "--disable-sync"};

}  // namespace sb::test

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lsp/json.h"

namespace sb::test {

class DevToolsPipe {
 public:
  // Starts Chromium headless with a fresh profile in `profile`, a window of width x height,
  // nothing fetched from the network, and attaches to its page.
  DevToolsPipe(const std::string& profile, int width, int height) {
    int to_browser[2], from_browser[2];
    if (::pipe(to_browser) != 0 || ::pipe(from_browser) != 0) {
      throw std::runtime_error("cannot make the pipes to the browser");
    }
    std::vector<std::string> args = {kChromium};
    args.insert(args.end(), kChromiumOptions.begin(), kChromiumOptions.end());
    args.push_back("--user-data-dir=" + profile);
    args.push_back("--remote-debugging-pipe");
    args.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
    args.push_back("about:blank");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      // Out of the way of 3 and 4 first, then onto them.
      const int in = ::fcntl(to_browser[0], F_DUPFD, 10);
      const int out = ::fcntl(from_browser[1], F_DUPFD, 10);
      if (in < 0 || out < 0 || ::dup2(in, 3) < 0 || ::dup2(out, 4) < 0) ::_exit(127);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(to_browser[0]);
    ::close(from_browser[1]);
    write_ = to_browser[1];
    read_ = from_browser[0];
    const Json targets = call("Target.getTargets", Json::object(), false);
    std::string page;
    for (const Json& t : targets["targetInfos"].items) {
      if (t["type"].text == "page") page = t["targetId"].text;
    }
    if (page.empty()) throw std::runtime_error("the browser shows no page");
    session_ =
        call("Target.attachToTarget",
             Json::object().set("targetId", Json::string(page)).set("flatten", Json::of(true)),
             false)["sessionId"]
            .text;
  }

  ~DevToolsPipe() {
    try {
      call("Browser.close", Json::object(), false);
    } catch (const std::exception&) {
    }
    ::close(write_);
    ::close(read_);
    for (int k = 0; k < 100; ++k) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  DevToolsPipe(const DevToolsPipe&) = delete;
  DevToolsPipe& operator=(const DevToolsPipe&) = delete;

  // Sends a command (to the page, or to the browser) and waits at most a minute for its
  // answer; throws with the browser's error.
  Json call(const std::string& method, Json params = Json::object(), bool to_page = true) {
    Json message = Json::object();
    message.set("id", Json::of(static_cast<double>(++id_)));
    message.set("method", Json::string(method));
    message.set("params", std::move(params));
    if (to_page) message.set("sessionId", Json::string(session_));
    std::string text = to_json_text(message);
    text.push_back('\0');
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(write_, text.data() + done, text.size() - done);
      if (n <= 0) throw std::runtime_error("the browser is gone");
      done += static_cast<std::size_t>(n);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      for (std::size_t end = buffer_.find('\0'); end != std::string::npos;
           end = buffer_.find('\0')) {
        Json answer = parse_json(std::string_view(buffer_).substr(0, end));
        buffer_.erase(0, end + 1);
        const Json* id = answer.find("id");
        if (id == nullptr || id->number != static_cast<double>(id_)) {
          events_.push_back(std::move(answer));
          continue;
        }
        if (const Json* error = answer.find("error")) {
          throw std::runtime_error(method + ": " + to_json_text(*error));
        }
        return answer["result"];
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw std::runtime_error(method + ": no answer within a minute");
      pollfd p{read_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[1 << 16];
      const ssize_t n = ::read(read_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error(method + ": the browser is gone");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // The value of a JavaScript expression (a promise is awaited); throws with the page's
  // exception.
  Json evaluate(const std::string& expression) {
    const Json r = call("Runtime.evaluate", Json::object()
                                                .set("expression", Json::string(expression))
                                                .set("returnByValue", Json::of(true))
                                                .set("awaitPromise", Json::of(true)));
    if (const Json* e = r.find("exceptionDetails")) {
      throw std::runtime_error(expression + ": " + to_json_text(*e));
    }
    const Json* value = r["result"].find("value");
    return value != nullptr ? *value : Json();
  }

  double number(const std::string& expression) { return evaluate(expression).number; }
  std::string text(const std::string& expression) { return evaluate(expression).text; }

  // Waits at most half a minute until `ready` (an expression) is true.
  void wait_for(const std::string& ready) {
    for (int k = 0; k < 600; ++k) {
      if (evaluate("!!(" + ready + ")").boolean) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the page never got to " + ready);
  }

  // Loads the page and waits until it has loaded and `ready` is true.
  void open(const std::string& url, const std::string& ready) {
    call("Page.enable");
    call("Page.navigate", Json::object().set("url", Json::string(url)));
    wait_for("document.readyState === 'complete' && (" + ready + ")");
  }

  // A mouse event at (x, y) of the page: "mouseMoved", "mousePressed", "mouseReleased".
  void mouse(const std::string& type, double x, double y) {
    Json p = Json::object()
                 .set("type", Json::string(type))
                 .set("x", Json::of(x))
                 .set("y", Json::of(y))
                 .set("button", Json::string(type == "mouseMoved" ? "none" : "left"))
                 .set("buttons", Json::of(type == "mousePressed" ? 1.0 : 0.0))
                 .set("clickCount", Json::of(type == "mouseMoved" ? 0.0 : 1.0));
    call("Input.dispatchMouseEvent", std::move(p));
  }

  void click(double x, double y) {
    mouse("mouseMoved", x, y);
    mouse("mousePressed", x, y);
    mouse("mouseReleased", x, y);
  }

  // A drag with the left button from (x, y) by (dx, dy), in `steps` moves.
  void drag(double x, double y, double dx, double dy, int steps = 5) {
    mouse("mouseMoved", x, y);
    mouse("mousePressed", x, y);
    for (int k = 1; k <= steps; ++k) {
      Json p = Json::object()
                   .set("type", Json::string("mouseMoved"))
                   .set("x", Json::of(x + dx * k / steps))
                   .set("y", Json::of(y + dy * k / steps))
                   .set("button", Json::string("left"))
                   .set("buttons", Json::of(1.0));
      call("Input.dispatchMouseEvent", std::move(p));
    }
    mouse("mouseReleased", x + dx, y + dy);
  }

  // The wheel turned at (x, y): a negative delta away from the user (zoom in).
  void wheel(double x, double y, double delta_y) {
    call("Input.dispatchMouseEvent", Json::object()
                                         .set("type", Json::string("mouseWheel"))
                                         .set("x", Json::of(x))
                                         .set("y", Json::of(y))
                                         .set("deltaX", Json::of(0.0))
                                         .set("deltaY", Json::of(delta_y)));
  }

  // Two fingers: from (x0, y0) and (x1, y1) to (x0', y0') and (x1', y1'), in `steps` moves.
  void pinch(const std::vector<double>& from, const std::vector<double>& to, int steps = 5) {
    auto touch = [&](const char* type, double f) {
      Json points = Json::array();
      if (std::string(type) != "touchEnd") {
        for (int k = 0; k < 2; ++k) {
          points.push(
              Json::object()
                  .set("x", Json::of(from[2 * k] + (to[2 * k] - from[2 * k]) * f))
                  .set("y", Json::of(from[2 * k + 1] + (to[2 * k + 1] - from[2 * k + 1]) * f))
                  .set("id", Json::of(static_cast<double>(k))));
        }
      }
      call("Input.dispatchTouchEvent",
           Json::object().set("type", Json::string(type)).set("touchPoints", std::move(points)));
    };
    touch("touchStart", 0);
    for (int k = 1; k <= steps; ++k) touch("touchMove", static_cast<double>(k) / steps);
    touch("touchEnd", 1);
  }

  // A key pressed and released: `key` as the page sees it ("+", "0", "Enter", "Escape").
  void key(const std::string& key) {
    Json down = Json::object().set("type", Json::string("keyDown")).set("key", Json::string(key));
    if (key.size() == 1) down.set("text", Json::string(key));
    if (key == "Enter") {
      down.set("code", Json::string("Enter")).set("windowsVirtualKeyCode", Json::of(13.0));
    }
    call("Input.dispatchKeyEvent", std::move(down));
    call("Input.dispatchKeyEvent",
         Json::object().set("type", Json::string("keyUp")).set("key", Json::string(key)));
  }

  // Text typed into the element that has the focus.
  void type(const std::string& text) {
    call("Input.insertText", Json::object().set("text", Json::string(text)));
  }

  // The events received so far, in order.
  const std::vector<Json>& events() const { return events_; }

 private:
  pid_t pid_ = -1;
  int write_ = -1, read_ = -1;
  long id_ = 0;
  std::string session_;
  std::string buffer_;
  std::vector<Json> events_;
};

}  // namespace sb::test

#endif
