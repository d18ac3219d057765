/*
 * Draws shapes, lines and text into an Image as palette indices, in integer arithmetic throughout.
 * Shapes and lines set single pixels, while text goes down as filled squares, one for each marked
 * cell of a font glyph. Nothing here blends: a later call replaces what an earlier one painted, so
 * callers work from back to front. Speckle keeps no state, so the same arguments give the same
 * picture on each run.
 */
#include "tools/sample_data/art/paint.h"

#include <cstdlib>

#include "tools/sample_data/art/art.h"

namespace keld::sample::art {

// Unsigned arithmetic wraps, so negative coordinates are allowed. The two shift-and-xor steps fold
// high bits into the low byte that is returned.
std::uint8_t speckle(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<std::uint8_t>((h ^ (h >> 16)) & 0xFF);
}

// Compares whole-number products instead of dividing, so a radius of 0 works and gives a
// one-pixel-wide line. The products must fit an int: radii 150 and 70 reach about 220 million.
void fill_ellipse(Image& image, int cx, int cy, int rx, int ry, std::uint8_t colour) {
    for (int y = -ry; y <= ry; ++y) {
        for (int x = -rx; x <= rx; ++x) {
            if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) image.set(cx + x, cy + y, colour);
        }
    }
}

void fill_circle(Image& image, int cx, int cy, int radius, std::uint8_t colour) {
    fill_ellipse(image, cx, cy, radius, radius, colour);
}

// Bresenham's line: dy is held negative, error tracks the drift from the true line, and both end
// points are painted.
void draw_line(Image& image, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        image.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        // Taken before either update, so both tests see the same error and one pass can step
        // diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Cells other than '#' are skipped, so the background shows through.
void draw_text(Image& image, int x, int y, std::string_view text, std::uint8_t colour, int scale) {
    for (const char c : text) {
        const Glyph glyph = font_glyph(static_cast<unsigned char>(c));
        for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
            for (std::size_t column = 0; column < glyph.rows[row].size(); ++column) {
                if (glyph.rows[row][column] != '#') continue;
                image.fill_rect(x + static_cast<int>(column) * scale, y + static_cast<int>(row) * scale, scale, scale,
                                colour);
            }
        }
        x += glyph.width * scale;
    }
}

// Must add up the same advance as draw_text, or centred text drifts.
int text_width(std::string_view text, int scale) {
    int width = 0;
    for (const char c : text) width += font_glyph(static_cast<unsigned char>(c)).width * scale;
    return width;
}

void recolour(Image& image, std::uint8_t from, std::uint8_t to) {
    for (auto& pixel : image.pixels) {
        if (pixel == from) pixel = to;
    }
}

Image placed(const Image& image, int width, int height, int x, int y) {
    Image canvas(width, height, kClear);
    canvas.blit(image, x, y);
    return canvas;
}

} // namespace keld::sample::art
