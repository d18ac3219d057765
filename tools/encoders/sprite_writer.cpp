/*
 * Builds the expanded sprite file as a plane size followed by five equal planes, four for colour
 * and one for the mask. A first pass checks the sprites and adds up the plane size, which the
 * second pass needs to find each plane while it sets bits. write_sprite_file then compresses the
 * result.
 */
#include "tools/encoders/sprite_writer.h"

#include <stdexcept>

#include "tools/encoders/huff_writer.h"

namespace gw2::enc {

namespace {

constexpr int kColourPlanes = 4;
constexpr std::size_t kMaskPlane = 4;

void check_shape(const Sprite& sprite) {
    if (sprite.width < 0 || sprite.height < 0 || sprite.width % 8 != 0 ||
        sprite.pixels.size() != static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height)) {
        throw std::invalid_argument("sprite is not width x height pixels with width a multiple of 8");
    }
}

} // namespace

Bytes write_sprite_planes(const std::vector<Sprite>& sprites) {
    std::size_t plane_size = 0;
    for (const Sprite& sprite : sprites) {
        check_shape(sprite);
        plane_size += sprite.pixels.size() / 8;
    }
    // Checked before the size is narrowed to the 16-bit field at the start of the file.
    if (plane_size > 0xFFFF) throw std::invalid_argument("sprites do not fit a 16-bit plane size");

    Bytes out(2 + 5 * plane_size, 0);
    put_u16(out, 0, static_cast<std::uint16_t>(plane_size));
    std::size_t at = 2; // plane 0 offset of the sprite's next byte
    for (const Sprite& sprite : sprites) {
        // The offset runs on from one sprite to the next, one byte for eight pixels.
        for (std::size_t start = 0; start < sprite.pixels.size(); start += 8, ++at) {
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t pixel = sprite.pixels[start + static_cast<std::size_t>(x)];
                const auto bit = static_cast<std::uint8_t>(1u << (7 - x));
                if (pixel == Sprite::kTransparent) {
                    // With a plane size of 100, the first mask byte is at 2 + 400 = 402. The
                    // colour bits of a transparent pixel stay 0.
                    out[at + kMaskPlane * plane_size] |= bit;
                    continue;
                }
                for (int plane = 0; plane < kColourPlanes; ++plane) {
                    if ((pixel >> plane) & 1) out[at + static_cast<std::size_t>(plane) * plane_size] |= bit;
                }
            }
        }
    }
    return out;
}

Bytes write_sprite_file(const std::vector<Sprite>& sprites) { return huff_compress(write_sprite_planes(sprites)); }

} // namespace gw2::enc
