// The 16×16 map tiles: dark caves and a castle, lit by torches and lava.
#include "tools/sample_data/art/art.h"
#include "tools/sample_data/art/paint.h"

namespace keld::sample::art {

namespace {

constexpr std::uint8_t K = 0, Blue = 1, Green = 2, Red = 4, Brown = 6, Grey = 7, Dark = 8, Lime = 10, Pink = 12,
                       Yellow = 14, White = 15, Cyan = 11, Teal = 3;

// Scatters specks over a ground of K: a speckle below 28 turns a pixel Blue, one from 28 to 35
// turns it Dark, and a higher one leaves the ground as it is. Many tiles below start from this
// wall and draw over it.
Image cave_back(int seed) {
    Image tile(16, 16, K);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const auto s = speckle(x, y, seed);
            if (s < 28) tile.set(x, y, Blue);
            else if (s < 36) tile.set(x, y, Dark);
        }
    }
    return tile;
}

// Lays courses four rows high, the fourth row being mortar. Upright joints come every 8 pixels and
// shift by 4 in odd courses: at y = 0 they fall on x = 7 and 15, at y = 4 on x = 3 and 11. Both
// patterns repeat after 8 pixels, so they carry on across neighbouring tiles.
Image brick_back() {
    Image tile(16, 16, K);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int shift = (y / 4) % 2 == 0 ? 0 : 4;
            const bool mortar = y % 4 == 3 || (x + shift) % 8 == 7;
            tile.set(x, y, mortar ? K : (speckle(x, y, 5) < 40 ? Dark : Blue));
        }
    }
    return tile;
}

Image stone(int seed) {
    Image tile(16, 16, Grey);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (speckle(x, y, seed) < 50) tile.set(x, y, Dark);
        }
    }
    // Two blocks with light tops and dark seams.
    for (int x = 0; x < 16; ++x) {
        tile.set(x, 0, White);
        tile.set(x, 8, White);
        tile.set(x, 7, Dark);
        tile.set(x, 15, Dark);
    }
    // The upright seams come last and cut through the light tops: (11, 0) and (4, 8) end up Dark,
    // not White.
    for (int y = 0; y < 8; ++y) tile.set(11, y, Dark);
    for (int y = 8; y < 16; ++y) tile.set(4, y, Dark);
    return tile;
}

Image brick() {
    Image tile(16, 16, Red);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int shift = (y / 4) % 2 == 0 ? 0 : 4;
            // The joints use the same sums as brick_back. Mortar is tested first, so the Pink top
            // edge breaks at an upright joint, as at (7, 0), and speckles can only land in the two
            // middle rows of a course.
            if (y % 4 == 3 || (x + shift) % 8 == 7) tile.set(x, y, Dark);
            else if (y % 4 == 0) tile.set(x, y, Pink);
            else if (speckle(x, y, 9) < 30) tile.set(x, y, Brown);
        }
    }
    return tile;
}

Image earth(bool grass) {
    Image tile(16, 16, Brown);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const auto s = speckle(x, y, 3);
            if (s < 40) tile.set(x, y, Red);
            else if (s < 60) tile.set(x, y, K);
        }
    }
    if (grass) {
        for (int x = 0; x < 16; ++x) {
            // A speckle of 7 gives a depth of 3 + 7 % 3 = 4, that is one row of Lime and three of
            // Green.
            const int depth = 3 + speckle(x, 0, 4) % 3;
            for (int y = 0; y < depth; ++y) tile.set(x, y, y == 0 ? Lime : Green);
        }
    }
    return tile;
}

// Starts from finished stone and hangs moss over it, so the White row 0 turns Lime, while the
// seams still show below the moss.
Image moss() {
    Image tile = stone(7);
    for (int x = 0; x < 16; ++x) {
        const int depth = 2 + speckle(x, 1, 8) % 4;
        for (int y = 0; y < depth; ++y) tile.set(x, y, y == 0 ? Lime : Green);
    }
    return tile;
}

