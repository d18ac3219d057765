// Plain shapes standing in until the drawn art lands.
#include "tools/sample_data/art/art.h"

namespace keld::sample::art {

namespace {

// The edge is painted over the fill on the outermost rows and columns, so corners take the edge
// colour.
Image framed(int width, int height, std::uint8_t fill, std::uint8_t edge) {
    Image image(width, height, fill);
    for (int x = 0; x < width; ++x) {
        image.set(x, 0, edge);
        image.set(x, height - 1, edge);
    }
    for (int y = 0; y < height; ++y) {
        image.set(0, y, edge);
        image.set(width - 1, y, edge);
    }
    return image;
}

} // namespace

// Tile 27 is solid, 1 to 8 get a frame, and other numbers come out black.
Image tile8(int tile) {
    if (tile == 27) return Image(8, 8, 15);
    if (tile >= 1 && tile <= 8) return framed(8, 8, 15, 1);
    return Image(8, 8, 0);
}

// The edge colour cycles through 4 to 7, so index 5 gives colour 5.
Image death_frame(int index) { return framed(kDeathBitmapWidth, kDeathBitmapHeight, 0, static_cast<std::uint8_t>(4 + index % 4)); }

Image ending_picture() { return framed(kEndingWidth, kEndingHeight, 1, 14); }

// pictures.cpp defines these same three functions, so a program can link one of the two files, not
// both.
Image title1() { return framed(320, 200, 1, 9); }
Image title2() { return framed(320, 200, 5, 13); }
Image progress_picture() { return framed(320, 200, 2, 10); }

} // namespace keld::sample::art
