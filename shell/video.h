#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_data.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/frame_scaler.h"
#include "shell/overlay_image.h"
#include "shell/settings.h"

namespace keld {

// Which way the picture reaches the window: decided at start (through SDL's renderer when
// it draws on a GPU, else through the window's own pixels), or forced either way. In the
// order of the names of the setting "presenter".
enum class PresenterSetting { automatic, renderer, window_surface };

// Whether a renderer of this name (Platform::renderer_name) draws on the CPU: SDL's own
// software renderer, or a GL driver that rasterises in software.
bool renders_on_cpu(std::string_view renderer_name);

// Opens the window for the path the setting asks for, or that the host's graphics suit;
// the path it took, or none when no window could be opened (platform.error_text() says why).
std::optional<PresentPath> open_presenting_window(Platform& platform, const std::string& title, int width, int height,
                                                  PresenterSetting setting);

// The value of the setting "scaling" that asks for sharp 4:3 scaling.
inline constexpr int kSharpScaling = 1;

// How the frame is scaled into its destination: sharply when the setting asks for it in
// 4:3, else without smoothing.
FrameScaling scaling_for(const Settings& settings, const PixelRect& destination);

// The value of the setting "screenshots" that also saves the window's picture.
inline constexpr int kWindowScreenshots = 1;

// The picture as the window shows it, without the black around it: RGBA rows of
// `size.width` pixels, scaled as the settings ask into a window of `window` pixels.
struct WindowPicture {
    std::vector<std::uint8_t> rgba;
    PixelSize size;
};
WindowPicture window_picture(const Machine& machine, PixelSize window, const Settings& settings);

// The line the program prints at start about how it presents.
std::string presenter_line(PresentPath path, const std::string& renderer_name);

// The window icon, 32×32 RGBA: the hero's sprite centred on a transparent square and
// cut at its edges; empty when the data has no such sprite.
std::vector<std::uint8_t> window_icon(const gw2::GameData& data);

struct VideoStart {
    bool texture_made; // on false platform.error_text() says why
    bool vsync;        // presenting waits for the display
};

// The window's minimum size, icon, vsync, full screen, cursor and, for the renderer, the
// frame texture.
VideoStart set_up_video(Platform& platform, const gw2::GameData& data, const Settings& settings,
                        PresentPath path = PresentPath::renderer);

// The hotkeys' actions: the host follows a setting that has just changed; settings it
// does not show change nothing there (square pixels take effect at the next presentation).
void show_setting(const gw2::SettingRow& row, const Settings& settings, Platform& platform);
// Applies to the window what changed between the two settings.
void apply_video_settings(const Settings& before, const Settings& now, Platform& platform);

// The main loop's side of the picture, once per pass. Presenting is what costs: a software
// rasteriser redraws the whole window each time. So a pass presents only when there is
// something new to show: a changed picture, another presentation or full-screen setting,
// or a window that lost its content (exposed, resized, shown again).
class VideoOutput {
public:
    explicit VideoOutput(PresentPath path = PresentPath::renderer) : path_(path) {}

    // Takes the frame when a tick ran in this pass (new_frame), keeps it when it differs
    // from the last one (uploading it, for the renderer), then presents if anything
    // changed. True when it presented.
    bool show_pass(Platform& platform, const Machine& machine, bool new_frame, const Settings& settings);
    // The window must be drawn again at the next pass, whatever else changed.
    void redraw() { redraw_ = true; }
    // The port's own image over the picture from the next present on (none: nothing), each
    // of its pixels scale × scale window pixels from the window's top-left corner. The
    // renderer lays it over the frame; on the window surface it is mixed into the window's
    // pixels after the frame.
    void set_overlay(const OverlayImage* image, int scale, Platform& platform);
    // The last frame taken (RGBA, 320×200); empty before the first.
    std::vector<std::uint8_t> shown_frame() const;

private:
    struct Shown {
        bool square_pixels;
        bool fullscreen;
        int scaling;
        bool operator==(const Shown&) const = default;
    };

    // True when the frame differs from the one shown.
    bool take_frame(Platform& platform, const Machine& machine);
    void present(Platform& platform, const Settings& settings);

    PresentPath path_;
    std::vector<std::uint8_t> rgba_; // the renderer's, kept from frame to frame
    std::vector<std::uint8_t> converted_;
    std::vector<std::uint8_t> indices_; // the window surface's: the frame and its palette
    std::array<std::uint8_t, 16> palette_{};
    FrameScaler scaler_;
    const OverlayImage* overlay_ = nullptr; // the window surface's
    int overlay_scale_ = 1;
    std::optional<Shown> shown_; // the settings of the last present
    bool redraw_ = false;
};

} // namespace keld
