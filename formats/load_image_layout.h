#pragma once

#include <cstddef>
#include <cstdint>

// Where the game's program keeps its data in its load image (VELT.EXE unpacked): the
// offsets at which the analysis and the game tables read, and at which our own images
// for the sample data, the tests and the fuzzers write.
namespace gw2 {

// The supported release's load image.
inline constexpr std::size_t kSupportedImageSize = 215360;
inline constexpr std::uint32_t kSupportedImageCrc = 0xE7C07BB3;

// What a read of the load image past its end throws as Error.
inline constexpr const char* kImagePastEnd = "read past end of executable image";

// The font: its height in rows, 256 glyph offsets from kFontOffset, 256 widths.
inline constexpr std::size_t kFontOffset = 0x106D0;
inline constexpr std::size_t kFontGlyphOffsets = 0x106D2;
inline constexpr std::size_t kFontWidths = 0x108D2;

// The graphics header, then the bitmap table at its table offset: 16-byte records of
// width in bytes, height, plane offset (32 bits) and an 8-byte name.
inline constexpr std::size_t kGraphicsHeaderOffset = 0x122B0;
inline constexpr std::size_t kGraphicsPlaneSizeField = 0x00;   // 32 bits: bytes in each plane
inline constexpr std::size_t kGraphicsTableOffsetField = 0x08; // the bitmap table, from the header
inline constexpr std::size_t kGraphicsTileCountField = 0x10;   // 8x8 tiles
inline constexpr std::size_t kGraphicsBitmapCountField = 0x28;
inline constexpr std::size_t kGraphicsBitmapBaseField = 0x2A; // 32 bits: added to every plane offset
inline constexpr std::size_t kBitmapRecordSize = 16;
inline constexpr std::size_t kBitmapNameOffset = 8;
inline constexpr std::size_t kBitmapNameLength = 8;
// The four planes of the 8x8 tiles and the bitmaps, each the header's plane size long.
inline constexpr std::size_t kGraphicsPlanesOffset = 0x18900;

// The sprite table: 199 records of 128 bytes, a 12-byte name at byte 16 of each.
inline constexpr std::size_t kSpriteTableOffset = 0x12580;
inline constexpr std::size_t kSpriteRecordSize = 128;
inline constexpr std::size_t kSpriteNameOffset = 16;
inline constexpr std::size_t kSpriteNameLength = 12;
inline constexpr int kSpriteCount = 199;

// The sound table: "SND\0", the sound count at +6, then 16-byte records from +16 of the
// values' offset (from the table), the priority at +2 and a 12-byte name at +4.
inline constexpr std::size_t kSoundTableOffset = 0x257C0;
inline constexpr std::size_t kSoundRecordSize = 16;
inline constexpr std::size_t kSoundNameOffset = 4;
inline constexpr std::size_t kSoundNameLength = 12;

// The data segment; the program addresses it with 16-bit offsets from here.
inline constexpr std::size_t kDataSegmentOffset = 0x27130;

// Tables in the data segment, by the offset the program reads them at.
// The level markers of the map between levels: 9 words each, level n's at + 2n, the
// start's at + 0.
inline constexpr std::uint16_t kLevelMarkerX = 272;
inline constexpr std::uint16_t kLevelMarkerY = 290;
// What an opened door or shrine shows: 5 variants × 3 rows × (left, right) tile numbers.
inline constexpr std::uint16_t kDoorTiles = 2176;
// The state table: 138 states of ten 16-bit words, a state named by its offset.
inline constexpr std::uint16_t kFirstStateId = 2236;
inline constexpr int kStateCount = 138;
inline constexpr int kStateSize = 20;
inline constexpr std::uint16_t kLastStateId = kFirstStateId + kStateSize * (kStateCount - 1);
// Tile properties: five arrays, each found by a word of offsets from the block's start
// (solid top, bottom, right, left at kTileSolidStarts, special at kTileSpecialStart).
// Per object kind 0 … 12, a signed word: the index into the award table, -1 for none.
inline constexpr std::uint16_t kKillPoints = 4996;
// The vertical steps of the gun's rays: eight signed words.
inline constexpr std::uint16_t kGunSpread = 5048;
inline constexpr std::uint16_t kTilePropertyBlock = 5132;
inline constexpr std::uint16_t kTileSolidStarts = 5136;
inline constexpr std::uint16_t kTileSpecialStart = 5146;
inline constexpr int kTileCount = 858; // tiles above the last are neither solid nor special
// The palette register values of the fade: four steps of 17 bytes, darkest first.
inline constexpr std::uint16_t kFadeTable = 10732;
inline constexpr int kFadeStepBytes = 17;
// The character each XT scan code types, 0 for none: 128 bytes.
inline constexpr std::uint16_t kKeyCharacters = 11642;
inline constexpr std::uint16_t kRandomTable = 12324; // 256 bytes

} // namespace gw2
