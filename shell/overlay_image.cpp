/*
 * Draws rectangles and text into an RGBA buffer in memory, then mixes that buffer into the
 * window's 32-bit pixels. Filling and lettering both end in blend, which drops points outside the
 * image and lays later drawing over earlier. lay_over then enlarges each pixel that is not fully
 * transparent to a square block and leaves the window as it was under the others. reset comes
 * first, since it sets the size and clears the buffer.
 */
#include "shell/overlay_image.h"

#include <algorithm>
#include <cstddef>

#include "shell/overlay_font.h"

namespace keld {

void OverlayImage::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void OverlayImage::fill(int x, int y, int width, int height, Colour colour) {
    // Clipped before the loops, so the part outside costs no steps: x = -3 with width 10 draws
    // columns 0 to 6.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, width_);
    const int bottom = std::min(y + height, height_);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) blend(column, row, colour);
    }
}

void OverlayImage::text(int x, int y, std::string_view line, Colour colour) {
    for (const char ch : line) {
        const Glyph& glyph = glyph_of(ch);
        const int top = y + 1 + (glyph.descends ? 2 : 0);
        for (int row = 0; row < static_cast<int>(glyph.rows.size()); ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                // Column 0 shifts by 4 and column 4 by 0, so the bits come out from left to right.
                if ((glyph.rows[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - column) & 1) != 0) {
                    blend(x + column, top + row, colour);
                }
            }
        }
        x += kCellWidth;
    }
}

int OverlayImage::text_width(std::string_view line) { return static_cast<int>(line.size()) * kCellWidth; }

void OverlayImage::blend(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* pixel =
        &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    // "Over" with straight alpha: what lies below shows through by what the colour leaves.
    const int below = pixel[3] * (255 - colour.a) / 255;
    // Never above 255: a colour of alpha 128 over an opaque pixel leaves 127 below and gives 255.
    // Over an empty pixel nothing is left below, and the colour is stored unchanged.
    const int alpha = colour.a + below;
    // mix divides by this sum.
    if (alpha == 0) return;
    const auto mix = [&](std::uint8_t top, std::uint8_t under) {
        return static_cast<std::uint8_t>((top * colour.a + under * below) / alpha);
    };
    pixel[0] = mix(colour.r, pixel[0]);
    pixel[1] = mix(colour.g, pixel[1]);
    pixel[2] = mix(colour.b, pixel[2]);
    pixel[3] = static_cast<std::uint8_t>(alpha);
}

namespace {

std::uint32_t channel(std::uint32_t pixel, int shift) { return pixel >> shift & 0xFF; }

// x / 255 for x up to 255 × 255, without a division.
std::uint32_t by_255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The overlay's colour over one window pixel, by the overlay's alpha.
std::uint32_t mixed(std::uint32_t under, const std::uint8_t* over, const WindowPixels& target) {
    const std::uint32_t alpha = over[3];
    const auto mix = [&](std::uint8_t top, int shift) {
        // The two weights add up to 255, so the sum stays within the range by_255 takes, and no
        // channel spills into its neighbour.
        return by_255(top * alpha + channel(under, shift) * (255 - alpha)) << shift;
    };
    return mix(over[0], target.red_shift) | mix(over[1], target.green_shift) | mix(over[2], target.blue_shift) |
           target.opaque_bits;
}

// One overlay pixel over its scale × scale block of the window. The frame under a block is
// mostly one colour, so the last mix is kept for the next window pixel of the same colour.
void lay_pixel(const std::uint8_t* over, int x, int y, int scale, const WindowPixels& target) {
    // Colour 0 and its mix start as a matching pair, so a first window pixel of 0 needs no special
    // case.
    std::uint32_t last_under = 0;
    std::uint32_t last_mixed = mixed(0, over, target);
    // At scale 3, y = 2 covers rows 6 to 8; the window's edge cuts off blocks that reach past it.
    for (int row = y * scale; row < std::min((y + 1) * scale, target.height); ++row) {
        // The pitch counts bytes, so the row's offset is added before the cast to whole pixels.
        auto* line = reinterpret_cast<std::uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch);
        for (int column = x * scale; column < std::min((x + 1) * scale, target.width); ++column) {
            if (line[column] != last_under) {
                last_under = line[column];
                last_mixed = mixed(last_under, over, target);
            }
            line[column] = last_mixed;
        }
    }
}

} // namespace

void lay_over(const OverlayImage& image, int scale, const WindowPixels& target) {
    if (target.pixels == nullptr || scale < 1) return;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row =
            &image.rgba()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) * 4];
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* over = row + static_cast<std::size_t>(x) * 4;
            if (over[3] != 0) lay_pixel(over, x, y, scale, target);
        }
    }
}

} // namespace keld
