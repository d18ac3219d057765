#pragma once

// A load image of our own with every table the analysis and the game tables read, small
// but complete, at the fixed offsets of the supported release.

#include <cstdint>
#include <string>

#include "dosexe/analysis.h"
#include "formats/bytes.h"
#include "formats/file_io.h"
#include "formats/load_image_layout.h"
#include "tools/encoders/lzexe_packer.h"

namespace test_image {

using gw2::Bytes;

using gw2::kDataSegmentOffset;
using gw2::kFontOffset;
using gw2::kGraphicsHeaderOffset;
using gw2::kGraphicsPlanesOffset;
using gw2::kRandomTable;
using gw2::kSoundTableOffset;
using gw2::kSpriteTableOffset;

inline constexpr std::size_t kPlaneSize = 0x400;
inline constexpr std::size_t kBitmapTable = 0x30; // from the graphics header
inline constexpr std::size_t kBitmapBase = 0x100;
inline constexpr std::uint16_t kTileArrays = 6000; // data-segment offset of the five tile arrays

// The low 16 bits of `value`, so that the fixtures can write signed and offset sums.
inline void put16(Bytes& image, std::size_t at, std::uint32_t value) {
    gw2::put_u16(image, at, static_cast<std::uint16_t>(value));
}

using gw2::put_u32;

inline void put_text(Bytes& image, std::size_t at, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) image.at(at + i) = static_cast<std::uint8_t>(text[i]);
}

inline std::uint16_t ds16(std::int32_t value) { return static_cast<std::uint16_t>(value); }

// Sprite i: width i % 5 + 1, height 16 + i, box (i, -i, 100 + i, -100 - i), offsets
// (-3i, 7i), name "S<i>"; sprite 0 has an empty name, sprite 1 a 12-character one.
inline void put_sprites(Bytes& image) {
    for (std::size_t i = 0; i < gw2::kSpriteCount; ++i) {
        const std::size_t r = kSpriteTableOffset + gw2::kSpriteRecordSize * i;
        const auto n = static_cast<std::int32_t>(i);
        image[r] = static_cast<std::uint8_t>(i % 5 + 1);
        image[r + 1] = 0xEE;
        put16(image, r + 2, ds16(16 + n));
        put16(image, r + 4, ds16(n));
        put16(image, r + 6, ds16(2 * n));
        put16(image, r + 8, ds16(n));
        put16(image, r + 10, ds16(-n));
        put16(image, r + 12, ds16(100 + n));
        put16(image, r + 14, ds16(-100 - n));
        if (i == 1) put_text(image, r + 16, "ABCDEFGHIJKL");
        else if (i != 0) put_text(image, r + 16, "S" + std::to_string(i));
        put16(image, r + 28, ds16(-3 * n));
        put16(image, r + 30, ds16(7 * n));
    }
}

// State k: sprites k and -k, every_tick k % 2, duration k + 1, steps -k and 2k, routines
// k, 100 + k, 200 + k, next the following state (the last has none).
inline void put_states(Bytes& image) {
    for (std::int32_t k = 0; k < 138; ++k) {
        const std::size_t o = kDataSegmentOffset + gw2::kFirstStateId + gw2::kStateSize * static_cast<std::size_t>(k);
        const std::int32_t words[10] = {k,     -k, k % 2,   k + 1,   -k,
                                        2 * k, k,  100 + k, 200 + k, k == 137 ? 0 : 2236 + 20 * (k + 1)};
        for (std::size_t w = 0; w < 10; ++w) put16(image, o + 2 * w, ds16(words[w]));
    }
}

// Tile t: top solid when t is odd, bottom when t % 3 == 0, right when t % 5 == 0, left
// when t % 7 == 0, special t % 100. The arrays also cover tiles 858 and 859, all set.
inline void put_tile_properties(Bytes& image) {
    for (std::size_t a = 0; a < 5; ++a) {
        const std::size_t start = kTileArrays + 860 * a;
        put16(image, kDataSegmentOffset + (a < 4 ? gw2::kTileSolidStarts + 2 * a : gw2::kTileSpecialStart),
              ds16(static_cast<std::int32_t>(start) - gw2::kTilePropertyBlock));
        for (std::size_t t = 0; t < 860; ++t) {
            const std::size_t divisors[4] = {2, 3, 5, 7};
            std::uint8_t value = 0;
            if (t > 857) value = 1;
            else if (a == 0) value = t % 2 == 1;
            else if (a < 4) value = t % divisors[a] == 0;
            else value = static_cast<std::uint8_t>(t % 100);
            image[kDataSegmentOffset + start + t] = value;
        }
    }
    for (std::size_t i = 0; i < 256; ++i)
        image[kDataSegmentOffset + kRandomTable + i] = static_cast<std::uint8_t>(255 - i);
}

