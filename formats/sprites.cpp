#include "formats/sprites.h"

#include <array>
#include <cstddef>

#include "formats/error.h"
#include "formats/file_names.h"
#include "formats/huff.h"
#include "formats/load_image_layout.h"
#include "formats/planar.h"

namespace gw2 {

namespace {

// A sprite file's name without ".GW2", as the messages name it.
std::string stem_of(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

// Expanded file: plane size S, then colour planes 0 to 3 and the mask plane, S bytes each.
struct SpritePlanes {
    const Bytes& data;
    std::size_t plane_size;

    std::uint8_t byte(int plane, std::size_t offset) const {
        return data[2 + static_cast<std::size_t>(plane) * plane_size + offset];
    }
};

Sprite decode_sprite(const SpritePlanes& planes, int index, std::size_t width_bytes, std::size_t height,
                     std::size_t start) {
    Sprite sprite;
    sprite.table_index = index;
    sprite.width = static_cast<std::int32_t>(width_bytes * 8);
    sprite.height = static_cast<std::int32_t>(height);
    sprite.pixels.resize(width_bytes * 8 * height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t xb = 0; xb < width_bytes; ++xb) {
            const std::size_t offset = start + y * width_bytes + xb;
            std::uint8_t* eight = &sprite.pixels[(y * width_bytes + xb) * 8];
            compose_planar_byte(planes.byte(0, offset), planes.byte(1, offset), planes.byte(2, offset),
                                planes.byte(3, offset), eight);
            // A set mask bit makes the pixel transparent whatever its colour planes hold.
            const std::uint8_t mask = planes.byte(4, offset);
            for (unsigned x = 0; x < 8; ++x) {
                if ((mask >> (7 - x)) & 1u) eight[x] = Sprite::kTransparent;
            }
        }
    }
    return sprite;
}

// Takes from one file the longest run of the next sprites that fits its plane; the run
// must fill the plane exactly.
void cut_sprite_file(const Bytes& data, const std::string& stem, int file_number, std::span<const SpriteSize> sizes,
                     std::vector<Sprite>& sprites) {
    const std::size_t plane_size = read_u16(data, 0);
    if (data.size() != 5 * plane_size + 2) throw Error("unexpected sprite file size: " + stem);

    const SpritePlanes planes{data, plane_size};
    std::size_t used = 0;
    while (sprites.size() < static_cast<std::size_t>(kSpriteCount)) {
        const int index = static_cast<int>(sprites.size());
        const SpriteSize& size = sizes[static_cast<std::size_t>(index)];
        const std::size_t width_bytes = size.width_bytes;
        const std::size_t height = size.height;
        if (used + width_bytes * height > plane_size) break;
        sprites.push_back(decode_sprite(planes, index, width_bytes, height, used));
        sprites.back().file_index = file_number;
        used += width_bytes * height;
    }
    if (used != plane_size) throw Error("sprite sizes do not fill plane: " + stem);
}

} // namespace

std::vector<Sprite> load_sprites(const std::filesystem::path& folder, std::span<const SpriteSize> sizes) {
    if (sizes.size() != static_cast<std::size_t>(kSpriteCount)) throw Error("sprite count mismatch");
    std::vector<Sprite> sprites;
    sprites.reserve(kSpriteCount);
    // The sprites run through the files in their order; the sprite table alone says where
    // one sprite ends and the next begins.
    for (std::size_t i = 0; i < kSpriteFileNames.size(); ++i) {
        const Bytes data = huff_expand(read_whole_file(folder / kSpriteFileNames[i]));
        cut_sprite_file(data, stem_of(kSpriteFileNames[i]), static_cast<int>(i), sizes, sprites);
    }
    if (sprites.size() != static_cast<std::size_t>(kSpriteCount)) throw Error("sprite count mismatch");
    return sprites;
}

} // namespace gw2
