#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/game_data.h"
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

// The window icon, 32×32 RGBA; empty when the data has no picture for it.
std::vector<std::uint8_t> window_icon(const gw2::GameData& data);

// Icon, vsync, presentation, full screen, cursor and the frame texture. On false the
// texture could not be made and platform.error_text() says why.
bool set_up_video(Platform& platform, const gw2::GameData& data, const Settings& settings);

} // namespace keld
