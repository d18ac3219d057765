/*
 * Speaker values of each tick become samples that gather over a pass, which then ends with them
 * scaled and queued, or dropped, and the buffer empty.
 */
#include "shell/sound_output.h"

#include <algorithm>

namespace keld {

void SoundOutput::add_tick(Machine& machine, bool soft_sound) {
    for (const std::uint16_t value : machine.sound_queue) {
        synthesis_.add_tick(value, soft_sound, samples_);
    }
    machine.sound_queue.clear();
}

void SoundOutput::queue_pass(Platform& platform, int volume) {
    if (platform.audio_open() && !samples_.empty() && platform.queued_audio_bytes() < kQueueLimitBytes) {
        // At full volume the samples go out exactly as synthesised.
        if (volume < Settings::kFullVolume) {
            // Multiplying before dividing keeps small volumes from rounding to nothing; a negative
            // volume counts as 0.
            for (std::int16_t& sample : samples_)
                sample = static_cast<std::int16_t>(sample * std::max(volume, 0) / Settings::kFullVolume);
        }
        platform.queue_audio(samples_);
    }
    samples_.clear();
}

} // namespace keld
