// The drawing primitives of the game thread. Coordinates are signed 32-bit, but their sums
// with the origin and the tile multiplications are taken in 64 bits, so that a position far
// off the page is simply cut instead of wrapping round onto it.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "machine/machine.h"

namespace keld {

namespace {

constexpr int kTile8Size = 8;
constexpr int kTile16Size = 16;
constexpr int kLineStep = 10; // pixels from one text line to the next, whatever the font
constexpr unsigned char kNewline = 10;
constexpr unsigned char kColourEscape = 127;

// The window frame's 8×8 tiles.
constexpr std::int32_t kTopLeft = 1, kTop = 2, kTopRight = 3, kLeft = 4, kInside = 27, kRight = 5, kBottomLeft = 6,
                       kBottom = 7, kBottomRight = 8;

// Wraps like the 32-bit registers the fields stand for, without signed overflow.
std::int32_t to_int32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool holds(const gw2::Bytes& bytes, std::int64_t first, std::int64_t count) {
    return first >= 0 && count >= 0 && first + count <= static_cast<std::int64_t>(bytes.size());
}

// The part of a width × height block at (x, y), after the origin, that lies on the page:
// rows r0 … r1 − 1 and columns c0 … c1 − 1 of the block, whose top-left is (left, top) on
// the page. Cutting the ranges up front gives the same pixels as testing each one.
struct Cut {
    std::int64_t left, top, c0, c1, r0, r1;
};

Cut cut(const Machine& machine, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    const std::int64_t left = x + machine.origin_x;
    const std::int64_t top = y + machine.origin_y;
    return {left,
            top,
            std::max<std::int64_t>(0, -left),
            std::min<std::int64_t>(width, Machine::kPageWidth - left),
            std::max<std::int64_t>(0, -top),
            std::min<std::int64_t>(height, Machine::kPageHeight - top)};
}

// Calls put(page byte, row, column) for each cell of the block that lies on the page.
template <typename Put>
void blit(Machine& machine, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, Put put) {
    const Cut k = cut(machine, x, y, width, height);
    // Taken once: a byte written through the page could otherwise be the vector's own
    // pointer as far as the compiler knows, and it would reload it for every pixel.
    std::uint8_t* const page = machine.pixels.data();
    for (std::int64_t r = k.r0; r < k.r1; ++r) {
        const std::int64_t row = (k.top + r) * Machine::kPageWidth + k.left;
        for (std::int64_t c = k.c0; c < k.c1; ++c)
            put(page[row + c], static_cast<std::size_t>(r), static_cast<std::size_t>(c));
    }
}

// An opaque block of width × height bytes, row-major, copied a row at a time: the level
// view copies some 300 map tiles every tick.
void copy_block(Machine& machine, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                const std::uint8_t* source) {
    const Cut k = cut(machine, x, y, width, height);
    if (k.c1 <= k.c0) return;
    const auto count = static_cast<std::size_t>(k.c1 - k.c0);
    std::uint8_t* const page = machine.pixels.data();
    for (std::int64_t r = k.r0; r < k.r1; ++r) {
        std::uint8_t* const to = page + (k.top + r) * Machine::kPageWidth + k.left + k.c0;
        const std::uint8_t* const from = source + r * width + k.c0;
        if (count == kTile16Size) {
            std::memcpy(to, from, kTile16Size); // a whole map tile's row: one move, no call
        } else {
            std::memcpy(to, from, count);
        }
    }
}

void tile8_at(Machine& machine, std::int64_t x, std::int64_t y, std::int32_t tile) {
    const gw2::ExeData& data = machine.data;
    if (tile < 0 || tile >= data.tile8_count) return;
    const std::int64_t first = std::int64_t{tile} * kTile8Size * kTile8Size;
    if (!holds(data.tiles8, first, kTile8Size * kTile8Size)) return;
    const std::uint8_t* source = data.tiles8.data() + first;
    copy_block(machine, x, y, kTile8Size, kTile8Size, source);
}

// The columns (or rows) in 8-pixel units that can put a pixel on the page, whose page
// extent is `extent` and whose origin is `origin`; one either side to spare.
struct TileSpan {
    std::int64_t first;
    std::int64_t last;
};

TileSpan tiles_on_page(std::int64_t origin, std::int64_t extent) {
    return {floor_div(-origin, kTile8Size) - 1, floor_div(extent - 1 - origin, kTile8Size) + 1};
}

// One row of the frame: `first` at column left, `middle` between, `last` at column right.
// Only the middle columns that can reach the page are visited, so a huge box costs no more
// than the page.
void frame_row(Machine& machine, std::int64_t left, std::int64_t right, std::int64_t row, std::int32_t first,
               std::int32_t middle, std::int32_t last) {
    const std::int64_t y = row * kTile8Size;
    tile8_at(machine, left * kTile8Size, y, first);
    const TileSpan span = tiles_on_page(machine.origin_x, Machine::kPageWidth);
    const std::int64_t from = std::max(left + 1, span.first);
    const std::int64_t to = std::min(right - 1, span.last);
    for (std::int64_t col = from; col <= to; ++col) tile8_at(machine, col * kTile8Size, y, middle);
    tile8_at(machine, right * kTile8Size, y, last);
}

void box(Machine& machine, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    machine.window_left = to_int32(left * kTile8Size + kTile8Size);
    machine.window_right = to_int32(right * kTile8Size);
    frame_row(machine, left, right, top, kTopLeft, kTop, kTopRight);
    const TileSpan span = tiles_on_page(machine.origin_y, Machine::kPageHeight);
    const std::int64_t from = std::max(top + 1, span.first);
    const std::int64_t to = std::min(bottom - 1, span.last);
    for (std::int64_t row = from; row <= to; ++row) frame_row(machine, left, right, row, kLeft, kInside, kRight);
    frame_row(machine, left, right, bottom, kBottomLeft, kBottom, kBottomRight);
    machine.cursor_x = to_int32(left * kTile8Size + kTile8Size);
    machine.cursor_y = to_int32(top * kTile8Size + kTile8Size);
}

// Pictures of the data files and bitmaps of the executable are copied alike, opaque.
template <typename Image>
void copy_image(Machine& machine, const Image& image, std::int32_t x, std::int32_t y) {
    if (image.width < 0 || !holds(image.pixels, 0, std::int64_t{image.width} * image.height)) return;
    copy_block(machine, x, y, image.width, image.height, image.pixels.data());
}

} // namespace

void Machine::clear_screen(std::uint8_t value) { std::fill(pixels.begin(), pixels.end(), value); }

void Machine::draw_tile8(std::int32_t col, std::int32_t y, std::int32_t tile) {
    tile8_at(*this, std::int64_t{col} * kTile8Size, y, tile);
}

void Machine::draw_box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    box(*this, left, top, right, bottom);
}

