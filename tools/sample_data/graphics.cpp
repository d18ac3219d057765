/*
 * Puts the font, the 8×8 tiles, the bitmaps and the sprite records into the load image at the
 * places the layout fixes. Each of the three writers opens its own ByteWriter on the same buffer
 * and needs nothing from the other two. Glyphs, tiles and bitmaps are packed one after another,
 * and a set that would run into the next region throws. Sprite records carry only sizes and
 * positions; the sprites' pixels go into the sprite files.
 */
#include "tools/sample_data/graphics.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sample_data/art/art.h"
#include "tools/sample_data/image_layout.h"

namespace keld::sample {

namespace {

// One planar picture inside the graphics planes: where its bytes start in each plane.
struct PlanarItem {
    Image image;
    // Counted from the start of a plane, and the same in all four.
    std::size_t plane_offset = 0;
};

// One bit a pixel, the leftmost pixel in the top bit, each row padded to whole bytes: a glyph 9
// pixels wide takes 2 bytes a row, and its pixel 8 is bit 0x80 of the second byte.
gw2::Bytes glyph_bytes(const art::Glyph& glyph) {
    const std::size_t row_bytes = static_cast<std::size_t>((glyph.width + 7) / 8);
    gw2::Bytes bytes(row_bytes * art::kFontHeight, 0);
    for (std::size_t y = 0; y < glyph.rows.size(); ++y) {
        const std::string& row = glyph.rows[y];
        if (static_cast<int>(row.size()) != glyph.width) throw std::logic_error("font glyph row of the wrong width");
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '#') bytes[y * row_bytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return bytes;
}

std::string bitmap_name(int index) {
    if (index == kBitmapCount - 1) return "THE_END";
    return "DEATH" + std::to_string(index);
}

} // namespace

void write_font(gw2::Bytes& image) {
    ByteWriter out(image);
    out.u16(kFontOffset, art::kFontHeight);
    std::size_t next = kFontGlyphsOffset;
    for (int code = 0; code < 256; ++code) {
        const art::Glyph glyph = art::font_glyph(code);
        out.u8(kFontWidths + static_cast<std::size_t>(code), static_cast<std::uint8_t>(glyph.width));
        // A code without a glyph gets width 0, takes no room among the rows and leaves its offset
        // entry as it was.
        if (glyph.width == 0) continue;
        // The program reads a glyph one block of rows past its offset, so the offset
        // names the block before the rows.
        const gw2::Bytes rows = glyph_bytes(glyph);
        // Offsets count from the start of the font, not of the image, at two bytes a code: the
        // entry for code 65 lies 130 bytes into the table.
        out.u16(gw2::kFontGlyphOffsets + 2 * static_cast<std::size_t>(code),
                static_cast<std::uint16_t>(next - rows.size() - kFontOffset));
        out.bytes(next, rows);
        next += rows.size();
    }
    if (next > kGraphicsHeaderOffset) throw std::logic_error("font does not fit");
}

// Works in two passes: the first gives each picture its offset and adds up the plane size, the
// second writes. Planes 1 to 3 can't be placed before the size of a whole plane is known.
void write_graphics(gw2::Bytes& image) {
    std::vector<PlanarItem> items;
    std::size_t plane_size = 0;
    for (int t = 0; t < kTile8Count; ++t) {
        items.push_back({art::tile8(t), plane_size});
        plane_size += 8;
    }
    // The bitmaps start after the tiles: 32 tiles of 8 bytes make 256.
    const std::size_t bitmap_base = plane_size;
    for (int b = 0; b < kBitmapCount; ++b) {
        Image picture = b == kBitmapCount - 1 ? art::ending_picture() : art::death_frame(b);
        // Bytes in one plane, worked out before the picture is moved away: 48 / 8 × 32 = 192 for a
        // death frame of the catalogue's size.
        const std::size_t size = static_cast<std::size_t>(picture.width / 8 * picture.height);
        items.push_back({std::move(picture), plane_size});
        plane_size += size;
    }
    if (kGraphicsPlanesOffset + 4 * plane_size > kSoundTableOffset) throw std::logic_error("graphics do not fit");

    ByteWriter out(image);
    out.u32(kGraphicsHeaderOffset + gw2::kGraphicsPlaneSizeField, static_cast<std::uint32_t>(plane_size));
    out.u16(kGraphicsHeaderOffset + gw2::kGraphicsTableOffsetField,
            static_cast<std::uint16_t>(kBitmapTableOffset - kGraphicsHeaderOffset));
    out.u16(kGraphicsHeaderOffset + gw2::kGraphicsTileCountField, static_cast<std::uint16_t>(kTile8Count));
    out.u16(kGraphicsHeaderOffset + gw2::kGraphicsBitmapCountField, static_cast<std::uint16_t>(kBitmapCount));
    out.u32(kGraphicsHeaderOffset + gw2::kGraphicsBitmapBaseField, static_cast<std::uint32_t>(bitmap_base));
    for (int b = 0; b < kBitmapCount; ++b) {
        // The tiles come first in `items`, so bitmap b is item 32 + b.
        const PlanarItem& item = items[static_cast<std::size_t>(kTile8Count + b)];
        const std::size_t record = kBitmapTableOffset + gw2::kBitmapRecordSize * static_cast<std::size_t>(b);
        out.u16(record, static_cast<std::uint16_t>(item.image.width / 8));
        out.u16(record + 2, static_cast<std::uint16_t>(item.image.height));
        // Counted from the bitmap base, not from the start of the plane: with death frames of 192
        // bytes, bitmap 1 lies at 448 in the plane and its record says 192.
        out.u32(record + 4, static_cast<std::uint32_t>(item.plane_offset - bitmap_base));
        out.name(record + gw2::kBitmapNameOffset, bitmap_name(b), gw2::kBitmapNameLength);
    }
    for (const PlanarItem& item : items) {
        for (int plane = 0; plane < 4; ++plane) {
            // The planes follow one another whole, so plane 2 of an item lies two plane sizes
            // after its plane 0.
            out.bytes(kGraphicsPlanesOffset + static_cast<std::size_t>(plane) * plane_size + item.plane_offset,
                      plane_bytes(item.image, plane));
        }
    }
}

void write_sprite_table(gw2::Bytes& image) {
    ByteWriter out(image);
    const auto& specs = sprite_specs();
    std::size_t plane_offset = 0;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const SpriteSpec& spec = specs[i];
        const std::size_t record = kSpriteTableOffset + kSpriteRecordSize * i;
        const std::size_t size = static_cast<std::size_t>(spec.width / 8 * spec.height);
        out.u8(record, static_cast<std::uint8_t>(spec.width / 8));
        out.u16(record + 2, static_cast<std::uint16_t>(spec.height));
        // The total runs on over all sprites, but the field has 16 bits, so the stored offset
        // wraps: 65,536 becomes 0.
        out.u16(record + 4, static_cast<std::uint16_t>(plane_offset & 0xFFFF));
        out.u16(record + 6, static_cast<std::uint16_t>(size));
        // A sprite of width 0 gets a box of zeros; without this test its right and bottom edges
        // would come out as 15.
        const bool has_box = spec.width > 0;
        out.u16(record + 8, static_cast<std::uint16_t>(has_box ? spec.box_left * 16 : 0));
        out.u16(record + 10, static_cast<std::uint16_t>(has_box ? spec.box_top * 16 : 0));
        // The box is inclusive, so the far edges take in the last of the pixel's 16 units: right
        // edge 23 becomes 23 × 16 + 15 = 383.
        out.u16(record + 12, static_cast<std::uint16_t>(has_box ? spec.box_right * 16 + 15 : 0));
        out.u16(record + 14, static_cast<std::uint16_t>(has_box ? spec.box_bottom * 16 + 15 : 0));
        out.name(record + gw2::kSpriteNameOffset, spec.name, gw2::kSpriteNameLength);
        // Negative offsets are stored in two's complement: −16 becomes 0xFFF0.
        out.u16(record + 28, static_cast<std::uint16_t>(spec.offset_x));
        out.u16(record + 30, static_cast<std::uint16_t>(spec.offset_y));
        plane_offset += size;
    }
}

} // namespace keld::sample
