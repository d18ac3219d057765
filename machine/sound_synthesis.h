#pragma once

#include <cstdint>
#include <vector>

namespace keld {

// Turns PC-speaker values into 44100 Hz mono samples: a square wave at the frequency
// the value divides the timer clock by, either hard or rounded by two filter stages.
// The phase, the filter and the fraction of a sample that a tick leaves over carry on
// from value to value, so sounds, silences and a change of mode join without a click.
class SoundSynthesis {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr double kTimerClockHz = 1193181.666;
    // One speaker tick lasts 8519 timer-clock periods: 44100 × 8519 / 1193181.666 samples.
    static constexpr double kSamplesPerTick = 314.8622801584348;
    static constexpr double kAmplitude = 6000;
    static constexpr double kFilterStep = 0.3; // per sample, for each of the two stages

    // Appends the 314 or 315 samples of one speaker tick sounding `value` (0: silence).
    void add_tick(std::uint16_t value, bool soft, std::vector<std::int16_t>& samples);

    // What carries on from tick to tick, for a save state: the next samples depend on it.
    struct Carry {
        double tick_fraction = 0;
        double phase = 0;
        double stage1 = 0;
        double stage2 = 0;
    };
    Carry carry() const { return {tick_fraction_, phase_, stage1_, stage2_}; }
    void set_carry(const Carry& carry);

private:
    double tick_fraction_ = 0; // samples owed to the next tick
    double phase_ = 0;         // of the square wave, 0 ≤ phase < 1; below 0.5 is high
    double stage1_ = 0;
    double stage2_ = 0; // the filtered output
};

} // namespace keld
