#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/file_io.h"
#include "formats/load_image_layout.h"

namespace keld::sample {

using gw2::kDataSegmentOffset;
using gw2::kFontOffset;
using gw2::kFontWidths;
using gw2::kGraphicsHeaderOffset;
using gw2::kGraphicsPlanesOffset;
using gw2::kSoundTableOffset;
using gw2::kSpriteRecordSize;
using gw2::kSpriteTableOffset;

// Where our image puts what the program finds through a table: the glyph rows right
// after the widths, the bitmap table right after the graphics header.
inline constexpr std::size_t kFontGlyphsOffset = gw2::kFontWidths + 256;
inline constexpr std::size_t kBitmapTableOffset = gw2::kGraphicsHeaderOffset + 0x30;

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
