#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace keld {

// A PNG of RGB pixels (3 bytes a pixel, row by row), by stb_image_write; empty on failure.
std::vector<std::uint8_t> encode_rgb_png(std::span<const std::uint8_t> rgb, int width, int height);

} // namespace keld
