#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/game_data.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/settings.h"

namespace keld {

// How the 320×200 frame is shown: stretched to 4:3 inside a 320×240 area, or with
// square pixels at a whole-number scale.
struct PresentationChoice {
    int width;
    int height;
    Presentation mode;
    std::optional<FrameRect> destination; // none: the whole presentation area
};

PresentationChoice presentation_for(bool square_pixels);

// The window icon, 32×32 RGBA: the hero's sprite centred on a transparent square and
// cut at its edges; empty when the data has no such sprite.
std::vector<std::uint8_t> window_icon(const gw2::GameData& data);

struct VideoStart {
    bool texture_made; // on false platform.error_text() says why
    bool vsync;        // presenting waits for the display
};

// Icon, vsync, presentation, full screen, cursor and the frame texture.
VideoStart set_up_video(Platform& platform, const gw2::GameData& data, const Settings& settings);

// The hotkeys' actions: each flips its setting and applies it to the window at once.
// The host follows a setting that has just changed; settings it does not show change
// nothing there.
void show_setting(const gw2::SettingRow& row, const Settings& settings, Platform& platform);

// The main loop's side of the picture, once per pass. Presenting is what costs: a software
// rasteriser redraws the whole window each time. So a pass presents only when there is
// something new to show: a changed picture, another presentation or full-screen setting,
// or a window that lost its content (exposed, resized, shown again).
class VideoOutput {
public:
    // Converts the frame when a tick ran in this pass (new_frame) and uploads it when it
    // differs from the last one, then presents if anything changed. True when it presented.
    bool show_pass(Platform& platform, const Machine& machine, bool new_frame, const Settings& settings);
    // The window must be drawn again at the next pass, whatever else changed.
    void redraw() { redraw_ = true; }
    // The last frame uploaded (RGBA); empty before the first.
    const std::vector<std::uint8_t>& shown_frame() const { return rgba_; }

private:
    struct Shown {
        bool square_pixels;
        bool fullscreen;
        bool operator==(const Shown&) const = default;
    };

    std::vector<std::uint8_t> rgba_; // kept from frame to frame
    std::vector<std::uint8_t> converted_;
    std::optional<Shown> shown_; // the settings of the last present
    bool redraw_ = false;
};

} // namespace keld
