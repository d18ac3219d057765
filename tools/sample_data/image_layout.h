#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/file_io.h"

namespace keld::sample {

// Where the game's program finds its data in the load image.
inline constexpr std::size_t kImageSize = 215360;
inline constexpr std::uint32_t kImageCrc = 0xE7C07BB3;
inline constexpr std::size_t kFontOffset = 0x106D0;         // height, then 256 glyph offsets
inline constexpr std::size_t kFontWidthsOffset = 0x108D2;   // 256 widths
inline constexpr std::size_t kFontGlyphsOffset = 0x109D2;   // our glyph rows start here
inline constexpr std::size_t kGraphicsHeaderOffset = 0x122B0;
inline constexpr std::size_t kBitmapTableOffset = 0x122E0;  // 16 bytes a bitmap
inline constexpr std::size_t kSpriteTableOffset = 0x12580;  // 128 bytes a sprite
inline constexpr std::size_t kSpriteRecordSize = 128;
inline constexpr std::size_t kGraphicsPlanesOffset = 0x18900;
inline constexpr std::size_t kSoundTableOffset = 0x257C0;
inline constexpr std::size_t kDataSegmentOffset = 0x27130;

// The program never reads bytes 32 to 127 of a sprite record: the last record's
// bytes 32 to 35 make the image's checksum come out right.
inline constexpr std::size_t kCrcPatchOffset = kSpriteTableOffset + 198 * kSpriteRecordSize + 32;

// Little-endian writes at fixed places of a byte buffer; a write past its end throws.
class ByteWriter {
public:
    explicit ByteWriter(gw2::Bytes& bytes) : bytes_(bytes) {}

    void u8(std::size_t at, std::uint8_t value);
    void u16(std::size_t at, std::uint16_t value);
    void u32(std::size_t at, std::uint32_t value);
    void bytes(std::size_t at, const gw2::Bytes& values);
    // The text's bytes and a terminating zero.
    void text(std::size_t at, std::string_view value);
    // At most `field` bytes of the name, zero-filled to the field's end.
    void name(std::size_t at, std::string_view value, std::size_t field);

private:
    void check(std::size_t at, std::size_t count) const;
    gw2::Bytes& bytes_;
};

} // namespace keld::sample
