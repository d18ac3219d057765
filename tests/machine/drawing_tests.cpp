/*
 * Checks what the drawing and text methods of Machine leave in its page of pixels. Small made-up
 * assets have values chosen so that a misplaced, missing or extra byte shows, and each test
 * compares the page with an expected value worked out separately or with a second Machine driven
 * by simpler calls. The clipping tests run every primitive in one table at every placement in
 * another. Frames are read back as maps of tile characters, and text is checked through its
 * pixels, its cursor and its measured width.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace keld {
namespace {

// The extreme coordinates reveal sums done in 32 bits and loops that walk an area far larger than
// the page.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr int kFontHeight = 7; // not 10, so a line step tied to the font shows
constexpr int kTile8Count = 30;

// A small font whose glyphs are ink (1 or 2, any nonzero byte counts) and paper in a
// pattern that differs from code to code. Every capital has a width, so a colour letter
// counted as text shows; code 10 gets a width of its own.
gw2::Font make_font() {
    gw2::Font font;
    font.height = kFontHeight;
    std::vector<std::pair<char, int>> widths;
    for (char ch = 'A'; ch <= 'Z'; ++ch) widths.emplace_back(ch, 3);
    // These pairs come after the general ones, so they win where a letter is in both: A is first
    // given width 3 and then 5.
    widths.insert(widths.end(), {{'A', 5}, {'B', 4}, {'H', 5}, {'i', 2}, {'W', 6}, {' ', 3}, {'\n', 2}});
    for (const auto& [ch, width] : widths) {
        // Needed for letters listed twice. Without it, A would keep its first 3 × 7 = 21 pixels
        // and have 35 more added, and its rows would no longer match its width.
        font.glyphs[static_cast<std::uint8_t>(ch)].clear();
        const auto code = static_cast<std::uint8_t>(ch);
        font.widths[code] = static_cast<std::uint8_t>(width);
        // Blank glyphs with a width: they advance the cursor without ink. The newline's width of 2
        // shows up if a newline is ever drawn or stepped over as a glyph.
        if (ch == ' ' || ch == '\n') {
            font.glyphs[code].assign(static_cast<std::size_t>(width * kFontHeight), 0);
            continue;
        }
        for (int r = 0; r < kFontHeight; ++r)
            for (int c = 0; c < width; ++c)
                font.glyphs[code].push_back(static_cast<std::uint8_t>((r * 3 + c + code) % 3));
    }
    return font;
}

// Tile t holds 64 nonzero bytes that no other tile repeats, so a cell of the page tells
// which tile was drawn there.
std::uint8_t tile8_byte(int tile, int i) { return static_cast<std::uint8_t>(1 + (tile * 64 + i) % 251); }

gw2::GameData make_data() {
    gw2::GameData data;
    data.font = make_font();
    data.tile8_count = kTile8Count;
    // Tiles lie one after the other, so tile t starts at byte t * 64 and the set has 30 * 64 =
    // 1920 bytes.
    for (int t = 0; t < kTile8Count; ++t)
        for (int i = 0; i < 64; ++i) data.tiles8.push_back(tile8_byte(t, i));
    return data;
}

gw2::Picture make_picture() {
    gw2::Picture picture{16, 9, {}};
    // Since 5 and 16 share no factor, the values run through all of 0 to 15 before they repeat.
    for (int i = 0; i < 16 * 9; ++i) picture.pixels.push_back(static_cast<std::uint8_t>((i * 5) % 16)); // zeros too
    return picture;
}

gw2::Sprite make_sprite() {
    gw2::Sprite sprite;
    sprite.width = 11;
    sprite.height = 6;
    // The row width of 11 is no multiple of 4, so the gaps shift from row to row: columns 1, 5 and
    // 9 in row 0, then 2, 6 and 10 in row 1. Opaque values stay within 1 to 14, which keeps them
    // apart from the 15 that a flashing sprite is drawn in.
    for (int i = 0; i < 11 * 6; ++i)
        sprite.pixels.push_back(i % 4 == 1 ? gw2::Sprite::kTransparent : static_cast<std::uint8_t>(1 + i % 14));
    return sprite;
}

gw2::TileSet make_tileset() {
    gw2::TileSet tileset{3, {}};
    // The values repeat after 250 bytes but a tile has 256, so the three tiles start with 1, 7 and
    // 13 and cannot be taken for one another.
    for (int i = 0; i < 3 * 256; ++i) tileset.pixels.push_back(static_cast<std::uint8_t>(1 + i % 250));
    return tileset;
}

// Every page pixel differs from its neighbours, so a byte written or XORed in the wrong
// place shows.
void fill_page(Machine& machine) {
    // A step right changes the value by 7 and a step down by 640 * 7 % 251 = 213, both modulo 251.
    for (std::size_t i = 0; i < machine.pixels.size(); ++i) machine.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
}

// Does no range check: callers keep x and y on the page. Returns a reference into the page.
std::uint8_t& at(Machine& machine, std::int64_t x, std::int64_t y) {
    return machine.pixels[static_cast<std::size_t>(y * Machine::kPageWidth + x)];
}

// --- Placement and clipping, one oracle for every primitive ---------------------------

struct Primitive {
    // Also becomes part of the generated test names, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int width, height;
    // Draws at (x, y) in the primitive's own coordinates; the origin is already set.
    std::function<void(Machine&, std::int32_t x, std::int32_t y)> draw;
    // The value the pixel at row r, column c of the block gets on a page of zeros.
    std::function<std::uint8_t(int r, int c)> expected;
};

// Text is XORed onto the page, so on zeros an inked pixel becomes the colour itself and paper
// stays 0. r must be below the font height and c below the glyph's width, which is also the row
// stride.
std::uint8_t glyph_ink(std::uint8_t code, int r, int c, std::uint8_t colour) {
    const gw2::Font font = make_font();
    return font.glyphs[code][static_cast<std::size_t>(r * font.widths[code] + c)] != 0 ? colour : 0;
}

const std::vector<Primitive>& primitives() {
    // Static, because the lambdas below use these objects without capturing them and are called
    // long after this function has returned.
    static const gw2::Picture picture = make_picture();
    static const gw2::Sprite sprite = make_sprite();
    static const gw2::TileSet tileset = make_tileset();
    static const std::vector<Primitive> all = {
        {"tile8", 8, 8,
         [](Machine& m, std::int32_t x, std::int32_t y) { m.draw_tile8(x / 8, y, 9); }, // the cases keep x % 8 == 0
         [](int r, int c) { return tile8_byte(9, r * 8 + c); }},
        {"picture", 16, 9, [](Machine& m, std::int32_t x, std::int32_t y) { m.draw_picture(picture, x, y); },
         [](int r, int c) { return picture.pixels[static_cast<std::size_t>(r * 16 + c)]; }},
        {"sprite", 11, 6, [](Machine& m, std::int32_t x, std::int32_t y) { m.draw_sprite(sprite, x, y, false); },
         [](int r, int c) {
             // A transparent pixel leaves the page alone, and the page is zero here.
             const std::uint8_t v = sprite.pixels[static_cast<std::size_t>(r * 11 + c)];
             return v == gw2::Sprite::kTransparent ? std::uint8_t{0} : v;
         }},
        {"tile16", 16, 16, [](Machine& m, std::int32_t x, std::int32_t y) { m.draw_tile16(tileset, 2, x, y); },
         [](int r, int c) { return tileset.pixels[static_cast<std::size_t>(512 + r * 16 + c)]; }},
        {"text", 7, kFontHeight,
         [](Machine& m, std::int32_t x, std::int32_t y) {
             // The escape takes M and sets colour 77 - 65 = 12. H is 5 wide and i is 2, which
             // together make the block's 7 columns.
             m.cursor_x = x;
             m.cursor_y = y;
             m.print("\x7FMHi");
         },
         [](int r, int c) { return c < 5 ? glyph_ink('H', r, c, 12) : glyph_ink('i', r, c - 5, 12); }},
    };
    return all;
}

// Where a primitive is drawn: the block's corner on the page is the sum of origin and position.
struct Placement {
    const char* name;
    std::int32_t origin_x, origin_y, x, y; // x a multiple of 8, for the 8×8 tiles' columns
};

// The edge cases leave a few rows or columns visible. At right_edge, 4 + 632 = 636 leaves four
// columns of the 640. The same spot is reached both through the origin and through the position,
// since either could be clipped alone by mistake. In far_negative, kMin + kMin would wrap to 0 in
// 32 bits and draw a whole block at the corner.
const Placement kPlacements[] = {
    {"inside", 0, 0, 96, 100},
    {"with_origin", 37, -20, 96, 100},
    {"right_edge", 4, 0, 632, 100},
    {"left_edge_by_origin", -4, 0, 0, 100},
    {"left_edge_by_x", 4, 0, -8, 50},
    {"bottom_edge", 0, 0, 200, 236},
    {"top_edge_by_origin", 0, -3, 200, 0},
    {"top_edge_by_y", 0, 5, 200, -9},
    {"bottom_right_corner", 6, 0, 632, 238},
    {"top_left_corner", -5, -5, 0, 0},
    {"just_off_right", 0, 0, 640, 0},
    {"just_off_bottom", 0, 0, 0, 240},
    {"just_off_left", -1, 0, -16, 0},
    {"far_positive", kMax, kMax, kMax - 7, kMax},
    {"far_negative", kMin, kMin, kMin, kMin},
    // 32-bit sums would wrap to x = -9 or y = 7 and put part of the block on the page.
    {"x_sum_wraps_in_32_bits", kMax, 0, kMax - 7, 100},
    {"y_sum_wraps_in_32_bits", 0, kMin, 96, kMin + 7},
};

// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// raw bytes.
void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }

// The first parameter is an index into primitives(), the second the placement.
class ClippingTest : public testing::TestWithParam<std::tuple<int, Placement>> {};

TEST_P(ClippingTest, DrawsExactlyTheBlockCutToThePage) {
    const Primitive& primitive = primitives()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const Placement& placement = std::get<1>(GetParam());
    // The Machine keeps reading this object, so it must be a named variable that outlives the
    // Machine.
    gw2::GameData data = make_data();
    Machine machine(data);
    machine.origin_x = placement.origin_x;
    machine.origin_y = placement.origin_y;
    primitive.draw(machine, placement.x, placement.y);

    // Widened before adding, so that the expected position is right even where the two 32-bit
    // values together do not fit.
    const std::int64_t left = std::int64_t{placement.origin_x} + placement.x;
    const std::int64_t top = std::int64_t{placement.origin_y} + placement.y;
    int wrong = 0;
    for (std::int64_t y = 0; y < Machine::kPageHeight; ++y) {
        for (std::int64_t x = 0; x < Machine::kPageWidth; ++x) {
            const std::int64_t r = y - top;
            const std::int64_t c = x - left;
            // The inside test also guards the call to expected(), which indexes its pixels without
            // a check.
            const bool inside = r >= 0 && r < primitive.height && c >= 0 && c < primitive.width;
            const std::uint8_t expected = inside ? primitive.expected(static_cast<int>(r), static_cast<int>(c)) : 0;
            // The count goes up just for a mismatch, and only the first three are reported; a
            // badly placed block would otherwise print a line for each of its pixels.
            if (at(machine, x, y) != expected && ++wrong <= 3)
                ADD_FAILURE() << primitive.name << " at page (" << x << ", " << y << "): " << int{at(machine, x, y)}
                              << " instead of " << int{expected};
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Range stops before its end, so 0 to 4 are the five primitives; a sixth needs a larger end here.
// With 17 placements this makes 85 tests.
INSTANTIATE_TEST_SUITE_P(EveryPrimitiveAtEveryEdge, ClippingTest,
                         testing::Combine(testing::Range(0, 5), testing::ValuesIn(kPlacements)),
                         [](const testing::TestParamInfo<std::tuple<int, Placement>>& param_info) {
                             return std::string(
                                        primitives()[static_cast<std::size_t>(std::get<0>(param_info.param))].name) +
                                    "_" + std::get<1>(param_info.param).name;
                         });

TEST(Drawing, TileNumbersOutsideTheirSetAndUnusableDataDrawNothing) {
    const gw2::TileSet tileset = make_tileset();
    gw2::Picture short_picture = make_picture();
    // One short of the 16 * 9 = 144 its size calls for.
    short_picture.pixels.pop_back();
    gw2::Sprite inverted = make_sprite();
    inverted.width = -11;
    inverted.height = -6; // the product matches the pixel count
    // Declared outside the loop so that a case can change it while its Machine is alive. The loop
    // sets it anew each time, before the Machine is made.
    gw2::GameData data;
    // The set holds tiles 0 to 29 and the tile set 0 to 2, so the "count" cases ask for the first
    // number past the end. The large column times 8 is 0x1'0000'0028, which cut to 32 bits would
    // be 40, a place on the page.
    const struct {
        const char* what;
        std::function<void(Machine&)> draw;
    } cases[] = {
        {"tile8 -1", [](Machine& m) { m.draw_tile8(1, 8, -1); }},
        {"tile8 count", [](Machine& m) { m.draw_tile8(1, 8, kTile8Count); }},
        {"tile8 with too few bytes",
         [&](Machine& m) {
             // Tile 30 now passes a check against the count, but its 64 bytes are not there.
             data.tile8_count = kTile8Count + 1; // the Machine reads the data set as the test changes it
             m.draw_tile8(1, 8, kTile8Count);
         }},
        {"tile8 column times 8 past 32 bits", [](Machine& m) { m.draw_tile8(0x2000'0005, 8, 1); }},
        {"tile16 -1", [&](Machine& m) { m.draw_tile16(tileset, -1, 8, 8); }},
        {"tile16 count", [&](Machine& m) { m.draw_tile16(tileset, 3, 8, 8); }},
        {"picture with too few pixels", [&](Machine& m) { m.draw_picture(short_picture, 8, 8); }},
        {"sprite of negative size", [&](Machine& m) { m.draw_sprite(inverted, 8, 8, false); }},
    };
    for (const auto& c : cases) {
        data = make_data();
        Machine machine(data);
        // On a patterned page even a written zero shows as a change.
        fill_page(machine);
        const std::vector<std::uint8_t> before = machine.pixels;
        c.draw(machine);
        EXPECT_EQ(machine.pixels, before) << c.what;
    }
}

TEST(Drawing, PicturesCopyEveryValueAndSpritesKeepTheirTransparentPixelsOut) {
    const gw2::Picture picture = make_picture();
    const gw2::Sprite sprite = make_sprite();
    // Both rounds draw the picture as well, but flash must change the sprite alone.
    for (const bool flash : {false, true}) {
        gw2::GameData data = make_data();
        Machine machine(data);
        fill_page(machine);
        const std::vector<std::uint8_t> before = machine.pixels;
        machine.draw_picture(picture, 10, 20);
        // The picture covers columns 10 to 25 and the sprite 100 to 110, so neither hides the
        // other.
        machine.draw_sprite(sprite, 100, 20, flash);
        for (int r = 0; r < picture.height; ++r)
            for (int c = 0; c < picture.width; ++c)
                ASSERT_EQ(at(machine, 10 + c, 20 + r), picture.pixels[static_cast<std::size_t>(r * 16 + c)]);
        for (int r = 0; r < sprite.height; ++r) {
            for (int c = 0; c < sprite.width; ++c) {
                const std::uint8_t v = sprite.pixels[static_cast<std::size_t>(r * 11 + c)];
                // Transparency comes first: flash turns opaque pixels to 15 but must not fill the
                // gaps.
                const std::uint8_t expected = v == gw2::Sprite::kTransparent
                                                  ? before[static_cast<std::size_t>((20 + r) * 640 + 100 + c)]
                                              : flash ? std::uint8_t{15}
                                                      : v;
                ASSERT_EQ(at(machine, 100 + c, 20 + r), expected) << "flash " << flash << " r " << r << " c " << c;
            }
        }
    }
}

TEST(Drawing, ClearScreenFillsTheWholePageWhateverTheOrigin) {
    gw2::GameData data = make_data();
    Machine machine(data);
    fill_page(machine);
    machine.origin_x = 100;
    machine.origin_y = -50;
    machine.clear_screen(7);
    // Had the origin been applied, a strip at the left and one at the bottom would still show the
    // pattern.
    EXPECT_EQ(machine.pixels, std::vector<std::uint8_t>(640 * 240, 7));
}

// --- Frames ---------------------------------------------------------------------------

// The page's 8×8 cells from (col0, row0): the tile's digit, '#' for tile 27, '.' for an
// untouched cell, '?' for anything else.
std::vector<std::string> cells(Machine& machine, int col0, int row0, int cols, int rows) {
    std::vector<std::string> map;
    for (int row = row0; row < row0 + rows; ++row) {
        std::string line;
        for (int col = col0; col < col0 + cols; ++col) {
            char shown = '?';
            // Starts at -1, which stands for a cell of zeros, and stops at the first tile that
            // matches. No tile has a zero byte, so an untouched cell cannot be taken for a tile.
            for (int t = -1; t < kTile8Count && shown == '?'; ++t) {
                bool match = true;
                for (int i = 0; i < 64 && match; ++i)
                    match = at(machine, col * 8 + i % 8, row * 8 + i / 8) == (t < 0 ? 0 : tile8_byte(t, i));
                // 27 is tested before the digit, as it would otherwise show as '7', the same as
                // the bottom edge of a frame.
                if (match) shown = t < 0 ? '.' : t == 27 ? '#' : static_cast<char>('0' + t % 10);
            }
            line += shown;
        }
        map.push_back(line);
    }
    return map;
}

// One frame and what it must leave behind: the tiles on the page and the margins and cursor for
// the text inside it.
struct FrameCase {
    const char* name;
    std::function<void(Machine&)> draw;
    // The maps start one cell outside the frame and end one beyond it, so a tile drawn too far out
    // shows as well.
    int col0, row0; // where the expected map starts
    std::vector<std::string> map;
    std::int32_t window_left, window_right, cursor_x, cursor_y;
};

TEST(Drawing, FramesPutEachTileInPlaceAndSetMarginsAndCursor) {
    // Margins are in pixels: the box from column 2 to 6 with its top in row 1 gives left (2 + 1) *
    // 8 = 24, right 6 * 8 = 48 and a cursor at 24, (1 + 1) * 8 = 16. Where left and right are the
    // same column, the right corners, 3 and 8, are the ones that remain. Where right lies before
    // left, the corners still go to the columns given and nothing is drawn between them.
    const FrameCase cases[] = {
        {"box",
         [](Machine& m) { m.draw_box(2, 1, 6, 4); },
         1,
         0,
         {".......", ".12223.", ".4###5.", ".4###5.", ".67778.", "......."},
         24,
         48,
         24,
         16},
        {"box with adjacent corners",
         [](Machine& m) { m.draw_box(2, 1, 3, 2); },
         1,
         0,
         {"....", ".13.", ".68.", "...."},
         24,
         24,
         24,
         16},
        {"box with right on left",
         [](Machine& m) { m.draw_box(3, 1, 3, 2); },
         2,
         0,
         {"...", ".3.", ".8.", "..."},
         32,
         24,
         32,
         16},
        {"box with right before left",
         [](Machine& m) { m.draw_box(4, 1, 2, 2); },
         1,
         0,
         {".....", ".3.1.", ".8.6.", "....."},
         40,
         16,
         40,
         16},
        {"box moved by the origin, margins not",
         [](Machine& m) {
             // This moves the tiles one cell right and two down. The margins and cursor stay as
             // they would be without it, because the origin is added when text is drawn.
             m.origin_x = 8;
             m.origin_y = 16;
             m.draw_box(2, 1, 4, 3);
         },
         2,
         2,
         {".....", ".123.", ".4#5.", ".678.", "....."},
         24,
         32,
         24,
         16},
        {"window 0 x 0",
         [](Machine& m) { m.draw_window(0, 0); },
         18,
         10,
         {"....", ".13.", ".68.", "...."},
         160,
         160,
         160,
         96},
        {"window 4 x 2",
         [](Machine& m) { m.draw_window(4, 2); },
         16,
         9,
         {"........", ".122223.", ".4####5.", ".4####5.", ".677778.", "........"},
         144,
         176,
         144,
         88},
        {"window 3 x 1",
         [](Machine& m) { m.draw_window(3, 1); },
         17,
         10,
         {".......", ".12223.", ".4###5.", ".67778.", "......."},
         152,
         176,
         152,
         96},
        // -3 / 2 truncates to -1, so left = 20, right = 18.
        {"window -3 x 0",
         [](Machine& m) { m.draw_window(-3, 0); },
         17,
         10,
         {".....", ".3.1.", ".8.6.", "....."},
         168,
         144,
         168,
         96},
        {"window about a moved centre",
         [](Machine& m) {
             // The frame's left column is 5 - 2 / 2 = 4 and its right one 4 + 2 + 1 = 7; its top
             // row is 3 - 2 / 2 = 2.
             m.centre_col = 5;
             m.centre_row = 3;
             m.draw_window(2, 2);
         },
         3,
         1,
         {"......", ".1223.", ".4##5.", ".4##5.", ".6778.", "......"},
         40,
         56,
         40,
         24},
    };
    for (const FrameCase& c : cases) {
        gw2::GameData data = make_data();
        // A new page is all zeros, which cells() relies on to show untouched cells.
        Machine machine(data);
        c.draw(machine);
        EXPECT_EQ(cells(machine, c.col0, c.row0, static_cast<int>(c.map[0].size()), static_cast<int>(c.map.size())),
                  c.map)
            << c.name;
        EXPECT_EQ(machine.window_left, c.window_left) << c.name;
        EXPECT_EQ(machine.window_right, c.window_right) << c.name;
        EXPECT_EQ(machine.cursor_x, c.cursor_x) << c.name;
        EXPECT_EQ(machine.cursor_y, c.cursor_y) << c.name;
    }
}

TEST(Drawing, BoxesFarLargerThanThePageCostOnlyThePage) {
    // In the first case all four edges are off the page, so only the filling shows. In the second
    // the top and bottom edges lie in the page's first and last rows while the corners are far off
    // to the sides.
    const struct {
        std::int32_t left, top, right, bottom;
        char top_row, middle_rows, bottom_row;
    } cases[] = {
        {kMin, kMin, kMax, kMax, '#', '#', '#'},
        {-1'000'000'000, 0, 1'000'000'000, 29, '2', '#', '7'},
    };
    for (const auto& c : cases) {
        gw2::GameData data = make_data();
        Machine machine(data);
        // A loop over every cell of the first box would take about 2^64 steps, so the test ends
        // only if the box is cut to the page beforehand.
        machine.draw_box(c.left, c.top, c.right, c.bottom);
        // The whole page: 640 / 8 = 80 columns and 240 / 8 = 30 rows.
        const std::vector<std::string> map = cells(machine, 0, 0, 80, 30);
        EXPECT_EQ(map.front(), std::string(80, c.top_row));
        for (std::size_t row = 1; row < 29; ++row) EXPECT_EQ(map[row], std::string(80, c.middle_rows)) << row;
        EXPECT_EQ(map.back(), std::string(80, c.bottom_row));
    }
}

// --- Text -------------------------------------------------------------------------------

// What `text` without escapes and newlines looks like when its glyphs are drawn one by one.
std::vector<std::uint8_t> glyphs_drawn(std::int32_t x, std::int32_t y, std::int32_t colour, const std::string& text) {
    // Gives the expected page for print(), reached through draw_glyph alone, so escapes play no
    // part in it. It starts from the same pattern as the tests that compare with it.
    gw2::GameData data = make_data();
    Machine machine(data);
    fill_page(machine);
    machine.cursor_x = x;
    machine.cursor_y = y;
    machine.text_colour = colour;
    for (const char ch : text) machine.draw_glyph(static_cast<std::uint8_t>(ch));
    return machine.pixels;
}

TEST(Text, PrintingTheSameTextTwiceFromTheSameStartRestoresThePage) {
    gw2::GameData data = make_data();
    Machine machine(data);
    fill_page(machine);
    machine.origin_x = 3;
    machine.origin_y = -2;
    machine.window_left = 600;
    const std::vector<std::uint8_t> before = machine.pixels;
    // Drawing the same ink twice by XOR cancels out, but only from the same state, so each pass
    // sets the cursor and colour that print() has changed. The first line starts at page column
    // 623 and is 21 wide, so it also crosses the right edge at 640; what is cut must be cut alike
    // both times.
    for (int pass = 0; pass < 2; ++pass) {
        machine.cursor_x = 620;
        machine.cursor_y = 225;
        machine.text_colour = 9;
        machine.print("Hi\x7FJ WA\nBH i\x7F");
        // Without this, a print() that draws nothing would pass.
        if (pass == 0) {
            EXPECT_NE(machine.pixels, before);
        }
    }
    EXPECT_EQ(machine.pixels, before);
}

TEST(Text, TheColourEscapeSetsTheColourOfWhatFollows) {
    // A letter after the escape gives the colour as its code minus 65. The escape stands in a
    // string literal of its own because a hex escape takes in every hex digit that follows, and E,
    // A, B or C would join it.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
        std::int32_t colour_after;
    } cases[] = {
        {"E gives colour 4",
         "\x7F"
         "EHi",
         "Hi", 4},
        {"P gives colour 15",
         "\x7F"
         "PHi",
         "Hi", 15},
        {"a trailing escape does nothing", "Hi\x7F", "Hi", 9},
        {"an escape takes the next byte, even another escape",
         "\x7F\x7F"
         "AHi",
         "AHi", 127 - 65},
        {"only the low four bits colour the ink",
         "\x7F"
         "RH",
         "H", 17},
    };
    for (const auto& c : cases) {
        gw2::GameData data = make_data();
        Machine machine(data);
        fill_page(machine);
        machine.cursor_x = 30;
        machine.cursor_y = 40;
        machine.text_colour = 9;
        machine.print(c.text);
        EXPECT_EQ(machine.text_colour, c.colour_after) << c.name;
        // The cursor moves by the visible text alone; the escape and its letter take no room.
        EXPECT_EQ(machine.cursor_x, 30 + machine.text_width(c.shown)) << c.name;
        // The page must match drawing with the full colour number, such as 17, so both ways have
        // to reduce it to its low four bits alike.
        EXPECT_EQ(machine.pixels, glyphs_drawn(30, 40, c.colour_after, c.shown)) << c.name;
        EXPECT_EQ(machine.text_width(c.text), machine.text_width(c.shown)) << c.name;
    }
}

TEST(Text, ANewlineStartsTheNextLineTenPixelsDownAtTheLeftMargin) {
    gw2::GameData data = make_data();
    Machine machine(data);
    fill_page(machine);
    machine.window_left = 40;
    machine.cursor_x = 100;
    machine.cursor_y = 30;
    machine.print("A\nB");
    // The margin of 40 plus the 4 columns of B. The newline must not add its glyph's width of 2.
    EXPECT_EQ(machine.cursor_x, 44);
    // The step from 30 to 40 is a fixed ten, not the font's height of 7.
    EXPECT_EQ(machine.cursor_y, 40);

    // Shares the data with the first Machine and places both letters by hand, with no glyph drawn
    // for the newline.
    Machine expected(data);
    fill_page(expected);
    expected.cursor_x = 100;
    expected.cursor_y = 30;
    expected.draw_glyph('A');
    expected.cursor_x = 40;
    expected.cursor_y = 40;
    expected.draw_glyph('B');
    EXPECT_EQ(machine.pixels, expected.pixels);
}

TEST(Text, WidthsAddUpTheFontButNotTheEscapes) {
    // With H = 5 and i = 2, "Hi" is 7 wide with or without escapes. "A\nB" is 5 + 2 + 4 = 11,
    // because measuring, unlike printing, counts the newline's own width. A code without a glyph
    // adds 0.
    const struct {
        std::string text;
        std::int32_t width;
    } cases[] = {
        {"", 0},
        {"Hi", 7},
        {"\x7F"
         "CHi",
         7},
        {"Hi\x7F", 7},
        {"A\nB", 11},
        {"W W", 15},
        {"\xC8", 0},
    };
    gw2::GameData data = make_data();
    Machine machine(data);
    for (const auto& c : cases) EXPECT_EQ(machine.text_width(c.text), c.width) << c.text;
}

TEST(Text, AGlyphAdvancesByItsWidthEvenWithoutInk) {
    gw2::GameData data = make_data();
    Machine machine(data);
    fill_page(machine);
    const std::vector<std::uint8_t> before = machine.pixels;
    machine.cursor_x = 50;
    machine.draw_glyph(' ');
    machine.draw_glyph(0xC8); // width 0, no glyph
    // The space adds 3 to the starting 50 and the empty code adds nothing.
    EXPECT_EQ(machine.cursor_x, 53);
    EXPECT_EQ(machine.pixels, before);
}

TEST(Text, CentredTextStartsHalfTheSpareRoomRightOfTheMargin) {
    // The start is the left margin plus half of what the text leaves free. For the second case
    // that is (320 - 6) / 2 = 157, with only W measured. "WWWH" is 23 wide in a window of 8, and
    // -15 / 2 gives -7, so it starts at 33.
    const struct {
        std::int32_t window_left, window_right;
        std::string text;
        std::int32_t start;
    } cases[] = {
        {8, 312, "Hi", 8 + (304 - 7) / 2},
        {0, 320,
         "\x7F"
         "BW",
         157},
        // Wider than the window: the offset goes negative and truncates towards zero.
        {40, 48, "WWWH", 40 - 7},
        {0, 8, "WWWWWWWWWW", -26}, // cut only by the page's left edge
    };
    for (const auto& c : cases) {
        gw2::GameData data = make_data();
        Machine machine(data);
        fill_page(machine);
        machine.window_left = c.window_left;
        machine.window_right = c.window_right;
        // A value far from every expected start, so text that ignores the centring and goes on
        // from the old cursor is found out.
        machine.cursor_x = 999;
        machine.cursor_y = 60;
        machine.print_centred(c.text);
        EXPECT_EQ(machine.cursor_x, c.start + machine.text_width(c.text)) << c.text;
        EXPECT_EQ(machine.cursor_y, 60) << c.text;

        Machine expected(data);
        fill_page(expected);
        expected.cursor_x = c.start;
        expected.cursor_y = 60;
        // Uses print() rather than single glyphs, so that an escape in the text sets the colour
        // here too.
        expected.print(c.text);
        EXPECT_EQ(machine.pixels, expected.pixels) << c.text;
    }
}

} // namespace
} // namespace keld
