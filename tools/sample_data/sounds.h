#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_io.h"

namespace keld::sample {

// A PC-speaker sound: one timer divisor per speaker tick (about 140 a second), 0 for silence.
struct SpeakerSound {
    std::string name; // at most 12 characters
    std::uint8_t priority = 0;
    std::vector<std::uint16_t> values;
};

// Sounds 1 to 24 of the table, in order (the game plays 2 to 24).
std::vector<SpeakerSound> make_sounds();

// The sound table: signature, count, records, then the values of each sound ended by 0xFFFF.
void write_sound_table(gw2::Bytes& image);

} // namespace keld::sample
