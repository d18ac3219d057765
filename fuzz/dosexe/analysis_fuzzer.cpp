// Fuzzes the game tables' reader and the analysis of a load image past the release check. The
// input is a list of patches to a complete image of our own, each aimed at one of the regions
// the readers use, so that mutations land on headers and tables rather than anywhere in 215 KB.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "dosexe/analysis_internal.h"
#include "formats/load_image_layout.h"
#include "tests/dosexe/test_image.h"
#include "world/tables/game_tables.h"

namespace {

struct Region {
    std::size_t start;
    std::size_t length;
};

constexpr std::array<Region, 8> kRegions = {{
    {gw2::kGraphicsHeaderOffset, 0x2D0},                                  // graphics header and bitmap table
    {gw2::kFontOffset, 0x400},                                            // font header, offsets, widths
    {gw2::kFontOffset + 0x400, 0x100},                                    // font glyph rows
    {gw2::kSoundTableOffset, 0x200},                                      // sound table
    {gw2::kSpriteTableOffset, gw2::kSpriteRecordSize* gw2::kSpriteCount}, // sprite table
    {gw2::kGraphicsPlanesOffset, 0x1000},                                 // graphics planes
    {gw2::kDataSegmentOffset, 0x3300},                                    // data segment tables
    {0, gw2::kSupportedImageSize},                                        // anywhere
}};

const gw2::Bytes& base_image() {
    static const gw2::Bytes image = test_image::make_image();
    return image;
}

// Byte 0 bit 0: the next three bytes give a new image size. Then patches:
// region, 16-bit offset into it, length, bytes.
gw2::Bytes patched_image(const std::uint8_t* data, std::size_t size) {
    gw2::Bytes image = base_image();
    std::size_t at = 0;
    if (size >= 4 && (data[0] & 1) != 0) {
        image.resize((data[1] | (data[2] << 8) | (std::size_t{data[3]} << 16)) % 0x40000);
        at = 4;
    } else if (size >= 1) {
        at = 1;
    }
    while (at + 4 <= size) {
        const Region& region = kRegions[data[at] % kRegions.size()];
        const std::size_t offset = region.start + (data[at + 1] | (data[at + 2] << 8)) % region.length;
        const std::size_t length = data[at + 3];
        at += 4;
        for (std::size_t i = 0; i < length && at < size; ++i, ++at) {
            if (offset + i < image.size()) image[offset + i] = data[at];
        }
    }
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw2::Bytes image = patched_image(data, size);
    try {
        gw2::install_game_tables(image);
    } catch (const std::exception&) {
    }
    try {
        const gw2::ExeData exe = gw2::analyse_image(image);
        if (exe.tiles8.size() != static_cast<std::size_t>(exe.tile8_count) * 64) __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
