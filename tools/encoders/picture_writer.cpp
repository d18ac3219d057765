/*
 * Converts colour-index pixels into planar EGA-style files, one bit of each index per plane.
 * plane_byte packs eight pixels for one plane, and both layouts are built on it: pictures store
 * each plane whole through encode_plane, while tiles keep their four planes together. The
 * compressed picture is the plain file passed through huff_compress.
 */
#include "tools/encoders/picture_writer.h"

#include <stdexcept>

#include "tools/encoders/huff_writer.h"

namespace gw2::enc {

namespace {

constexpr int kTileSide = 16;
constexpr std::size_t kTileBytes = 128;
constexpr std::size_t kTilePlaneBytes = 32;

// Reads exactly eight pixels. With plane 0, the pixels 1,0,0,0,0,0,0,1 give 0x81.
std::uint8_t plane_byte(const std::uint8_t* eight_pixels, int plane) {
    std::uint8_t byte = 0;
    for (int x = 0; x < 8; ++x) {
        const int bit = (eight_pixels[x] >> plane) & 1;
        byte = static_cast<std::uint8_t>(byte | (bit << (7 - x)));
    }
    return byte;
}

} // namespace

Bytes encode_plane(const Bytes& pixels, int width, int height, int plane) {
    // A width that is a multiple of 8 keeps each group of eight pixels within one row, so the loop
    // below can ignore row ends.
    if (width < 0 || height < 0 || width % 8 != 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("image is not width x height pixels with width a multiple of 8");
    }
    Bytes out;
    out.reserve(pixels.size() / 8);
    for (std::size_t at = 0; at < pixels.size(); at += 8) out.push_back(plane_byte(&pixels[at], plane));
    return out;
}

Bytes write_pic(const Picture& picture) {
    // A width that isn't a multiple of 8 is rounded down here, then rejected by encode_plane
    // before a file is returned.
    const int width_bytes = picture.width / 8;
    if (width_bytes > 0xFFFF || picture.height > 0xFFFF) throw std::invalid_argument("picture too large");
    Bytes out{'P', 'I', 'C', 0};
    append_u16(out, static_cast<std::uint16_t>(width_bytes));
    append_u16(out, static_cast<std::uint16_t>(picture.height));
    for (int plane = 0; plane < 4; ++plane) {
        const Bytes bits = encode_plane(picture.pixels, picture.width, picture.height, plane);
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

Bytes write_pic_compressed(const Picture& picture) { return huff_compress(write_pic(picture)); }

Bytes write_tiles(const TileSet& tiles) {
    const auto count = static_cast<std::size_t>(tiles.count);
    // The sign is tested first, so the wrapped value of a negative count is never used.
    if (tiles.count < 0 || tiles.pixels.size() != count * kTileSide * kTileSide) {
        throw std::invalid_argument("tile set is not count x 256 pixels");
    }
    Bytes out(count * kTileBytes, 0);
    for (std::size_t t = 0; t < count; ++t) {
        for (std::size_t y = 0; y < kTileSide; ++y) {
            for (std::size_t half = 0; half < 2; ++half) {
                const std::uint8_t* eight = &tiles.pixels[t * 256 + y * kTileSide + half * 8];
                for (int plane = 0; plane < 4; ++plane) {
                    // Each plane has 2 bytes a row: plane 2, row 3, right half is byte 64 + 6 + 1
                    // = 71 of its tile.
                    out[t * kTileBytes + static_cast<std::size_t>(plane) * kTilePlaneBytes + 2 * y + half] =
                        plane_byte(eight, plane);
                }
            }
        }
    }
    return out;
}

} // namespace gw2::enc
