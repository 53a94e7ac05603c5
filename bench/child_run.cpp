/*
 * Runs a program as a child process with its output discarded and measures what that process alone
 * cost. It also gives a scratch folder under the temporary folder to run it in. run_child forks,
 * sends standard output and error to /dev/null and changes into the folder, then execs. The parent
 * waits with wait4 and turns the child's own resource usage into a ChildCost. A Scratch owns its
 * folder and removes it when the object goes away.
 */
#include "child_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace sb::bench {
namespace {

// 1 s and 500000 µs give 1000 + 500 = 1500 ms.
double ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

}  // namespace

ChildCost run_child(const std::vector<std::string>& argv, const std::string& folder,
                    int expected_status) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    // Status 127 from a failed setup or exec shows up as an unexpected exit status.
    if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 || ::chdir(folder.c_str()) != 0) {
      ::_exit(127);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this child alone, not of every child so far.
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected_status) {
    throw std::runtime_error(argv[0] + " did not end with status " +
                             std::to_string(expected_status) + " in " + folder);
  }
  ChildCost cost;
  cost.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  cost.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  cost.peak_rss_kib = usage.ru_maxrss;
  return cost;
}

Scratch::Scratch(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  // mkdtemp writes the made name over the Xs in place.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ec);
}

std::string Scratch::sub(const std::string& name) const {
  const std::string p = path_ + "/" + name;
  std::filesystem::create_directories(p);
  return p;
}

}  // namespace sb::bench