// The sign of end picks the bracket: negative for the left one, positive for the right one, 0 for
// none. The right bracket mirrors the left by 15 - x, so columns 1 and 5 become 14 and 10.
Image plank(int end) {
    Image tile = cave_back(11);
    tile.fill_rect(0, 0, 16, 5, Brown);
    for (int x = 0; x < 16; ++x) {
        tile.set(x, 0, Yellow);
        tile.set(x, 4, K);
    }
    tile.set(3, 2, K);
    tile.set(12, 2, K);
    // Brackets hold the ends to the wall.
    if (end < 0) draw_line(tile, 1, 5, 5, 10, Dark);
    if (end > 0) draw_line(tile, 14, 5, 10, 10, Dark);
    return tile;
}

Image spikes() {
    Image tile = cave_back(12);
    for (int spike = 0; spike < 4; ++spike) {
        const int cx = spike * 4 + 2;
        for (int y = 6; y < 16; ++y) {
            // Half is 0 in rows 6 to 10 and 1 in rows 11 to 15, so a spike is two pixels wide
            // above and four below. With centres at 2, 6, 10 and 14 the bases cover x = 0 to 15
            // without a gap and stay inside the tile.
            const int half = (y - 6) / 5;
            for (int x = cx - half - 1; x <= cx + half; ++x) tile.set(x, y, x == cx - half - 1 ? White : Grey);
        }
        tile.set(cx, 5, White);
    }
    return tile;
}

Image lava(bool top) {
    Image tile(16, 16, Red);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Halving the coordinates gives the four pixels of a 2×2 block the same speckle, so
            // the lava forms coarse blobs.
            const auto s = speckle(x / 2, y / 2, 21);
            if (s < 60) tile.set(x, y, Yellow);
            else if (s < 130) tile.set(x, y, Pink);
        }
    }
    if (top) {
        Image back = cave_back(13);
        for (int x = 0; x < 16; ++x) {
            // The surface changes between rows 6 and 5 every three columns: x = 0 to 2 gives 6, x
            // = 3 to 5 gives 5. Rows above it get the cave wall, and the lava below is left alone.
            const int surface = 5 + (x % 6 < 3 ? 1 : 0);
            for (int y = 0; y < surface; ++y) tile.set(x, y, back.at(x, y));
            tile.set(x, surface, Yellow);
        }
    }
    return tile;
}

// A picture of several tiles, cut out tile by tile.
Image cut(const Image& picture, int index, int columns) {
    Image tile(16, 16);
    // Tiles are counted along the rows from the top left. With two columns, index 3 starts at (16,
    // 16) and index 5 at (16, 32), so the latter needs a picture of at least 32×48.
    const int ox = (index % columns) * 16;
    const int oy = (index / columns) * 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) tile.set(x, y, picture.at(ox + x, oy + y));
    }
    return tile;
}

// Steps in whole tiles, so both sides should be multiples of 16, as in the calls below. The seed
// moves with the position: 17 at (0, 0), 33 at (16, 0).
Image back_wall(int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; y += 16) {
        for (int x = 0; x < width; x += 16) picture.blit(cave_back(17 + x + y), x, y);
    }
    return picture;
}

Image exit_arch() {
    Image picture = back_wall(32, 32);
    // Painted from the outside in: a smaller ellipse leaves a ring of the one before it, so the
    // order of these calls matters.
    fill_ellipse(picture, 16, 16, 14, 17, Grey);
    fill_ellipse(picture, 16, 17, 11, 15, Lime);
    fill_ellipse(picture, 16, 19, 8, 12, Cyan);
    fill_ellipse(picture, 16, 21, 4, 8, White);
    for (int i = 0; i < 12; ++i) picture.set(6 + speckle(i, 1, 2) % 20, 6 + speckle(i, 2, 2) % 24, White);
    return picture;
}

