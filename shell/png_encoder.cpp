/*
 * Packs RGB pixels into a PNG held in memory: stb_image_write hands its output to a callback,
 * which appends each piece to the result.
 */
#include "shell/png_encoder.h"

#include <stb_image_write.h>

namespace keld {
namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> encode_rgb_png(std::span<const std::uint8_t> rgb, int width, int height) {
    std::vector<std::uint8_t> png;
    // Rows must follow one another without padding.
    if (stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) == 0) png.clear();
    return png;
}

} // namespace keld
