#include "decompiler/decompile_order.h"

#include <map>
#include <queue>

namespace sb {
namespace {

using Writers = std::map<std::int64_t, std::vector<std::pair<std::size_t, std::uint8_t>>>;

// Who writes a mark into each cell of the track.
Writers mark_writers(const std::vector<OrderedObject>& objects, std::int64_t cells) {
  Writers writers;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    for (const auto& [cell, mark] : objects[k].marks) {
      if (cell >= 0 && cell < cells) writers[cell].emplace_back(k, mark);
    }
  }
  return writers;
}

}  // namespace

std::vector<TrainItem> reading_order(const std::vector<OrderedObject>& objects,
                                     std::vector<std::pair<std::size_t, std::size_t>> before,
                                     const std::vector<TrackCell>& track) {
  const std::size_t count = objects.size();
  for (const auto& [cell, list] : mark_writers(objects, static_cast<std::int64_t>(track.size()))) {
    if (list.size() < 2) continue;
    const std::uint8_t seen = track[static_cast<std::size_t>(cell)].approach_mark;
    for (const auto& [loser, lost] : list) {
      if (lost == seen) continue;
      for (const auto& [winner, won] : list) {
        if (won == seen) before.emplace_back(loser, winner);
      }
    }
  }
  std::vector<std::vector<std::size_t>> after(count);
  std::vector<int> waiting(count, 0);
  for (const auto& [a, b] : before) {
    if (a == b) continue;
    after[a].push_back(b);
    ++waiting[b];
  }
  // Kahn's order, the preferred object first among those ready.
  auto key = [&](std::size_t k) {
    return std::pair<int, std::int64_t>{static_cast<int>(objects[k].item.kind),
                                        objects[k].position};
  };
  auto later = [&](std::size_t a, std::size_t b) { return key(a) > key(b); };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> ready(later);
  std::vector<bool> done(count, false);
  for (std::size_t k = 0; k < count; ++k) {
    if (waiting[k] == 0) ready.push(k);
  }
  std::vector<TrainItem> order;
  while (order.size() < count) {
    if (ready.empty()) {
      std::size_t best = count;
      for (std::size_t k = 0; k < count; ++k) {
        if (!done[k] && (best == count || key(k) < key(best))) best = k;
      }
      waiting[best] = 0;
      ready.push(best);
    }
    const std::size_t k = ready.top();
    ready.pop();
    if (done[k]) continue;
    done[k] = true;
    order.push_back(objects[k].item);
    for (std::size_t next : after[k]) {
      if (--waiting[next] == 0 && !done[next]) ready.push(next);
    }
  }
  return order;
}

std::vector<std::int64_t> unexplained_marks(const std::vector<OrderedObject>& objects,
                                            const std::vector<TrackCell>& track) {
  const Writers writers = mark_writers(objects, static_cast<std::int64_t>(track.size()));
  std::vector<std::int64_t> cells;
  for (std::size_t n = 0; n < track.size(); ++n) {
    const std::uint8_t seen = track[n].approach_mark;
    const auto it = writers.find(static_cast<std::int64_t>(n));
    bool explained = seen == 0 && it == writers.end();
    if (it != writers.end()) {
      for (const auto& [k, mark] : it->second) explained = explained || mark == seen;
    }
    if (!explained) cells.push_back(static_cast<std::int64_t>(n));
  }
  return cells;
}

}  // namespace sb
