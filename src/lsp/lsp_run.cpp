#include "lsp/lsp_run.h"

#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>

#include "lsp/check_worker.h"
#include "lsp/protocol.h"
#include "lsp/server.h"
#include "lsp/transport.h"
#include "platform/console.h"

namespace sb {
namespace {

using Clock = LanguageServer::Clock;

// What the serving thread waits for: the messages the transport reads, and the outcome of the
// check that runs (one at a time, so one slot holds it). Handing either over never fails for
// want of memory but a message's place in the queue; a reading thread that fails ends the input.
class Events {
 public:
  void message(FramedMessage m) {
    {
      const std::lock_guard lock(mutex_);
      messages_.push_back(std::move(m));
    }
    ready_.notify_one();
  }
  void input_lost() {
    {
      const std::lock_guard lock(mutex_);
      input_lost_ = true;
    }
    ready_.notify_one();
  }
  void checked(std::optional<CheckOutcome> outcome) {
    {
      const std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
      checked_ = true;
    }
    ready_.notify_one();
  }

  struct Next {
    std::optional<FramedMessage> message;
    bool checked = false;  // the check is done, with `outcome` when it was handed over
    std::optional<CheckOutcome> outcome;
  };
  // The next event: a check done comes first, then the messages in their order; waits until
  // `until`, when given, and gives nothing then.
  Next next(std::optional<Clock::time_point> until) {
    std::unique_lock lock(mutex_);
    const auto any = [&] { return checked_ || !messages_.empty() || input_lost_; };
    if (until) {
      if (!ready_.wait_until(lock, *until, any)) return {};
    } else {
      ready_.wait(lock, any);
    }
    Next n;
    if (checked_) {
      checked_ = false;
      n.checked = true;
      n.outcome = std::move(outcome_);
      outcome_.reset();
    } else if (!messages_.empty()) {
      n.message = std::move(messages_.front());
      messages_.pop_front();
    } else {
      n.message =
          FramedMessage{FramedMessage::Status::kMalformed, {}, "the input could not be read"};
    }
    return n;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<FramedMessage> messages_;
  bool input_lost_ = false;
  bool checked_ = false;
  std::optional<CheckOutcome> outcome_;
};

// Serves until `exit` or the end of the input; the threads are ended by the caller.
int serve(Transport& transport, Events& events, LanguageServer& server, CheckWorker& worker) {
  bool checking = false;
  for (;;) {
    if (!checking) {
      if (std::optional<CheckJob> job = server.take_check(Clock::now())) {
        worker.run(std::move(*job));
        checking = true;
      }
    }
    // The next check is due when its deadline passes, unless one is running: then when it is
    // done. Messages that come meanwhile are handled at once and leave the deadline as it is.
    std::optional<Clock::time_point> until;
    if (!checking) until = server.next_check_due();
    Events::Next e = events.next(until);
    if (e.checked) {
      checking = false;
      if (e.outcome) server.finish_check(*e.outcome);
      continue;
    }
    if (!e.message) continue;  // a check is due
    switch (e.message->status) {
      case FramedMessage::Status::kMessage:
        server.handle_text(e.message->body, Clock::now());
        break;
      case FramedMessage::Status::kTooLarge:
        transport.send_error(rpc::kInvalidRequest, e.message->problem);
        break;
      case FramedMessage::Status::kMalformed:
        transport.send_error(rpc::kParseError, e.message->problem);
        return 1;
      case FramedMessage::Status::kEnd:
        return 1;
    }
    if (const auto status = server.exit_status()) return *status;
  }
}

}  // namespace

int serve_language(std::istream& in, std::ostream& out, bool leave_reader) {
  Transport transport(in, out);
  // Shared with the reading thread, which may outlive this function (leave_reader).
  auto events = std::make_shared<Events>();
  LanguageServer server([&](const Json& message) { transport.send(message); });
  int status = 1;
  {
    CheckWorker worker(
        [&](std::optional<CheckOutcome> outcome) { events->checked(std::move(outcome)); });
    transport.start([events](FramedMessage m) { events->message(std::move(m)); },
                    [events] { events->input_lost(); });
    try {
      status = serve(transport, *events, server, worker);
    } catch (...) {
      // Only writing a message can fail here (out of memory, or an output that is gone): the
      // editor cannot be told, and the server ends.
      status = 1;
    }
  }  // the worker finishes the check that runs
  transport.stop(leave_reader);
  return status;
}

int run_lsp() {
  use_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  // Standard input stays open as long as the editor likes: its reader is left to the end of
  // the process.
  return serve_language(std::cin, std::cout, true);
}

}  // namespace sb