void Machine::draw_window(std::int32_t w, std::int32_t h) {
    const std::int64_t left = std::int64_t{centre_col} - w / 2;
    const std::int64_t top = std::int64_t{centre_row} - h / 2;
    box(*this, left, top, left + w + 1, top + h + 1);
}

void Machine::draw_glyph(std::uint8_t ch) {
    const gw2::Font& font = data.font;
    const std::int32_t width = font.widths[ch];
    const std::int32_t height = font.height;
    const gw2::Bytes& glyph = font.glyphs[ch];
    if (height > 0 && holds(glyph, 0, std::int64_t{width} * height)) {
        const auto ink = static_cast<std::uint8_t>(text_colour & 15);
        blit(*this, cursor_x, cursor_y, width, height, [&](std::uint8_t& pixel, std::size_t r, std::size_t c) {
            if (glyph[r * static_cast<std::size_t>(width) + c] != 0) pixel ^= ink;
        });
    }
    cursor_x = to_int32(std::int64_t{cursor_x} + width);
}

void Machine::print(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == kNewline) {
            cursor_y = to_int32(std::int64_t{cursor_y} + kLineStep);
            cursor_x = window_left;
        } else if (byte == kColourEscape) {
            if (i + 1 < text.size()) text_colour = static_cast<unsigned char>(text[++i]) - 'A';
        } else {
            draw_glyph(byte);
        }
    }
}

std::int32_t Machine::text_width(std::string_view text) const {
    std::int64_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == kColourEscape) {
            ++i; // the colour letter has no width either
            continue;
        }
        width += data.font.widths[byte];
    }
    return to_int32(width);
}

void Machine::print_centred(std::string_view text) {
    // The offset goes negative for a text wider than the window: it starts left of the margin.
    const std::int64_t room = std::int64_t{window_right} - window_left - text_width(text);
    cursor_x = to_int32(window_left + room / 2);
    print(text);
}

void Machine::draw_picture(const gw2::Picture& picture, std::int32_t x, std::int32_t y) {
    copy_image(*this, picture, x, y);
}

void Machine::draw_picture(const gw2::Bitmap& bitmap, std::int32_t x, std::int32_t y) {
    copy_image(*this, bitmap, x, y);
}

void Machine::draw_sprite(const gw2::Sprite& sprite, std::int32_t x, std::int32_t y, bool flash) {
    if (sprite.width < 0 || !holds(sprite.pixels, 0, std::int64_t{sprite.width} * sprite.height)) return;
    const auto width = static_cast<std::size_t>(sprite.width);
    const std::uint8_t* source = sprite.pixels.data();
    blit(*this, x, y, sprite.width, sprite.height, [&](std::uint8_t& pixel, std::size_t r, std::size_t c) {
        const std::uint8_t v = source[r * width + c];
        if (v != gw2::Sprite::kTransparent) pixel = flash ? 15 : v;
    });
}

void Machine::draw_tile16(const gw2::TileSet& tileset, std::int32_t tile, std::int32_t x, std::int32_t y) {
    if (tile < 0 || tile >= tileset.count) return;
    const std::int64_t first = std::int64_t{tile} * kTile16Size * kTile16Size;
    if (!holds(tileset.pixels, first, kTile16Size * kTile16Size)) return;
    const std::uint8_t* source = tileset.pixels.data() + first;
    copy_block(*this, x, y, kTile16Size, kTile16Size, source);
}

} // namespace keld
