#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace keld {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// What the port draws over the picture: RGBA pixels with straight alpha, transparent
// where nothing is drawn. Drawing is cut at the edges.
class OverlayImage {
public:
    // A transparent image of that size.
    void reset(int width, int height);

    // Mixes the colour into the rectangle by its alpha.
    void fill(int x, int y, int width, int height, Colour colour);
    // One line of text in the port's font, its cells' top-left corner at x, y.
    void text(int x, int y, std::string_view line, Colour colour);
    static int text_width(std::string_view line);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    bool operator==(const OverlayImage&) const = default;

private:
    void blend(int x, int y, Colour colour);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// Mixes the image into the window's pixels, each of its pixels covering scale × scale
// window pixels from the top-left corner; what falls outside the window is left out.
void lay_over(const OverlayImage& image, int scale, const WindowPixels& target);

} // namespace keld
