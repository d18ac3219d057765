// Velt, the hero: drawn facing right from a head and body, arms that hold the gun
// level, up or down, and legs for standing, walking and jumping; the left-facing
// sprites are mirror images.
#include "tools/sample_data/art/paint.h"
#include "tools/sample_data/art/sprites.h"

namespace keld::sample::art {

namespace {

// Covers the top 16 rows of the sprite; legs() supplies the other 8. The body and limb grids are
// all 24 columns wide, so hero_right can place them at x = 0 and vary just the row.
Image upper_body() {
    return image_from_grid({
        "........................",
        ".........kkkkk..........",
        "........kyyyyyk.........",
        ".......kyyYyyyyk........",
        "......kkkkkkkkkkkk......",
        "........kRRRRRRk........",
        "........kRRRkRRk........",
        "........kRRRRRRk........",
        ".........kRRRRk.........",
        "........kBBBBBBk........",
        ".......kBBBBBBBBk.......",
        ".......kBbBBBBBBk.......",
        ".......kBbBBBBBBk.......",
        ".......kBbBBBBBBk.......",
        ".......kBBBBBBBBk.......",
        ".......kyyyYyyyyk.......",
    });
}

// Row 0 of this grid lands on row 11 of the sprite, at the chest. A change in the number of rows
// above the gun would shift it against the body.
Image arm_level() {
    return image_from_grid({
        ".............kkkkkkkkk..",
        ".......kkkkkkRRwwwwwwWk.",
        "...........kkkkKKkkkkk..",
        "...............kk.......",
    });
}

// Nine rows that start at row 2 of the sprite, so the muzzle is beside the hat and the hand meets
// the shoulder at row 10.
Image arm_up() {
    return image_from_grid({
        "....................kk..",
        "...................kWk..",
        "..................kwk...",
        ".................kwk....",
        "................kwk.....",
        "...............kwwk.....",
        "..............kRRk......",
        ".............kkKk.......",
        "............kBBk........",
    });
}

// Starts at row 11 like the level arm and reaches row 18, in front of the upper legs.
Image arm_down() {
    return image_from_grid({
        ".........kkkk...........",
        "..........kBBkk.........",
        "............kRRk........",
        ".............kwwk.......",
        "..............kwwk......",
        "...............kwwk.....",
        "................kwWk....",
        ".................kkk....",
    });
}

// Each pose has 8 rows, which with the 16 of the body fill the 24-row sprite. Numbers other than 1
// to 3 give the standing legs.
Image legs(int pose) {
    switch (pose) {
    case 1: // stride
        return image_from_grid({
            "........kbbbbbk.........",
            ".......kbbbkbbbk........",
            "......kbbbk.kbbbk.......",
            ".....kbbbk...kbbk.......",
            "....kbbbk.....kbbk......",
            "...kKKKk......kKKKk.....",
            "...kKKKKk.....kKKKKk....",
            "....kkkk.......kkkk.....",
        });
    case 2: // passing
        return image_from_grid({
            "........kbbbbbk.........",
            "........kbbbbbk.........",
            ".........kbbbk..........",
            ".........kbbbk..........",
            ".........kbbbk..........",
            "........kKKKKk..........",
            "........kKKKKKk.........",
            ".........kkkkk..........",
        });
    case 3: // knees up in the air
        return image_from_grid({
            "........kbbbbbk.........",
            ".......kbbbkbbbkk.......",
            "......kbbbk..kbbbk......",
            "......kbbk....kbbk......",
            ".....kKKKk...kKKKk......",
            ".....kKKKKk..kKKKKk.....",
            "......kkkk....kkkk......",
            "........................",
        });
    default:
        return image_from_grid({
            "........kbbbbbk.........",
            "........kbbkbbk.........",
            "........kbbkbbk.........",
            "........kbbkbbk.........",
            "........kbbkbbk.........",
            ".......kKKkkKKk.........",
            ".......kKKKkKKKk........",
            "........kkk.kkk.........",
        });
    }
}

// Chooses which of the three arm grids hero_right lays over the body.
enum class Arm { Level, Up, Down };

// Body and arm sink by the full crouch but the legs by half of it, so the body slides down over
// them and the figure gets shorter. With crouch 6 the body starts at row 6 and the legs at row 19
// instead of 16, which puts their last three rows past the sprite's bottom edge at row 23.
Image hero_right(Arm arm, int leg_pose, int crouch) {
    Image image(24, 24, kClear);
    // The order matters: legs cover the body's lower rows when crouching, and the arm with the gun
    // lies in front of both.
    image.blit(upper_body(), 0, crouch);
    image.blit(legs(leg_pose), 0, 16 + crouch / 2);
    if (arm == Arm::Level) image.blit(arm_level(), 0, 11 + crouch);
    if (arm == Arm::Up) image.blit(arm_up(), 0, 2 + crouch);
    if (arm == Arm::Down) image.blit(arm_down(), 0, 11 + crouch);
    // Crouching folds the legs: cut what hangs below the sprite.
    return image;
}

// Reuses the front view: the hair rectangle hides the face at rows 5 to 8, and the gun is added
// last so that it lies on the back.
Image hero_back() {
    Image image(24, 24, kClear);
    image.blit(upper_body(), 0, 0);
    image.fill_rect(9, 5, 6, 4, 6); // hair at the back of the head
    image.blit(legs(0), 0, 16);
    image.fill_rect(15, 10, 2, 6, 8); // the gun slung on the back
    return image;
}

// Eight slots of 5 pixels, 4 for the shell and 1 for the gap, fill the 40 columns. The first count
// slots are full and the rest are outlines, so counts 0 to 8 give nine sprites.
Image shells(int count) {
    Image image(40, 8, kClear);
    for (int shell = 0; shell < 8; ++shell) {
        const int x = shell * 5;
        if (shell < count) {
            image.fill_rect(x, 0, 4, 5, 12);
            // The lighter left column and the darker last row go over the fills, so they must
            // follow them.
            image.fill_rect(x, 0, 1, 5, 15);
            image.fill_rect(x, 5, 4, 3, 14);
            image.fill_rect(x, 7, 4, 1, 6);
        } else {
            for (int y = 0; y < 8; ++y) {
                image.set(x, y, 8);
                image.set(x + 3, y, 8);
            }
            image.fill_rect(x, 0, 4, 1, 8);
            image.fill_rect(x, 7, 4, 1, 8);
        }
    }
    return image;
}

// Three nested ellipses, hottest in the middle. Whole-number division shrinks them: sizes 7 and 3
// become 4 and 2, then 2 and 1.
Image flash(int size_x, int size_y) {
    Image image(16, 16, kClear);
    fill_ellipse(image, 8, 8, size_x, size_y, 12);
    fill_ellipse(image, 8, 8, size_x * 2 / 3, size_y * 2 / 3, 14);
    fill_ellipse(image, 8, 8, size_x / 3, size_y / 3, 15);
    return image;
}

Image puff(int frame) {
    Image image(16, 16, kClear);
    // The cloud spreads with radius 3, 5 and 7 while its colour darkens from 15 through 7 to 8.
    const int radius = 3 + frame * 2;
    for (int i = 0; i < 10; ++i) {
        // The remainder less 6 gives -6 to 6. Separate seeds, 3 and 4, keep the two directions
        // independent, and the frame as second argument scatters the blobs anew each time.
        const int angle_x = static_cast<int>(speckle(i, frame, 3) % 13) - 6;
        const int angle_y = static_cast<int>(speckle(i, frame, 4) % 13) - 6;
        // Offsets are scaled by radius / 8, so a 6 becomes 2 in frame 0 and 5 in frame 2. Blob
        // radii are 2, 2 and 1, which keeps the cloud inside the 16 × 16 sprite.
        fill_circle(image, 8 + angle_x * radius / 8, 8 + angle_y * radius / 8, 2 - frame / 2,
                    frame == 0 ? 15 : (frame == 1 ? 7 : 8));
    }
    return image;
}

Image icon() {
    // The head and shoulders, for the lives display and the window icon.
    Image image(16, 16, kClear);
    // Takes columns 4 to 19 of the body, the middle 16 of its 24, so the head stays centred.
    Image body = upper_body();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) image.set(x, y, body.at(x + 4, y));
    }
    image.fill_rect(3, 15, 10, 1, 0);
    return image;
}

} // namespace

