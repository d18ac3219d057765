// The monsters of the caves, drawn facing left; the right-facing sprites are mirrors.
#include "tools/sample_data/art/paint.h"
#include "tools/sample_data/art/sprites.h"

namespace keld::sample::art {

namespace {

// The grid holds the body alone and the legs are drawn beneath it. Only whether frame is odd or
// even matters, so frame 2 looks the same as frame 0.
Image crawler(int frame) {
    Image image = image_from_grid({
        "........................",
        "........................",
        "........................",
        ".........kkkkkkkk.......",
        ".......kkmmmmmmmmkk.....",
        "......kmmMmmmmmmmmmk....",
        "....kkmmmmmmmmmmmmmmk...",
        "...kYkmmmmmmmmmmmmmmmk..",
        "..kmmmmmmmmmmmmmmmmmmmk.",
        "..kWkWmmmmmmmmmmmmmmmmk.",
        "...kkkkkkkkkkkkkkkkkkk..",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
    });
    // Six legs, alternating.
    for (int leg = 0; leg < 6; ++leg) {
        const int x = 5 + leg * 3;
        // Neighbouring legs get opposite steps, and the next frame swaps them. Leg 0 runs from (5,
        // 11) to (4, 14) in frame 0 and to (6, 14) in frame 1, with its foot one row lower.
        const int step = (leg + frame) % 2;
        draw_line(image, x, 11, x - 1 + step * 2, 14, 0);
        image.set(x - 1 + step * 2, 15, 5);
    }
    return image;
}

Image crawler_bite() {
    Image image = crawler(0);
    // Clears the front of the head before the two fangs are drawn, so that they stand open against
    // the background.
    image.fill_rect(0, 7, 4, 4, kClear);
    draw_line(image, 0, 6, 4, 8, 15);
    draw_line(image, 0, 12, 4, 10, 15);
    image.set(4, 7, 12);
    return image;
}

// Frame 1 swaps the standing legs for a stride, and firing changes the crossbow alone, so the two
// can be combined.
Image gunner(int frame, bool firing) {
    Image image = image_from_grid({
        "........................", "..........kkkk..........", ".........kggggk.........", "........kggggggk........",
        ".......kggkGkggk........", ".......kgYkGYkgk........", ".......kgGGGGGgk........", "........kgkkkgk.........",
        ".......kggggggggk.......", "......kgggggggggk.......", "......kgkgggggkgk.......", "......kgkgggggkgk.......",
        "......kykgggggkyk.......", "......kykyyyyyky........", ".......kkgggggk.........", "........kgggggk.........",
        "........kggkggk.........", "........kggkggk.........", "........kggkggk.........", "........kggkggk.........",
        "........kggkggk.........", ".......kKKkkKKk.........", ".......kKKKkKKKk........", "........kkk.kkk.........",
    });
    // A crossbow held in front.
    const int y = firing ? 10 : 11;
    image.fill_rect(1, y, 7, 1, 6);
    image.fill_rect(1, y - 2, 1, 5, 8);
    if (firing) image.fill_rect(0, y - 1, 2, 3, 14);
    if (frame == 1) {
        // The standing legs from the grid have to be wiped before the spread ones are drawn, or
        // both pairs would show.
        image.fill_rect(8, 16, 7, 8, kClear);
        draw_line(image, 10, 16, 8, 21, 0);
        draw_line(image, 13, 16, 15, 21, 0);
        image.fill_rect(7, 21, 3, 2, 8);
        image.fill_rect(14, 21, 3, 2, 8);
    }
    return image;
}

// The tip is at the left, in line with the other art here, so facing turns the shot to the right.
Image bolt() {
    return image_from_grid({
        "................",
        "................",
        "..Wy...........y",
        ".WWyyyyyyyyyyyyk",
        "..Wy...........y",
        "................",
        "................",
        "................",
    });
}

// The grid shows the creature upright on the floor; the other states are made from it.
Image flipper(bool ceiling, bool air) {
    Image image = image_from_grid({
        "................",
        "................",
        "................",
        "................",
        ".....kkkkk......",
        "...kkcccccck....",
        "..kcCcccccccck..",
        ".kcCWkcccccccck.",
        ".kccckccccccccck",
        ".kcccccccccccck.",
        ".kRRRRccccccck..",
        "..kcccccccccck..",
        "...kkcckkcckk...",
        "....kCk..kCk....",
        "....kCk..kCk....",
        "....kkk..kkk....",
    });
    // Swaps the legs in rows 12 to 15 for two short stubs. This is done before the flip, so that a
    // ceiling sprite would carry the change too.
    if (air) {
        image.fill_rect(0, 12, 16, 4, kClear);
        image.fill_rect(2, 12, 3, 2, 11);
        image.fill_rect(11, 12, 3, 2, 11);
    }
    if (!ceiling) return image;
    Image flipped(16, 16, kClear);
    for (int y = 0; y < 16; ++y) {
        // Row y goes to row 15 - y while columns stay put, so the creature hangs upside down but
        // still faces left.
        for (int x = 0; x < 16; ++x) flipped.set(x, 15 - y, image.at(x, y));
    }
    return flipped;
}

// Drawn the same on both sides of column 8 and used without facing, as its two sprites are a
// waiting and a moving one, not left and right.
Image spider(bool moving) {
    Image image(16, 16, kClear);
    fill_ellipse(image, 8, 9, 4, 4, 0);
    fill_ellipse(image, 8, 9, 3, 3, 5);
    fill_circle(image, 8, 5, 2, 5);
    image.set(7, 5, 12);
    image.set(9, 5, 12);
    image.set(7, 10, 13);
    for (int side : {-1, 1}) {
        for (int leg = 0; leg < 4; ++leg) {
            const int y = 6 + leg * 2;
            // Legs at rest alternate between reaches of 6 and 5, and all stretch to 7 when moving.
            // The upper two bend up by 2 rows and the lower two down by 3, so the last ends at row
            // 12 + 3 = 15, the bottom row.
            const int reach = moving ? 7 : 6 - (leg % 2);
            draw_line(image, 8 + side * 3, y, 8 + side * reach, y + (leg < 2 ? -2 : 3), 0);
        }
    }
    return image;
}

Image mound() {
    Image image(24, 24, kClear);
    // Centred on the last row, so just the upper half of each ellipse falls inside the sprite and
    // forms a heap.
    fill_ellipse(image, 12, 23, 10, 6, 6);
    fill_ellipse(image, 12, 23, 8, 4, 4);
    // Scatters eight stones over columns 4 to 19 and rows 18 to 22. The seed is fixed, so the heap
    // looks the same in the hidden and the rising sprite.
    for (int i = 0; i < 8; ++i) image.set(4 + speckle(i, 1, 90) % 16, 18 + speckle(i, 2, 90) % 5, 8);
    // A hand sticking out.
    image.fill_rect(15, 14, 2, 4, 10);
    image.set(14, 14, 10);
    image.set(17, 13, 10);
    return image;
}

// Rising moves the head, face and arms down by 8 rows, and the frame shifts the hem and lowers the
// hands.
Image ghoul(int frame, bool rising) {
    Image image(24, 24, kClear);
    const int top = rising ? 8 : 0;
    fill_ellipse(image, 12, top + 8, 7, 7, 10);
    // The height shrinks by as much as the top sinks, so the robe ends at row 21 in both cases: 8
    // + 14 and 16 + 6 both give 22.
    image.fill_rect(5, top + 8, 15, 14 - top, 10);
    // Ragged hem.
    for (int x = 5; x < 20; ++x) {
        // Row 21 loses two columns in four and row 22 keeps one in four, which leaves a torn edge.
        // Adding the frame moves the pattern by a column, so the hem seems to flutter.
        if ((x + frame) % 4 < 2) image.set(x, 21, kClear);
        image.set(x, 22, (x + frame) % 4 == 0 ? 10 : kClear);
    }
    fill_ellipse(image, 9, top + 7, 2, 2, 0);
    fill_ellipse(image, 15, top + 7, 2, 2, 0);
    image.set(9, top + 7, 12);
    image.set(15, top + 7, 12);
    image.fill_rect(10, top + 12, 5, 2, 0);
    // Arms reaching forward.
    draw_line(image, 5, top + 12, 1, top + 10 + frame, 2);
    draw_line(image, 5, top + 13, 1, top + 13 + frame, 2);
    // Painted last so that the earth lies in front of the body.
    if (rising) image.blit(mound(), 0, 0);
    return image;
}

Image hopper(bool jumping) {
    Image image = image_from_grid({
        "........................", "........................", "........................", "........................",
        "........................", "........................", "........................", "........................",
        "....kkk.....kkk.........", "...kYkYk...kYkYk........", "...kykyk...kykyk........", "..kyyyyykkkyyyyyk.......",
        ".kyyyyyyyyyyyyyyyk......", ".kRRRRRRyyyyyyyyyyk.....", "..kRRRRyyyyyyyyyyyyk....", "...kkyyyyyyyyyyyyyyk....",
        "....kyyyyyyyyyyyyyyk....", "....kyYYYYYyyyyyyyyk....", "...kyyYYYYYYyyyyyyk.....", "..kyykYYYYYkyyyyyk......",
        ".kyyk.kkkkk.kyyyyyk.....", "kyyyk........kyyyyyk....", "kkkk.........kkkkkkk....", "........................",
    });
    // The grid is the sitting pose; the leap below is built from it.
    if (!jumping) return image;
    Image up(24, 24, kClear);
    // Moves the picture up 6 rows. The grid's first 8 rows are blank, so nothing of the head is
    // lost.
    for (int y = 6; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) up.set(x, y - 6, image.at(x, y));
    }
    // Removes the folded legs, now from row 16 down, to make room for the two stretched ones.
    up.fill_rect(2, 16, 18, 8, kClear);
    draw_line(up, 6, 15, 2, 21, 6);
    draw_line(up, 16, 15, 20, 21, 6);
    return up;
}

// The head is the same in each frame; only the tail below it sways.
Image wisp(int frame) {
    Image image(16, 24, kClear);
    fill_ellipse(image, 8, 8, 6, 7, 9);
    fill_ellipse(image, 8, 8, 4, 5, 11);
    fill_ellipse(image, 8, 8, 2, 3, 15);
    for (int y = 15; y < 24; ++y) {
        // The tail's centre moves between columns 7 and 9, changing once per 3 rows, and each
        // frame shifts that pattern by 2 rows. At row 15, frame 0 gives 5 % 3 = 2 and column 9,
        // while frame 2 gives 6 % 3 = 0 and column 7.
        const int x = 8 + ((y + frame * 2) / 3 % 3) - 1;
        // Narrows from 5 pixels at row 15 to 1 at row 23, with the left edge drawn in to match.
        image.fill_rect(x - (23 - y) / 4, y, 1 + (23 - y) / 2, 1, y % 2 == 0 ? 9 : 11);
    }
    image.set(6, 7, 1);
    image.set(10, 7, 1);
    return image;
}

Image prize(int bonus) {
    Image image(16, 16, kClear);
    switch (bonus) {
    case 0: // coin
        fill_circle(image, 8, 8, 6, 6);
        fill_circle(image, 8, 8, 5, 14);
        image.fill_rect(7, 5, 2, 7, 6);
        break;
    case 1: // gem
        for (int y = 2; y < 14; ++y) {
            // The half width grows from 3 at row 2 to 6 at row 5, then shrinks from 6 at row 6 to
            // 0 at row 13, which makes a flat top and a pointed base.
            const int half = y <= 5 ? y + 1 : (14 - y) * 6 / 8;
            image.fill_rect(8 - half, y, 2 * half, 1, y <= 5 ? 11 : 3);
        }
        image.set(5, 4, 15);
        break;
    case 2: // chalice
        fill_ellipse(image, 8, 5, 5, 4, 14);
        // Cuts off the top of the ellipse to leave a bowl, so it must come before the rim is
        // painted.
        image.fill_rect(3, 1, 11, 4, kClear);
        image.fill_rect(3, 2, 11, 2, 14);
        image.fill_rect(7, 9, 2, 4, 6);
        image.fill_rect(4, 13, 8, 2, 14);
        break;
    case 3: // crown
        image.fill_rect(2, 7, 12, 6, 14);
        for (const int x : {2, 7, 12}) image.fill_rect(x, 3, 2, 4, 14);
        image.set(5, 10, 12);
        image.set(8, 10, 9);
        image.set(11, 10, 10);
        image.fill_rect(2, 12, 12, 1, 6);
        break;
    case 4: // star
        for (int y = 2; y < 14; ++y) image.fill_rect(7, y, 2, 1, 14);
        for (int x = 2; x < 14; ++x) image.fill_rect(x, 7, 1, 2, 14);
        fill_circle(image, 8, 8, 3, 15);
        break;
    default: // heart: an extra life
        fill_circle(image, 5, 6, 3, 12);
        fill_circle(image, 11, 6, 3, 12);
        // Each row starts one column further right and is 2 pixels shorter, from 13 wide at row 7
        // to a single pixel at row 13.
        for (int y = 7; y < 14; ++y) image.fill_rect(2 + (y - 7), y, 13 - 2 * (y - 7), 1, 12);
        image.set(4, 5, 15);
        break;
    }
    return image;
}

// The index selects the text directly and must be 0 to 5, which monster_sprite's range test
// ensures.
Image popup(int index) {
    static constexpr std::string_view kTexts[] = {"100", "200", "400", "800", "1600", "1UP"};
    Image image(24, 8, kClear);
    const auto text = kTexts[index];
    // Digits are 7 rows from the font's second row; a small font would be nicer but
    // the game's own keeps the look together.
    Image line(text_width(text) + 2, 10, kClear);
    draw_text(line, 1, 0, text, index == 5 ? 10 : 14);
    for (int y = 0; y < 8; ++y) {
        // Copies from the strip's second row on. The two column limits cut a strip wider than 24
        // and avoid reading past the end of a narrower one.
        for (int x = 0; x < 24 && x < line.width; ++x) image.set(x, y, line.at(x, y + 1));
    }
    return image;
}

Image debris(int frame) {
    Image image(8, 8, kClear);
    // Each row holds left, top, right and bottom, both ends included, hence the + 1 in the sizes
    // below: {1, 1, 6, 5} is 6 wide and 5 high.
    static constexpr int kCorners[4][4] = {{1, 1, 6, 5}, {2, 0, 5, 7}, {1, 2, 6, 6}, {0, 3, 7, 4}};
    const auto& c = kCorners[frame % 4];
    image.fill_rect(c[0], c[1], c[2] - c[0] + 1, c[3] - c[1] + 1, 7);
    // A light corner at the top left and a dark one at the bottom right suggest a lit edge.
    image.set(c[0], c[1], 15);
    image.set(c[2], c[3], 8);
    return image;
}

} // namespace

