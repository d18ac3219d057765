// The two keepers of the caves, their servants and shots, the cage, and the small
// sprites (marker, thread, glints, digits and runes). Drawn facing left.
#include <string>

#include "tools/sample_data/art/paint.h"
#include "tools/sample_data/art/sprites.h"

namespace keld::sample::art {

namespace {

// The warden: a tall robed figure with a staff.
Image warden(int pose) {
    // The parts are painted back to front on one canvas, so a later shape covers an earlier one.
    // Poses 1 and 2 change the feet, 3 the eyes and 4 the orb; pose 0 keeps the defaults.
    Image image(48, 48, kClear);
    // Robe widening to the floor.
    for (int y = 14; y < 48; ++y) {
        // Integer division widens the robe by one column a side every three rows: half is 7 at row
        // 14 and 7 + 33 / 3 = 18 at row 47, which fills columns 6 to 41.
        const int half = 7 + (y - 14) / 3;
        image.fill_rect(24 - half, y, 2 * half, 1, 5);
        image.set(24 - half, y, 0);
        image.set(24 + half - 1, y, 0);
    }
    for (int y = 16; y < 46; y += 4) image.fill_rect(23, y, 2, 2, 13);
    image.fill_rect(12, 44, 24, 4, 0);
    // Part of the black hem goes back to the robe's colour, columns 14 to 19 here and 28 to 33 in
    // pose 2, so alternating the two poses reads as steps.
    if (pose == 1) image.fill_rect(14, 44, 6, 4, 5);
    if (pose == 2) image.fill_rect(28, 44, 6, 4, 5);
    // Hood and face in shadow with glowing eyes.
    fill_ellipse(image, 24, 10, 9, 10, 5);
    // The face sits one column left of the hood's centre, which turns him to the left, the
    // direction boss_sprite() starts from before it mirrors.
    fill_ellipse(image, 23, 12, 6, 6, 0);
    image.fill_rect(19, 11, 2, 2, pose == 3 ? 15 : 14);
    image.fill_rect(25, 11, 2, 2, pose == 3 ? 15 : 14);
    // Staff held before it, the orb at its head glowing when casting.
    const int staff_x = 8;
    image.fill_rect(staff_x, 8, 2, 40, 6);
    draw_line(image, staff_x + 2, 24, 18, 22, 13);
    fill_circle(image, staff_x + 1, 6, pose == 4 ? 5 : 3, pose == 4 ? 11 : 9);
    if (pose == 4) fill_circle(image, staff_x + 1, 6, 2, 15);
    return image;
}

Image orb(int frame) {
    Image image(16, 16, kClear);
    fill_circle(image, 8, 8, 6, 9);
    fill_circle(image, 8, 8, 4, 11);
    fill_circle(image, 7 + frame, 7, 2, 15);
    return image;
}

// The drake: a long red body with wings up or down.
Image drake(int pose) {
    Image image(64, 32, kClear);
    fill_ellipse(image, 34, 18, 18, 8, 4);
    fill_ellipse(image, 34, 20, 14, 5, 12);
    // Neck and head to the left.
    for (int i = 0; i < 10; ++i) fill_circle(image, 16 - i, 14 - i / 3, 4, 4);
    fill_ellipse(image, 6, 11, 6, 5, 4);
    image.fill_rect(0, 12, 4, 2, 0);
    image.set(5, 9, 14);
    image.set(6, 9, 14);
    // This has to follow the mouth: the flame starts on row 13, covering the mouth's lower row and
    // leaving row 12 dark above it.
    if (pose == 2) { // breathing fire
        image.fill_rect(0, 13, 4, 3, 14);
        image.set(0, 16, 12);
    }
    // Tail to the right.
    draw_line(image, 50, 18, 62, 24, 4);
    draw_line(image, 50, 19, 62, 25, 4);
    image.fill_rect(60, 22, 4, 4, 12);
    // Wing.
    const int tip = pose == 1 ? 30 : (pose == 3 ? 16 : 0);
    for (int x = 26; x < 46; ++x) {
        // Interpolates from tip towards row 14. At column 45, tip 0 gives 19 * 14 / 20 = 13 and
        // tip 30 gives 30 - 304 / 20 = 15. The wing can lie above or below row 14, so its columns
        // are lines between two points; a rectangle's height would turn negative.
        const int y = tip + (x - 26) * (14 - tip) / 20;
        draw_line(image, x, y, x, 14, (x % 4 == 0) ? 0 : 6);
    }
    // Legs.
    image.fill_rect(28, 25, 3, 6, 4);
    image.fill_rect(40, 25, 3, 6, 4);
    image.fill_rect(26, 30, 6, 2, 0);
    image.fill_rect(38, 30, 6, 2, 0);
    return image;
}

Image bat(int pose) {
    Image image(16, 16, kClear);
    fill_ellipse(image, 8, 8, 2, 3, 8);
    image.set(7, 7, 12);
    image.set(9, 7, 12);
    // Mirrors the wing about column 8, so the tips reach columns 1 and 15.
    for (int side : {-1, 1}) {
        const int tip_y = pose == 0 ? 3 : (pose == 1 ? 12 : 8);
        draw_line(image, 8 + side * 2, 7, 8 + side * 7, tip_y, 8);
        draw_line(image, 8 + side * 2, 9, 8 + side * 7, tip_y + 1, 0);
        draw_line(image, 8 + side * 5, 8, 8 + side * 7, tip_y, 8);
    }
    return image;
}

Image ember(int frame) {
    Image image(8, 8, kClear);
    fill_circle(image, 4, 4, 3, 12);
    fill_circle(image, 4, 4, 2, 14);
    image.set(3 + frame, 3, 15);
    return image;
}

Image cage(int pose) {
    Image image(32, 32, kClear);
    // Mira waits inside until the cage breaks.
    if (pose < 2) {
        fill_circle(image, 16, 14, 3, 12);
        image.fill_rect(13, 8, 7, 3, 14);
        image.fill_rect(12, 17, 9, 12, 13);
    }
    if (pose == 3) image.fill_rect(12, 26, 9, 3, 13); // her cloak, left behind
    image.fill_rect(2, 2, 28, 2, 8);
    image.fill_rect(2, 29, 28, 3, 8);
    image.fill_rect(14, 0, 4, 2, 7);
    // The bars come last so that they stand in front of the figure. They fall on columns 3, 8, 13,
    // 18, 23 and 28; leaving out 13 and 18 opens a gap from column 9 to 22.
    for (int x = 3; x < 30; x += 5) {
        if (pose >= 2 && (x == 13 || x == 18)) continue; // the broken bars
        image.fill_rect(x, 4, 1, 25, 7);
    }
    return image;
}

Image marker() {
    Image image(16, 16, kClear);
    image.fill_rect(3, 1, 2, 15, 6);
    for (int y = 1; y < 8; ++y) image.fill_rect(5, y, 9 - (y - 1) / 2, 1, 12);
    image.fill_rect(5, 1, 9, 1, 15);
    fill_ellipse(image, 4, 15, 3, 1, 0);
    return image;
}

Image thread_knot() {
    Image image(16, 8, kClear);
    image.fill_rect(7, 0, 1, 8, 7);
    image.fill_rect(6, 6, 3, 2, 15);
    return image;
}

Image thread() {
    Image image(8, 8, kClear);
    image.fill_rect(3, 0, 1, 8, 7);
    return image;
}

Image glint(int frame) {
    Image image(8, 8, kClear);
    const int reach = frame == 0 ? 3 : 2;
    image.fill_rect(4 - reach, 3, 2 * reach + 1, 1, 15);
    image.fill_rect(4, 3 - reach, 1, 2 * reach + 1, 15);
    if (frame == 1) image.set(4, 3, 14);
    return image;
}

// Draws the text on a canvas with room to spare, then cuts an 8 × 8 cell out of it. Font rows 1 to
// 8 are kept; rows 0 and 9 are lost.
Image small_symbol(const std::string& text, std::uint8_t colour) {
    Image line(text_width(text) + 8, 10, kClear);
    draw_text(line, 0, 0, text, colour);
    Image image(8, 8, kClear);
    // The added 1 makes up for the blank spacing column at the glyph's right. A width of 7 gives
    // shift 1, so its six ink columns land on 1 to 6, centred in the cell.
    const int shift = (8 - text_width(text) + 1) / 2;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int from = x - shift;
            if (from >= 0 && from < line.width) image.set(x, y, line.at(from, y + 1));
        }
    }
    return image;
}

} // namespace

