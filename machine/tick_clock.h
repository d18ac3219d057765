#pragma once

#include <algorithm>
#include <cstdint>

namespace keld {

// The 70.086 Hz game clock of the main loop. It takes the current time as an
// argument, so tests can run it on a made-up clock.
//
// The lag is counted in whole units of 1/70086 ns, in which one tick is exactly 10^12:
// with a double, eight periods taken one by one from a lag of eight periods leave a
// rounding remainder just short of the eighth, and a stall would give only 7 ticks.
class TickClock {
public:
    static constexpr double kTickPeriodNs = 1e9 / 70.086;  // 14268184.80… ns
    static constexpr double kMaxLagNs = 8 * kTickPeriodNs; // after a stall, at most 8 ticks

    explicit TickClock(std::uint64_t start_ns) : previous_ns_(start_ns), now_ns_(start_ns) {}

    // Adds the time since the previous pass, keeping at most 8 ticks' worth.
    void begin_pass(std::uint64_t now_ns) {
        now_ns_ = now_ns;
        // A clock that steps back adds nothing rather than wrapping round to a huge lag.
        const std::uint64_t elapsed_ns = now_ns > previous_ns_ ? now_ns - previous_ns_ : 0;
        const std::uint64_t elapsed = std::min(elapsed_ns, kMaxLagUnits / kUnitsPerNs + 1) * kUnitsPerNs;
        lag_ = std::min(lag_ + elapsed, kMaxLagUnits);
    }

    // A pass of a paused game: the time since the previous pass is not added, so that
    // the game does not make up for the pause with a burst of ticks.
    void hold_pass(std::uint64_t now_ns) { now_ns_ = now_ns; }

    // True, and one period less lag, when a tick is due.
    bool take_tick() {
        if (lag_ < kTickUnits) return false;
        lag_ -= kTickUnits;
        return true;
    }

    // Called after the pass has presented.
    void end_pass() { previous_ns_ = now_ns_; }

    double lag_ns() const { return static_cast<double>(lag_) / kUnitsPerNs; }

private:
    static constexpr std::uint64_t kUnitsPerNs = 70086;
    static constexpr std::uint64_t kTickUnits = 1'000'000'000'000; // one period of 10^12 / 70086 ns
    static constexpr std::uint64_t kMaxLagUnits = 8 * kTickUnits;

    std::uint64_t previous_ns_;
    std::uint64_t now_ns_;
    std::uint64_t lag_ = 0; // units of 1/70086 ns
};

} // namespace keld