// Pairs are reduced to their first number and drawn facing left, then mirrored for the right;
// several states share a picture. Spiders, prizes, popups and debris are matched by index, as they
// have no facing.
Image monster_sprite(int index) {
    const bool left = faces_left(index);
    const int pair = pair_start(index);
    auto facing = [left](const Image& image) { return left ? image : mirrored(image); };
    if (pair == spr::kCrawlerA) return facing(crawler(0));
    if (pair == spr::kCrawlerB) return facing(crawler(1));
    if (pair == spr::kCrawlerBite) return facing(crawler_bite());
    if (pair == spr::kCrawlerDrop || pair == spr::kCrawlerHit) return facing(crawler(2));
    if (pair == spr::kGunnerA || pair == spr::kGunnerHit) return facing(gunner(0, false));
    if (pair == spr::kGunnerB || pair == spr::kGunnerCharge) return facing(gunner(1, false));
    if (pair == spr::kGunnerFire) return facing(gunner(0, true));
    if (pair == spr::kEnemyShot) return facing(bolt());
    if (pair == spr::kFlipperFloor) return facing(flipper(false, false));
    if (pair == spr::kFlipperCeiling) return facing(flipper(true, false));
    // Turning borrows the floor version of the jump, with the legs tucked.
    if (pair == spr::kFlipperJump || pair == spr::kFlipperTurn) return facing(flipper(false, true));
    if (index == spr::kSpiderWait) return spider(false);
    if (index == spr::kSpiderMove) return spider(true);
    if (pair == spr::kMoundHidden) return facing(mound());
    if (pair == spr::kGhoulA || pair == spr::kGhoulHit) return facing(ghoul(0, false));
    if (pair == spr::kGhoulB) return facing(ghoul(1, false));
    if (pair == spr::kGhoulRise) return facing(ghoul(0, true));
    if (pair == spr::kHopperSit || pair == spr::kHopperLand) return facing(hopper(false));
    if (pair == spr::kHopperJump) return facing(hopper(true));
    if (pair == spr::kWispA) return facing(wisp(0));
    if (pair == spr::kWispB) return facing(wisp(1));
    if (pair == spr::kWispC) return facing(wisp(2));
    // Prizes, popups and debris are runs of consecutive numbers, so the order of the cases and
    // tables above must match the order of the sprites.
    if (index >= spr::kPrize && index < spr::kPrize + 6) return prize(index - spr::kPrize);
    if (index >= spr::kPopup && index < spr::kPopup + 6) return popup(index - spr::kPopup);
    if (index >= spr::kDebris && index < spr::kDebris + 4) return debris(index - spr::kDebris);
    // The last debris shape is 8 wide and 2 high, so it serves as the piece lying flat.
    if (index == spr::kDebrisRest) return debris(3);
    return Image();
}

} // namespace keld::sample::art
