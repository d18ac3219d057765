#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"

namespace keld {

// The main thread's side of the PC speaker: the speaker values of each tick become
// 16-bit mono samples, and each pass's samples go to the audio output.
class SoundOutput {
public:
    static constexpr int kSampleRate = 44100;
    // 0.2 s of output: while this much waits, a pass's samples are dropped rather
    // than letting the delay grow.
    static constexpr int kQueueLimitBytes = 17640;

    // After each tick that ran: takes the Machine's speaker values.
    void add_tick(Machine& machine, bool soft_sound);
    // Once per pass: hands the pass's samples to the output and starts a new pass.
    void queue_pass(Platform& platform);

    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::vector<std::int16_t> samples_;
};

} // namespace keld
