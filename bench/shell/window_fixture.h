#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shell/frame_scaler.h"

namespace keld {

// A frame of every colour and a window's pixels of the given size to scale it into, as the
// window surface gives them.
struct WindowFixture {
    WindowFixture(int width, int height) : window(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7 % 16);
        target.pixels = reinterpret_cast<std::uint8_t*>(window.data());
        target.width = width;
        target.height = height;
        target.pitch = width * 4;
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(320 * 200);
    std::array<std::uint8_t, 16> palette = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31};
    std::vector<std::uint32_t> window;
    WindowPixels target;
};

} // namespace keld
