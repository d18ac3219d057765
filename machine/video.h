#pragma once

#include <cstdint>

#include "formats/ega_colours.h"

namespace keld {

using gw2::EGA_COLOURS;
using gw2::Rgb;

// A palette register holds a 6-bit EGA value whose bits 0, 1, 2 are blue, green, red and
// bit 4 the intensity; the monitor ignores bits 3 and 5 (and nothing above them exists).
constexpr std::uint8_t ega_colour_of_register(std::uint8_t value) {
    return static_cast<std::uint8_t>(((value >> 1) & 8) | (value & 7));
}

} // namespace keld
