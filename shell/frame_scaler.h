#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace keld {

// A rectangle of whole window pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where the 320×200 frame goes in a window of the given size. In 4:3 its 200 rows cover
// a 320×240 area, as large as the window holds and centred; with square pixels it is
// scaled by the largest whole number that fits (at least 1) and centred. Both presenting
// paths place it here, so that they show the same picture.
PixelRect frame_destination(PixelSize window, bool square_pixels);

// The window's colour of each of the 16 colour indices, through the palette registers.
std::array<std::uint32_t, 16> window_colours(const std::array<std::uint8_t, 16>& palette, const WindowPixels& format);

// Writes the 320×200 frame of colour indices straight into the window's pixels, scaled
// without smoothing, black around it. Each window pixel shows the frame pixel under its
// centre, which is where a GPU samples a texture drawn without smoothing: the picture is
// the renderer's, pixel for pixel.
class FrameScaler {
public:
    // An empty frame draws the window black.
    void draw(std::span<const std::uint8_t> indices, const std::array<std::uint8_t, 16>& palette,
              const WindowPixels& target, const PixelRect& destination);

private:
    void plan(const WindowPixels& target, const PixelRect& destination);

    // For each window column and row, the frame's column and row, or -1 outside it.
    std::vector<int> columns_;
    std::vector<int> rows_;
    PixelRect planned_for_;
    PixelSize planned_size_;
};

} // namespace keld
