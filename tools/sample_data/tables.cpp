/*
 * Fills the data segment of the load image with the constant tables of the sample game. Each
 * writer places one table at its fixed data-segment offset, which at() turns into a position in
 * the image. A separate list gives the offset, size and name of each table, so a change in a
 * table's shape has to be made in both places. The last function puts texts, tables and states
 * together into the whole segment.
 */
#include <array>
#include <cstdint>

#include "formats/ega_colours.h"
#include "formats/level.h"
#include "formats/load_image_layout.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/data_segment.h"
#include "tools/sample_data/image_layout.h"

namespace keld::sample {

namespace {

// A 16-byte header, then five arrays with one byte per tile.
constexpr std::uint16_t kTilePropertySize = 16 + 5 * gw2::kTileCount;

// Sizes are in bytes. The markers take nine words (entry 0 and eight levels), the door tiles 5
// variants * 3 rows * 2 words = 60 bytes, the points 13 words. The states are listed here too,
// though write_states fills them.
constexpr std::array kTables{
    NamedTable{gw2::kLevelMarkerX, 18, "level marker x"},
    NamedTable{gw2::kLevelMarkerY, 18, "level marker y"},
    NamedTable{gw2::kDoorTiles, 60, "door and block tiles"},
    NamedTable{gw2::kFirstStateId, gw2::kStateCount* gw2::kStateSize, "states"},
    NamedTable{gw2::kKillPoints, 26, "points per kind"},
    NamedTable{gw2::kGunSpread, 16, "gun spread"},
    NamedTable{gw2::kTilePropertyBlock, kTilePropertySize, "tile properties"},
    NamedTable{gw2::kFadeTable, 4 * gw2::kFadeStepBytes, "fade steps"},
    NamedTable{gw2::kKeyCharacters, 128, "key characters"},
    NamedTable{gw2::kRandomTable, 256, "random bytes"},
};

std::size_t at(std::uint16_t offset) { return kDataSegmentOffset + offset; }

void write_markers(ByteWriter& out) {
    // Levels count from 1, so entry 0 belongs to none; it repeats the position of level 1.
    out.u16(at(gw2::kLevelMarkerX), static_cast<std::uint16_t>(kMarkerPositions[0].x));
    out.u16(at(gw2::kLevelMarkerY), static_cast<std::uint16_t>(kMarkerPositions[0].y));
    for (int level = 1; level <= gw2::kLevelCount; ++level) {
        const Point& point = kMarkerPositions[static_cast<std::size_t>(level - 1)];
        out.u16(at(static_cast<std::uint16_t>(gw2::kLevelMarkerX + 2 * level)), static_cast<std::uint16_t>(point.x));
        out.u16(at(static_cast<std::uint16_t>(gw2::kLevelMarkerY + 2 * level)), static_cast<std::uint16_t>(point.y));
    }
}

// Five variants of a 2 × 3 block, rows top to bottom, (left, right) tiles: an opened
// shrine (0, 1) and an open door (2, 3, 4).
void write_door_tiles(ByteWriter& out) {
    static constexpr std::array<int, 5> kFirstTile{tile::kShrineOpen, tile::kShrineOpen, tile::kOpenDoor,
                                                   tile::kOpenDoor, tile::kOpenDoor};
    for (std::size_t variant = 0; variant < 5; ++variant) {
        for (std::size_t row = 0; row < 3; ++row) {
            // A row is two words, four bytes: variant 2, row 1 lies (2 * 3 + 1) * 4 = 28 bytes
            // into the table.
            const std::size_t place = at(gw2::kDoorTiles) + (variant * 3 + row) * 4;
            // The six tiles of a block are numbered in reading order, so each row starts two tiles
            // after the one above.
            const auto left = static_cast<std::uint16_t>(kFirstTile[variant] + static_cast<int>(row) * 2);
            out.u16(place, left);
            out.u16(place + 2, static_cast<std::uint16_t>(left + 1));
        }
    }
}

// Index into the award table (0 nothing, 1 = 100 … 5 = 1600 points), -1 for none.
void write_points(ByteWriter& out) {
    // The place in the list is the kind number: kind 10 holds 5, worth 1600 points. The cast
    // stores -1 as 0xFFFF.
    static constexpr std::array<std::int16_t, 13> kPoints{-1, -1, 2, 2, 1, 2, 3, 3, -1, -1, 5, 5, -1};
    for (std::size_t kind = 0; kind < kPoints.size(); ++kind) {
        out.u16(at(gw2::kKillPoints) + 2 * kind, static_cast<std::uint16_t>(kPoints[kind]));
    }
}

// Vertical steps of the rays (world units per 128 across): three upward, five downward.
void write_spread(ByteWriter& out) {
    // Negative steps go up. The cast keeps the two's complement bits, so -176 is stored as 65360.
    static constexpr std::array<std::int16_t, 8> kSpread{-176, -128, -88, 56, 88, 128, 176, 240};
    for (std::size_t row = 0; row < kSpread.size(); ++row) {
        out.u16(at(gw2::kGunSpread) + 2 * row, static_cast<std::uint16_t>(kSpread[row]));
    }
}

struct TileFlags {
    std::uint8_t top = 0, bottom = 0, right = 0, left = 0, special = 0;
};

// Solid tiles block on all four sides, platforms only on top. The other kinds have no solid side
// and differ only in their special number.
TileFlags flags_of(TileKind kind) {
    switch (kind) {
    case TileKind::Open: return {};
    case TileKind::Solid: return {1, 1, 1, 1, 0};
    case TileKind::Platform: return {1, 0, 0, 0, 0};
    case TileKind::Deadly: return {0, 0, 0, 0, 13};
    case TileKind::Exit: return {0, 0, 0, 0, 99};
    case TileKind::Block: return {0, 0, 0, 0, 1};
    case TileKind::Door: return {0, 0, 0, 0, 2};
    }
    // Reached only by a value outside the enumerators, which then counts as open.
    return {};
}

// Five byte arrays (solid top, bottom, right, left, special) after a small header of
// words that say where each array starts, counted from the block's first byte.
void write_tile_properties(ByteWriter& out) {
    // Header positions of the five start words, in the order of the arrays. The last is at 14, not
    // 12; the word at 12 is not written here.
    static constexpr std::array<std::uint16_t, 5> kWordAt{4, 6, 8, 10, 14};
    const std::size_t base = at(gw2::kTilePropertyBlock);
    for (std::size_t array = 0; array < 5; ++array) {
        out.u16(base + kWordAt[array], static_cast<std::uint16_t>(16 + array * gw2::kTileCount));
    }
    const auto& tiles = tile_specs();
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const TileFlags flags = flags_of(tiles[t].kind);
        const std::array<std::uint8_t, 5> values{flags.top, flags.bottom, flags.right, flags.left, flags.special};
        for (std::size_t array = 0; array < 5; ++array) {
            // The arrays lie one after another, so a tile's five flags are kTileCount bytes apart.
            // There must be no more tiles than kTileCount, or one array would run into the next.
            out.u8(base + 16 + array * gw2::kTileCount + t, values[array]);
        }
    }
}

void write_fade(ByteWriter& out) {
    for (int step = 0; step < 4; ++step) {
        for (int colour = 0; colour < 16; ++colour) {
            out.u8(at(gw2::kFadeTable) + static_cast<std::size_t>(gw2::kFadeStepBytes * step + colour),
                   fade_value(step, colour));
        }
    }
}

// What each PC/XT scan code types: letters, digits, punctuation, Space, Enter, and
// the few control keys a prompt must see (Esc, Backspace, Tab); 0 for the rest.
void write_key_chars(ByteWriter& out) {
    static constexpr std::string_view kRow1 = "1234567890-="; // codes 2 … 13
    static constexpr std::string_view kRow2 = "qwertyuiop[]"; // 16 … 27
    static constexpr std::string_view kRow3 = "asdfghjkl;'`"; // 30 … 41
    static constexpr std::string_view kRow4 = "\\zxcvbnm,./"; // 43 … 53
    // Starts as all zeros, so codes not set below type nothing.
    std::array<std::uint8_t, 128> chars{};
    auto put_row = [&chars](std::size_t first, std::string_view row) {
        for (std::size_t i = 0; i < row.size(); ++i) chars[first + i] = static_cast<std::uint8_t>(row[i]);
    };
    put_row(2, kRow1);
    put_row(16, kRow2);
    put_row(30, kRow3);
    put_row(43, kRow4);
    // ASCII control codes: 27 Esc, 8 Backspace, 9 Tab, 13 Enter.
    chars[1] = 27;
    chars[14] = 8;
    chars[15] = 9;
    chars[28] = 13;
    // The keypad's star; its minus and plus follow at 74 and 78.
    chars[55] = '*';
    chars[57] = ' ';
    chars[74] = '-';
    chars[78] = '+';
    for (std::size_t code = 0; code < chars.size(); ++code) out.u8(at(gw2::kKeyCharacters) + code, chars[code]);
}

// A fixed shuffle of 0 … 255, so every value comes up once per round.
void write_random(ByteWriter& out) {
    std::array<std::uint8_t, 256> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>(i);
    // Must not be zero: shifts and XORs would then give zero for ever.
    std::uint32_t state = 0x2545F491u;
    // A Fisher-Yates shuffle from the end down. Swaps only move values, so none is lost or
    // doubled. Doing it by hand fixes the order, which std::shuffle may vary between libraries.
    for (std::size_t i = values.size() - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        std::swap(values[i], values[state % (i + 1)]);
    }
    for (std::size_t i = 0; i < values.size(); ++i) out.u8(at(gw2::kRandomTable) + i, values[i]);
}

} // namespace

