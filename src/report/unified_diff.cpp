#include "report/unified_diff.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/line_ends.h"

namespace sb {
namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && line_end_length(text, end) == 0) ++end;
    lines.push_back(text.substr(start, end - start));
    start = end + line_end_length(text, end);
  }
  return lines;
}

enum class Op { kSame, kRemove, kAdd };

// The shortest edit script between a and b (the greedy algorithm of the longest common
// subsequence over diagonals), as one operation per line. Its cost grows with the number of
// lines that differ, which a fix keeps small; past a bound the middle is replaced whole.
std::vector<Op> edit_script(const std::vector<std::string_view>& a,
                            const std::vector<std::string_view>& b) {
  const auto n = static_cast<std::int64_t>(a.size());
  const auto m = static_cast<std::int64_t>(b.size());
  const std::int64_t max_d = std::min<std::int64_t>(n + m, 4000);
  const std::int64_t offset = max_d + 1;
  std::vector<std::int64_t> v(static_cast<std::size_t>(2 * max_d + 3), 0);
  std::vector<std::vector<std::int64_t>> trace;
  std::int64_t found = -1;
  for (std::int64_t d = 0; d <= max_d && found < 0; ++d) {
    trace.push_back(v);
    for (std::int64_t k = -d; k <= d; k += 2) {
      const auto at = [&](std::int64_t kk) -> std::int64_t& {
        return v[static_cast<std::size_t>(kk + offset)];
      };
      std::int64_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::int64_t y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  std::vector<Op> ops;
  if (found < 0) {
    // Too many differences to trace: everything is removed and added again.
    ops.assign(static_cast<std::size_t>(n), Op::kRemove);
    ops.insert(ops.end(), static_cast<std::size_t>(m), Op::kAdd);
    return ops;
  }
  std::int64_t x = n, y = m;
  for (std::int64_t d = found; d > 0; --d) {
    const std::vector<std::int64_t>& prev = trace[static_cast<std::size_t>(d)];
    const auto at = [&](std::int64_t kk) { return prev[static_cast<std::size_t>(kk + offset)]; };
    const std::int64_t k = x - y;
    const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
    const std::int64_t prev_k = down ? k + 1 : k - 1;
    const std::int64_t prev_x = at(prev_k);
    const std::int64_t prev_y = prev_x - prev_k;
    while (x > prev_x && y > prev_y) {
      ops.push_back(Op::kSame);
      --x;
      --y;
    }
    ops.push_back(down ? Op::kAdd : Op::kRemove);
    x = prev_x;
    y = prev_y;
  }
  while (x > 0 && y > 0) {
    ops.push_back(Op::kSame);
    --x;
    --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

std::string range(std::size_t start, std::size_t count) {
  // An empty range names the line before it, as diff does.
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string unified_diff(std::string_view before, std::string_view after,
                         std::string_view before_name, std::string_view after_name) {
  if (before == after) return {};
  const std::vector<std::string_view> a = lines_of(before);
  const std::vector<std::string_view> b = lines_of(after);
  const std::vector<Op> ops = edit_script(a, b);
  constexpr std::size_t kContext = 3;
  std::string out = "--- " + std::string(before_name) + "\n+++ " + std::string(after_name) + "\n";
  // Positions in a and b at each operation.
  std::vector<std::size_t> ai(ops.size() + 1), bi(ops.size() + 1);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    ai[i + 1] = ai[i] + (ops[i] != Op::kAdd);
    bi[i + 1] = bi[i] + (ops[i] != Op::kRemove);
  }
  std::size_t i = 0;
  while (i < ops.size()) {
    if (ops[i] == Op::kSame) {
      ++i;
      continue;
    }
    // A hunk: from kContext lines before this change to kContext lines after the last change
    // that lies within 2 * kContext same lines of the one before it.
    const std::size_t first = i > kContext ? i - kContext : 0;
    std::size_t last = i;  // one past the last change
    std::size_t j = i;
    while (j < ops.size()) {
      if (ops[j] != Op::kSame) {
        last = ++j;
        continue;
      }
      std::size_t same = j;
      while (same < ops.size() && ops[same] == Op::kSame) ++same;
      if (same == ops.size() || same - j > 2 * kContext) break;
      j = same;
    }
    const std::size_t end = std::min(ops.size(), last + kContext);
    out += "@@ -" + range(ai[first], ai[end] - ai[first]) + " +" +
           range(bi[first], bi[end] - bi[first]) + " @@\n";
    for (std::size_t k = first; k < end; ++k) {
      switch (ops[k]) {
        case Op::kSame:
          out += " " + std::string(a[ai[k]]) + "\n";
          break;
        case Op::kRemove:
          out += "-" + std::string(a[ai[k]]) + "\n";
          break;
        case Op::kAdd:
          out += "+" + std::string(b[bi[k]]) + "\n";
          break;
      }
    }
    i = end;
  }
  return out;
}

}  // namespace sb
