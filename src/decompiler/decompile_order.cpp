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

namespace {

// Kahn's order of the objects under the edges (a before b), the preferred object first among
// those ready; objects caught in a cycle follow in the preferred order. Returns the objects'
// indexes.
std::vector<std::size_t> sorted(const std::vector<OrderedObject>& objects,
                                const std::vector<std::pair<std::size_t, std::size_t>>& before) {
  const std::size_t count = objects.size();
  std::vector<std::vector<std::size_t>> after(count);
  std::vector<int> waiting(count, 0);
  for (const auto& [a, b] : before) {
    if (a == b) continue;
    after[a].push_back(b);
    ++waiting[b];
  }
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
  std::vector<std::size_t> order;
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
    order.push_back(k);
    for (std::size_t next : after[k]) {
      if (--waiting[next] == 0 && !done[next]) ready.push(next);
    }
  }
  return order;
}

}  // namespace

std::vector<TrainItem> reading_order(const std::vector<OrderedObject>& objects,
                                     std::vector<std::pair<std::size_t, std::size_t>> before,
                                     const std::vector<TrackCell>& track) {
  // Where one writer alone has the mark that stands in a cell, every other writer comes
  // before it. Where several have it, one of them came last: the order is looked at
  // afterwards, and a writer that ends up last without the mark is put before the latest of
  // those with it.
  struct Shared {
    std::vector<std::pair<std::size_t, std::uint8_t>> writers;
    std::uint8_t seen;
  };
  std::vector<Shared> shared;
  for (const auto& [cell, list] : mark_writers(objects, static_cast<std::int64_t>(track.size()))) {
    if (list.size() < 2) continue;
    const std::uint8_t seen = track[static_cast<std::size_t>(cell)].approach_mark;
    std::vector<std::size_t> winners;
    for (const auto& [k, mark] : list) {
      if (mark == seen) winners.push_back(k);
    }
    if (winners.size() > 1) {
      shared.push_back({list, seen});
      continue;
    }
    for (const auto& [loser, lost] : list) {
      if (lost == seen) continue;
      for (std::size_t winner : winners) before.emplace_back(loser, winner);
    }
  }
  std::vector<std::size_t> order = sorted(objects, before);
  for (std::size_t round = 0; round < shared.size() + 1; ++round) {
    std::vector<std::size_t> place(objects.size());
    for (std::size_t k = 0; k < order.size(); ++k) place[order[k]] = k;
    bool settled = true;
    for (const Shared& s : shared) {
      std::size_t last = s.writers.front().first, last_winner = objects.size();
      for (const auto& [k, mark] : s.writers) {
        if (place[k] > place[last]) last = k;
        if (mark == s.seen && (last_winner == objects.size() || place[k] > place[last_winner])) {
          last_winner = k;
        }
      }
      if (last == last_winner) continue;
      before.emplace_back(last, last_winner);
      settled = false;
    }
    if (settled) break;
    order = sorted(objects, before);
  }
  std::vector<TrainItem> items;
  items.reserve(order.size());
  for (std::size_t k : order) items.push_back(objects[k].item);
  return items;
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
