#pragma once

#include <algorithm>
#include <cstdint>

namespace keld {

// The 70.086 Hz game clock of the main loop. It takes the current time as an
// argument, so tests can run it on a made-up clock.
class TickClock {
public:
    static constexpr double kTickPeriodNs = 1e9 / 70.086; // 14268184.80… ns
    static constexpr double kMaxLagNs = 8 * kTickPeriodNs; // after a stall, at most 8 ticks

    explicit TickClock(std::uint64_t start_ns) : previous_ns_(start_ns), now_ns_(start_ns) {}

    // Adds the time since the previous pass, keeping at most 8 ticks' worth.
    void begin_pass(std::uint64_t now_ns) {
        now_ns_ = now_ns;
        lag_ns_ = std::min(lag_ns_ + static_cast<double>(now_ns - previous_ns_), kMaxLagNs);
    }

    // True, and one period less lag, when a tick is due.
    bool take_tick() {
        if (lag_ns_ < kTickPeriodNs) return false;
        lag_ns_ -= kTickPeriodNs;
        return true;
    }

    // Called after the pass has presented.
    void end_pass() { previous_ns_ = now_ns_; }

    double lag_ns() const { return lag_ns_; }

private:
    std::uint64_t previous_ns_;
    std::uint64_t now_ns_;
    double lag_ns_ = 0;
};

} // namespace keld
