/*
 * Turns EGA plane data into one colour index per pixel, for pictures and for 16 by 16 tiles.
 * Picture bytes go through huff_expand if they are marked for it, then through a header check that
 * yields the size. Tile bytes have no header, so their count comes from the file length alone.
 * Both paths check the length before they index the planes.
 */
#include "formats/picture.h"

#include "formats/error.h"
#include "formats/huff.h"
#include "formats/planar.h"

namespace gw2 {

namespace {

constexpr std::size_t kPicHeaderBytes = 8;
constexpr std::size_t kTileBytes = 128;
constexpr std::size_t kTilePlaneBytes = 32;
constexpr std::size_t kTileSide = 16;

bool starts_with(const Bytes& bytes, const char* signature, std::size_t size) {
    if (bytes.size() < size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(signature[i])) return false;
    }
    return true;
}

Picture decode_pic_layout(const Bytes& data, const std::string& path) {
    // The size test comes first so that the reads at 4 and 6 stay inside the data.
    if (data.size() < kPicHeaderBytes || !starts_with(data, "PIC", 3)) {
        throw Error("not a PIC image: " + path);
    }
    const std::size_t width_bytes = read_u16(data, 4);
    const std::size_t height = read_u16(data, 6);
    const std::size_t plane = width_bytes * height;
    // 40 width bytes by 200 rows make planes of 8000 bytes, so at least 32008 bytes are needed and
    // 64000 pixels come out. Bytes past the fourth plane are ignored.
    if (data.size() < 4 * plane + kPicHeaderBytes) throw Error("PIC data truncated");

    Picture picture;
    picture.width = static_cast<std::int32_t>(8 * width_bytes);
    picture.height = static_cast<std::int32_t>(height);
    picture.pixels.resize(8 * plane);
    const std::uint8_t* planes = data.data() + kPicHeaderBytes;
    for (std::size_t i = 0; i < plane; ++i) {
        compose_planar_byte(planes[i], planes[plane + i], planes[2 * plane + i], planes[3 * plane + i],
                            &picture.pixels[8 * i]);
    }
    return picture;
}

} // namespace

Picture decode_picture(const Bytes& file, const std::string& path) {
    if (starts_with(file, "HUFF", 4)) return decode_pic_layout(huff_expand(file), path);
    return decode_pic_layout(file, path);
}

Picture load_picture(const std::filesystem::path& path) {
    return decode_picture(read_whole_file(path), path_text(path));
}

TileSet decode_tiles(const Bytes& file) {
    // Zero is a multiple of 128 too, so an empty file needs its own test.
    if (file.empty() || file.size() % kTileBytes != 0) {
        throw Error("EGATILES size is not a multiple of 128");
    }
    TileSet tiles;
    const std::size_t count = file.size() / kTileBytes;
    tiles.count = static_cast<std::int32_t>(count);
    tiles.pixels.resize(count * kTileSide * kTileSide);
    for (std::size_t t = 0; t < count; ++t) {
        const std::uint8_t* tile = file.data() + t * kTileBytes;
        // Each tile row is two bytes per plane; each byte is eight pixels.
        for (std::size_t i = 0; i < kTilePlaneBytes; ++i) {
            // Byte 5 of a plane is the right half of row 2, so it fills pixels 40 to 47 of the
            // tile.
            compose_planar_byte(tile[i], tile[kTilePlaneBytes + i], tile[2 * kTilePlaneBytes + i],
                                tile[3 * kTilePlaneBytes + i], &tiles.pixels[t * 256 + 8 * i]);
        }
    }
    return tiles;
}

TileSet load_tiles(const std::filesystem::path& path) { return decode_tiles(read_whole_file(path)); }

} // namespace gw2
