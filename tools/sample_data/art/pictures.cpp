// The two title pictures (shown side by side and scrolled) and the map shown
// between the levels.
#include <string>

#include "tools/sample_data/art/paint.h"
#include "tools/sample_data/art/sprites.h"

namespace keld::sample::art {

namespace {

// Speckle gives 0 to 255, so about one pixel in 256 becomes a bright star and another a grey one.
// Colour 1 appears just in the lower half, where y is past bottom / 2.
void starry_sky(Image& image, int bottom, int seed) {
    image.fill_rect(0, 0, image.width, bottom, 0);
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto s = speckle(x, y, seed);
            if (s == 0) image.set(x, y, 15);
            else if (s == 1) image.set(x, y, 7);
            else if (s == 2 && y > bottom / 2) image.set(x, y, 1);
        }
    }
}

// A ridge line: heights wander by a repeatable speckle.
void mountains(Image& image, int base, int amplitude, std::uint8_t colour, int seed) {
    // The height starts mid-range and changes once per 6 columns, by -1, 0 or 1. Below a third of
    // the amplitude the step gains 1, and above the amplitude it loses 1, so the ridge is held
    // near that range. With amplitude 40 it starts at 20, stops sinking below 13 and stops rising
    // above 40.
    int height = amplitude / 2;
    for (int x = 0; x < image.width; ++x) {
        const auto s = speckle(x / 6, 0, seed);
        if (x % 6 == 0) height += (s % 3) - 1 + (height < amplitude / 3 ? 1 : 0) - (height > amplitude ? 1 : 0);
        // The strip runs down to the image's last row: with base 150 and height 20 in a 200-row
        // image it starts at row 130 and is 70 rows tall.
        image.fill_rect(x, base - height, 1, image.height - base + height, colour);
    }
}

// Towers are 16 wide and 24 apart, starting 4 left of the wall. The middle one stands 12 rows
// higher, so its battlements and window carry the same -12.
void castle(Image& image, int x, int ground) {
    image.fill_rect(x, ground - 40, 60, 40, 8);
    for (int tower = 0; tower < 3; ++tower) {
        const int tx = x + tower * 24 - 4;
        image.fill_rect(tx, ground - 60 + (tower == 1 ? -12 : 0), 16, 60 + (tower == 1 ? 12 : 0), 8);
        for (int battlement = 0; battlement < 16; battlement += 4) {
            image.fill_rect(tx + battlement, ground - 64 + (tower == 1 ? -12 : 0), 2, 4, 8);
        }
        image.fill_rect(tx + 6, ground - 48 + (tower == 1 ? -12 : 0), 3, 5, 14);
    }
    // The gate must come after the towers, as the middle one covers columns x + 20 to x + 35. The
    // ellipse rounds its top.
    image.fill_rect(x + 24, ground - 18, 12, 18, 0);
    fill_ellipse(image, x + 30, ground - 18, 6, 4, 0);
}

// The shadow goes first, one font pixel down and right, so the coloured text lies over it.
void shadowed_text(Image& image, int y, std::string_view text, std::uint8_t colour, int scale) {
    const int x = (image.width - text_width(text, scale)) / 2;
    draw_text(image, x + scale, y + scale, text, 0, scale);
    draw_text(image, x, y, text, colour, scale);
}

void sprite_at(Image& image, int index, int x, int y) { image.blit(sprite(index), x, y); }

} // namespace

// Painted from back to front: sky, moon, far ridge, castle, near ridge, then text and sprites.
Image title1() {
    Image image(320, 200, 0);
    starry_sky(image, 200, 101);
    fill_circle(image, 262, 36, 16, 15);
    // A black disc, shifted up and left, bites into the bright one and leaves a crescent.
    fill_circle(image, 256, 32, 15, 0);
    mountains(image, 150, 40, 1, 7);
    castle(image, 200, 130);
    mountains(image, 170, 24, 8, 11);
    image.fill_rect(0, 176, 320, 24, 0);
    shadowed_text(image, 24, "GRIMWOLD", 14, 4);
    image.fill_rect(40, 66, 240, 1, 6);
    shadowed_text(image, 74, "a journey into the caves", 11, 1);
    shadowed_text(image, 180, "Press Space or Ctrl to begin", 15, 1);
    // The number after a pair's first sprite is the right-facing one.
    sprite_at(image, spr::kHeroStand + 1, 60, 152);
    sprite_at(image, spr::kWispA, 280, 120);
    return image;
}

