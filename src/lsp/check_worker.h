// The thread on which the checks run, one at a time: while a check reads a large scenario the
// server goes on answering requests. A check's outcome goes back to the server through `done`.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "lsp/document_check.h"

namespace sb {

class CheckWorker {
 public:
  // Receives each outcome, on the worker's thread; nothing when the outcome could not be
  // handed over (the check then counts as done without one).
  using Done = std::function<void(std::optional<CheckOutcome>)>;

  explicit CheckWorker(Done done);
  // Waits for the check that runs, if any, then ends the thread.
  ~CheckWorker();
  CheckWorker(const CheckWorker&) = delete;
  CheckWorker& operator=(const CheckWorker&) = delete;

  // Hands over a job; the one handed over before must be done.
  void run(CheckJob job);

 private:
  void work();

  Done done_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<CheckJob> job_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace sb
