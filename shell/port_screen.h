#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/overlay_image.h"
#include "shell/port_menu.h"

namespace keld {

// Everything of the port's own that may be over the picture at one moment.
struct PortView {
    enum class Mark { none, recording, playing_back, playback_ended };
    const PortMenu* menu = nullptr; // drawn while open
    std::string notice;             // empty: none
    Mark mark = Mark::none;
    bool paused = false; // paused without the menu (the window is in the background)
    // A picture of the game's over the rest: a save state's moment, in EGA colour indices.
    struct Picture {
        const std::vector<std::uint8_t>* pixels = nullptr;
        int width = 0;
        int height = 0;
        std::string caption; // over its top-right corner
        std::string hint;    // along the bottom
        bool whole = false;  // in place of the game's picture, as rewinding shows it; else beside the menu
    };
    Picture picture;

    bool empty() const {
        return (menu == nullptr || !menu->is_open()) && notice.empty() && mark == Mark::none && !paused &&
               picture.pixels == nullptr;
    }
};

// The overlay's pixels and their scale for a window: the largest whole scale that still
// leaves a 320 × 240 area, so that the lettering is crisp and the same size on the picture
// whatever the window's size.
struct OverlayLayout {
    int width = 0;
    int height = 0;
    int scale = 1;
    bool operator==(const OverlayLayout&) const = default;
};
OverlayLayout overlay_layout(PixelSize window);

// Draws the view into an image of the layout's size, transparent where nothing is.
void draw_port_view(const PortView& view, OverlayImage& image);

} // namespace keld
