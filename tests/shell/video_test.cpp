#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "settings/settings_file.h"
#include "shell/video.h"

namespace keld {
namespace {

// A sprite whose every pixel tells where it came from: colour (row + column) % 15 + 1,
// with the pixels of one diagonal transparent.
gw2::Sprite numbered_sprite(int width, int height) {
    gw2::Sprite sprite;
    sprite.width = width;
    sprite.height = height;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            sprite.pixels.push_back(row == column ? gw2::Sprite::kTransparent
                                                  : static_cast<std::uint8_t>((row + column) % 15 + 1));
    return sprite;
}

gw2::GameData data_with_hero(const gw2::Sprite& hero) {
    gw2::GameData data;
    data.sprites.resize(2); // the icon is the second sprite
    data.sprites[1] = hero;
    return data;
}

TEST(WindowIcon, TheHeroIsCentredOnATransparentSquareAndCutAtItsEdges) {
    struct Case {
        int width, height;
        int left, top; // where the sprite's top-left lands; the offsets truncate towards zero
    };
    const Case cases[] = {{16, 8, 8, 12}, {40, 36, -4, -2}, {33, 35, 0, -1}, {32, 32, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const gw2::Sprite hero = numbered_sprite(c.width, c.height);

        const std::vector<std::uint8_t> icon = window_icon(data_with_hero(hero));

        ASSERT_EQ(icon.size(), 32u * 32u * 4u);
        int wrong = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int row = y - c.top;
                const int column = x - c.left;
                const bool inside = row >= 0 && row < c.height && column >= 0 && column < c.width;
                const std::uint8_t value =
                    inside ? hero.pixels[static_cast<std::size_t>(row * c.width + column)] : gw2::Sprite::kTransparent;
                const std::uint8_t* pixel = &icon[static_cast<std::size_t>((y * 32 + x) * 4)];
                if (value == gw2::Sprite::kTransparent) {
                    if (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0 || pixel[3] != 0) ++wrong;
                } else {
                    const Rgb colour = EGA_COLOURS[value];
                    if (pixel[0] != colour.r || pixel[1] != colour.g || pixel[2] != colour.b || pixel[3] != 255)
                        ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(WindowIcon, WithoutASecondSpriteTheWindowKeepsTheHostsIcon) {
    gw2::GameData data;
    data.sprites.resize(1);
    data.sprites[0] = numbered_sprite(16, 16);
    FakePlatform host;

    EXPECT_TRUE(window_icon(data).empty());
    set_up_video(host, data, Settings{});
    EXPECT_EQ(host.count("set_window_icon"), 0);

    set_up_video(host, data_with_hero(numbered_sprite(16, 16)), Settings{});
    EXPECT_EQ(host.count("set_window_icon"), 1);
    EXPECT_EQ(host.icon.size(), 32u * 32u * 4u);
}

// What a setting's hotkey does.
void step(std::string_view key, Settings& settings, Platform& host) {
    const gw2::SettingRow& row = *gw2::find_setting(key);
    gw2::step_value(row, settings);
    show_setting(row, settings, host);
}

TEST(VideoToggles, EachAppliesAtOnceAndTwiceComesBack) {
    FakePlatform host;
    gw2::GameData data;
    Machine machine(data);
    VideoOutput video;
    Settings settings;

    step("square_pixels", settings, host);
    EXPECT_TRUE(settings.square_pixels);
    video.show_pass(host, machine, false, settings);
    step("square_pixels", settings, host);
    video.show_pass(host, machine, true, settings);
    step("fullscreen", settings, host);
    step("fullscreen", settings, host);

    EXPECT_FALSE(settings.square_pixels);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"presentation 320x200 integer_scale", "present",
                                                    "presentation 320x240 letterbox", "upload", "present",
                                                    "fullscreen on", "fullscreen off"}));
    ASSERT_EQ(host.presents.size(), 2u);
    EXPECT_FALSE(host.presents[0].has_value()); // square pixels: the whole integer-scaled area
    ASSERT_TRUE(host.presents[1].has_value());  // 4:3: the 200 rows stretched over 240
    EXPECT_EQ(host.presents[1]->w, 320.0f);
    EXPECT_EQ(host.presents[1]->h, 240.0f);
}

} // namespace
} // namespace keld
