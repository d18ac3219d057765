#pragma once

#include <cstdint>

namespace keld {

// Keeps the main loop to one pass per display refresh when presenting does not wait
// for the display: without it the loop would show the same frame hundreds of times a
// second and keep a core busy. Some hosts accept vsync and still do not wait (a virtual
// X server, some drivers); passes coming much faster than the display refreshes show it.
class PassPacer {
public:
    static constexpr int kFallbackRefreshHz = 60;

    // vsync: the host says presenting waits for the display. refresh_hz: the display's
    // rate, 0 when unknown.
    PassPacer(bool vsync, int refresh_hz);

    // Called as each pass starts.
    void pass_started(std::uint64_t now_ns);

    bool pacing() const { return pacing_; }

    // The milliseconds to wait after a pass that ended at now_ns so that the next pass
    // starts no earlier than its slot. Slots are a refresh period apart, the first a
    // period after the first pass; a pass that ends a whole period past its successor's
    // slot starts them again from its end rather than catching up in a burst.
    std::uint32_t wait_ms(std::uint64_t now_ns);

private:
    bool pacing_;
    std::uint64_t period_ns_;
    int most_passes_per_second_; // while vsync is trusted
    std::uint64_t count_start_ns_ = 0;
    int passes_counted_ = 0;
    std::uint64_t next_slot_ns_ = 0;
    bool slots_started_ = false;
};

} // namespace keld