// Four 8x8 tiles and three bitmaps ("DEATH1" 16x3, "ABCDEFGH" 8x2, "EMPTY" 0x0) over
// planes of varied bytes.
inline void put_graphics(Bytes& image) {
    put_u32(image, kGraphicsHeaderOffset + gw2::kGraphicsPlaneSizeField, kPlaneSize);
    put16(image, kGraphicsHeaderOffset + gw2::kGraphicsTableOffsetField, kBitmapTable);
    put16(image, kGraphicsHeaderOffset + gw2::kGraphicsTileCountField, 4);
    put16(image, kGraphicsHeaderOffset + gw2::kGraphicsBitmapCountField, 3);
    put_u32(image, kGraphicsHeaderOffset + gw2::kGraphicsBitmapBaseField, kBitmapBase);
    for (std::size_t i = 0; i < 4 * kPlaneSize; ++i)
        image[kGraphicsPlanesOffset + i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    const struct {
        std::uint16_t width_bytes, height;
        std::uint32_t offset;
        const char* name;
    } records[] = {{2, 3, 0, "DEATH1"}, {1, 2, 0x20, "ABCDEFGH"}, {0, 0, 0, "EMPTY"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t r = kGraphicsHeaderOffset + kBitmapTable + 16 * i;
        put16(image, r, records[i].width_bytes);
        put16(image, r + 2, records[i].height);
        put_u32(image, r + 4, records[i].offset);
        put_text(image, r + 8, records[i].name);
    }
}

// Height 3; 'A' 5 wide, 'W' 10 wide, code 0 width 0 with an offset far away.
inline void put_font(Bytes& image) {
    put16(image, kFontOffset, 3);
    put16(image, kFontOffset + 2, 0xFFFF);
    image[kFontOffset + 0x202] = 0;
    put16(image, kFontOffset + 2 + 2 * std::size_t{'A'}, 0x400);
    image[kFontOffset + 0x202 + std::size_t{'A'}] = 5;
    const std::uint8_t a_rows[3] = {0x70, 0x88, 0xF8}; // after one skipped block of 3 rows
    for (std::size_t y = 0; y < 3; ++y) image[kFontOffset + 0x400 + 3 + y] = a_rows[y];
    put16(image, kFontOffset + 2 + 2 * std::size_t{'W'}, 0x410);
    image[kFontOffset + 0x202 + std::size_t{'W'}] = 10;
    const std::uint8_t w_rows[6] = {0x80, 0x40, 0xFF, 0xC0, 0x01, 0x80};
    for (std::size_t i = 0; i < 6; ++i) image[kFontOffset + 0x410 + 6 + i] = w_rows[i];
}

// "SND", three sounds: "JUMP" (priority 5, values 100 200 0), a 12-character name with
// no values, and "AGAIN" sharing the first one's values.
inline void put_sounds(Bytes& image) {
    put_text(image, kSoundTableOffset, std::string("SND\0", 4));
    put16(image, kSoundTableOffset + 6, 3);
    const struct {
        std::uint16_t offset;
        std::uint8_t priority;
        const char* name;
    } records[] = {{0x100, 5, "JUMP"}, {0x108, 255, "ABCDEFGHIJKL"}, {0x100, 1, "AGAIN"}};
    for (std::size_t j = 1; j <= 3; ++j) {
        const std::size_t r = kSoundTableOffset + 16 * j;
        put16(image, r, records[j - 1].offset);
        image[r + 2] = records[j - 1].priority;
        put_text(image, r + 4, records[j - 1].name);
    }
    const std::uint16_t values[] = {100, 200, 0, 0xFFFF};
    for (std::size_t i = 0; i < 4; ++i) put16(image, kSoundTableOffset + 0x100 + 2 * i, values[i]);
    put16(image, kSoundTableOffset + 0x108, 0xFFFF);
}

inline Bytes make_image() {
    Bytes image(gw2::kSupportedImageSize, 0);
    put_sprites(image);
    put_states(image);
    put_tile_properties(image);
    put_graphics(image);
    put_font(image);
    put_sounds(image);
    return image;
}

// Bytes 32 to 127 of a sprite record are never read: room to make the checksum of the release.
inline void forge_release(Bytes& image) {
    gw2::enc::forge_crc32(image, kSpriteTableOffset + gw2::kSpriteRecordSize * 198 + 100, gw2::kSupportedImageCrc);
}

inline Bytes make_release_image() {
    Bytes image = make_image();
    forge_release(image);
    return image;
}

} // namespace test_image
