// The window frame tiles, the death animations and the ending picture.
#include <algorithm>

#include "tools/sample_data/art/paint.h"
#include "tools/sample_data/art/sprites.h"

namespace keld::sample::art {

namespace {

constexpr std::uint8_t kFrameDark = 1, kFrameLight = 9, kInside = 15;

// A window frame piece: which sides of the 8×8 tile carry the border.
Image frame_piece(bool top, bool bottom, bool left, bool right) {
    Image tile(8, 8, kInside);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int from_edge = std::min({top ? y : 8, bottom ? 7 - y : 8, left ? x : 8, right ? 7 - x : 8});
            if (from_edge < 3) tile.set(x, y, kFrameDark);
            else if (from_edge == 3) tile.set(x, y, kFrameLight);
        }
    }
    // Round the outer corners.
    if (top && left) tile.set(0, 0, 0);
    if (top && right) tile.set(7, 0, 0);
    if (bottom && left) tile.set(0, 7, 0);
    if (bottom && right) tile.set(7, 7, 0);
    return tile;
}

// What killed the hero decides the colour of his end.
struct DeathLook {
    std::uint8_t colour;
    std::uint8_t glow;
};
constexpr DeathLook kLooks[8] = {{15, 14}, {3, 11}, {5, 13}, {5, 7}, {6, 14}, {2, 10}, {1, 9}, {4, 14}};

Image death(int index) {
    Image image(kDeathBitmapWidth, kDeathBitmapHeight, 0);
    const int cause = index / 5;
    const int frame = index % 5;
    const DeathLook look = kLooks[cause];
    Image hero = sprite(spr::kHeroStand + 1);
    if (frame == 0) recolour(hero, 1, 15);
    if (frame >= 1) {
        for (auto& pixel : hero.pixels) {
            if (pixel != kClear && pixel != 0) pixel = frame >= 3 ? look.colour : (pixel % 2 == 0 ? look.glow : pixel);
        }
    }
    // He sinks as the animation runs.
    const int sink = frame * 4;
    Image sunk(24, 24, kClear);
    for (int y = 0; y + sink < 24; ++y) {
        for (int x = 0; x < 24; ++x) sunk.set(x, y + sink, hero.at(x, y));
    }
    image.blit(sunk, 16, 8);
    for (int i = 0; i < 6 + frame * 4; ++i) {
        const int x = 16 + static_cast<int>(speckle(i, index, 1) % 24) + (frame * (i % 3 - 1));
        const int y = 30 - static_cast<int>(speckle(i, index, 2) % (8 + frame * 4));
        image.set(x, y, i % 2 == 0 ? look.glow : look.colour);
    }
    if (frame == 4) {
        fill_ellipse(image, 28, 36, 8, 2, look.colour);
        fill_circle(image, 28, 32, 3, 15); // a skull
        image.set(27, 32, 0);
        image.set(29, 32, 0);
    }
    return image;
}

} // namespace

Image tile8(int t) {
    switch (t) {
    case 1: return frame_piece(true, false, true, false);
    case 2: return frame_piece(true, false, false, false);
    case 3: return frame_piece(true, false, false, true);
    case 4: return frame_piece(false, false, true, false);
    case 5: return frame_piece(false, false, false, true);
    case 6: return frame_piece(false, true, true, false);
    case 7: return frame_piece(false, true, false, false);
    case 8: return frame_piece(false, true, false, true);
    case 27: return Image(8, 8, kInside);
    default: break;
    }
    // Ornaments: small gems in the frame's colours.
    Image tile(8, 8, 0);
    if (t > 8) fill_circle(tile, 3, 3, 2, static_cast<std::uint8_t>(8 + t % 8));
    return tile;
}

Image death_frame(int index) { return death(index); }

Image ending_picture() {
    Image image(kEndingWidth, kEndingHeight, 0);
    // Dawn over the valley.
    static constexpr std::uint8_t kBands[] = {1, 1, 9, 9, 13, 12, 12, 14};
    for (int y = 0; y < 80; ++y) image.fill_rect(0, y, kEndingWidth, 1, kBands[y / 10]);
    fill_circle(image, 140, 80, 22, 14);
    fill_circle(image, 140, 80, 16, 15);
    int height = 20;
    for (int x = 0; x < kEndingWidth; ++x) {
        if (x % 5 == 0) height += static_cast<int>(speckle(x, 0, 400) % 3) - 1;
        image.fill_rect(x, 80 - height / 2, 1, 40 + height, 2);
    }
    for (int y = 96; y < kEndingHeight; ++y) image.fill_rect(0, y, kEndingWidth, 1, y % 4 == 0 ? 10 : 2);
    image.blit(sprite(spr::kHeroStand + 1), 70, 74);
    // Mira beside him.
    fill_circle(image, 103, 79, 3, 12);
    image.fill_rect(100, 73, 7, 3, 14);
    image.fill_rect(99, 83, 9, 15, 13);
    for (int x = 0; x < kEndingWidth; x += 2) {
        image.set(x, 0, 14);
        image.set(x + 1, kEndingHeight - 1, 14);
    }
    return image;
}

} // namespace keld::sample::art
