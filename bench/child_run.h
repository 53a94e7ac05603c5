// Running a program as a child process and measuring what it cost: the CPU time (user and
// system) and the peak resident memory of that process alone, and the wall time; and the
// scratch folder it runs in.
#pragma once

#include <string>
#include <vector>

namespace sb::bench {

struct ChildCost {
  double cpu_ms = 0;   // user + system time of the child
  double wall_ms = 0;  // from the fork to the end of the wait
  long peak_rss_kib = 0;
};

// Runs `argv` (argv[0] is the program's path) in `folder`, with standard output and error
// sent to /dev/null. Throws std::runtime_error when the program cannot be run or does not
// exit with `expected_status`.
ChildCost run_child(const std::vector<std::string>& argv, const std::string& folder,
                    int expected_status = 0);

// A fresh folder under the system's temporary folder, named PREFIX_XXXXXX, removed with all it
// holds when the object goes away.
class Scratch {
 public:
  explicit Scratch(const std::string& prefix);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& path() const { return path_; }
  // The folder `name` in it, made when missing.
  std::string sub(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace sb::bench
