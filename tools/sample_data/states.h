#pragma once

#include <cstdint>
#include <vector>

namespace keld::sample {

// One state of the state table, as the program reads it.
struct StateRow {
    std::uint16_t id = 0; // its data-segment offset: 2236 + 20k
    std::int16_t sprite_left = 0;
    std::int16_t sprite_right = 0;
    std::uint16_t every_tick = 0;
    std::int16_t duration = 0;
    std::int16_t step_x = 0;
    std::int16_t step_y = 0;
    std::uint16_t think = 0;
    std::uint16_t contact = 0;
    std::uint16_t react = 0;
    std::uint16_t next = 0; // 0: the object goes when the state ends
};

// All 138 states in id order.
std::vector<StateRow> make_states();

} // namespace keld::sample
