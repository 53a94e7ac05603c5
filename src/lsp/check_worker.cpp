#include "lsp/check_worker.h"

#include <utility>

namespace sb {

CheckWorker::CheckWorker(Done done) : done_(std::move(done)), thread_([this] { work(); }) {}

CheckWorker::~CheckWorker() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  ready_.notify_one();
  thread_.join();
}

void CheckWorker::run(CheckJob job) {
  {
    const std::lock_guard lock(mutex_);
    job_ = std::move(job);
  }
  ready_.notify_one();
}

void CheckWorker::work() {
  for (;;) {
    CheckJob job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return ending_ || job_.has_value(); });
      if (ending_) return;
      job = std::move(*job_);
      job_.reset();
    }
    // run_check lets nothing escape; handing the outcome over may fail (out of memory), and
    // is then said without it.
    try {
      done_(run_check(std::move(job)));
    } catch (...) {
      try {
        done_(std::nullopt);
      } catch (...) {
      }
    }
  }
}

}  // namespace sb
