#include "shell/sound_output.h"

namespace keld {

// The speaker values are not turned into sound yet; taking them keeps the queue from
// growing over the run.
void SoundOutput::add_tick(Machine& machine, bool) { machine.sound_queue.clear(); }

void SoundOutput::queue_pass(Platform& platform) {
    if (platform.audio_open() && !samples_.empty() &&
        platform.queued_audio_bytes() < kQueueLimitBytes) {
        platform.queue_audio(samples_);
    }
    samples_.clear();
}

} // namespace keld
