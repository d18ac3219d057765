// The frame's path: colour indices in the 640 × 240 page → the 320 × 200 window at
// pan_x/pan_y → palette registers → EGA colour → RGBA → texture → logical presentation.
#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/machine.h"

namespace keld {

namespace {

constexpr std::size_t kScreenPixels = std::size_t{Machine::kScreenWidth} * Machine::kScreenHeight;

// The columns [first, last) of the screen that show the page at this pan; empty when
// none do. 64-bit sums: a pan near the int32 limits must not overflow.
struct Span {
    std::int64_t first;
    std::int64_t last;
};

Span shown_columns(std::int32_t pan_x) {
    const std::int64_t first = std::clamp<std::int64_t>(-std::int64_t{pan_x}, 0, Machine::kScreenWidth);
    const std::int64_t last =
        std::clamp<std::int64_t>(Machine::kPageWidth - std::int64_t{pan_x}, 0, Machine::kScreenWidth);
    return {first, std::max(first, last)};
}

} // namespace

std::vector<std::uint8_t> Machine::visible_pixels() const {
    std::vector<std::uint8_t> screen(kScreenPixels, 0);
    const Span columns = shown_columns(pan_x);
    for (std::int64_t y = 0; y < kScreenHeight; ++y) {
        const std::int64_t sy = std::int64_t{pan_y} + y;
        if (sy < 0 || sy >= kPageHeight) continue;
        if (columns.first == columns.last) continue;
        const auto* source = pixels.data() + (sy * kPageWidth + pan_x + columns.first);
        const auto row_start = static_cast<std::ptrdiff_t>(y * kScreenWidth + columns.first);
        std::copy(source, source + (columns.last - columns.first), screen.begin() + row_start);
    }
    return screen;
}

void Machine::to_rgba(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(kRgbaFrameBytes);
    // The output bytes R, G, B, A of each colour index, and of each pair of neighbouring
    // indices as one 8-byte word in memory order: eight pixels are read as one word,
    // and every two of them cost one table load and one store.
    std::array<std::array<std::uint8_t, 4>, 16> shown{};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Rgb colour = EGA_COLOURS[ega_colour_of_register(palette[i])];
        shown[i] = {colour.r, colour.g, colour.b, 255};
    }
    // Which nibble of a pair's index holds the first pixel follows the host's byte order.
    constexpr bool kLittle = std::endian::native == std::endian::little;
    std::array<std::uint64_t, 256> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, shown[kLittle ? i & 15 : i >> 4].data(), 4);
        std::memcpy(bytes + 4, shown[kLittle ? i >> 4 : i & 15].data(), 4);
        std::memcpy(&pairs[i], bytes, 8);
    }
    const auto fill = [&shown](std::uint8_t* out, std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) std::memcpy(out + 4 * i, shown[0].data(), 4);
    };
    const auto convert = [&shown, &pairs](const std::uint8_t* source, std::uint8_t* out, std::int64_t count) {
        std::int64_t i = 0;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, source + i, 8);
            eight &= 0x0F0F0F0F0F0F0F0Full;
            eight |= eight >> 4; // every other byte now holds the index of a pair
            // Written out: a loop over the four pairs is not unrolled at -O2.
            std::uint8_t* target = out + 4 * i;
            std::memcpy(target, &pairs[(eight >> (kLittle ? 0 : 48)) & 0xFF], 8);
            std::memcpy(target + 8, &pairs[(eight >> (kLittle ? 16 : 32)) & 0xFF], 8);
            std::memcpy(target + 16, &pairs[(eight >> (kLittle ? 32 : 16)) & 0xFF], 8);
            std::memcpy(target + 24, &pairs[(eight >> (kLittle ? 48 : 0)) & 0xFF], 8);
        }
        for (; i < count; ++i) std::memcpy(out + 4 * i, shown[source[i] & 15].data(), 4);
    };

    const Span columns = shown_columns(pan_x);
    std::uint8_t* out = rgba.data();
    for (std::int64_t y = 0; y < kScreenHeight; ++y, out += kScreenWidth * 4) {
        const std::int64_t sy = std::int64_t{pan_y} + y;
        if (sy < 0 || sy >= kPageHeight) {
            fill(out, kScreenWidth);
            continue;
        }
        // Off the page the screen shows colour index 0 through the palette.
        fill(out, columns.first);
        if (columns.first < columns.last) {
            convert(pixels.data() + (sy * kPageWidth + pan_x + columns.first), out + 4 * columns.first,
                    columns.last - columns.first);
        }
        fill(out + 4 * columns.last, kScreenWidth - columns.last);
    }
}

} // namespace keld
