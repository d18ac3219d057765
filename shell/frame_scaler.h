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

// The whole factors of "sharp" scaling into a destination: the largest by which the frame
// fits it in each direction, at least 1. The frame is scaled by them without smoothing,
// then smoothly the rest of the way, so that every row looks equally tall.
FrameScaling sharp_scaling(const PixelRect& destination);

// The window's colour of each of the 16 colour indices, through the palette registers.
std::array<std::uint32_t, 16> window_colours(const std::array<std::uint8_t, 16>& palette, const WindowPixels& format);

// Writes the 320×200 frame of colour indices straight into the window's pixels, scaled
// without smoothing, black around it. Each window pixel shows the frame pixel under its
// centre, which is where a GPU samples a texture drawn without smoothing: the picture is
// the renderer's, pixel for pixel.
class FrameScaler {
public:
    // An empty frame draws the window black. With whole factors in `scaling` the frame is
    // scaled sharply (see sharp_scaling), as a GPU does with a linear filter: each window
    // pixel mixes the four pixels of the whole-factor image around its centre.
    void draw(std::span<const std::uint8_t> indices, const std::array<std::uint8_t, 16>& palette,
              const WindowPixels& target, const PixelRect& destination, const FrameScaling& scaling = {});

    // The frame's two pixels that a window column or row mixes, and the second's share
    // of 256; first -1 outside the frame.
    struct Tap {
        int first = -1;
        int second = -1;
        int weight = 0;
        bool operator==(const Tap&) const = default;
    };

private:
    void plan(const WindowPixels& target, const PixelRect& destination, const FrameScaling& scaling);
    void draw_row(std::uint32_t* out, int width, std::span<const std::uint8_t> indices, const Tap& row,
                  const std::array<std::uint32_t, 16>& colours, std::uint32_t black, const WindowPixels& format) const;

    // For each window column and row.
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    bool columns_unmixed_ = true; // every column shows one frame column
    PixelRect planned_for_;
    PixelSize planned_size_;
    FrameScaling planned_scaling_;
};

} // namespace keld
