// The frame's path: colour indices in the 640 × 240 page → the 320 × 200 window at
// pan_x/pan_y → palette registers → EGA colour → RGBA → texture → logical presentation.
#include "machine/machine.h"

namespace keld {

namespace {

constexpr std::size_t kScreenPixels = std::size_t{Machine::kScreenWidth} * Machine::kScreenHeight;

} // namespace

std::vector<std::uint8_t> Machine::visible_pixels() const {
    std::vector<std::uint8_t> screen(kScreenPixels, 0);
    // 64-bit sums: a pan near the int32 limits must not overflow.
    for (std::int64_t y = 0; y < kScreenHeight; ++y) {
        const std::int64_t sy = std::int64_t{pan_y} + y;
        if (sy < 0 || sy >= kPageHeight) continue;
        for (std::int64_t x = 0; x < kScreenWidth; ++x) {
            const std::int64_t sx = std::int64_t{pan_x} + x;
            if (sx < 0 || sx >= kPageWidth) continue;
            screen[static_cast<std::size_t>(y * kScreenWidth + x)] =
                pixels[static_cast<std::size_t>(sy * kPageWidth + sx)];
        }
    }
    return screen;
}

std::vector<std::uint8_t> Machine::to_rgba() const {
    std::array<Rgb, 16> shown{};
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = EGA_COLOURS[ega_colour_of_register(palette[i])];
    const std::vector<std::uint8_t> indices = visible_pixels();
    std::vector<std::uint8_t> rgba(indices.size() * 4);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const Rgb colour = shown[indices[i] & 15];
        rgba[4 * i] = colour.r;
        rgba[4 * i + 1] = colour.g;
        rgba[4 * i + 2] = colour.b;
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

} // namespace keld
