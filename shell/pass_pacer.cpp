#include "shell/pass_pacer.h"

namespace keld {

namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

} // namespace

PassPacer::PassPacer(bool vsync, int refresh_hz)
    : pacing_(!vsync),
      period_ns_(kNsPerSecond / static_cast<std::uint64_t>(refresh_hz > 0 ? refresh_hz : kFallbackRefreshHz)),
      // Half as many again as the display shows: a pass without a tick or a late
      // refresh must not count as vsync failing.
      most_passes_per_second_((refresh_hz > 0 ? refresh_hz : kFallbackRefreshHz) * 3 / 2) {}

void PassPacer::pass_started(std::uint64_t now_ns) {
    if (pacing_) return;
    if (passes_counted_ == 0) count_start_ns_ = now_ns;
    ++passes_counted_;
    if (now_ns - count_start_ns_ < kNsPerSecond) return;
    // A second of passes: as many as fit into it at the display's rate, or presenting
    // did not wait.
    const std::uint64_t allowed =
        static_cast<std::uint64_t>(most_passes_per_second_) * (now_ns - count_start_ns_) / kNsPerSecond;
    pacing_ = static_cast<std::uint64_t>(passes_counted_) > allowed + 1;
    passes_counted_ = 0;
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
