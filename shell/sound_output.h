#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "machine/sound_synthesis.h"
#include "platform/platform.h"
#include "shell/settings.h"

namespace keld {

// The main thread's side of the PC speaker: the speaker values of each tick become
// 16-bit mono samples, and each pass's samples go to the audio output.
class SoundOutput {
public:
    static constexpr int kSampleRate = SoundSynthesis::kSampleRate;
    // 0.2 s of output: while this much waits, a pass's samples are dropped rather
    // than letting the delay grow.
    static constexpr int kQueueLimitBytes = 17640;

    // After each tick that ran: turns the Machine's speaker values into samples and
    // empties its queue.
    void add_tick(Machine& machine, bool soft_sound);
    // Once per pass: hands the pass's samples, at volume percent of their loudness, to the
    // output and starts a new pass. Without an output the samples are dropped all the same.
    void queue_pass(Platform& platform, int volume = Settings::kFullVolume);

    const std::vector<std::int16_t>& samples() const { return samples_; }
    // What a save state keeps of the synthesis, and restores.
    SoundSynthesis& synthesis() { return synthesis_; }

private:
    SoundSynthesis synthesis_;
    std::vector<std::int16_t> samples_;
};

} // namespace keld
