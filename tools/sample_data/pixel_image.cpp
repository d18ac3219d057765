/*
 * Small colour images with one byte a pixel, and the tools to draw, mirror and convert them.
 * Drawing goes through Image::set, which clips at the edges, so shapes may hang over the border.
 * Text grids become images by way of colour_of_letter, and plane_bytes turns an image into the bit
 * planes that the load image stores.
 */
#include "tools/sample_data/pixel_image.h"

#include <stdexcept>
#include <string>

namespace keld::sample {

Image::Image(int w, int h, std::uint8_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

// Unlike set, this doesn't check the coordinates: callers must stay inside the image, as the loops
// here do.
std::uint8_t Image::at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void Image::set(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
}

void Image::fill_rect(int x, int y, int w, int h, std::uint8_t colour) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) set(column, row, colour);
    }
}

void Image::blit(const Image& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        for (int column = 0; column < source.width; ++column) {
            const std::uint8_t colour = source.at(column, row);
            // Clear pixels are skipped, so what lies beneath them stays.
            if (colour != kClear) set(x + column, y + row, colour);
        }
    }
}

// The letter's place in the list is its colour number: 'k' is 0, 'r' is 4, 'W' is 15.
std::uint8_t colour_of_letter(char letter) {
    static constexpr std::string_view kLetters = "kbgcrmywKBGCRMYW";
    if (letter == '.') return kClear;
    const auto position = kLetters.find(letter);
    if (position == std::string_view::npos) {
        throw std::invalid_argument(std::string("unknown colour letter '") + letter + "'");
    }
    return static_cast<std::uint8_t>(position);
}

// The first row sets the width that the others must match; no rows give a default image.
Image image_from_grid(std::initializer_list<std::string_view> rows) {
    if (rows.size() == 0) return Image();
    Image image(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    int y = 0;
    for (const std::string_view row : rows) {
        if (static_cast<int>(row.size()) != image.width) throw std::invalid_argument("ragged pixel grid");
        for (int x = 0; x < image.width; ++x) image.set(x, y, colour_of_letter(row[static_cast<std::size_t>(x)]));
        ++y;
    }
    return image;
}

Image mirrored(const Image& image) {
    Image result(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        // Clear pixels are copied too. At width 8, column 0 lands in column 7.
        for (int x = 0; x < image.width; ++x) result.set(image.width - 1 - x, y, image.at(x, y));
    }
    return result;
}

// Takes bit `plane` of each colour: colour 5, binary 0101, sets its pixel in planes 0 and 2 only.
// Clear pixels stay 0 in each plane, just like colour 0.
gw2::Bytes plane_bytes(const Image& image, int plane) {
    if (image.width % 8 != 0) throw std::invalid_argument("planar image width not a multiple of 8");
    const int row_bytes = image.width / 8;
    gw2::Bytes bytes(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t colour = image.at(x, y);
            if (colour == kClear || ((colour >> plane) & 1) == 0) continue;
            bytes[static_cast<std::size_t>(y * row_bytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return bytes;
}

} // namespace keld::sample