std::span<const NamedTable> named_tables() { return kTables; }

// Step 0 turns every colour black and step 3 leaves it as it is. Light grey (170 each) at step 1
// dims to 56; dark grey (85) is nearer than black, so colour 7 gives 8, returned as 24.
std::uint8_t fade_value(int step, int colour) {
    // The darker step shows the standard colour nearest to the dimmed one; a palette
    // register shows colour c (8 to 15) for the value c + 16.
    const gw2::Rgb target = gw2::EGA_COLOURS[static_cast<std::size_t>(colour & 15)];
    // Multiplying before dividing keeps the precision: 170 * 1 / 3 is 56, while 1 / 3 alone would
    // be 0.
    const auto squared = [step](int wanted, int available) {
        const int difference = wanted * step / 3 - available;
        return difference * difference;
    };
    int best = 0;
    // Far above the largest possible distance, 3 * 255 * 255 = 195075, so the first candidate is
    // always taken.
    int best_distance = 1 << 30;
    for (int candidate = 0; candidate < 16; ++candidate) {
        const gw2::Rgb shown = gw2::EGA_COLOURS[static_cast<std::size_t>(candidate)];
        const int distance = squared(target.r, shown.r) + squared(target.g, shown.g) + squared(target.b, shown.b);
        // With a strict comparison the lower colour number wins a tie.
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return static_cast<std::uint8_t>(best < 8 ? best : best + 16);
}

void write_tables(gw2::Bytes& image) {
    ByteWriter out(image);
    write_markers(out);
    write_door_tiles(out);
    write_points(out);
    write_spread(out);
    write_tile_properties(out);
    write_fade(out);
    write_key_chars(out);
    write_random(out);
}

void write_data_segment(gw2::Bytes& image) {
    write_texts(image);
    write_tables(image);
    write_states(image);
}

} // namespace keld::sample
