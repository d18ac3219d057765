/*
 * Brings the game's picture to the window by one of two paths: an RGBA frame uploaded to a
 * renderer, or colour indices scaled straight into the window's own pixels. open_presenting_window
 * settles the path and set_up_video prepares the window for it. A VideoOutput built with the same
 * path then runs once per pass: it takes the frame, compares it with the last one and presents
 * only on a change. Each path fills its own buffers, so the path must stay the one the window was
 * opened with. window_picture works apart from this, with a scaler of its own.
 */
#include "shell/video.h"

#include <array>
#include <bit>
#include <cstddef>
#include <utility>
#include <variant>

namespace keld {

namespace {

constexpr int kIconSide = 32;

} // namespace

bool renders_on_cpu(std::string_view renderer_name) {
    if (renderer_name == "software") return true;
    constexpr std::array<std::string_view, 4> kSoftwareRasterisers = {"llvmpipe", "softpipe", "SwiftShader",
                                                                      "Software Rasterizer"};
    for (const std::string_view rasteriser : kSoftwareRasterisers) {
        // Found anywhere in the name, so a longer driver string that contains "llvmpipe" counts
        // too; upper and lower case matter.
        if (renderer_name.find(rasteriser) != std::string_view::npos) return true;
    }
    return false;
}

std::optional<PresentPath> open_presenting_window(Platform& platform, const std::string& title, int width, int height,
                                                  PresenterSetting setting) {
    // A forced renderer stays on this path even if it turns out to draw on the CPU; only the
    // automatic setting may change over, before the window opens or after a look at the renderer's
    // name.
    PresentPath path = PresentPath::renderer;
    if (setting == PresenterSetting::window_surface ||
        (setting == PresenterSetting::automatic && !platform.gpu_may_render()))
        path = PresentPath::window_surface;
    if (!platform.open_window(title, width, height, path)) return std::nullopt;
    // Only a renderer made can tell what it draws on; the window is still hidden then.
    if (setting == PresenterSetting::automatic && path == PresentPath::renderer &&
        renders_on_cpu(platform.renderer_name())) {
        path = PresentPath::window_surface;
        if (!platform.open_window(title, width, height, path)) return std::nullopt;
    }
    platform.show_window();
    return path;
}

WindowPicture window_picture(const Machine& machine, PixelSize window, const Settings& settings) {
    const PixelRect shown = frame_destination(window, settings.square_pixels);
    WindowPicture picture;
    // A window without room for the picture gives empty rgba, which callers must expect.
    if (shown.width <= 0 || shown.height <= 0) return picture;
    picture.size = {shown.width, shown.height};
    picture.rgba.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height) * 4);
    // R, G, B, A in memory, as the PNG encoder reads them.
    WindowPixels target;
    // Pixels are described as 32-bit words, so the shifts depend on the byte order: on a
    // little-endian host bits 0 to 7 are the first byte in memory, hence red at shift 0 and the
    // opaque alpha in the top byte.
    constexpr bool kLittle = std::endian::native == std::endian::little;
    target.red_shift = kLittle ? 0 : 24;
    target.green_shift = kLittle ? 8 : 16;
    target.blue_shift = kLittle ? 16 : 8;
    target.opaque_bits = kLittle ? 0xFF000000u : 0xFFu;
    target.pixels = picture.rgba.data();
    target.width = shown.width;
    target.height = shown.height;
    target.pitch = shown.width * 4;
    // The target is exactly as large as the scaled picture, so drawing starts at 0, 0 and the
    // offsets of shown within the window play no part.
    const PixelRect all{0, 0, shown.width, shown.height};
    FrameScaler scaler;
    scaler.draw(machine.visible_pixels(), machine.palette, target, all, scaling_for(settings, shown));
    return picture;
}

std::string presenter_line(PresentPath path, const std::string& renderer_name) {
    if (path == PresentPath::window_surface) return "keld: presenting through the window surface, scaled by keld\n";
    return "keld: presenting through SDL's renderer (" + renderer_name + ")\n";
}