// Looks up the pair, draws its left-facing pose and mirrors that for the right-facing number, so a
// change to a pose reaches both sides.
Image boss_sprite(int index) {
    const bool left = faces_left(index);
    const int pair = pair_start(index);
    auto facing = [left](const Image& image) { return left ? image : mirrored(image); };
    if (pair == spr::kWardenIdle) return facing(warden(0));
    if (pair == spr::kWardenWalk) return facing(warden(1));
    if (pair == spr::kWardenWalk2) return facing(warden(2));
    if (pair == spr::kWardenHurt) return facing(warden(3));
    if (pair == spr::kWardenCast) return facing(warden(4));
    // The orb's two numbers are animation frames, not a left/right pair, so they are matched by
    // index and never mirrored. The ember and the cage work the same way.
    if (index == spr::kOrb || index == spr::kOrb + 1) return orb(index - spr::kOrb);
    if (pair == spr::kDrakeA) return facing(drake(0));
    if (pair == spr::kDrakeB) return facing(drake(1));
    if (pair == spr::kDrakeRoar) return facing(drake(2));
    if (pair == spr::kDrakeDive || pair == spr::kDrakeC) return facing(drake(3));
    if (pair == spr::kBatA) return facing(bat(0));
    if (pair == spr::kBatB) return facing(bat(1));
    if (pair == spr::kBatDive) return facing(bat(2));
    if (index == spr::kEmber || index == spr::kEmber + 1) return ember(index - spr::kEmber);
    if (index >= spr::kCage && index < spr::kCage + 4) return cage(index - spr::kCage);
    return Image();
}

Image other_sprite(int index) {
    if (index == spr::kMarker) return marker();
    if (index == spr::kThreadKnot) return thread_knot();
    if (index == spr::kThread) return thread();
    if (index == spr::kGlint || index == spr::kGlint + 1) return glint(index - spr::kGlint);
    if (index >= spr::kDigits && index < spr::kDigits + 10)
        return small_symbol(std::string(1, static_cast<char>('0' + index - spr::kDigits)), 14);
    if (index >= spr::kRunes && index < spr::kRunes + 26)
        return small_symbol(std::string(1, static_cast<char>('A' + index - spr::kRunes)), 11);
    // The first 26 runes are the letters A to Z; the rest take a sign by position, so kSigns needs
    // a character for each number up to kSpriteCount. The catalogue names 34 runes, and 34 - 26 =
    // 8 signs.
    if (index >= spr::kRunes + 26 && index < kSpriteCount) {
        static constexpr char kSigns[] = "*+=%&@$#";
        return small_symbol(std::string(1, kSigns[index - spr::kRunes - 26]), 13);
    }
    return Image();
}

} // namespace keld::sample::art
