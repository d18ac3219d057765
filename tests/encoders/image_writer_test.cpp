/*
 * Checks the picture, tile and sprite writers against planar bytes worked out by hand, and the
 * compressed forms by expanding them again. Pixels go in as one byte each and come out as bit
 * planes: plane p collects bit p of the pixels, eight to a byte, leftmost in bit 7. The three
 * formats differ in how they order planes, rows and items.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/huff.h"
#include "formats/picture.h"
#include "tools/encoders/picture_writer.h"
#include "tools/encoders/sprite_writer.h"

namespace {

using gw2::Bytes;

Bytes random_indices(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes pixels(size);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random() % 16);
    return pixels;
}

TEST(PictureWriter, EncodesPlanesLeftmostPixelInBitSeven) {
    const Bytes pixels = {1, 0, 0, 0, 0, 0, 0, 8, 15, 2, 2, 2, 2, 2, 2, 2};
    // Pixel 1 at the left of row 0 and pixel 15 at the left of row 1 have bit 0 set, so both rows
    // give 0x80.
    EXPECT_EQ(gw2::enc::encode_plane(pixels, 8, 2, 0), (Bytes{0x80, 0x80}));
    EXPECT_EQ(gw2::enc::encode_plane(pixels, 8, 2, 1), (Bytes{0x00, 0xFF}));
    EXPECT_EQ(gw2::enc::encode_plane(pixels, 8, 2, 3), (Bytes{0x01, 0x80}));
    // 4 by 4 still matches the 16 pixels, so it is the width, not a multiple of 8, that must be
    // refused.
    EXPECT_THROW(gw2::enc::encode_plane(pixels, 4, 4, 0), std::invalid_argument);
}

TEST(PictureWriter, WritesThePicLayoutPlainAndCompressed) {
    gw2::Picture picture{16, 3, random_indices(48, 3)};
    const Bytes plain = gw2::enc::write_pic(picture);
    ASSERT_EQ(plain.size(), 8u + 4 * 2 * 3);
    EXPECT_EQ((Bytes{plain.begin(), plain.begin() + 8}), (Bytes{'P', 'I', 'C', 0, 2, 0, 3, 0}));
    // A plane takes 2 bytes by 3 rows = 6, so plane 1 starts at 8 + 6 = 14.
    EXPECT_EQ((Bytes{plain.begin() + 8 + 6, plain.begin() + 14 + 6}), gw2::enc::encode_plane(picture.pixels, 16, 3, 1));
    EXPECT_EQ(gw2::huff_expand(gw2::enc::write_pic_compressed(picture)), plain);
}

TEST(TileWriter, PutsPlanePAtBytes32pOfEachTile) {
    gw2::TileSet tiles{2, Bytes(512, 0)};
    tiles.pixels[256 + 16 * 5 + 9] = 0b1010; // tile 1, row 5, column 9
    const Bytes file = gw2::enc::write_tiles(tiles);
    ASSERT_EQ(file.size(), 256u);
    Bytes expected(256, 0);
    // Tile 1 starts at byte 128. Value 0b1010 sets planes 1 and 3; row 5 starts 10 bytes into a
    // plane, and column 9 is bit 6 of that row's second byte, 0x40.
    expected[128 + 32 * 1 + 2 * 5 + 1] = 0x40;
    expected[128 + 32 * 3 + 2 * 5 + 1] = 0x40;
    EXPECT_EQ(file, expected);
}

TEST(SpriteWriter, LaysSpritesBackToBackWithTheMaskPlaneLast) {
    gw2::Sprite first;
    first.width = 8;
    first.height = 1;
    // 255 marks a transparent pixel: it sets the mask bit and leaves all four colour planes clear.
    first.pixels = {255, 15, 0, 0, 0, 0, 0, 1};
    gw2::Sprite second;
    second.width = 16;
    second.height = 1;
    second.pixels = Bytes(16, 4);
    second.pixels[15] = 255;
    const Bytes planes = gw2::enc::write_sprite_planes({first, second});
    // S = 1 + 2 bytes; planes 0..3 then the mask.
    const Bytes expected = {3,    0,    0x41, 0x00, 0x00, // plane 0
                            0x40, 0x00, 0x00,             // plane 1
                            0x40, 0xFF, 0xFE,             // plane 2
                            0x40, 0x00, 0x00,             // plane 3
                            0x80, 0x00, 0x01};            // mask
    EXPECT_EQ(planes, expected);
    EXPECT_EQ(gw2::huff_expand(gw2::enc::write_sprite_file({first, second})), expected);
    EXPECT_EQ(gw2::enc::write_sprite_planes({}), (Bytes{0, 0}));
}

} // namespace
