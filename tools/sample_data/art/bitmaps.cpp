// The window frame tiles, the death animations and the ending picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The death pictures are copied opaque over the level, the hero's feet on their bottom
// row, so their ground is the cave's dark backdrop and the floor stays visible below.
constexpr int kFeet = kDeathBitmapHeight; // the hero stands on the row below the picture
constexpr int kHeroLeft = 16;             // where the view drew him

Image cave_backdrop(int seed) {
    Image image(kDeathBitmapWidth, kDeathBitmapHeight, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto s = speckle(x, y, 700 + seed);
            if (s < 28) image.set(x, y, 1);
            else if (s < 36) image.set(x, y, 8);
        }
    }
    return image;
}

Image standing_hero() { return sprite(spr::kHeroStand + 1); }

// The hero with every drawn pixel in one colour, or every dark one lit.
Image tinted(Image hero, std::uint8_t colour) {
    for (auto& pixel : hero.pixels) {
        if (pixel != kClear) pixel = colour;
    }
    return hero;
}

// The hero turned on his back, lying on the ground.
Image lying(const Image& hero) {
    Image turned(hero.height, hero.width, kClear);
    for (int y = 0; y < hero.height; ++y) {
        for (int x = 0; x < hero.width; ++x) turned.set(hero.height - 1 - y, x, hero.at(x, y));
    }
    return turned;
}

// Only the rows of the hero above `depth` rows from his feet: he sinks into the ground.
void sunk(Image& image, const Image& hero, int depth) {
    Image cut(hero.width, hero.height, kClear);
    for (int y = 0; y + depth < hero.height; ++y) {
        for (int x = 0; x < hero.width; ++x) cut.set(x, y + depth, hero.at(x, y));
    }
    image.blit(cut, kHeroLeft, kFeet - hero.height);
}

void smoke(Image& image, int frame, int seed) {
    for (int i = 0; i < 3 + frame * 2; ++i) {
        const int x = 20 + static_cast<int>(speckle(i, frame, seed) % 16);
        const int y = kFeet - 10 - i * 3 - frame * 2;
        fill_circle(image, x, y, 1 + (i % 2), i % 3 == 0 ? 7 : 8);
    }
}

void skull(Image& image, int x, int y) {
    fill_circle(image, x, y, 3, 15);
    image.fill_rect(x - 2, y + 3, 5, 1, 15);
    image.set(x - 1, y, 0);
    image.set(x + 1, y, 0);
    image.set(x, y + 2, 0);
}

// Shot: a white flash, knocked back, down in a wisp of smoke.
void shot(Image& image, int frame) {
    const Image hero = standing_hero();
    switch (frame) {
    case 0: image.blit(tinted(hero, 15), kHeroLeft, kFeet - hero.height); break;
    case 1:
        image.blit(hero, kHeroLeft - 2, kFeet - hero.height);
        for (int i = 0; i < 6; ++i) image.set(28 + i % 3, 14 + i, i % 2 == 0 ? 12 : 4);
        break;
    default: {
        Image down = lying(hero);
        if (frame == 3) down = tinted(down, 8);
        image.blit(down, 8, kFeet - 11);
        smoke(image, frame, 1);
        break;
    }
    }
}

// Pulled into the ground by hands from below.
void dragged_down(Image& image, int frame, std::uint8_t hands, std::uint8_t earth) {
    sunk(image, standing_hero(), frame * 6);
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 20 : 30;
        const int reach = frame == 4 ? 4 : 8;
        image.fill_rect(x, kFeet - reach, 2, reach, hands);
        image.fill_rect(x - 1, kFeet - reach - 2, 4, 2, hands); // fingers
    }
    // Clods thrown up where he went down.
    for (int i = 0; i < frame * 3; ++i) {
        const int x = 14 + static_cast<int>(speckle(i, frame, 5) % 22);
        image.set(x, kFeet - 1 - static_cast<int>(speckle(i, frame, 6) % 5), earth);
    }
    if (frame == 4) fill_ellipse(image, 27, kFeet - 1, 12, 2, earth);
}

// Bitten: the poison spreads, he staggers and falls.
void bitten(Image& image, int frame) {
    Image hero = standing_hero();
    if (frame >= 1) recolour(hero, 9, 5);
    if (frame >= 2) recolour(hero, 1, 13);
    if (frame <= 2) {
        image.blit(hero, kHeroLeft + (frame == 2 ? 2 : 0), kFeet - hero.height);
        for (int i = 0; i < 3; ++i) image.set(26 + 2 * i, kFeet - 6, 13); // the marks of the bite
    } else {
        image.blit(lying(hero), 8, kFeet - 11);
        fill_ellipse(image, 20, kFeet - 1, 10, 1, 5);
        if (frame == 4) skull(image, 38, kFeet - 6);
    }
}

// Touched by a wisp: his spirit leaves and floats away.
void spirited_away(Image& image, int frame) {
    const Image hero = standing_hero();
    if (frame < 3) image.blit(frame == 0 ? hero : tinted(hero, 8), kHeroLeft, kFeet - hero.height);
    if (frame >= 1) {
        Image ghost = tinted(hero, frame >= 3 ? 11 : 3);
        image.blit(ghost, kHeroLeft + frame * 2, kFeet - hero.height - frame * 4);
    }
    if (frame >= 3) image.blit(lying(tinted(hero, 8)), 8, kFeet - 11);
}

