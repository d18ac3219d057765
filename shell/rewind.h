#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "formats/bytes.h"

namespace keld {

// The last minute of level play in memory, as save states a few ticks apart, for rewinding.
// A state of level play is some tens of kilobytes (44 KB in the sample game), but most of it
// stands in the state before it too, if perhaps elsewhere (the picture scrolls, objects
// move). So a moment is kept as its difference from the moment before, and every tenth one
// whole: a minute of walking and jumping in the sample game takes 2.3 MB instead of 13 MB.
// The budget stops it growing past 16 MB on a level whose states change more, at the cost of
// a shorter span.
class RewindBuffer {
public:
    static constexpr std::uint64_t kEveryTicks = 14;  // 5 states a second
    static constexpr std::uint64_t kSpanTicks = 4206; // 60 s of 70.086 ticks
    static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMomentsPerWhole = 10; // so a moment is at most 9 steps away

    struct Moment {
        std::uint64_t tick = 0; // the session's count of ticks when it was taken
        gw2::Bytes state;
    };

    // After a tick: takes a state (take()) when one can be taken and one is due.
    void after_tick(std::uint64_t tick, bool can_take, const std::function<gw2::Bytes()>& take);
    // A new course: what lay after `index` will not happen now (resuming from it).
    void keep_up_to(std::size_t index);
    void clear();

    std::size_t size() const { return moments_.size(); }
    bool empty() const { return moments_.empty(); }
    Moment at(std::size_t index) const; // 0: the oldest
    std::uint64_t tick_at(std::size_t index) const { return moments_[index].tick; }
    // What the moments take in memory, the latest state kept whole included.
    std::size_t bytes() const { return bytes_ + latest_.size(); }

private:
    struct Stored {
        std::uint64_t tick = 0;
        bool whole = false; // else the difference from the moment before
        gw2::Bytes bytes;
    };

    void add(std::uint64_t tick, gw2::Bytes state);
    void drop_oldest();

    std::deque<Stored> moments_;
    gw2::Bytes latest_; // the newest moment's state, which the next difference is taken from
    std::size_t bytes_ = 0;
    std::size_t since_whole_ = 0;
    std::uint64_t last_tick_ = 0;
    bool taken_any_ = false;
};

} // namespace keld