Image title2() {
    Image image(320, 200, 0);
    // The cave mouth: rock all round, the monsters lined up inside.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Halving the coordinates gives each 2 × 2 block one value, which makes the rock
            // coarser than single-pixel noise.
            const auto s = speckle(x / 2, y / 2, 202);
            image.set(x, y, s < 40 ? 1 : (s < 60 ? 8 : 0));
        }
    }
    // The ellipse hollows out the cave and the rectangle widens its lower part, so both must
    // follow the rock and precede the figures.
    fill_ellipse(image, 160, 120, 150, 70, 0);
    image.fill_rect(10, 150, 300, 50, 0);
    for (int x = 0; x < 320; ++x) image.set(x, 160, 8);
    shadowed_text(image, 8, "The drake has taken Mira", 12, 1);
    shadowed_text(image, 20, "into the deep caves.", 12, 1);
    shadowed_text(image, 32, "Velt goes after her.", 14, 1);
    const int monsters[] = {spr::kCrawlerA, spr::kGunnerA,   spr::kFlipperFloor,
                            spr::kGhoulA,   spr::kHopperSit, spr::kWispA};
    int x = 40;
    for (const int monster : monsters) {
        const SpriteSpec& spec = sprite_specs()[static_cast<std::size_t>(monster)];
        // Subtracting the height puts each sprite's last row at 159, just above the floor line at
        // row 160, whatever its size. The next one starts 14 pixels past its right edge.
        sprite_at(image, monster, x, 160 - spec.height);
        x += spec.width + 14;
    }
    sprite_at(image, spr::kSpiderWait, 150, 70);
    // The spider hangs by this line, which ends at the sprite's top row.
    draw_line(image, 157, 50, 157, 70, 7);
    sprite_at(image, spr::kDrakeA, 214, 96);
    sprite_at(image, spr::kWardenIdle, 260, 112);
    sprite_at(image, spr::kHeroStand + 1, 12, 136);
    shadowed_text(image, 168, "F1 help   F3 keys   Esc quit", 7, 1);
    shadowed_text(image, 182, "A sample game made for KeldPort", 9, 1);
    return image;
}

Image progress_picture() {
    Image image(320, 200, 0);
    // Rock, then the winding way down through the eight caves.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Blocks of 3 × 3 pixels share a value: below 50 gives colour 6, 50 to 61 colour 4,
            // the rest black.
            const auto s = speckle(x / 3, y / 3, 303);
            image.set(x, y, s < 50 ? 6 : (s < 62 ? 4 : 0));
        }
    }
    fill_ellipse(image, 190, 96, 120, 74, 0);
    // Joins each position to the next, so the loop stops one short of the end. Writing it as level
    // + 1 < size also copes with an empty list, where size - 1 would wrap. Two lines one pixel
    // apart make the path 2 pixels wide.
    for (std::size_t level = 0; level + 1 < kMarkerPositions.size(); ++level) {
        const Point& a = kMarkerPositions[level];
        const Point& b = kMarkerPositions[level + 1];
        for (int offset = 0; offset < 2; ++offset) {
            draw_line(image, a.x + 4 + offset, a.y + 15, b.x + 4 + offset, b.y + 15, 7);
        }
    }
    for (std::size_t level = 0; level < kMarkerPositions.size(); ++level) {
        const Point& p = kMarkerPositions[level];
        // The offset (4, 15) is where marker() has its pole's foot, so a flag drawn at the same
        // position stands on this disc. The fourth and eighth get colour 12. Discs follow the
        // paths so that they cover the line ends.
        fill_ellipse(image, p.x + 4, p.y + 15, 6, 3, level == 3 || level == 7 ? 12 : 8);
        // Adding to '1' yields a digit for up to nine levels.
        draw_text(image, p.x + 12, p.y + 10, std::string(1, static_cast<char>('1' + level)), 14);
    }
    // Labels beside the numbers the game prints.
    image.fill_rect(0, 158, 320, 42, 0);
    // The black band clears rows 158 to 199 of rock, and this line marks its upper edge.
    image.fill_rect(0, 158, 320, 1, 7);
    draw_text(image, 4, 165, "Lives", 11);
    draw_text(image, 206, 165, "Score", 11);
    draw_text(image, 212, 184, "Best", 11);
    return image;
}

} // namespace keld::sample::art
