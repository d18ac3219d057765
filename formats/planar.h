#pragma once

#include <array>
#include <cstdint>

namespace gw2 {

namespace planar_detail {

// Byte x of kSpread[b] is bit 7 - x of b: one plane byte spread over eight pixels.
constexpr std::array<std::uint64_t, 256> make_spread() {
    std::array<std::uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned x = 0; x < 8; ++x) {
            table[b] |= static_cast<std::uint64_t>((b >> (7 - x)) & 1u) << (8 * x);
        }
    }
    return table;
}

inline constexpr std::array<std::uint64_t, 256> kSpread = make_spread();

} // namespace planar_detail

// The colour indices of eight pixels from one byte of each EGA plane: bit p of a
// pixel comes from plane p, the leftmost pixel from bit 7.
inline void compose_planar_byte(std::uint8_t plane0, std::uint8_t plane1, std::uint8_t plane2, std::uint8_t plane3,
                                std::uint8_t* eight_pixels) {
    using planar_detail::kSpread;
    const std::uint64_t pixels = kSpread[plane0] | kSpread[plane1] << 1 | kSpread[plane2] << 2 | kSpread[plane3] << 3;
    for (unsigned x = 0; x < 8; ++x) eight_pixels[x] = static_cast<std::uint8_t>(pixels >> (8 * x));
}

} // namespace gw2
