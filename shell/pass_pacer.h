#pragma once

#include <cstdint>

namespace keld {

// Keeps the main loop to one present per display refresh when presenting does not wait
// for the display: without it the loop would show frames faster than the display can and
// keep a core busy. Some hosts accept vsync and still do not wait (a virtual X server,
// some drivers); presents coming faster than the display refreshes show it.
class PassPacer {
public:
    static constexpr int kFallbackRefreshHz = 60;

    // vsync: the host says presenting waits for the display. refresh_hz: the display's
    // rate, 0 when unknown.
    PassPacer(bool vsync, int refresh_hz);

    // Called for each pass that presented, with the time the pass started.
    void presented(std::uint64_t pass_start_ns);

    bool pacing() const { return pacing_; }

    // The milliseconds to wait after a pass that ended at now_ns so that the next pass
    // starts no earlier than its slot. Slots are a refresh period apart, the first a
    // period after the first pass; a pass that ends a whole period past its successor's
    // slot starts them again from its end rather than catching up in a burst.
    std::uint32_t wait_ms(std::uint64_t now_ns);

private:
    static constexpr int kIntervalsJudged = 20; // a third of a second at 60 Hz

    bool pacing_;
    std::uint64_t period_ns_;
    std::uint64_t count_start_ns_ = 0;
    int presents_counted_ = 0;
    std::uint64_t next_slot_ns_ = 0;
    bool slots_started_ = false;
};

} // namespace keld
