#include "decompiler/decompile_protection.h"

#include "compiler/protection.h"
#include "compiler/protection_pass.h"

namespace sb {
namespace {

// More replays than this, and the points the pass did not reach are taken for the authors'.
constexpr int kMostReplays = 4096;

bool pass_point(const TrackCell& c) {
  return c.kind == kAbbattimento && c.value1 == kGeneratedPointValue;
}

// The replay went where the compiled track shows it did not.
struct Contradiction {};

// The track before the pass, as far as the choices made so far tell it: a point of the pass's
// value is undecided until the pass asks whether its cell is free. The choices are taken from
// `given` in the order the pass asks, and made anew (the pass's point) past its end.
class ReplayCells {
 public:
  ReplayCells(const std::vector<TrackCell>& track, const std::vector<bool>& given)
      : track_(track), state_(track.size(), State::kAsIs), given_(given) {
    for (std::size_t n = 0; n < track.size(); ++n) {
      if (pass_point(track[n])) state_[n] = State::kUndecided;
    }
    last_ = static_cast<std::int32_t>(track.size()) - 1;
  }

  std::int32_t last() const { return last_; }
  std::uint8_t kind(std::int32_t c) const { return track_[static_cast<std::size_t>(c)].kind; }
  std::int16_t value1(std::int32_t c) const { return track_[static_cast<std::size_t>(c)].value1; }
  bool is_free(std::int64_t c) {
    if (c < 0 || c > last_) return false;
    const auto n = static_cast<std::size_t>(c);
    switch (state_[n]) {
      case State::kUndecided: {
        const bool author = choices_.size() < given_.size() ? given_[choices_.size()] : false;
        choices_.push_back(author);
        state_[n] = author ? State::kAuthor : State::kFree;
        return !author;
      }
      case State::kFree:
        return true;
      case State::kAuthor:
      case State::kMarked:
        return false;
      case State::kAsIs:
        break;
    }
    return track_[n].is_free();
  }
  void mark(std::int32_t c) {
    const auto n = static_cast<std::size_t>(c);
    if (!pass_point(track_[n])) throw Contradiction{};
    state_[n] = State::kMarked;
  }
  void lower(std::int32_t) {}
  void no_room_before_signal(std::int32_t, std::int32_t) {}
  void no_room_before_start(std::int32_t, int) {}
  void no_room_along(std::int32_t, std::int32_t) {}
  void no_room_after_end(std::int32_t, std::int32_t, std::int32_t) {}

  const std::vector<bool>& choices() const { return choices_; }
  // The points the pass did not add.
  std::set<std::size_t> authors() const {
    std::set<std::size_t> cells;
    for (std::size_t n = 0; n < state_.size(); ++n) {
      if (state_[n] == State::kUndecided || state_[n] == State::kAuthor) cells.insert(n);
    }
    return cells;
  }

 private:
  enum class State { kAsIs, kUndecided, kFree, kAuthor, kMarked };
  const std::vector<TrackCell>& track_;
  std::vector<State> state_;
  const std::vector<bool>& given_;
  std::vector<bool> choices_;
  std::int32_t last_ = 0;
};

}  // namespace

std::set<std::size_t> find_author_points(const std::vector<TrackCell>& track) {
  std::vector<bool> given;
  std::set<std::size_t> fallback;
  for (int replay = 0; replay < kMostReplays; ++replay) {
    ReplayCells cells(track, given);
    try {
      protection_pass(cells);
      return cells.authors();
    } catch (const Contradiction&) {
      if (replay == 0) fallback = cells.authors();
    }
    // The latest choice of a pass's point becomes an author's, and the choices after it are
    // made anew.
    given = cells.choices();
    while (!given.empty() && given.back()) given.pop_back();
    if (given.empty()) break;
    given.back() = true;
  }
  return fallback;
}

}  // namespace sb
