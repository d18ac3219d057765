#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/video.h"
#include "tests/support/kept_variables.h"

namespace keld {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The screen as the X server holds it, 0xRRGGBB a pixel.
std::vector<std::uint32_t> screen_pixels() {
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) return {};
    const int screen = DefaultScreen(display.get());
    const int width = DisplayWidth(display.get(), screen);
    const int height = DisplayHeight(display.get(), screen);
    XImage* image = XGetImage(display.get(), RootWindow(display.get(), screen), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

// A frame whose every pixel has a colour of its own position, through shuffled palette
// registers, so that a column, row or register taken wrongly shows.
void draw_pattern(Machine& machine) {
    for (int y = 0; y < Machine::kScreenHeight; ++y)
        for (int x = 0; x < Machine::kScreenWidth; ++x)
            machine.pixels[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
    for (std::uint8_t i = 0; i < 16; ++i)
        machine.palette[i] = static_cast<std::uint8_t>(((i * 5) & 7) | ((i & 8) << 1));
}

// Both ways of presenting, in a real window on a virtual X display: SDL's renderer (on
// this display, GL drawn by the CPU) and the program's own scaler writing the window's
// pixels must put the same picture on the screen.
class PresentingPathsOnX : public testing::Test {
protected:
    const gw2::test::KeptVariables kept_{{"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}};

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // The screen with the frame shown in a window of this size, through the path.
    static std::vector<std::uint32_t> shown(PresentPath path, int width, int height, bool square_pixels) {
        const std::unique_ptr<Platform> platform = make_host_platform();
        EXPECT_TRUE(platform->init()) << platform->error_text();
        EXPECT_TRUE(platform->open_window("Grimwold", width, height, path)) << platform->error_text();
        platform->show_window();
        gw2::GameData data;
        Machine machine(data);
        draw_pattern(machine);
        Settings settings;
        settings.square_pixels = square_pixels;
        EXPECT_TRUE(set_up_video(*platform, data, settings, path).texture_made) << platform->error_text();
        VideoOutput video(path);
        // A window just mapped may miss its first picture; later ones are all the same.
        std::vector<std::uint32_t> screen;
        for (int attempt = 0; attempt < 20; ++attempt) {
            video.redraw();
            video.show_pass(*platform, machine, true, settings);
            platform->delay_ms(50);
            std::vector<std::uint32_t> now = screen_pixels();
            if (attempt >= 3 && now == screen) break;
            screen = std::move(now);
        }
        platform->shut_down();
        return screen;
    }
};

TEST_F(PresentingPathsOnX, TheRendererAndTheWindowSurfaceShowTheSamePixels) {
    struct Case {
        int width, height;
        bool square_pixels;
    };
    // At sizes where a frame column ends a hair from a pixel's centre (a 4:3 area of 933
    // columns, say) the GL rasteriser's float rounding and the exact division can fall on
    // either side; these sizes have no such column.
    for (const Case c : {Case{960, 720, false}, Case{960, 720, true}, Case{1017, 650, true}, Case{1024, 768, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.square_pixels ? " square" : ""));
        const std::vector<std::uint32_t> renderer = shown(PresentPath::renderer, c.width, c.height, c.square_pixels);
        const std::vector<std::uint32_t> surface =
            shown(PresentPath::window_surface, c.width, c.height, c.square_pixels);
        ASSERT_EQ(renderer.size(), surface.size());
        ASSERT_FALSE(renderer.empty());
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < renderer.size(); ++i) {
            if (renderer[i] == surface[i]) continue;
            if (differing++ == 0) first = i;
        }
        EXPECT_EQ(differing, 0u) << "first at pixel " << first;
        // The picture is there: colour index 0 at the top-left shows register 0's colour (black),
        // index 7 at (1, 0) register 7's, 3 (cyan, 0, 170, 170).
        EXPECT_NE(std::count(surface.begin(), surface.end(), 0x00AAAAu), 0);
    }
}

} // namespace
} // namespace keld
