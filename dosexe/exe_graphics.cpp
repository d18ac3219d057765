/*
 * Decodes the graphics and the font of a load image into one byte per pixel. Tiles and bitmaps are
 * stored in four planes, and their readers depend on the header for the plane size, the counts and
 * the table position; each block's last plane byte is checked before its pixels are allocated. The
 * font stands apart: it has its own offsets and one bit per pixel. Both bitmaps and glyphs are
 * held to a running total of the bytes they claim, because separate records may point at the same
 * data.
 */
#include <stdexcept>

#include "dosexe/analysis_internal.h"
#include "formats/error.h"
#include "formats/planar.h"

namespace gw2::exe {
namespace {

const char* const kGraphicsPastEnd = "graphics data past end of image";

// The four plane bytes at `position` (plane p at p × P further on) give eight pixels.
void compose_eight(const Bytes& image, std::size_t position, std::size_t plane_size, std::uint8_t* out) {
    compose_planar_byte(image[position], image[position + plane_size], image[position + 2 * plane_size],
                        image[position + 3 * plane_size], out);
}

// Checked once before allocating: every plane byte of a block lies at or before `last`.
void require_plane_byte(const Bytes& image, std::uint64_t last) {
    if (last >= image.size()) throw Error(kGraphicsPastEnd);
}

Bitmap read_bitmap(const Bytes& image, const GraphicsHeader& header, std::size_t record) {
    if (record + kBitmapRecordSize > image.size()) throw Error(kImagePastEnd);
    const std::size_t width_bytes = read_u16(image, record, kImagePastEnd);
    const std::size_t height = read_u16(image, record + 2, kImagePastEnd);
    // Summed in 64 bits, so two large 32-bit offsets cannot wrap round to a position that seems to
    // lie inside the image.
    const std::uint64_t start =
        kGraphicsPlanesOffset + std::uint64_t{header.bitmap_base} + read_u32(image, record + 4, kImagePastEnd);
    Bitmap bitmap;
    bitmap.width = static_cast<std::int32_t>(8 * width_bytes);
    bitmap.height = static_cast<std::int32_t>(height);
    bitmap.name = image_text(image, record + kBitmapNameOffset, kBitmapNameLength);
    // An empty bitmap keeps its name and size and has no pixels. It must leave here, as it has no
    // last byte for the check below.
    if (width_bytes == 0 || height == 0) return bitmap;
    // The last byte lies in the fourth plane, so if it fits, the other three planes fit too. With
    // start 1000, plane size 500 and 3 rows of 2 bytes, it is 1000 + 1500 + 6 - 1 = 2505.
    require_plane_byte(image, start + 3 * std::uint64_t{header.plane_size} + height * width_bytes - 1);
    bitmap.pixels.resize(8 * width_bytes * height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t xb = 0; xb < width_bytes; ++xb) {
            // One byte position gives eight neighbouring pixels, hence the factor 8 on the output
            // index only.
            compose_eight(image, static_cast<std::size_t>(start) + y * width_bytes + xb, header.plane_size,
                          &bitmap.pixels[(y * width_bytes + xb) * 8]);
        }
    }
    return bitmap;
}

// Expands a glyph to bytes of 0 or 1, row by row. Each stored row is padded to whole bytes, so a
// width of 10 takes 2 bytes.
Bytes read_glyph(const Bytes& image, std::size_t start, std::size_t height, std::size_t width) {
    const std::size_t bytes_per_row = (width + 7) / 8;
    if (height == 0) return {};
    if (start + height * bytes_per_row > image.size()) throw std::out_of_range("font data past end of image");
    Bytes glyph(height * width);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t row_byte = image[start + y * bytes_per_row + x / 8];
            // The leftmost pixel is the highest bit: x = 9 reads bit 6 of the row's second byte.
            glyph[y * width + x] = static_cast<std::uint8_t>((row_byte >> (7 - x % 8)) & 1);
        }
    }
    return glyph;
}

} // namespace

