/*
 * Checks the path from the game's indexed frame to the window: the icon, where the picture goes,
 * the software scaler, and the choice between the renderer and the window surface. FakePlatform
 * records calls, rectangles and pixels, so no real window is needed. The pixel tests work out each
 * expected value independently, going back from a window or icon pixel to its source, and count
 * the mismatches. VideoOutput::show_pass joins the parts: on the renderer it uploads and presents,
 * on the window surface it draws the picture itself and only when something has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // Pixels are stored row by row. Row 2, column 4 gets colour 7, and row 7, column 8 wraps round
    // to 1; index 0 never appears.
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
    // The offset is (32 - size) / 2 in whole numbers: 16 wide gives 8, 40 wide gives -4. Odd sizes
    // show the rounding: 33 wide gives -1 / 2 = 0 and 35 high gives -3 / 2 = -1, where rounding
    // down would give -1 and -2.
    const Case cases[] = {{16, 8, 8, 12}, {40, 36, -4, -2}, {33, 35, 0, -1}, {32, 32, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const gw2::Sprite hero = numbered_sprite(c.width, c.height);

        const std::vector<std::uint8_t> icon = window_icon(data_with_hero(hero));

        ASSERT_EQ(icon.size(), 32u * 32u * 4u);
        int wrong = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Goes back from the icon to the sprite. For the 40x36 hero the icon's top-left
                // pixel shows row 2, column 4, as the offsets are -4 and -2.
                const int row = y - c.top;
                const int column = x - c.left;
                const bool inside = row >= 0 && row < c.height && column >= 0 && column < c.width;
                const std::uint8_t value =
                    inside ? hero.pixels[static_cast<std::size_t>(row * c.width + column)] : gw2::Sprite::kTransparent;
                const std::uint8_t* pixel = &icon[static_cast<std::size_t>((y * 32 + x) * 4)];
                // Transparent means all four bytes are 0, not only the alpha. This holds both for
                // the sprite's own holes and for the area around it.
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
    // The icon is taken from index 1, so a set with one sprite has none, and set_up_video must
    // then leave the host's icon alone.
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
    // The pointer is used unchecked, so the key has to name an existing row. The value is changed
    // first and shown afterwards, because show_setting works from the settings as they now stand.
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
    // The third argument says whether there is a new frame. With false the old one is only
    // presented again, in its new place.
    video.show_pass(host, machine, false, settings);
    step("square_pixels", settings, host);
    video.show_pass(host, machine, true, settings);
    step("fullscreen", settings, host);
    step("fullscreen", settings, host);

    EXPECT_FALSE(settings.square_pixels);
    EXPECT_FALSE(settings.fullscreen);
    // Changing square pixels makes no call of its own and takes effect at the next present, while
    // full screen reaches the host at once.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"present", "upload", "present", "fullscreen on", "fullscreen off"}));
    ASSERT_EQ(host.presents.size(), 2u);
    EXPECT_EQ(host.presents[0].y, 60.0f); // square pixels: 3 × 320×200, centred in 960×720
    EXPECT_EQ(host.presents[0].h, 600.0f);
    EXPECT_EQ(host.presents[1].y, 0.0f); // 4:3: the 200 rows stretched over the whole 720
    EXPECT_EQ(host.presents[1].h, 720.0f);
}

TEST(FrameDestination, FitsTheFourByThreeAreaOrAWholeMultipleAndCentresIt) {
    struct Case {
        int width, height;
        bool square_pixels;
        PixelRect expected;
    };
    // In 4:3 the tighter side decides: 1001x677 allows 677 * 4 / 3 = 902 columns, with (1001 -
    // 902) / 2 = 49 left of them. Square pixels take the largest whole factor that fits both ways:
    // 1920x1080 allows 6 and 5, so 5. The factor never falls below 1, so in 300x180 the picture
    // keeps 320x200 and sticks out by 10 on each side.
    const Case cases[] = {
        {960, 720, false, {0, 0, 960, 720}},       {1280, 720, false, {160, 0, 960, 720}},
        {1000, 600, false, {100, 0, 800, 600}},    {640, 800, false, {0, 160, 640, 480}},
        {1001, 677, false, {49, 0, 902, 677}},     {960, 720, true, {0, 60, 960, 600}},
        {1920, 1080, true, {160, 40, 1600, 1000}}, {300, 180, true, {-10, -10, 320, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.square_pixels ? " square" : ""));
        EXPECT_EQ(frame_destination({c.width, c.height}, c.square_pixels), c.expected);
    }
}

// Every frame pixel a colour of its own position, through a palette whose registers are
// shuffled, so that a wrong column, row or register shows.
struct PatternFrame {
    // One palette index for each pixel, row by row, 320 to a row.
    std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(320 * 200);
    std::array<std::uint8_t, 16> palette{};
    PatternFrame() {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                indices[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
        // Multiplying by 5 reorders the lower three bits without giving a value twice, and bit 3
        // of the index moves to bit 4: register 1 holds 5 and register 9 holds 21.
        for (std::uint8_t i = 0; i < 16; ++i) palette[i] = static_cast<std::uint8_t>(((i * 5) & 7) | ((i & 8) << 1));
    }
};

TEST(FrameScaler, EachWindowPixelShowsTheFramePixelUnderItsCentreAndBlackAround) {
    const PatternFrame frame;
    struct Case {
        int width, height;
        bool square_pixels;
    };
    const Case cases[] = {
        {960, 720, false}, {1001, 677, false}, {1001, 677, true}, {300, 180, true}, {2560, 1440, false}};
    WindowPixels format; // A, B, G, R from the top bit down, with an alpha channel
    format.red_shift = 0;
    format.green_shift = 8;
    format.blue_shift = 16;
    format.opaque_bits = 0xFF000000u;
    // The expected pixels use these colours, so this test is mainly about positions; the check
    // after the loop compares one of them with a fixed value.
    const std::array<std::uint32_t, 16> colours = window_colours(frame.palette, format);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.square_pixels ? " square" : ""));
        // Filled with a value that is never expected, since its top byte is not 0xFF, so a pixel
        // the scaler leaves out counts as wrong.
        std::vector<std::uint32_t> window(static_cast<std::size_t>(c.width * c.height), 0x12345678u);
        WindowPixels target = format;
        target.pixels = reinterpret_cast<std::uint8_t*>(window.data());
        target.width = c.width;
        target.height = c.height;
        // The pitch is in bytes, with four to a pixel.
        target.pitch = c.width * 4;
        const PixelRect to = frame_destination({c.width, c.height}, c.square_pixels);

        FrameScaler scaler;
        scaler.draw(frame.indices, frame.palette, target, to);

        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Takes the centre of the window pixel as a share of the picture. At 960x720, x =
                // 3 gives 3.5 / 960 * 320 = 1.17, so column 1. At 300x180, where the picture
                // starts at -10, x = 0 falls on column 10.
                const double u = (x + 0.5 - to.x) / to.width;
                const double v = (y + 0.5 - to.y) / to.height;
                std::uint32_t expected = 0xFF000000u; // opaque black
                // Outside this range the pixel belongs to the bars around the picture.
                if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                    const auto column = static_cast<int>(u * 320);
                    const auto row = static_cast<int>(v * 200);
                    expected = colours[frame.indices[static_cast<std::size_t>(row * 320 + column)]];
                }
                if (window[static_cast<std::size_t>(y * c.width + x)] != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // Palette register 1 holds 5: blue and red, no intensity (170, 0, 170).
    EXPECT_EQ(colours[1], 0xFFAA00AAu);
}

// Sharp 4:3 scaling gives every frame row nearly the same height on screen, counting a
// window row that mixes two frame rows by its shares; nearest-neighbour makes whole rows
// of 3 and of 4 pixels (at 720).
TEST(FrameScaler, SharpScalingMakesEveryRowEquallyTall) {
    std::vector<std::uint8_t> stripes(320 * 200, 0);
    for (int y = 0; y < 200; y += 2) std::fill_n(stripes.begin() + y * 320, 320, std::uint8_t{15}); // white rows
    const std::array<std::uint8_t, 16> palette = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31};
    for (const int height : {720, 768, 1080}) {
        SCOPED_TRACE(height);
        // Exactly 4:3, so the picture fills the window and no bars get into the measurement.
        const int width = height * 4 / 3;
        std::vector<std::uint32_t> window(static_cast<std::size_t>(width * height));
        WindowPixels target;
        target.pixels = reinterpret_cast<std::uint8_t*>(window.data());
        target.width = width;
        target.height = height;
        target.pitch = width * 4;
        const PixelRect to = frame_destination({width, height}, false);
        // The whole factors that fit each way: 3 and 3 at 720 and 768, but 4 and 5 at 1080, where
        // the picture is 1440 wide.
        ASSERT_EQ(sharp_scaling(to), (FrameScaling{width / 320, height / 200}));
        // The ideal height of a frame row: 3.6, 3.84 and 5.4 window rows.
        const double row_height = height / 200.0;
        for (const bool sharp : {false, true}) {
            SCOPED_TRACE(sharp ? "sharp" : "nearest");
            FrameScaler scaler;
            scaler.draw(stripes, palette, target, to, sharp ? sharp_scaling(to) : FrameScaling{});
            // Each white row is one run of lit window rows between black ones; its height
            // is the run's brightness summed.
            std::vector<double> heights;
            double run = 0;
            for (int y = 0; y < height; ++y) {
                // The first column is enough, since each row has one colour throughout, and so is
                // one channel, since the stripes are black, white or a grey between them.
                const double lit = (window[static_cast<std::size_t>(y * width)] & 255u) / 255.0;
                // A fully black window row ends the run; std::exchange hands over the sum and sets
                // it back to 0 for the next white row.
                if (lit == 0 && run > 0) heights.push_back(std::exchange(run, 0));
                run += lit;
            }
            if (run > 0) heights.push_back(run);
            ASSERT_EQ(heights.size(), 100u);
            // The first and last runs lie near the picture's edges and are left out of the
            // comparison.
            const auto [low, high] = std::minmax_element(heights.begin() + 1, heights.end() - 1);
            if (sharp) {
                // A linear filter's weights sum to nearly, not exactly, the same for each row.
                EXPECT_NEAR(*low, row_height, 0.15);
                EXPECT_NEAR(*high, row_height, 0.15);
            } else {
                // Nearest-neighbour rows are fully lit or black, so the sums are whole numbers: 3
                // or 4 at 720 and 5 or 6 at 1080.
                EXPECT_GE(*high - *low, 1.0); // whole rows: some a pixel taller than others
            }
        }
    }
}

TEST(VideoOutput, SharpScalingIsFourByThreesAlone) {
    FakePlatform host;
    gw2::GameData data;
    Machine machine(data);
    VideoOutput video;
    Settings settings;
    settings.scaling = kSharpScaling;
    video.show_pass(host, machine, true, settings);
    // Square pixels already use a whole factor, so the sharp setting must not bring in any
    // smoothing.
    settings.square_pixels = true;
    video.show_pass(host, machine, true, settings);
    ASSERT_EQ(host.scalings.size(), 2u);
    EXPECT_EQ(host.scalings[0], (FrameScaling{3, 3})); // 960×600 first, then smoothly to 960×720
    EXPECT_FALSE(host.scalings[1].smooth());
}

TEST(VideoOutput, OnTheWindowSurfaceShowsOnlyNewPicturesAndKeepsTheFrameForScreenshots) {
    FakePlatform host;
    // The window and the VideoOutput have to be given the same path, or the picture would not go
    // to the surface the fake host opened.
    host.open_window("Grimwold", 960, 720, PresentPath::window_surface);
    gw2::GameData data;
    Machine machine(data);
    VideoOutput video(PresentPath::window_surface);
    Settings settings;
    machine.pixels[0] = 9; // top-left of the shown window

    EXPECT_TRUE(video.show_pass(host, machine, true, settings));
    // The result says whether anything was shown. A new frame is announced again, but the indices
    // and colours are the same, so nothing is drawn.
    EXPECT_FALSE(video.show_pass(host, machine, true, settings)); // the same picture
    machine.palette[0] = 4;                                       // the same indices, another colour
    EXPECT_TRUE(video.show_pass(host, machine, true, settings));
    step("square_pixels", settings, host);
    // No new frame this time, yet the picture has moved, so the surface has to be drawn again.
    EXPECT_TRUE(video.show_pass(host, machine, false, settings));

    EXPECT_EQ(host.surface_shows, 3);
    EXPECT_EQ(host.count("upload"), 0);
    std::vector<std::uint8_t> rgba;
    machine.to_rgba(rgba);
    EXPECT_EQ(video.shown_frame(), rgba);
    // Square pixels: 60 black rows above the picture, then index 9's colour (light blue).
    EXPECT_EQ(host.surface[59 * 960], 0u);
    EXPECT_EQ(host.surface[60 * 960], 0x5555FFu);
}

TEST(PresentingWindow, TheRendererOnlyWhereItDrawsOnAGpuUnlessASettingForcesAPath) {
    using enum PresentPath;
    struct Case {
        const char* name;
        PresenterSetting setting;
        bool gpu;
        const char* renderer;
        // The paths tried, in order. A second entry means the renderer was opened first and given
        // up after its name showed that it draws in software.
        std::vector<PresentPath> opened;
    };
    // Without a GPU the automatic setting does not even try the renderer. A forced path ignores
    // both the GPU and the renderer's name. In these rows a bare renderer or window_surface is the
    // PresentPath value, not the field of Case.
    const Case cases[] = {
        {"a GPU", PresenterSetting::automatic, true, "opengl NVIDIA GeForce GTX 1650/PCIe/SSE2", {renderer}},
        {"a display without direct rendering", PresenterSetting::automatic, false, "", {window_surface}},
        {"Mesa's llvmpipe",
         PresenterSetting::automatic,
         true,
         "opengl llvmpipe (LLVM 15.0.6, 256 bits)",
         {renderer, window_surface}},
        {"SDL's own software renderer", PresenterSetting::automatic, true, "software", {renderer, window_surface}},
        {"the renderer forced", PresenterSetting::renderer, false, "software", {renderer}},
        {"the window surface forced", PresenterSetting::window_surface, true, "opengl NVIDIA", {window_surface}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform host;
        host.gpu = c.gpu;
        host.renderer = c.renderer;

        const std::optional<PresentPath> path = open_presenting_window(host, "Grimwold", 960, 720, c.setting);

        EXPECT_EQ(host.opened, c.opened);
        // The path returned must be the one opened last, since that is the window still in use.
        EXPECT_EQ(path, c.opened.back());
    }
    FakePlatform broken;
    broken.window_fails = true;
    // If no window can be opened, the result is empty and no path is named.
    EXPECT_FALSE(open_presenting_window(broken, "Grimwold", 960, 720, PresenterSetting::automatic));
}

} // namespace
} // namespace keld
