#include "shell/video.h"

#include <cstddef>
#include <utility>
#include <variant>

namespace keld {

namespace {

constexpr int kIconSide = 32;

} // namespace

PresentationChoice presentation_for(bool square_pixels) {
    if (square_pixels) return {320, 200, Presentation::integer_scale, std::nullopt};
    // The 200 rows are stretched over 240, as on a 4:3 monitor.
    return {320, 240, Presentation::letterbox, FrameRect{0, 0, 320, 240}};
}

std::vector<std::uint8_t> window_icon(const gw2::GameData& data) {
    if (data.sprites.size() < 2) return {};
    const gw2::Sprite& hero = data.sprites[1];
    std::vector<std::uint8_t> icon(std::size_t{kIconSide} * kIconSide * 4, 0); // transparent black
    // Centred; a sprite larger than the icon loses its edges (the offsets go negative).
    const int left = (kIconSide - hero.width) / 2;
    const int top = (kIconSide - hero.height) / 2;
    for (int row = 0; row < hero.height; ++row) {
        for (int column = 0; column < hero.width; ++column) {
            const std::size_t at =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(hero.width) + static_cast<std::size_t>(column);
            if (at >= hero.pixels.size()) return icon;
            const std::uint8_t value = hero.pixels[at];
            const int x = left + column;
            const int y = top + row;
            if (value == gw2::Sprite::kTransparent || x < 0 || x >= kIconSide || y < 0 || y >= kIconSide) continue;
            // The sprite's own colours, not the palette registers: the icon is made before
            // the game runs.
            const Rgb colour = EGA_COLOURS[value & 15];
            std::uint8_t* pixel = &icon[(static_cast<std::size_t>(y) * kIconSide + static_cast<std::size_t>(x)) * 4];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = 255;
        }
    }
    return icon;
}

VideoStart set_up_video(Platform& platform, const gw2::GameData& data, const Settings& settings) {
    if (const auto icon = window_icon(data); !icon.empty()) platform.set_window_icon(icon);
    const bool vsync = platform.set_vsync(true);
    const PresentationChoice choice = presentation_for(settings.square_pixels);
    platform.set_presentation(choice.width, choice.height, choice.mode);
    platform.set_fullscreen(settings.fullscreen);
    platform.hide_cursor();
    return {platform.create_frame_texture(Machine::kScreenWidth, Machine::kScreenHeight), vsync};
}

void show_setting(const gw2::SettingRow& row, const Settings& settings, Platform& platform) {
    const auto* on_off = std::get_if<gw2::OnOff>(&row.value);
    if (on_off == nullptr) return;
    if (on_off->field == &Settings::fullscreen) platform.set_fullscreen(settings.fullscreen);
    if (on_off->field == &Settings::square_pixels) {
        // The destination follows the setting at the next presentation.
        const PresentationChoice choice = presentation_for(settings.square_pixels);
        platform.set_presentation(choice.width, choice.height, choice.mode);
    }
}

bool VideoOutput::show_pass(Platform& platform, const Machine& machine, bool new_frame, const Settings& settings) {
    bool changed = std::exchange(redraw_, false);
    if (new_frame) {
        machine.to_rgba(converted_);
        if (converted_ != rgba_) {
            rgba_.swap(converted_);
            platform.upload_frame(rgba_);
            changed = true;
        }
    }
    const Shown now{settings.square_pixels, settings.fullscreen};
    if (!changed && shown_ == now) return false;
    platform.present(presentation_for(settings.square_pixels).destination);
    shown_ = now;
    return true;
}

} // namespace keld
