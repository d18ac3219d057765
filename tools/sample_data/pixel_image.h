#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "formats/file_io.h"

namespace keld::sample {

inline constexpr std::uint8_t kClear = 255; // a transparent sprite pixel

// Colour indices 0 to 15 (or kClear), row-major.
struct Image {
    int width = 0;
    int height = 0;
    gw2::Bytes pixels;

    Image() = default;
    Image(int w, int h, std::uint8_t fill = 0);

    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t colour); // ignores points outside
    void fill_rect(int x, int y, int w, int h, std::uint8_t colour);
    void blit(const Image& source, int x, int y); // skips kClear pixels
};

// One character per pixel, in the letters we draw with:
//   k black  b blue   g green   c cyan   r red   m magenta   y brown   w light grey
//   K dark grey  B light blue  G light green  C light cyan  R light red
//   M light magenta  Y yellow  W white  . transparent (or colour 0 where nothing is clear)
// Every row must have the same length; a wrong letter or a ragged grid throws.
Image image_from_grid(std::initializer_list<std::string_view> rows);
std::uint8_t colour_of_letter(char letter);

Image mirrored(const Image& image);

// Bit plane `plane` of the image (bit p of every pixel; transparent pixels count as
// colour 0), eight pixels a byte, the leftmost in bit 7. The width must be a multiple of 8.
gw2::Bytes plane_bytes(const Image& image, int plane);

} // namespace keld::sample