// Both states share the frame and the shape of the opening, so their six tiles match place for
// place. The opening goes over the frame and is then filled with steps or with boards.
Image door(bool open) {
    Image picture = back_wall(32, 48);
    picture.fill_rect(2, 4, 28, 44, Dark);
    fill_ellipse(picture, 16, 12, 14, 10, Dark);
    picture.fill_rect(5, 8, 22, 40, open ? K : Brown);
    fill_ellipse(picture, 16, 13, 11, 8, open ? K : Brown);
    if (open) {
        for (int y = 38; y < 48; y += 3) picture.fill_rect(7, y, 18, 1, Dark); // steps inside
    } else {
        // The boards come first, so that the two crossbars run over them and the knob lies on top.
        for (int x = 9; x < 26; x += 5) picture.fill_rect(x, 6, 1, 42, Red);
        picture.fill_rect(5, 20, 22, 2, Dark);
        picture.fill_rect(5, 36, 22, 2, Dark);
        fill_circle(picture, 22, 30, 2, Yellow);
    }
    return picture;
}

Image shrine(bool open) {
    Image picture = back_wall(32, 48);
    picture.fill_rect(3, 6, 26, 42, Grey);
    picture.fill_rect(1, 2, 30, 5, White);
    picture.fill_rect(1, 44, 30, 4, White);
    for (int y = 7; y < 44; ++y) {
        picture.set(3, y, White);
        picture.set(28, y, Dark);
    }
    picture.fill_rect(8, 14, 16, 22, open ? K : Teal);
    if (!open) {
        draw_text(picture, 13, 18, "?", Yellow);
        picture.fill_rect(8, 14, 16, 1, Cyan);
    }
    return picture;
}

Image torch() {
    Image tile = cave_back(31);
    tile.fill_rect(7, 8, 2, 7, Brown);
    tile.fill_rect(5, 7, 6, 2, Dark);
    fill_ellipse(tile, 8, 4, 3, 4, Red);
    fill_ellipse(tile, 8, 5, 2, 3, Yellow);
    tile.set(8, 6, White);
    return tile;
}

Image window() {
    Image tile = brick_back();
    tile.fill_rect(3, 2, 10, 13, Dark);
    fill_ellipse(tile, 8, 5, 5, 4, Dark);
    tile.fill_rect(4, 4, 8, 10, Blue);
    fill_ellipse(tile, 8, 5, 4, 3, Blue);
    fill_circle(tile, 9, 6, 2, Yellow);
    tile.set(8, 6, Blue);
    tile.fill_rect(4, 9, 8, 1, Dark);
    tile.fill_rect(8, 3, 1, 11, Dark);
    return tile;
}

Image vines() {
    Image tile = cave_back(41);
    for (int x : {3, 10}) {
        for (int y = 0; y < 16; ++y) {
            // Moves the stem one pixel right in every second group of three rows. The furthest
            // leaf lies at 10 + 1 + 1 = 12, still inside the tile.
            const int wave = (y / 3) % 2;
            tile.set(x + wave, y, Green);
            if (speckle(x, y, 42) < 60) tile.set(x + wave + 1, y, Lime);
        }
    }
    return tile;
}

// The shaft fills all 16 rows, so stacked tiles join. The cap goes over it, 12 pixels wide against
// 8, and hangs over by two on both sides.
Image column(bool top) {
    Image tile = brick_back();
    tile.fill_rect(4, 0, 8, 16, Grey);
    tile.fill_rect(4, 0, 2, 16, White);
    tile.fill_rect(10, 0, 2, 16, Dark);
    if (top) {
        tile.fill_rect(2, 0, 12, 3, White);
        tile.fill_rect(2, 3, 12, 1, Dark);
    }
    return tile;
}

