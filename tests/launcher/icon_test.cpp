/*
 * Draws the icon at several sizes and checks its pixels, then the two forms it is stored in. Each
 * IconImage is a square with four bytes a pixel in rgba, rows from the top, and the helpers below
 * turn x and y into an index into it. The bytes from encode_ico are taken apart field by field and
 * compared with the images they were made from. The PNG files are compared with a fresh drawing,
 * in a test that is built when KELD_ICON_PNG_DIR is defined.
 */
#include "resources/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/stb_image.h"

namespace keld::resources {
namespace {

// Low byte first, as an ICO file stores its numbers. at() throws past the end, so a file cut short
// fails the test.
unsigned u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<unsigned>(bytes.at(at) | (bytes.at(at + 1) << 8));
}
std::uint32_t u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return u16(bytes, at) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
}

// Alpha is the last of a pixel's four bytes: in a 16-pixel image, (1, 2) has it at (2 * 16 + 1) *
// 4 + 3 = 135.
std::uint8_t alpha(const IconImage& image, int x, int y) {
    return image.rgba[static_cast<std::size_t>((y * image.size + x) * 4 + 3)];
}

struct Rgb {
    int r, g, b;
};
Rgb rgb(const IconImage& image, int x, int y) {
    const auto at = static_cast<std::size_t>((y * image.size + x) * 4);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// For pixels already known to be opaque. The border is answered first, so the four neighbours
// looked at after it lie inside the image.
bool opaque_beside_clear(const IconImage& image, int x, int y) {
    const int last = image.size - 1;
    if (x == 0 || y == 0 || x == last || y == last) return true;
    return alpha(image, x - 1, y) == 0 || alpha(image, x + 1, y) == 0 || alpha(image, x, y - 1) == 0 ||
           alpha(image, x, y + 1) == 0;
}

// The sizes of the Windows icon and of the desktop's PNG icons.
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

TEST(Icon, FileHoldsThreeBitmapsWithMasksThatMatchTheirAlpha) {
    std::vector<IconImage> images;
    for (int size : {16, 32, 48}) images.push_back(draw_icon(size));
    const std::vector<std::uint8_t> ico = encode_ico(images);

    ASSERT_EQ(u16(ico, 0), 0u);
    ASSERT_EQ(u16(ico, 2), 1u);
    ASSERT_EQ(u16(ico, 4), 3u);
    // 6 bytes of header and 16 for each of the three entries put the first bitmap at 54. Each next
    // one must follow without a gap.
    std::size_t expected_offset = 6 + 3 * 16;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t entry = 6 + i * 16;
        const auto size = static_cast<std::uint32_t>(images[i].size);
        // One byte is enough for these sizes; 256 would not fit and is written as 0 in this
        // format.
        EXPECT_EQ(ico[entry], size);
        EXPECT_EQ(ico[entry + 1], size);
        EXPECT_EQ(u16(ico, entry + 6), 32u) << "bits a pixel";
        const std::uint32_t bytes = u32(ico, entry + 8);
        const std::uint32_t offset = u32(ico, entry + 12);
        EXPECT_EQ(offset, expected_offset);
        // One bit a pixel, with each row filled up to a multiple of four bytes: 16 pixels take 4
        // bytes, 48 take 8. The 16-pixel bitmap is thus 40 + 1024 + 64 = 1128 bytes.
        const std::uint32_t mask_row = (size + 31) / 32 * 4;
        ASSERT_EQ(bytes, 40 + size * size * 4 + mask_row * size);
        expected_offset += bytes;

        EXPECT_EQ(u32(ico, offset + 4), size);
        EXPECT_EQ(u32(ico, offset + 8), 2 * size) << "colours and mask stacked";
        // Every pixel: its alpha in the bitmap, bottom-up, agrees with its mask bit.
        const std::size_t colours = offset + 40;
        const std::size_t mask = colours + size * size * 4;
        for (std::uint32_t y = 0; y < size; ++y) {
            for (std::uint32_t x = 0; x < size; ++x) {
                const std::size_t row = size - 1 - y;
                const std::uint8_t alpha = ico[colours + (row * size + x) * 4 + 3];
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. A set bit
                // means clear.
                const bool clear = (ico[mask + row * mask_row + x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(alpha, images[i].rgba[(y * size + x) * 4 + 3]);
                ASSERT_EQ(clear, alpha == 0) << size << ": " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ico.size(), expected_offset);
}

TEST(Icon, EverySizeIsARoundedSquareWithADarkRim) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        const IconImage image = draw_icon(size);
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(size * size * 4));
        EXPECT_EQ(alpha(image, 0, 0), 0) << "a rounded corner";
        EXPECT_EQ(alpha(image, size / 2, 0), 255) << "a straight edge";
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t a = alpha(image, x, y);
                ASSERT_TRUE(a == 0 || a == 255) << x << "," << y << ": no half-transparent pixels";
                // The outline is the same seen from every side, whatever the picture inside.
                ASSERT_EQ(a, alpha(image, size - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(a, alpha(image, x, size - 1 - y)) << x << "," << y;
                ASSERT_EQ(a, alpha(image, y, x)) << x << "," << y;
                if (a == 255 && opaque_beside_clear(image, x, y)) {
                    const Rgb rim = rgb(image, x, y);
                    ASSERT_LT(std::max({rim.r, rim.g, rim.b}), 64) << x << "," << y << ": the rim is dark";
                }
            }
        }
    }
}

TEST(Icon, EverySizeShowsANightSkyAboveAHouseOnGreenGround) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        const IconImage image = draw_icon(size);
        // Row 1 here and row size - 2 for the ground, since the outermost rows are the dark rim.
        const Rgb sky = rgb(image, size / 2, 1);
        EXPECT_TRUE(sky.b > sky.r && sky.b > sky.g && sky.b < 128) << "dark blue above";
        const Rgb ground = rgb(image, size / 2, size - 2);
        EXPECT_TRUE(ground.g > ground.r && ground.g > ground.b) << "green below";
        const Rgb house = rgb(image, size / 2, size / 2);
        EXPECT_LT(std::max({house.r, house.g, house.b}), 32) << "a black house in the middle";
        bool lit_window = false;
        for (int y = 0; y < size && !lit_window; ++y) {
            for (int x = 0; x < size && !lit_window; ++x) {
                const Rgb light = rgb(image, x, y);
                lit_window = light.r > 200 && light.g > 150 && light.b < 128;
            }
        }
        EXPECT_TRUE(lit_window) << "a warm light somewhere";
    }
}

#ifdef KELD_ICON_PNG_DIR
// The desktop's icons: one PNG for each size, which reads back as the drawing.
TEST(Icon, EachInstalledPngHoldsTheDrawingAtItsSize) {
    for (const int size : {KELD_ICON_SIZES}) {
        SCOPED_TRACE(size);
        const std::string path =
            std::string(KELD_ICON_PNG_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/keld.png";
        int width = 0, height = 0, channels = 0;
        // The 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes a
        // pixel; channels receives the file's own count.
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << path << ": " << stbi_failure_reason();
        const std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width * height * 4));
        stbi_image_free(pixels);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_TRUE(rgba == draw_icon(size).rgba);
    }
}
#endif

} // namespace
} // namespace keld::resources
