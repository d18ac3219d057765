/*
 * Checks how the Machine turns its page of colour indices into a screen picture. visible_pixels()
 * cuts a 320 by 200 window out of the page at the pan position, and to_rgba() does the same while
 * also translating each index through a palette register to an EGA colour. The pan tests compare
 * the first with the page and the second with the first, and the remaining tests look at the
 * palette, the register bits and the reuse of the buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "machine/machine.h"

namespace keld {
namespace {

// Pans at the ends of the range, where adding a screen coordinate or the window size could
// overflow.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Every page pixel gets a non-zero index, so a 0 on screen can only come from outside the page.
void fill_page(Machine& machine) {
    // The index moves by 7 (modulo 15) per column and by 3 per row, so a picture shifted by one
    // pixel either way no longer matches.
    for (int y = 0; y < Machine::kPageHeight; ++y)
        for (int x = 0; x < Machine::kPageWidth; ++x)
            machine.pixels[static_cast<std::size_t>(y * Machine::kPageWidth + x)] =
                static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 15);
}

struct PanCase {
    std::int32_t pan_x;
    std::int32_t pan_y;
    // Left and top are inclusive, right and bottom exclusive; four zeros mean that no page pixel
    // is visible.
    int inside_left, inside_top, inside_right, inside_bottom; // screen columns/rows showing the page
};

void PrintTo(const PanCase& pan, std::ostream* out) { *out << "pan_" << pan.pan_x << "_" << pan.pan_y; }

class PanTest : public testing::TestWithParam<PanCase> {};

TEST_P(PanTest, TheWindowShowsThePageAndIndexZeroOutsideIt) {
    const PanCase& pan = GetParam();
    gw2::GameData data;
    Machine machine(data);
    fill_page(machine);
    machine.pan_x = pan.pan_x;
    machine.pan_y = pan.pan_y;

    const std::vector<std::uint8_t> screen = machine.visible_pixels();
    ASSERT_EQ(screen.size(), 64000u);
    // Mismatches are counted, so one bad pan gives one failure rather than up to 64000.
    int wrong = 0;
    for (int y = 0; y < Machine::kScreenHeight; ++y) {
        for (int x = 0; x < Machine::kScreenWidth; ++x) {
            const bool inside =
                x >= pan.inside_left && x < pan.inside_right && y >= pan.inside_top && y < pan.inside_bottom;
            // The page index is computed only for inside pixels, which also keeps the sums from
            // overflowing at the extreme pans. For pan (-5, 100), screen column 5 of row 0 reads
            // page column 0 of row 100.
            const std::uint8_t expected =
                inside ? machine.pixels[static_cast<std::size_t>((pan.pan_y + y) * Machine::kPageWidth + pan.pan_x + x)]
                       : 0;
            if (screen[static_cast<std::size_t>(y * Machine::kScreenWidth + x)] != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);

    // The RGBA conversion finds the page's edges by itself: it must agree pixel by pixel.
    machine.palette[0] = 4; // so that off-page pixels are not plain black
    // Starts empty, so to_rgba() has to bring it to 320 * 200 * 4 bytes itself.
    std::vector<std::uint8_t> rgba;
    machine.to_rgba(rgba);
    ASSERT_EQ(rgba.size(), 256000u);
    int wrong_rgba = 0;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        // Two lookups: the index selects a palette register, and the register's value is then
        // reduced to one of the EGA colours.
        const Rgb colour = EGA_COLOURS[ega_colour_of_register(machine.palette[screen[i]])];
        if (rgba[4 * i] != colour.r || rgba[4 * i + 1] != colour.g || rgba[4 * i + 2] != colour.b ||
            rgba[4 * i + 3] != 255)
            ++wrong_rgba;
    }
    EXPECT_EQ(wrong_rgba, 0);
}

// The page is 640 by 240, so pan 400 leaves 640 - 400 = 240 columns and pan_y 100 leaves 140 rows.
// A negative pan moves the page in from the left or top: -10 puts its first row on screen row 10.
// Pans of 640 and -200 are the first that miss the page completely.
INSTANTIATE_TEST_SUITE_P(Pans, PanTest,
                         testing::Values(PanCase{0, 0, 0, 0, 320, 200},
                                         PanCase{320, 40, 0, 0, 320, 200}, // bottom-right corner
                                         PanCase{400, 0, 0, 0, 240, 200}, PanCase{0, -10, 0, 10, 320, 200},
                                         PanCase{-5, 100, 5, 0, 320, 140}, PanCase{640, 0, 0, 0, 0, 0},
                                         PanCase{0, -200, 0, 0, 0, 0}, PanCase{kMax, kMin, 0, 0, 0, 0},
                                         PanCase{kMin, kMax, 0, 0, 0, 0}));

TEST(ToRgba, OutsideThePageShowsWhateverPaletteRegisterZeroHolds) {
    gw2::GameData data;
    Machine machine(data);
    fill_page(machine);
    machine.palette[0] = 4; // red
    // Leaves the right 80 columns off the page, so column 319 is outside in the first and the last
    // row.
    machine.pan_x = 400;
    std::vector<std::uint8_t> rgba;
    machine.to_rgba(rgba);
    ASSERT_EQ(rgba.size(), 256000u);
    for (std::size_t y : {0u, 199u}) {
        const std::size_t right_edge = (y * 320 + 319) * 4;
        EXPECT_EQ(rgba[right_edge], 170);
        EXPECT_EQ(rgba[right_edge + 1], 0);
        EXPECT_EQ(rgba[right_edge + 2], 0);
        EXPECT_EQ(rgba[right_edge + 3], 255);
    }
}

TEST(ToRgba, TheInitialPaletteShowsIndexIAsColourIUsingTheLowFourBits) {
    gw2::GameData data;
    Machine machine(data);
    // Bytes above 15 occur in the page too (a sprite's transparent 255 written by hand).
    for (std::size_t i = 0; i < 32; ++i) machine.pixels[i] = static_cast<std::uint8_t>(i);
    // Only the low four bits count: 255 & 15 is 15, just as 17 shows colour 1.
    machine.pixels[32] = 255;
    std::vector<std::uint8_t> rgba;
    machine.to_rgba(rgba);
    EXPECT_EQ(rgba[4 * 32], 255); // index 15: white
    EXPECT_EQ(rgba[4 * 32 + 1], 255);
    for (std::size_t i = 0; i < 32; ++i) {
        const Rgb expected = EGA_COLOURS[i & 15];
        EXPECT_EQ(rgba[4 * i], expected.r) << i;
        EXPECT_EQ(rgba[4 * i + 1], expected.g) << i;
        EXPECT_EQ(rgba[4 * i + 2], expected.b) << i;
        EXPECT_EQ(rgba[4 * i + 3], 255) << i;
    }
}

// Bits 0 to 2 pass through and bit 4 becomes the colour's bit 3, while bits 3, 5 and 6 have no
// effect. So 20 (16 + 4) gives 8 + 4 = 12, and 8 alone gives 0.
TEST(ToRgba, OnlyTheRgbAndIntensityBitsOfARegisterCount) {
    struct {
        std::uint8_t register_value;
        std::size_t colour;
    } const cases[] = {{16, 8}, {8, 0}, {24, 8}, {20, 12}, {7, 7}, {32, 0}, {63, 15}, {0x47, 7}};
    gw2::GameData data;
    Machine machine(data);
    // Ties the top left pixel to register 5, the one rewritten for each case.
    machine.pixels[0] = 5;
    std::vector<std::uint8_t> rgba;
    for (const auto& c : cases) {
        machine.palette[5] = c.register_value;
        machine.to_rgba(rgba);
        const Rgb expected = EGA_COLOURS[c.colour];
        EXPECT_EQ(rgba[0], expected.r) << int{c.register_value};
        EXPECT_EQ(rgba[1], expected.g) << int{c.register_value};
        EXPECT_EQ(rgba[2], expected.b) << int{c.register_value};
    }
}

TEST(ToRgba, WritesIntoTheCallersBufferWithoutAllocatingAgain) {
    gw2::GameData data;
    Machine machine(data);
    // Already the full frame size, so to_rgba() has no reason to reallocate; the filler 7 matches
    // no byte expected below.
    std::vector<std::uint8_t> rgba(Machine::kRgbaFrameBytes, 7);
    const std::uint8_t* before = rgba.data();
    machine.pixels[0] = 1;
    machine.to_rgba(rgba);
    machine.pixels[0] = 2;
    machine.to_rgba(rgba);
    EXPECT_EQ(rgba.data(), before);
    EXPECT_EQ(rgba[1], 170); // the second frame's colour 2 (green), not the first's blue
    EXPECT_EQ(rgba[2], 0);
}

} // namespace
} // namespace keld