Image bush() {
    Image tile = cave_back(51);
    fill_ellipse(tile, 8, 11, 7, 5, Green);
    for (int i = 0; i < 10; ++i) tile.set(3 + speckle(i, 3, 52) % 11, 8 + speckle(i, 4, 52) % 7, Lime);
    return tile;
}

Image skulls() {
    Image tile = cave_back(61);
    for (const int cx : {4, 11}) {
        fill_circle(tile, cx, 12, 3, White);
        tile.set(cx - 1, 12, K);
        tile.set(cx + 1, 12, K);
        tile.fill_rect(cx - 1, 15, 3, 1, Grey);
    }
    return tile;
}

Image beam() {
    Image tile = brick_back();
    tile.fill_rect(0, 0, 16, 6, Brown);
    for (int x = 0; x < 16; ++x) {
        tile.set(x, 0, Yellow);
        tile.set(x, 5, K);
    }
    tile.set(2, 3, K);
    tile.set(13, 3, K);
    return tile;
}

Image chain() {
    Image tile = cave_back(71);
    // A link takes three rows and leaves one of wall. Four links fill the 16 rows, so the chain
    // runs on through stacked tiles.
    for (int y = 0; y < 16; y += 4) {
        tile.fill_rect(7, y, 2, 3, Grey);
        tile.set(7, y + 1, Dark);
    }
    return tile;
}

Image stars() {
    Image tile(16, 16, K);
    for (int i = 0; i < 3; ++i) {
        const int x = speckle(i, 7, 81) % 16;
        const int y = speckle(i, 8, 81) % 16;
        tile.set(x, y, i == 0 ? White : (i == 1 ? Grey : Blue));
    }
    return tile;
}

} // namespace

// Draws the picture for a tile number afresh on each call. Single tiles are settled in the switch;
// other numbers go on to the ranges below it, and one that fits nowhere gives a plain tile of K.
Image tile16(int t) {
    switch (t) {
    case tile::kBackdrop: return Image(16, 16, K);
    case tile::kCaveBack: return cave_back(1);
    case tile::kBrickBack: return brick_back();
    case tile::kWindow: return window();
    case tile::kTorch: return torch();
    case tile::kVines: return vines();
    case tile::kStone: return stone(6);
    case tile::kBrick: return brick();
    case tile::kGrass: return earth(true);
    case tile::kEarth: return earth(false);
    case tile::kPlank: return plank(0);
    case tile::kPlankLeft: return plank(-1);
    case tile::kPlankRight: return plank(1);
    case tile::kSpikes: return spikes();
    case tile::kLavaTop: return lava(true);
    case tile::kLava: return lava(false);
    case tile::kColumn: return column(false);
    case tile::kColumnTop: return column(true);
    case tile::kBush: return bush();
    case tile::kSkulls: return skulls();
    case tile::kBeam: return beam();
    case tile::kMoss: return moss();
    case tile::kChain: return chain();
    case tile::kStars: return stars();
    default: break;
    }
    // A larger picture owns a run of consecutive numbers, four for the 2×2 arch and six for a 2×3
    // door or shrine, in the order cut counts them. The whole picture is drawn for the one tile
    // taken from it.
    if (t >= tile::kExitTopLeft && t < tile::kExitTopLeft + 4) return cut(exit_arch(), t - tile::kExitTopLeft, 2);
    if (t >= tile::kSealedDoor && t < tile::kSealedDoor + 6) return cut(door(false), t - tile::kSealedDoor, 2);
    if (t >= tile::kOpenDoor && t < tile::kOpenDoor + 6) return cut(door(true), t - tile::kOpenDoor, 2);
    if (t >= tile::kShrine && t < tile::kShrine + 6) return cut(shrine(false), t - tile::kShrine, 2);
    if (t >= tile::kShrineOpen && t < tile::kShrineOpen + 6) return cut(shrine(true), t - tile::kShrineOpen, 2);
    return Image(16, 16, K);
}

} // namespace keld::sample::art
