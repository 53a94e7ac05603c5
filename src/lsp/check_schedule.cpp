/*
 * Keeps one check deadline per document URI. changed resets it to now plus the delay, and next_due
 * and take_due scan the map for the earliest deadline.
 */
#include "lsp/check_schedule.h"

#include <algorithm>

namespace sb {

void CheckSchedule::changed(const std::string& uri, Clock::time_point now) {
  due_[uri] = now + delay_;
}

std::optional<CheckSchedule::Clock::time_point> CheckSchedule::next_due() const {
  if (due_.empty()) return std::nullopt;
  return std::min_element(due_.begin(), due_.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->second;
}

std::optional<std::string> CheckSchedule::take_due(Clock::time_point now) {
  const auto first = std::min_element(
      due_.begin(), due_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // An empty map yields end(). A deadline equal to now counts as due, so that document is taken.
  if (first == due_.end() || first->second > now) return std::nullopt;
  std::string uri = first->first;
  due_.erase(first);
  return uri;
}

std::vector<std::string> CheckSchedule::take_all() {
  std::vector<std::string> uris;
  for (const auto& [uri, due] : due_) uris.push_back(uri);
  due_.clear();
  return uris;
}

}  // namespace sb
