#include "resources/icon.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace keld::resources {
namespace {

unsigned u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<unsigned>(bytes.at(at) | (bytes.at(at + 1) << 8));
}
std::uint32_t u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return u16(bytes, at) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
}

bool has_colour(const IconImage& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
        if (image.rgba[at] == r && image.rgba[at + 1] == g && image.rgba[at + 2] == b && image.rgba[at + 3] == 255)
            return true;
    }
    return false;
}

TEST(Icon, FileHoldsThreeBitmapsWithMasksThatMatchTheirAlpha) {
    std::vector<IconImage> images;
    for (int size : {16, 32, 48}) images.push_back(draw_icon(size));
    const std::vector<std::uint8_t> ico = encode_ico(images);

    ASSERT_EQ(u16(ico, 0), 0u);
    ASSERT_EQ(u16(ico, 2), 1u);
    ASSERT_EQ(u16(ico, 4), 3u);
    std::size_t expected_offset = 6 + 3 * 16;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t entry = 6 + i * 16;
        const auto size = static_cast<std::uint32_t>(images[i].size);
        EXPECT_EQ(ico[entry], size);
        EXPECT_EQ(ico[entry + 1], size);
        EXPECT_EQ(u16(ico, entry + 6), 32u) << "bits a pixel";
        const std::uint32_t bytes = u32(ico, entry + 8);
        const std::uint32_t offset = u32(ico, entry + 12);
        EXPECT_EQ(offset, expected_offset);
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
                const bool clear = (ico[mask + row * mask_row + x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(alpha, images[i].rgba[(y * size + x) * 4 + 3]);
                ASSERT_EQ(clear, alpha == 0) << size << ": " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ico.size(), expected_offset);
}

TEST(Icon, EverySizeShowsTheHouseAtNightInARoundedSquare) {
    for (int size : {16, 32, 48}) {
        const IconImage image = draw_icon(size);
        const auto alpha = [&](int x, int y) { return image.rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)]; };
        EXPECT_EQ(alpha(0, 0), 0) << size << ": rounded corner";
        EXPECT_EQ(alpha(size - 1, size - 1), 0) << size;
        EXPECT_EQ(alpha(size / 2, 0), 255) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
        EXPECT_TRUE(has_colour(image, 255, 212, 72)) << size << ": lit windows";
        EXPECT_TRUE(has_colour(image, 138, 90, 44)) << size << ": door";
        EXPECT_TRUE(has_colour(image, 246, 238, 178)) << size << ": moon";
        EXPECT_TRUE(has_colour(image, 0, 0, 0)) << size << ": house";
        EXPECT_TRUE(has_colour(image, 47, 138, 58)) << size << ": ground";
    }
}

} // namespace
} // namespace keld::resources