// Unpaired sprites and numbered runs are handled first, by index. The rest are reduced to the
// pair's first number; since the hero is drawn facing right, it is the left-facing one that gets
// mirrored, the reverse of the monsters and bosses.
Image hero_sprite(int index) {
    const bool left = faces_left(index);
    auto facing = [left](const Image& right) { return left ? mirrored(right) : right; };
    if (index == spr::kHeroIcon) return icon();
    if (index == spr::kHeroBack) return hero_back();
    // The upper bound is inclusive, because an empty row and a full one both need a sprite.
    if (index >= spr::kShells && index <= spr::kShells + 8) return shells(index - spr::kShells);
    if (index >= spr::kImpact && index < spr::kImpact + 3) return puff(index - spr::kImpact);
    const int pair = pair_start(index);
    if (pair == spr::kHeroStand) return facing(hero_right(Arm::Level, 0, 0));
    if (pair == spr::kHeroWalkA) return facing(hero_right(Arm::Level, 1, 0));
    if (pair == spr::kHeroWalkB) return facing(hero_right(Arm::Level, 2, 0));
    if (pair == spr::kHeroJump) return facing(hero_right(Arm::Level, 3, 0));
    // Falling has no legs of its own: it combines the raised gun with the stride.
    if (pair == spr::kHeroFall) return facing(hero_right(Arm::Up, 1, 0));
    if (pair == spr::kHeroAimUp || pair == spr::kHeroShootUp) return facing(hero_right(Arm::Up, 0, 0));
    // Crouching and shooting down share one picture, the only one with crouch 6.
    if (pair == spr::kHeroCrouch || pair == spr::kHeroShootDown) return facing(hero_right(Arm::Down, 0, 6));
    if (pair == spr::kHeroShoot) return facing(hero_right(Arm::Level, 1, 0));
    // The flashes are not passed through facing, so both numbers of a pair would get the same
    // picture.
    if (pair == spr::kMuzzleUp) return flash(4, 4);
    if (pair == spr::kMuzzleLevel) return flash(7, 3);
    if (pair == spr::kMuzzleDown) return flash(4, 4);
    if (pair == spr::kHeroReload) {
        Image image = facing(hero_right(Arm::Down, 0, 0));
        // Added after mirroring. Columns 11 and 12 are the middle of the 24, so the shell is in
        // the same place for both directions.
        image.fill_rect(11, 9, 2, 2, 14); // a shell going in
        return image;
    }
    // Landing lowers the body by 2 rows and the bent legs by 1, a slight dip rather than a full
    // crouch.
    if (pair == spr::kHeroLand) return facing(hero_right(Arm::Level, 3, 2)); // landing
    return Image();
}

} // namespace keld::sample::art
