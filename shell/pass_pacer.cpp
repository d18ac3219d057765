#include "shell/pass_pacer.h"

namespace keld {

namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

} // namespace

PassPacer::PassPacer(bool vsync, int refresh_hz)
    : pacing_(!vsync),
      period_ns_(kNsPerSecond / static_cast<std::uint64_t>(refresh_hz > 0 ? refresh_hz : kFallbackRefreshHz)) {}

void PassPacer::presented(std::uint64_t pass_start_ns) {
    if (pacing_) return;
    if (presents_counted_ == 0) count_start_ns_ = pass_start_ns;
    if (++presents_counted_ <= kIntervalsJudged) return;
    // Presenting that waits shows at most one frame a refresh, give or take a frame a
    // driver may queue; a new picture each tick (70 a second) on a 60 Hz display does
    // not wait. A stall in the block hides nothing for long: the next block judges.
    const std::uint64_t span = pass_start_ns - count_start_ns_;
    pacing_ = span < period_ns_ * kIntervalsJudged * 9 / 10;
    presents_counted_ = 0;
}

std::uint32_t PassPacer::wait_ms(std::uint64_t now_ns) {
    if (!pacing_) return 0;
    if (!slots_started_ || now_ns >= next_slot_ns_ + period_ns_) {
        slots_started_ = true;
        next_slot_ns_ = now_ns + period_ns_;
    }
    const std::uint64_t slot = next_slot_ns_;
    next_slot_ns_ += period_ns_;
    if (now_ns >= slot) return 0;
    // Rounded up: waking a little after the slot keeps one pass to a slot, and the slots
    // themselves stay a period apart.
    return static_cast<std::uint32_t>((slot - now_ns + kNsPerMs - 1) / kNsPerMs);
}

} // namespace keld
