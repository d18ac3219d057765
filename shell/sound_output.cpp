/*
 * Gathers the samples of a pass's ticks, then queues them as one block or drops them.
 */
#include "shell/sound_output.h"

namespace keld {

void SoundOutput::add_tick(Machine& machine, bool soft_sound) {
    for (const std::uint16_t value : machine.sound_queue) {
        synthesis_.add_tick(value, soft_sound, samples_);
    }
    machine.sound_queue.clear();
}

void SoundOutput::queue_pass(Platform& platform) {
    // Tested before adding, so the block may take the queue past the limit.
    if (platform.audio_open() && !samples_.empty() && platform.queued_audio_bytes() < kQueueLimitBytes) {
        platform.queue_audio(samples_);
    }
    samples_.clear();
}

} // namespace keld
