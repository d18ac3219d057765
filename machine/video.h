#pragma once

#include <array>
#include <cstdint>

namespace keld {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// The 16 colours an EGA monitor can show; index = 8 × intensity + 4 × red + 2 × green + blue.
inline constexpr std::array<Rgb, 16> EGA_COLOURS = {{
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// A palette register holds a 6-bit EGA value whose bits 0, 1, 2 are blue, green, red and
// bit 4 the intensity; the monitor ignores bits 3 and 5 (and nothing above them exists).
constexpr std::uint8_t ega_colour_of_register(std::uint8_t value) {
    return static_cast<std::uint8_t>(((value >> 1) & 8) | (value & 7));
}

} // namespace keld
