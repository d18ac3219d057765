#pragma once

#include <array>
#include <cstdint>

namespace gw2 {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// The 16 colours an EGA monitor can show; index = 8 × intensity + 4 × red + 2 × green + blue.
// With the default palette, colour index i shows colour i.
inline constexpr std::array<Rgb, 16> EGA_COLOURS = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

} // namespace gw2