std::vector<std::uint8_t> window_icon(const gw2::GameData& data) {
    if (data.sprites.size() < 2) return {};
    const gw2::Sprite& hero = data.sprites[1];
    std::vector<std::uint8_t> icon(std::size_t{kIconSide} * kIconSide * 4, 0); // transparent black
    // Centred; a sprite larger than the icon loses its edges (the offsets go negative).
    const int left = (kIconSide - hero.width) / 2;
    // A sprite 16 rows high starts at row 8; one 40 rows high starts at row -4 and loses 4 rows at
    // the top and 4 at the bottom.
    const int top = (kIconSide - hero.height) / 2;
    for (int row = 0; row < hero.height; ++row) {
        for (int column = 0; column < hero.width; ++column) {
            const std::size_t at =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(hero.width) + static_cast<std::size_t>(column);
            // Fewer pixels than width × height end the drawing here, and the rest of the icon
            // stays transparent.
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

VideoStart set_up_video(Platform& platform, const gw2::GameData& data, const Settings& settings, PresentPath path) {
    // Smaller, the 4:3 picture would lose whole rows and columns and become unreadable.
    constexpr int kMinimumWidth = 320;
    constexpr int kMinimumHeight = 240;
    platform.set_minimum_window_size(kMinimumWidth, kMinimumHeight);
    if (const auto icon = window_icon(data); !icon.empty()) platform.set_window_icon(icon);
    const bool renderer = path == PresentPath::renderer;
    // The window surface has no vsync; the main loop then keeps to the display's rate itself.
    const bool vsync = renderer && platform.set_vsync(true);
    platform.set_fullscreen(settings.fullscreen);
    platform.hide_cursor();
    // This path needs no texture, so texture_made is true and the caller sees no failure.
    if (!renderer) return {true, vsync};
    return {platform.create_frame_texture(Machine::kScreenWidth, Machine::kScreenHeight), vsync};
}

// Square pixels need nothing of the host: the destination follows the setting at the
// next presentation.
void show_setting(const gw2::SettingRow& row, const Settings& settings, Platform& platform) {
    const auto* on_off = std::get_if<gw2::OnOff>(&row.value);
    // The row is recognised by the Settings member it points to, so its place in the table does
    // not matter.
    if (on_off != nullptr && on_off->field == &Settings::fullscreen) platform.set_fullscreen(settings.fullscreen);
}

void apply_video_settings(const Settings& before, const Settings& now, Platform& platform) {
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        // Comparing row by row keeps an unchanged full-screen setting from being sent to the
        // platform again.
        if (gw2::current_value(row, now) != gw2::current_value(row, before)) show_setting(row, now, platform);
    }
}

bool VideoOutput::show_pass(Platform& platform, const Machine& machine, bool new_frame, const Settings& settings) {
    // Reading the request also clears it, so one redraw() forces one pass and not every later one.
    bool changed = std::exchange(redraw_, false);
    // The frame is taken even when a redraw is already due; otherwise that redraw would show the
    // old picture.
    if (new_frame && take_frame(platform, machine)) changed = true;
    const Shown now{settings.square_pixels, settings.fullscreen, settings.scaling};
    // Before the first present shown_ is empty and equals no value, so the first pass gets past
    // this test even without a new frame.
    if (!changed && shown_ == now) return false;
    present(platform, settings);
    shown_ = now;
    return true;
}

bool VideoOutput::take_frame(Platform& platform, const Machine& machine) {
    if (path_ == PresentPath::renderer) {
        machine.to_rgba(converted_);
        if (converted_ == rgba_) return false;
        // Swapping hands over the new frame without a copy and leaves converted_ the other buffer
        // to fill next time.
        rgba_.swap(converted_);
        platform.upload_frame(rgba_);
        return true;
    }
    // The scaler reads the colour indices and the palette as they are: no RGBA frame between.
    std::vector<std::uint8_t> indices = machine.visible_pixels();
    // The palette is compared as well, because a palette change alone alters the picture while the
    // indices stay the same.
    if (indices == indices_ && machine.palette == palette_) return false;
    indices_.swap(indices);
    palette_ = machine.palette;
    return true;
}

FrameScaling scaling_for(const Settings& settings, const PixelRect& destination) {
    // Square pixels are whole multiples already.
    if (settings.square_pixels || settings.scaling != kSharpScaling) return {};
    return sharp_scaling(destination);
}

void VideoOutput::present(Platform& platform, const Settings& settings) {
    if (path_ == PresentPath::renderer) {
        // Worked out afresh at each present, so a resized window or a change of square_pixels
        // needs no other step.
        const PixelRect to = frame_destination(platform.output_size(), settings.square_pixels);
        platform.present(FrameRect{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.width),
                                   static_cast<float>(to.height)},
                         scaling_for(settings, to));
        return;
    }
    const WindowPixels target = platform.window_pixels();
    if (target.pixels == nullptr) return;
    const PixelRect to = frame_destination({target.width, target.height}, settings.square_pixels);
    scaler_.draw(indices_, palette_, target, to, scaling_for(settings, to));
    if (overlay_ != nullptr) lay_over(*overlay_, overlay_scale_, target);
    platform.show_window_pixels();
}

void VideoOutput::set_overlay(const OverlayImage* image, int scale, Platform& platform) {
    // The frame may well be unchanged, so without this the new overlay would wait for some other
    // reason to present.
    redraw_ = true;
    if (path_ == PresentPath::renderer) {
        if (image == nullptr) {
            platform.set_overlay({}, 0, 0, scale);
        } else {
            platform.set_overlay(image->rgba(), image->width(), image->height(), scale);
        }
        return;
    }
    // Only the pointer is kept on this path: the image must live until another call replaces it,
    // and changes to its pixels need a redraw to be seen.
    overlay_ = image;
    overlay_scale_ = scale;
}

std::vector<std::uint8_t> VideoOutput::shown_frame() const {
    // The window surface path never fills rgba_, so before its first frame this returns an empty
    // picture, as the renderer path does.
    if (path_ == PresentPath::renderer || indices_.empty()) return rgba_;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(indices_.size() * 4);
    for (const std::uint8_t index : indices_) {
        // Two lookups: the index's low four bits choose a palette register, and that register's
        // value chooses the EGA colour.
        const Rgb colour = EGA_COLOURS[ega_colour_of_register(palette_[index & 15])];
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
    }
    return rgba;
}

} // namespace keld
