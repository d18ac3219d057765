/*
 * Writes sprite files with the encoders, loads them again with load_sprites and compares the
 * result with the sprites that went in. The sprite files hold bit planes without sizes of their
 * own; the table of sizes passed to the loader decides where one sprite ends and the next begins,
 * and when reading moves on to the next file. Sizes, contents and file boundaries are therefore
 * generated from the sprite index, so any test can rebuild what a given sprite should be. The last
 * test damages one file at a time and expects a particular message.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "formats/load_image_layout.h"
#include "formats/sprites.h"
#include "tests/support/test_folders.h"
#include "tools/encoders/huff_writer.h"
#include "tools/encoders/sprite_writer.h"

namespace gw2 {
namespace {

using test::message_of;
using test::TempFolder;
using test::write_bytes;

// Listed in the order in which the loader reads them: the position in this array is the file_index
// expected for a sprite.
constexpr std::array<const char*, 5> kFiles = {"S_VELT.GW2", "S_CHUNK1.GW2", "S_CHUNK2.GW2", "S_FRANK.GW2",
                                               "S_MASTER.GW2"};

using Size = SpriteSize;

// Builds a sprite whose pixels depend on its index and the pixel position, so data cut at the
// wrong place does not match. A width or height of 0 gives an empty pixel list.
Sprite make_sprite(int index, Size size) {
    Sprite sprite;
    sprite.table_index = index;
    // The table gives widths in bytes of a plane, with one bit per pixel, so 3 bytes make 24
    // pixels.
    sprite.width = size.width_bytes * 8;
    sprite.height = size.height;
    sprite.pixels.resize(static_cast<std::size_t>(sprite.width * sprite.height));
    for (std::size_t p = 0; p < sprite.pixels.size(); ++p) {
        // The remainder runs from 0 to 16: the 16 colours, and one value more that stands for
        // transparent. The first pixel of sprite 11 gives 33 % 17 = 16 and is transparent; its
        // second gives 40 % 17 = 6.
        const auto value = static_cast<std::uint8_t>((p * 7 + static_cast<std::size_t>(index) * 3) % 17);
        sprite.pixels[p] = value == 16 ? Sprite::kTransparent : value;
    }
    return sprite;
}

// Sizes of the 199 sprites; every fifth is empty, and so is sprite 40, right after the
// last sprite that fits into the first file.
std::vector<Size> varied_sizes() {
    std::vector<Size> sizes;
    for (int j = 0; j < kSpriteCount; ++j) {
        // Sprite 80 gets 1 + 2 = 3 bytes by 3 + 3 = 6 rows, so 18 bytes in a plane. Sprite 4 has a
        // width but height 0, which makes it empty.
        Size size{static_cast<std::uint8_t>(1 + j % 3), static_cast<std::uint16_t>(j % 5 == 4 ? 0 : 3 + j % 7)};
        if (j == 40) size = {0, 9}; // empty: belongs to the file that is being read when its turn comes
        sizes.push_back(size);
    }
    return sizes;
}

class SpriteFilesTest : public ::testing::Test {
protected:
    // Writes file f with the sprites [first, last) of `sizes`.
    void write_file(std::size_t file, const std::vector<Size>& sizes, int first, int last) {
        std::vector<Sprite> sprites;
        for (int j = first; j < last; ++j) sprites.push_back(make_sprite(j, sizes[static_cast<std::size_t>(j)]));
        write_bytes(folder_.path() / kFiles[file], enc::write_sprite_file(sprites));
    }
    // Compresses the given bytes as they are, without the sprite encoder, so a test can supply
    // plane data that the encoder would not produce.
    void write_expanded(std::size_t file, const Bytes& expanded) {
        write_bytes(folder_.path() / kFiles[file], enc::huff_compress(expanded));
    }
    // The five files split at sprites 40 (exclusive, so 40 starts file 1), 80, 120, 160.
    void write_split_files(const std::vector<Size>& sizes) {
        // Neighbouring bounds form half-open ranges: sprites 0 to 40 go into the first file, 41 to
        // 79 into the second, and so on up to the last sprite.
        const int bounds[] = {0, 41, 80, 120, 160, kSpriteCount};
        for (std::size_t f = 0; f < 5; ++f) write_file(f, sizes, bounds[f], bounds[f + 1]);
    }

    TempFolder folder_;
};

TEST_F(SpriteFilesTest, TakesTheWholeTableOfSizes) {
    const std::vector<Size> sizes = varied_sizes();
    write_split_files(sizes);
    // One size fewer than kSpriteCount must be refused, although the files themselves are intact.
    const std::vector<Size> short_table(sizes.begin(), sizes.end() - 1);
    EXPECT_EQ(message_of([&] { load_sprites(folder_.path(), short_table); }), "sprite count mismatch");
    EXPECT_EQ(load_sprites(folder_.path(), sizes).size(), static_cast<std::size_t>(kSpriteCount));
}

TEST_F(SpriteFilesTest, CutsTheFilesByTheTableAndRecordsTheFileOfEachSprite) {
    const std::vector<Size> sizes = varied_sizes();
    write_split_files(sizes);

    const std::vector<Sprite> sprites = load_sprites(folder_.path(), sizes);
    ASSERT_EQ(sprites.size(), static_cast<std::size_t>(kSpriteCount));
    for (int j = 0; j < kSpriteCount; ++j) {
        const Sprite expected = make_sprite(j, sizes[static_cast<std::size_t>(j)]);
        const Sprite& got = sprites[static_cast<std::size_t>(j)];
        ASSERT_EQ(got.table_index, j);
        ASSERT_EQ(got.width, expected.width) << "sprite " << j;
        ASSERT_EQ(got.height, expected.height) << "sprite " << j;
        ASSERT_EQ(got.pixels, expected.pixels) << "sprite " << j;
        // Mirrors the bounds in write_split_files. Sprite 40 is empty and takes no bytes, so it
        // counts as part of file 0, which is still being read at that point.
        const int file = j <= 40 ? 0 : j < 80 ? 1 : j < 120 ? 2 : j < 160 ? 3 : 4;
        ASSERT_EQ(got.file_index, file) << "sprite " << j;
    }
}

TEST_F(SpriteFilesTest, MaskBitWinsOverColourAndZeroColourIsOpaqueBlack) {
    std::vector<Size> sizes(kSpriteCount, Size{0, 0});
    sizes[0] = {1, 1}; // the only sprite with pixels; all others are empty and go to S_VELT
    // S = 1: planes 0 to 3, then the mask.
    write_expanded(0, Bytes{1, 0, 0xFE, 0x0C, 0x00, 0x88, 0xF0});
    // A plane size of 0 and no planes: the valid form of a file without sprite data.
    for (std::size_t f = 1; f < 5; ++f) write_expanded(f, Bytes{0, 0});

    const std::vector<Sprite> sprites = load_sprites(folder_.path(), sizes);
    ASSERT_EQ(sprites.size(), static_cast<std::size_t>(kSpriteCount));
    // The highest bit is the leftmost pixel. Mask F0 makes the first four transparent although
    // planes 0 and 3 have bits set there. The fifth pixel, bit 3, is set in planes 0, 1 and 3,
    // which gives 1 + 2 + 8 = 11. The last pixel has no bit set in any plane or in the mask, so it
    // is colour 0 and not transparent.
    EXPECT_EQ(sprites[0].pixels, (Bytes{255, 255, 255, 255, 1 | 2 | 8, 1 | 2, 1, 0}));
    // Empty sprites need no further data, so all of them are taken while the first file is being
    // read.
    EXPECT_EQ(sprites[198].file_index, 0);
    EXPECT_TRUE(sprites[198].pixels.empty());
}

TEST_F(SpriteFilesTest, BrokenFilesGiveTheirMessages) {
    const std::vector<Size> sizes = varied_sizes();
    // Returns the expanded content of a file, the plane size and the planes, so that a case can
    // alter it before compression.
    const auto plane_of = [&](int first, int last) {
        std::vector<Sprite> sprites;
        for (int j = first; j < last; ++j) sprites.push_back(make_sprite(j, sizes[static_cast<std::size_t>(j)]));
        return enc::write_sprite_planes(sprites);
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing file", [&] { std::filesystem::remove(folder_.path() / "S_CHUNK2.GW2"); },
         "cannot open " + folder_.file("S_CHUNK2.GW2").string()},
        {"not HUFF",
         [&] {
             write_bytes(folder_.path() / "S_FRANK.GW2", Bytes{1, 2, 3});
         },
         "not a HUFF file"},
        {"under 2 bytes", [&] { write_expanded(1, Bytes{7}); }, "unexpected end of data"},
        {"5S + 3 bytes",
         [&] {
             // An intact file expands to 2 + 5S bytes, the size word and five planes of S bytes.
             // The extra byte breaks that rule.
             Bytes planes = plane_of(80, 120);
             planes.push_back(0);
             write_expanded(2, planes);
         },
         "unexpected sprite file size: S_CHUNK2"},
        {"plane ends inside the next sprite",
         [&] {
             // One byte more than sprites 41 to 79 take: sprite 80 (18 bytes) cannot fit.
             const std::size_t size = plane_of(41, 80).size() / 5 + 1;
             Bytes planes(2 + 5 * size, 0);
             // Stores the enlarged plane size at the start, so the total length still fits 2 + 5S
             // and the failure comes from the sprite sizes instead.
             put_u16(planes, 0, static_cast<std::uint16_t>(size));
             write_expanded(1, planes);
         },
         "sprite sizes do not fill plane: S_CHUNK1"},
        {"fifth file not empty after all 199",
         [&] {
             // The fourth file takes all remaining sprites, so the table is used up before the
             // fifth is read.
             write_file(3, sizes, 120, kSpriteCount);
             // Plane size 2 followed by ten zero bytes is well formed by length, but no sprite is
             // left to use those planes.
             write_expanded(4, Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         "sprite sizes do not fill plane: S_MASTER"},
        {"fewer than 199 sprites", [&] { write_file(4, sizes, 160, 198); }, "sprite count mismatch"},
    };
    for (const Case& c : cases) {
        // Restores all five files first, so each case has only its own damage.
        write_split_files(sizes);
        c.damage();
        EXPECT_EQ(message_of([&] { load_sprites(folder_.path(), sizes); }), c.message) << c.what;
    }
}

} // namespace
} // namespace gw2
