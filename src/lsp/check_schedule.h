// When the open documents are checked: each one once its changes have paused. A document's
// check is due a fixed delay after the last change that concerns it (its own, or one of its
// scenario's other file); requests, hovers and every other message leave that deadline where it
// is, so that an editor that asks for hovers as the mouse moves does not hold diagnostics back.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sb {

// How long a document waits after a change for the next one before it is checked: changes
// typed in a burst are checked once.
inline constexpr std::chrono::milliseconds kCheckDelay{30};

class CheckSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit CheckSchedule(std::chrono::milliseconds delay = kCheckDelay) : delay_(delay) {}

  // A change concerning `uri` came at `now`: its check is due at now + the delay.
  void changed(const std::string& uri, Clock::time_point now);
  // The document is closed: it is not checked.
  void forget(const std::string& uri) { due_.erase(uri); }

  bool empty() const { return due_.empty(); }
  // True when the document waits for its check.
  bool waiting(const std::string& uri) const { return due_.contains(uri); }
  // When the next check is due; nothing when no document waits.
  std::optional<Clock::time_point> next_due() const;
  // The document whose check is due at `now` (the one due first), taken out of the schedule;
  // nothing when none is due yet.
  std::optional<std::string> take_due(Clock::time_point now);
  // Every waiting document, due or not, taken out of the schedule.
  std::vector<std::string> take_all();

 private:
  std::chrono::milliseconds delay_;
  std::map<std::string, Clock::time_point> due_;  // by URI
};

}  // namespace sb
