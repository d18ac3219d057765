/*
 * Tests the decoding of four-plane pictures and 16 x 16 tiles into one colour index per byte. Most
 * inputs are random indices sent through the encoders and back, while a few byte arrays written by
 * hand fix the order of planes and bits, which a round trip alone could not show. A picture may be
 * stored plain or HUFF-compressed and goes through the same decoder either way. The failure cases
 * damage one property each and compare the message.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/picture.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"
#include "tools/encoders/huff_writer.h"
#include "tools/encoders/picture_writer.h"

namespace gw2 {
namespace {

using test::message_of;

// Only text for error messages: the decoder is given the bytes, and nothing opens this path.
constexpr const char* kPath = "Game/TITLE1.GW2";

// Indices stay within 0 to 15, because four planes carry four bits per pixel and a larger value
// could not survive the round trip. The same seed gives the same pixels again.
Bytes random_indices(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes pixels(size);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random() % 16);
    return pixels;
}

Picture random_picture(int width, int height, unsigned seed) {
    return {width, height, random_indices(static_cast<std::size_t>(width * height), seed)};
}

TEST(LoadPicture, RoundTripsPlainAndCompressedAlike) {
    // The widths are multiples of 8, as a plane byte covers eight pixels. The last two sizes have
    // no pixels and must still keep their width and height.
    const std::pair<int, int> sizes[] = {{8, 1}, {16, 3}, {320, 200}, {8, 333}, {0, 5}, {24, 0}};
    unsigned seed = 1;
    for (const auto& [width, height] : sizes) {
        const Picture picture = random_picture(width, height, seed++);
        for (const bool compressed : {false, true}) {
            const Bytes file = compressed ? enc::write_pic_compressed(picture) : enc::write_pic(picture);
            const Picture read = decode_picture(file, kPath);
            EXPECT_EQ(read.width, width) << width << "x" << height << (compressed ? " compressed" : "");
            EXPECT_EQ(read.height, height);
            EXPECT_EQ(read.pixels, picture.pixels);
        }
    }
}

TEST(LoadPicture, ComposesTheFourPlanes) {
    // One row of 8 pixels: plane p has only pixel p set, plane 3 also the last pixel.
    const Bytes file = {'P', 'I', 'C', 0x5A, 1, 0, 1, 0, 0x80, 0x40, 0x20, 0x11};
    // Bit 7 is the leftmost pixel and plane p adds 1 << p. Plane 3 holds 0x11, bits 4 and 0, so
    // pixels 3 and 7 become 8.
    EXPECT_EQ(decode_picture(file, kPath).pixels, (Bytes{1, 2, 4, 8, 0, 0, 0, 8}));
}

TEST(LoadPicture, ToleratesExtraBytesAndAnyFourthByte) {
    Bytes file = enc::write_pic(random_picture(16, 4, 9));
    const Picture expected = decode_picture(file, kPath);
    // The signature is three letters long; the byte after it has no say in the decoding.
    file[3] = 0xFF;
    file.insert(file.end(), {1, 2, 3});
    EXPECT_EQ(decode_picture(file, kPath).pixels, expected.pixels);
}

TEST(LoadPicture, FailureMessages) {
    // Its last byte belongs to the last plane, so the header stays whole and only the plane data
    // is short.
    Bytes one_short = enc::write_pic(random_picture(16, 4, 2));
    one_short.pop_back();
    Bytes not_a_pic = enc::write_pic(random_picture(8, 2, 3));
    not_a_pic[2] = 'X';
    Bytes damaged_huff = enc::write_pic_compressed(random_picture(64, 64, 4));
    // The HUFF signature at the front survives, so the file still goes to the decompressor and
    // fails there.
    damaged_huff.resize(damaged_huff.size() - 10);
    // Eight header bytes and one of data. Both size words are 65535, so a single plane would need
    // 4,294,836,225 bytes and the four together more than 32 bits can count.
    const Bytes claims_huge = {'P', 'I', 'C', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    // The PIC signature and size are checked after decompression, so a compressed file can give
    // the same messages as a plain one. Errors from the decompressor itself come through without
    // the path. The 7-byte case has the signature but lacks the last byte of the header.
    const Case cases[] = {
        {"empty", {}, std::string("not a PIC image: ") + kPath},
        {"7 bytes", {'P', 'I', 'C', 0, 0, 0, 0}, std::string("not a PIC image: ") + kPath},
        {"no signature", not_a_pic, std::string("not a PIC image: ") + kPath},
        {"compressed data that is not a PIC", enc::huff_compress(not_a_pic), std::string("not a PIC image: ") + kPath},
        {"one byte short", one_short, "PIC data truncated"},
        {"one byte short, compressed", enc::huff_compress(one_short), "PIC data truncated"},
        {"65535 x 65535 claimed", claims_huge, "PIC data truncated"},
        {"damaged compression", damaged_huff, "HUFF stream truncated"},
        {"HUFF signature, short header", {'H', 'U', 'F', 'F', 0, 0, 0, 0}, "not a HUFF file"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_of([&] { decode_picture(c.file, kPath); }), c.message) << c.name;
}

TEST(LoadPicture, ReadsAFileByPath) {
    test::TempFolder folder;
    const Picture picture = random_picture(16, 2, 5);
    EXPECT_EQ(load_picture(folder.write("PROGPIC.GW2", enc::write_pic_compressed(picture))).pixels, picture.pixels);
    const std::filesystem::path bad = folder.write("TITLE2.GW2", Bytes(20, 'x'));
    // Here the path in the message is the one that was really opened.
    EXPECT_EQ(message_of([&] { load_picture(bad); }), "not a PIC image: " + bad.string());
    const std::filesystem::path missing = folder.file("TITLE1.GW2");
    EXPECT_EQ(message_of([&] { load_picture(missing); }), "cannot open " + missing.string());
}

TEST(LoadTiles, RoundTripsRandomTileSets) {
    for (const int count : {1, 2, 1000}) {
        // The count doubles as the seed, so each set has its own pixels.
        const TileSet tiles{count, random_indices(static_cast<std::size_t>(count) * 256, static_cast<unsigned>(count))};
        const TileSet read = decode_tiles(enc::write_tiles(tiles));
        EXPECT_EQ(read.count, count);
        EXPECT_EQ(read.pixels, tiles.pixels);
    }
}

TEST(LoadTiles, ComposesPlanesIntoColourIndices) {
    for (const int plane : {0, 1, 2, 3}) {
        Bytes tile(128, 0);
        // A tile holds its planes one after another, 32 bytes each. Filling one plane sets a
        // single bit in all 256 pixels: plane 2 gives 4 everywhere.
        std::fill_n(tile.begin() + 32 * plane, 32, 0xFF);
        EXPECT_EQ(decode_tiles(tile).pixels, Bytes(256, static_cast<std::uint8_t>(1 << plane))) << plane;
    }
    // Pixel (x, y) is bit 7 - x % 8 of byte 32p + 2y + x / 8.
    Bytes tile(128, 0);
    // Byte 64 + 6 + 1 = 71 is the right half of row 3 in plane 2. Its lowest bit is x = 15, so
    // pixel 3 * 16 + 15 = 63 becomes 4.
    tile[32 * 2 + 2 * 3 + 1] = 0x01;
    Bytes expected(256, 0);
    expected[16 * 3 + 15] = 4;
    EXPECT_EQ(decode_tiles(tile).pixels, expected);
}

TEST(LoadTiles, SizeMustBeANonZeroMultipleOf128) {
    EXPECT_EQ(decode_tiles(Bytes(128, 0)).count, 1);
    // 0 is a multiple of 128 in arithmetic, but an empty file is refused with the same message.
    for (const std::size_t size : {0u, 127u, 129u, 255u}) {
        EXPECT_EQ(message_of([&] { decode_tiles(Bytes(size, 0)); }), "EGATILES size is not a multiple of 128") << size;
    }
    test::TempFolder folder;
    // The tile count comes from the file size alone: 384 / 128 = 3.
    EXPECT_EQ(load_tiles(folder.write("EGATILES.GW2", Bytes(384, 0))).count, 3);
    const std::filesystem::path missing = folder.file("NONE.GW2");
    EXPECT_EQ(message_of([&] { load_tiles(missing); }), "cannot open " + missing.string());
}

} // namespace
} // namespace gw2