// Only the header's own fields are checked against the image here; the offsets and counts they
// hold are checked by the readers that use them.
GraphicsHeader read_graphics_header(const Bytes& image) {
    GraphicsHeader header;
    header.plane_size = read_u32(image, kGraphicsHeaderOffset + kGraphicsPlaneSizeField, kImagePastEnd);
    header.table_offset = read_u16(image, kGraphicsHeaderOffset + kGraphicsTableOffsetField, kImagePastEnd);
    header.tile_count = read_u16(image, kGraphicsHeaderOffset + kGraphicsTileCountField, kImagePastEnd);
    header.bitmap_count = read_u16(image, kGraphicsHeaderOffset + kGraphicsBitmapCountField, kImagePastEnd);
    header.bitmap_base = read_u32(image, kGraphicsHeaderOffset + kGraphicsBitmapBaseField, kImagePastEnd);
    return header;
}

Bytes read_tiles8(const Bytes& image, const GraphicsHeader& header) {
    const std::size_t count = header.tile_count;
    if (count == 0) return {};
    require_plane_byte(image, kGraphicsPlanesOffset + 3 * std::uint64_t{header.plane_size} + 8 * count - 1);
    Bytes tiles(count * 64);
    for (std::size_t g = 0; g < count; ++g) {
        // A tile is 8 consecutive bytes in each plane and 64 in the output. Row 3 of tile 2 comes
        // from plane byte 19 and goes to pixel 152.
        for (std::size_t r = 0; r < 8; ++r)
            compose_eight(image, kGraphicsPlanesOffset + 8 * g + r, header.plane_size, &tiles[64 * g + 8 * r]);
    }
    return tiles;
}

std::vector<Bitmap> read_bitmaps(const Bytes& image, const GraphicsHeader& header) {
    std::vector<Bitmap> bitmaps;
    // A real graphics set does not make its bitmaps claim more plane bytes than the whole
    // image holds; a damaged table that does would only be a way to exhaust memory.
    std::uint64_t claimed = 0;
    for (std::size_t i = 0; i < header.bitmap_count; ++i) {
        const std::size_t record = kGraphicsHeaderOffset + header.table_offset + kBitmapRecordSize * i;
        Bitmap bitmap = read_bitmap(image, header, record);
        // Eight pixels share one byte position, so this counts the bytes of a single plane: a
        // 16x10 bitmap adds 20.
        claimed += bitmap.pixels.size() / 8;
        if (claimed > image.size()) throw Error(kGraphicsPastEnd);
        bitmaps.push_back(std::move(bitmap));
    }
    return bitmaps;
}

Font read_font(const Bytes& image) {
    if (image.size() < kFontGlyphOffsets) throw Error(kImagePastEnd);
    Font font;
    const std::size_t height = read_u16(image, kFontOffset, kImagePastEnd);
    font.height = static_cast<std::int32_t>(height);
    // Same guard as for the bitmaps, in glyph bytes; the real font is a few kilobytes.
    std::uint64_t claimed = 0;
    for (std::size_t c = 0; c < 256; ++c) {
        const std::uint8_t width = image.at(kFontWidths + c);
        font.widths[c] = width;
        // A character of width 0 keeps an empty glyph, and its offset is never read.
        if (width == 0) continue;
        const std::size_t bytes_per_row = (width + 7u) / 8u;
        // The block at the glyph offset itself is not the glyph: the rows start one block later.
        const std::size_t start =
            kFontOffset + read_u16(image, kFontGlyphOffsets + 2 * c, kImagePastEnd) + height * bytes_per_row;
        // Added up before the glyph is decoded, so the total is refused before the memory is
        // taken.
        claimed += height * bytes_per_row;
        if (claimed > image.size()) throw std::out_of_range("font data past end of image");
        font.glyphs[c] = read_glyph(image, start, height, width);
    }
    return font;
}

} // namespace gw2::exe
