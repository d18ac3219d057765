#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/shell/window_fixture.h"
#include "settings/settings.h"
#include "shell/frame_scaler.h"
#include "shell/overlay_image.h"
#include "shell/port_menu.h"
#include "shell/port_menu_pages.h"
#include "shell/port_screen.h"

namespace keld {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 720;

// A present on the window surface of a 960×720 window, as the program makes it: the frame
// scaled into the window's pixels, and with the port's view over it drawn anew into its
// overlay and mixed in. Argument 0: nothing over the picture (the reference); 1: a notice;
// 2: the menu's Settings page and a notice; 3: the same mixed in without drawing it anew
// (what a present costs while the menu does not change).
void BM_PresentOf960x720(benchmark::State& state) {
    WindowFixture fixture(kWidth, kHeight);
    const auto& [indices, palette, window, target] = fixture;
    const PixelRect to = frame_destination({kWidth, kHeight}, false);
    FrameScaler scaler;

    Settings settings;
    PortMenu menu(port_menu_pages(settings, {}));
    menu.open();
    menu.command(MenuCommand::down);
    menu.command(MenuCommand::choose); // the Settings page, the longest
    PortView view;
    view.notice = "Screenshot saved: keld-2027-01-03_03-00-00.png";
    if (state.range(0) >= 2) view.menu = &menu;
    const OverlayLayout layout = overlay_layout({kWidth, kHeight});
    OverlayImage image;
    image.reset(layout.width, layout.height);
    draw_port_view(view, image);

    for (auto _ : state) {
        scaler.draw(indices, palette, target, to, FrameScaling{});
        if (state.range(0) == 1 || state.range(0) == 2) {
            image.reset(layout.width, layout.height);
            draw_port_view(view, image);
        }
        if (state.range(0) > 0) lay_over(image, layout.scale, target);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_PresentOf960x720)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

} // namespace
} // namespace keld

BENCHMARK_MAIN();
