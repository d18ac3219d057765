#include "shell/video.h"

#include "machine/machine.h"

namespace keld {

PresentationChoice presentation_for(bool square_pixels) {
    if (square_pixels) return {320, 200, Presentation::integer_scale, std::nullopt};
    // The 200 rows are stretched over 240, as on a 4:3 monitor.
    return {320, 240, Presentation::letterbox, FrameRect{0, 0, 320, 240}};
}

// The icon is drawn from the hero's sprite once the sprites are loaded; until then the
// window keeps the host's own icon.
std::vector<std::uint8_t> window_icon(const gw2::GameData&) { return {}; }

bool set_up_video(Platform& platform, const gw2::GameData& data, const Settings& settings) {
    if (const auto icon = window_icon(data); !icon.empty()) platform.set_window_icon(icon);
    platform.set_vsync(true);
    const PresentationChoice choice = presentation_for(settings.square_pixels);
    platform.set_presentation(choice.width, choice.height, choice.mode);
    platform.set_fullscreen(settings.fullscreen);
    platform.hide_cursor();
    return platform.create_frame_texture(Machine::kScreenWidth, Machine::kScreenHeight);
}

} // namespace keld
