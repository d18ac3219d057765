#include "machine/sound_synthesis.h"

#include <cmath>

namespace keld {

void SoundSynthesis::add_tick(std::uint16_t value, bool soft, std::vector<std::int16_t>& samples) {
    tick_fraction_ += kSamplesPerTick;
    const double whole = std::trunc(tick_fraction_);
    tick_fraction_ -= whole;
    const int count = static_cast<int>(whole);

    if (value == 0) {
        for (int i = 0; i < count; ++i) {
            if (soft) {
                // The filter lets the last level die away instead of stopping dead.
                stage1_ += (0 - stage1_) * kFilterStep;
                stage2_ += (stage1_ - stage2_) * kFilterStep;
                samples.push_back(static_cast<std::int16_t>(stage2_));
            } else {
                stage1_ = stage2_ = 0;
                samples.push_back(0);
            }
        }
        return;
    }

    const double step = kTimerClockHz / value / kSampleRate; // cycles per sample
    for (int i = 0; i < count; ++i) {
        const double level = phase_ < 0.5 ? kAmplitude : -kAmplitude;
        if (soft) {
            stage1_ += (level - stage1_) * kFilterStep;
            stage2_ += (stage1_ - stage2_) * kFilterStep;
            samples.push_back(static_cast<std::int16_t>(stage2_));
        } else {
            // The filter follows the hard wave, so switching to soft mid-sound is smooth.
            stage1_ = stage2_ = level;
            samples.push_back(static_cast<std::int16_t>(level));
        }
        phase_ += step;
        phase_ -= std::trunc(phase_);
    }
}

} // namespace keld
