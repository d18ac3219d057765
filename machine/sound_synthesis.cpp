#include "machine/sound_synthesis.h"

#include <cmath>

namespace keld {

void SoundSynthesis::add_tick(std::uint16_t value, bool soft, std::vector<std::int16_t>& samples) {
    tick_fraction_ += kSamplesPerTick;
    const double whole = std::trunc(tick_fraction_);
    tick_fraction_ -= whole;
    const auto count = static_cast<std::size_t>(whole);
    const std::size_t first = samples.size();
    samples.resize(first + count);
    std::int16_t* out = samples.data() + first;

    if (value == 0) {
        if (!soft) {
            stage1_ = stage2_ = 0; // resize has already written the zeros
            return;
        }
        // The filter lets the last level die away instead of stopping dead.
        for (std::size_t i = 0; i < count; ++i) {
            stage1_ += (0 - stage1_) * kFilterStep;
            stage2_ += (stage1_ - stage2_) * kFilterStep;
            out[i] = static_cast<std::int16_t>(stage2_);
        }
        return;
    }

    const double step = kTimerClockHz / value / kSampleRate; // cycles per sample
    for (std::size_t i = 0; i < count; ++i) {
        const double level = phase_ < 0.5 ? kAmplitude : -kAmplitude;
        if (soft) {
            stage1_ += (level - stage1_) * kFilterStep;
            stage2_ += (stage1_ - stage2_) * kFilterStep;
            out[i] = static_cast<std::int16_t>(stage2_);
        } else {
            // The filter follows the hard wave, so switching to soft mid-sound is smooth.
            stage1_ = stage2_ = level;
            out[i] = static_cast<std::int16_t>(level);
        }
        phase_ += step;
        phase_ -= std::trunc(phase_);
    }
}

void SoundSynthesis::set_carry(const Carry& carry) {
    tick_fraction_ = carry.tick_fraction;
    phase_ = carry.phase;
    stage1_ = carry.stage1;
    stage2_ = carry.stage2;
}

} // namespace keld
