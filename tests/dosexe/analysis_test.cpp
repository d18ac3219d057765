/*
 * Checks the decoding of tiles, bitmaps, font, sounds and data-segment values from an uncompressed
 * load image, and the errors raised when that data is damaged or cut short. Most tests take a
 * fresh image from the shared fixture, change a few bytes or its length, and hand it to the whole
 * analysis or to a single reader. Tile and bitmap pixels are mostly compared with colours worked
 * out again from the image's own planes, while font, sound and data-segment results are compared
 * with literals that must stay in step with the fixture. Failures are told apart by exact message
 * text or by std::out_of_range.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dosexe/analysis.h"
#include "dosexe/analysis_internal.h"
#include "formats/crc32.h"
#include "formats/error.h"
#include "tests/dosexe/test_image.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"
#include "tools/encoders/lzexe_packer.h"

namespace {

using gw2::Bytes;
using test_image::put16;

const char* const kUnsupported = "unsupported VELT.EXE (expected the Vantorel release, version 1.12)";
const char* const kPastEnd = "read past end of executable image";
const char* const kGraphicsPastEnd = "graphics data past end of image";

using gw2::test::message_of;

using gw2::test::TempFolder;

// Colour index of bit `bit` (7 = leftmost) of the plane bytes at `index` into each plane.
int plane_pixel(const Bytes& image, std::size_t index, int bit) {
    int colour = 0;
    // Plane p supplies bit p of the colour: a pixel set only in planes 0 and 3 gives 1 + 8 = 9.
    for (std::size_t p = 0; p < 4; ++p)
        colour |= ((image[test_image::kGraphicsPlanesOffset + p * test_image::kPlaneSize + index] >> bit) & 1) << p;
    return colour;
}

TEST(AnalyseExe, FileErrors) {
    TempFolder folder;
    const std::filesystem::path missing = folder.file("x-missing") / "VELT.EXE";
    EXPECT_EQ(message_of([&] { gw2::analyse_exe(missing); }), "cannot open " + missing.string());
    // Only the two letters of the DOS signature are set, so the file gets past that check and
    // fails on the missing LZEXE mark. The one-byte file below is refused with the other message.
    Bytes plain_mz(64, 0);
    plain_mz[0] = 'M';
    plain_mz[1] = 'Z';
    EXPECT_EQ(message_of([&] { gw2::analyse_exe(folder.write("VELT.EXE", plain_mz)); }),
              "not an LZEXE 0.91 executable");
    EXPECT_EQ(message_of([&] { gw2::analyse_exe(folder.write("M", {'M'})); }), kUnsupported);
}

TEST(AnalyseImage, TilesAndBitmaps) {
    Bytes image = test_image::make_image();
    const std::size_t plane = test_image::kPlaneSize;
    // Tile 0, row 0: plane 0 gives the leftmost pixel bit 0, plane 3 the rightmost bit 3.
    for (std::size_t p = 0; p < 4; ++p)
        image[test_image::kGraphicsPlanesOffset + p * plane] = p == 0 ? 0x80 : p == 3 ? 0x01 : 0;
    const gw2::ExeData data = gw2::analyse_image(image);
    // Counts and sizes are asserted, not just expected, because the lines after them index into
    // the vectors.
    ASSERT_EQ(data.tile8_count, 4);
    ASSERT_EQ(data.tiles8.size(), 4u * 64);
    EXPECT_EQ(data.tiles8[0], 1);
    EXPECT_EQ(data.tiles8[7], 8);
    for (std::size_t x = 1; x < 7; ++x) EXPECT_EQ(data.tiles8[x], 0);
    // Row r of tile g is byte 8 * g + r of each plane, so tile 2, row 3 is read from byte 19.
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t r = 0; r < 8; ++r)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(data.tiles8[64 * g + 8 * r + static_cast<std::size_t>(x)],
                          plane_pixel(image, 8 * g + r, 7 - x));

    ASSERT_EQ(data.bitmaps.size(), 3u);
    const gw2::Bitmap& death = data.bitmaps[0];
    EXPECT_EQ(death.name, "DEATH1");
    EXPECT_EQ(death.width, 16);
    EXPECT_EQ(death.height, 3);
    ASSERT_EQ(death.pixels.size(), 48u);
    // Rows are 2 bytes wide, so pixel x = 9 of row 1 comes from byte 2 + 1 = 3 after the bitmap
    // base, bit 7 - 1 = 6.
    for (std::size_t y = 0; y < 3; ++y)
        for (std::size_t x = 0; x < 16; ++x)
            EXPECT_EQ(death.pixels[16 * y + x],
                      plane_pixel(image, test_image::kBitmapBase + 2 * y + x / 8, static_cast<int>(7 - x % 8)));
    EXPECT_EQ(data.bitmaps[1].name, "ABCDEFGH");
    // This bitmap is 8 pixels wide, so pixel 8 opens row 1: one byte after its offset 0x20.
    EXPECT_EQ(data.bitmaps[1].pixels[8], plane_pixel(image, test_image::kBitmapBase + 0x21, 7));
    EXPECT_EQ(data.bitmaps[2].name, "EMPTY");
    EXPECT_TRUE(data.bitmaps[2].pixels.empty());
}

TEST(AnalyseImage, FontGlyphsStartOneBlockPastTheirOffset) {
    const gw2::ExeData data = gw2::analyse_image(test_image::make_image());
    const gw2::Font& font = data.font;
    EXPECT_EQ(font.height, 3);
    EXPECT_EQ(font.widths[0], 0);
    EXPECT_TRUE(font.glyphs[0].empty()); // its offset 0xFFFF is never used
    EXPECT_EQ(font.widths['A'], 5);
    // The rows 0x70, 0x88 and 0xF8 cut to their top 5 bits: 01110, 10001, 11111.
    EXPECT_EQ(font.glyphs['A'], (Bytes{0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(font.widths['W'], 10);
    // Ten pixels need 2 bytes a row, so the block skipped before this glyph is 6 bytes, not 3. The
    // first row, 0x80 0x40, sets pixels 0 and 9.
    EXPECT_EQ(font.glyphs['W'], (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, //
                                       1, 1, 1, 1, 1, 1, 1, 1, 1, 1, //
                                       0, 0, 0, 0, 0, 0, 0, 1, 1, 0}));
    for (std::size_t c = 0; c < 256; ++c) {
        if (c != 'A' && c != 'W') {
            EXPECT_TRUE(font.glyphs[c].empty()) << c;
        }
    }
}

TEST(AnalyseImage, SoundTable) {
    const gw2::ExeData data = gw2::analyse_image(test_image::make_image());
    // The table holds three sounds; entry 0 is an empty one put before them, so record j of the
    // table is entry j here.
    ASSERT_EQ(data.sound_table.size(), 4u);
    EXPECT_EQ(data.sound_table[0].name, "");
    EXPECT_EQ(data.sound_table[0].priority, 0);
    EXPECT_TRUE(data.sound_table[0].values.empty());
    EXPECT_EQ(data.sound_table[1].name, "JUMP");
    EXPECT_EQ(data.sound_table[1].priority, 5);
    // Only 0xFFFF ends the list; the 0 is an ordinary value and is kept.
    EXPECT_EQ(data.sound_table[1].values, (std::vector<std::uint16_t>{100, 200, 0}));
    // Twelve characters fill the name field to the end of the 16-byte record, leaving no room for
    // a closing zero.
    EXPECT_EQ(data.sound_table[2].name, "ABCDEFGHIJKL");
    EXPECT_EQ(data.sound_table[2].priority, 255);
    EXPECT_TRUE(data.sound_table[2].values.empty());
    EXPECT_EQ(data.sound_table[3].name, "AGAIN");
    EXPECT_EQ(data.sound_table[3].values, data.sound_table[1].values);

    Bytes none = test_image::make_image();
    put16(none, test_image::kSoundTableOffset + 6, 0);
    EXPECT_EQ(gw2::analyse_image(none).sound_table.size(), 1u);
}

// Points sound 1 at a run of `value_count` values closed by 0xFFFF. The remainder keeps the values
// themselves below 0xFFFF, so none of them can end the sound early.
Bytes with_long_sound(std::size_t value_count) {
    Bytes image = test_image::make_image();
    const std::size_t start = test_image::kSoundTableOffset + 0x1000;
    put16(image, test_image::kSoundTableOffset + 16, 0x1000);
    for (std::size_t i = 0; i < value_count; ++i) put16(image, start + 2 * i, static_cast<std::uint32_t>(i % 0xFFFF));
    put16(image, start + 2 * value_count, 0xFFFF);
    return image;
}

TEST(AnalyseImage, SoundsEndWithin20000Values) {
    EXPECT_EQ(gw2::exe::read_sounds(with_long_sound(20000))[1].values.size(), 20000u);
    EXPECT_EQ(message_of([] { gw2::exe::read_sounds(with_long_sound(20001)); }), "unterminated sound");
}

Bytes cut(Bytes image, std::size_t size) {
    image.resize(size);
    return image;
}

TEST(AnalyseImage, Failures) {
    const Bytes image = test_image::make_image();
    const std::size_t header = test_image::kGraphicsHeaderOffset;
    const std::size_t sounds = test_image::kSoundTableOffset;

    Bytes tiles_past_end = image;
    gw2::put_u32(tiles_past_end, header, 0x10000);
    Bytes many_tiles = image;
    put16(many_tiles, header + 0x10, 0xFFFF);

    // Bitmap records moved to where a cut image ends inside the third.
    Bytes records_moved = image;
    // The copy below moves three records of 16 bytes. Cutting at 2 * 16 + 10 = 42 bytes then keeps
    // two whole records and ends two bytes into the name of the third.
    put16(records_moved, header + 0x08, 0xFFF0);
    const std::size_t moved = header + 0xFFF0;
    for (std::size_t i = 0; i < 48; ++i) records_moved[moved + i] = image[header + test_image::kBitmapTable + i];

    Bytes bitmap_past_end = image;
    gw2::put_u32(bitmap_past_end, header + test_image::kBitmapTable + 4, 0x20000);
    Bytes bitmaps_too_large = image;
    // With plane size and bitmap base zero, the four planes lie on the same bytes and the bitmaps
    // start as low as possible. Each of the two then claims 1000 * 110 = 110000 bytes per plane,
    // so it is their size that fails and not their position.
    gw2::put_u32(bitmaps_too_large, header, 0);
    gw2::put_u32(bitmaps_too_large, header + 0x2A, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        put16(bitmaps_too_large, header + test_image::kBitmapTable + 16 * i, 1000);
        put16(bitmaps_too_large, header + test_image::kBitmapTable + 16 * i + 2, 110);
    }

    Bytes no_signature = image;
    no_signature[sounds + 2] = 'd';
    Bytes record_cut = image;
    // A fourth sound is announced so that its record, at 16 * 4, is read; the cut leaves 15 of its
    // 16 bytes.
    put16(record_cut, sounds + 6, 4);
    Bytes value_past_end = image;
    put16(value_past_end, sounds + 16, 0xFFFF);

    // The signature is four bytes, "SND" and a zero, so a cut after three counts as no table at
    // all. A cut at 7 leaves the signature whole but only half of the count word at 6.
    const struct {
        const char* what;
        Bytes image;
        std::string message;
    } cases[] = {
        {"tile planes past the end", tiles_past_end, kGraphicsPastEnd},
        {"too many tiles", many_tiles, kGraphicsPastEnd},
        {"bitmap record cut", cut(records_moved, moved + 16 * 2 + 10), kPastEnd},
        {"bitmap planes past the end", bitmap_past_end, kGraphicsPastEnd},
        {"bitmaps claim more than the image", bitmaps_too_large, kGraphicsPastEnd},
        {"no SND", no_signature, "sound table not found"},
        {"image ends in the signature", cut(image, sounds + 3), "sound table not found"},
        {"image ends before the count", cut(image, sounds + 7), kPastEnd},
        {"image ends in a record", cut(record_cut, sounds + 16 * 4 + 15), kPastEnd},
        {"values past the end", value_past_end, kPastEnd},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of([&] { gw2::analyse_image(c.image); }), c.message) << c.what;
}

TEST(AnalyseImage, FontReadsOutsideTheImage) {
    const Bytes image = test_image::make_image();
    // One byte of the font is left, half of the height word. With two bytes the height can be read
    // and the failure moves on to the tables behind it, with another exception type.
    EXPECT_EQ(message_of([&] { gw2::exe::read_font(cut(image, 0x106D1)); }), kPastEnd);
    EXPECT_THROW(gw2::exe::read_font(cut(image, 0x106D2)), std::out_of_range);                 // no widths
    EXPECT_THROW(gw2::exe::read_font(cut(image, 0x106D0 + 0x400 + 3 + 2)), std::out_of_range); // 'A' cut
    Bytes tall = image;
    // At 2 bytes a row, the block skipped before 'W' alone becomes 2 * 65535 = 131070 bytes.
    put16(tall, test_image::kFontOffset, 0xFFFF); // 'W' then reaches past the end
    EXPECT_THROW(gw2::analyse_image(tall), std::out_of_range);
}

TEST(DataSegment, ReadsAtTheEndsOfTheImage) {
    Bytes image(gw2::kSupportedImageSize, 0);
    // The text takes the last three bytes with no zero after it, at data-segment offsets 55309 to
    // 55311, so 55312 is the first offset outside the image.
    test_image::put_text(image, image.size() - 3, "end");
    image[gw2::kDataSegmentOffset] = 'h';
    image[gw2::kDataSegmentOffset + 1] = 'i';
    EXPECT_EQ(gw2::ds_string(image, 0), "hi");
    EXPECT_EQ(gw2::ds_string(image, 2), "");
    // A string also ends where the image ends. Starting outside gives an empty string, whereas the
    // byte and word readers throw there.
    EXPECT_EQ(gw2::ds_string(image, 55309), "end");
    EXPECT_EQ(gw2::ds_string(image, 55312), "");
    EXPECT_EQ(gw2::ds_string(image, 0xFFFF), "");
    EXPECT_EQ(gw2::ds_byte(image, 55311), 'd');
    EXPECT_THROW(gw2::ds_byte(image, 55312), std::out_of_range);
    EXPECT_EQ(gw2::ds_word(image, 55310), 'n' | ('d' << 8));
    EXPECT_EQ(gw2::ds_word(image, 0), 'h' | ('i' << 8));
    // The low byte is still inside the image and the high byte is not; a word must fit whole.
    EXPECT_EQ(message_of([&] { gw2::ds_word(image, 55311); }), kPastEnd);
    EXPECT_EQ(message_of([&] { gw2::ds_word(image, 0xFFFF); }), kPastEnd);
    // Ten bytes end before the data segment even begins, so offset 0 is already outside.
    const Bytes tiny(10, 1);
    EXPECT_EQ(gw2::ds_string(tiny, 0), "");
    EXPECT_THROW(gw2::ds_byte(tiny, 0), std::out_of_range);
    EXPECT_EQ(message_of([&] { gw2::ds_word(tiny, 0); }), kPastEnd);
}

} // namespace