// Caught by a spider: wrapped in its thread until only a bundle hangs there.
void wrapped(Image& image, int frame) {
    const Image hero = standing_hero();
    if (frame < 4) image.blit(hero, kHeroLeft, kFeet - hero.height);
    for (int i = 0; i < frame * 3; ++i) {
        const int y = kFeet - 22 + (i * 7) % 20;
        draw_line(image, kHeroLeft + 4, y, kHeroLeft + 19, y + 3 - (i % 2) * 6, 15);
    }
    draw_line(image, 28, 0, 28, kFeet - 24, 7); // the thread it came down on
    if (frame == 4) {
        fill_ellipse(image, 28, kFeet - 12, 6, 11, 7);
        for (int y = kFeet - 21; y < kFeet - 2; y += 3) draw_line(image, 23, y, 33, y + 1, 15);
    }
}

// Burnt: flames climb over him and leave a heap of ash.
void burnt(Image& image, int frame, std::uint8_t glow, std::uint8_t flame) {
    const Image hero = standing_hero();
    if (frame < 4) image.blit(frame < 2 ? hero : tinted(hero, frame == 2 ? glow : 8), kHeroLeft, kFeet - hero.height);
    const int height = 6 + frame * 5;
    for (int i = 0; i < 14; ++i) {
        const int x = 14 + i * 2;
        const int h = height - static_cast<int>(speckle(i, frame, 9) % 6);
        if (frame == 4 && h > 6) continue;
        for (int y = 0; y < h; ++y) image.set(x, kFeet - 1 - y, y < h / 3 ? glow : (y < 2 * h / 3 ? flame : 14));
    }
    if (frame == 4) {
        fill_ellipse(image, 28, kFeet - 2, 10, 2, 8);
        smoke(image, 3, 4);
    }
}

Image death(int index) {
    const int group = index / 5; // the picture runs as they lie in the executable
    const int frame = index % 5;
    Image image = cave_backdrop(index);
    switch (group) {
    case 0: shot(image, frame); break;               // an enemy's shot
    case 1: dragged_down(image, frame, 2, 6); break; // kind 4, from its mound
    case 2: bitten(image, frame); break;             // kind 2, the crawler
    case 3: dragged_down(image, frame, 7, 8); break; // kind 5, from below the floor
    case 4: spirited_away(image, frame); break;      // kind 7, the wisp
    case 5: wrapped(image, frame); break;            // kind 6, the spider
    case 6: burnt(image, frame, 12, 14); break;      // the bosses and their fire
    default: burnt(image, frame, 4, 12); break;      // spikes and lava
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
    // The message windows that follow cover the middle of the screen, so the two of them
    // stand on the hill in the picture's upper part, which stays in view.
    Image image(kEndingWidth, kEndingHeight, 0);
    static constexpr std::uint8_t kSky[] = {1, 1, 9, 9, 13, 13, 12, 12, 14};
    for (int y = 0; y < 54; ++y) image.fill_rect(0, y, kEndingWidth, 1, kSky[y / 6]);
    fill_circle(image, 150, 50, 18, 14);
    fill_circle(image, 150, 50, 12, 15);
    // The mountain with the caves they came out of.
    for (int x = 0; x < 90; ++x) {
        const int top = 20 + std::abs(x - 40) / 2 + static_cast<int>(speckle(x / 3, 0, 401) % 3);
        image.fill_rect(x, top, 1, 60, 8);
    }
    fill_ellipse(image, 36, 56, 9, 7, 0);
    // Rolling hills, the near one under their feet.
    for (int x = 0; x < kEndingWidth; ++x) {
        const int far = 50 + static_cast<int>(speckle(x / 6, 0, 402) % 4);
        image.fill_rect(x, far, 1, kEndingHeight - far, 2);
        const int near = 64 + (x - 110) * (x - 110) / 400;
        image.fill_rect(x, std::min(near, 75), 1, kEndingHeight, 10);
    }
    // Fields and a river down in the valley.
    for (int y = 78; y < kEndingHeight; ++y) {
        for (int x = 0; x < kEndingWidth; ++x) {
            if ((x / 26 + y / 10) % 2 == 0 && y % 3 == 0) image.set(x, y, 2);
        }
        const int river = 120 + static_cast<int>(std::lround(14.0 * std::sin(y / 7.0))) + (y - 78) / 2;
        image.fill_rect(river, y, 6 + (y - 78) / 8, 1, y % 2 == 0 ? 9 : 11);
    }
    image.blit(sprite(spr::kHeroStand + 1), 88, 41);
    // Mira beside him, in her long dress.
    fill_circle(image, 121, 47, 3, 12);
    image.fill_rect(118, 42, 7, 3, 14);
    for (int y = 51; y < 65; ++y) image.fill_rect(121 - 1 - (y - 51) / 2, y, 3 + 2 * ((y - 51) / 2), 1, 13);
    for (int x = 0; x < kEndingWidth; x += 2) {
        image.set(x, 0, 14);
        image.set(x + 1, kEndingHeight - 1, 14);
    }
    return image;
}

} // namespace keld::sample::art
