/*
 * Sounds advance one value per tick into sound_queue, while the game thread starts them or waits
 * for their end.
 */
#include "machine/machine.h"

namespace keld {

void Machine::sound_tick() {
    if (tick_callback) tick_callback();
    std::uint16_t value = 0;
    if (current_sound != nullptr) {
        if (sound_pos < current_sound->values.size()) {
            // The sound keeps running while switched off, so it still ends on time.
            value = sound_on ? current_sound->values[sound_pos] : 0;
            ++sound_pos;
        } else {
            // Reached one tick after the last value: 3 values end on the 4th tick, which queues 0.
            current_sound = nullptr;
            sound_pos = 0;
            sound_priority = 0;
        }
    }
    sound_queue.push_back(value);
}

void Machine::play_sound(int n) {
    if (n <= 0 || static_cast<std::size_t>(n) >= data.sound_table.size()) return;
    const gw2::Sound& sound = data.sound_table[static_cast<std::size_t>(n)];
    // Equal priority passes, so a sound can restart itself.
    if (sound.priority < sound_priority) return;
    current_sound = &sound;
    sound_pos = 0;
    sound_priority = sound.priority;
}

// Each hand-over lets run_frame tick the sound twice; QuitProgram may unwind this wait.
void Machine::wait_sound() {
    while (current_sound != nullptr) hand_over_frame();
}

} // namespace keld
