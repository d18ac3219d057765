/*
 * Builds the two constant tables that describe the sample game's art: name, pixel size, box and
 * drawing offset for sprites, label and kind for tiles. The sprite table starts out zeroed, then
 * hero(), monsters(), bosses() and extras() fill it by index through pair() and one(). Box edges
 * are inclusive pixels within the image, while offsets count sixteenths of a pixel, positive to
 * the right and downwards. sprite_specs() and tile_specs() build their table on the first call and
 * return the same one from then on.
 */
#include "tools/sample_data/catalogue.h"

#include <string>

namespace keld::sample {

namespace {

using Specs = std::array<SpriteSpec, kSpriteCount>;

// Monsters that the level spawns half a cell or more below their cell's top are drawn
// higher, so that they stand on the floor under the cell they were placed in.
constexpr int kGunnerLift = -256;
// One 16-pixel cell up. The ghoul's feet are on row 23 of its picture, so they land 23 - 16 = 7
// rows below its position; from a position half a cell down, that is row 15, the bottom row of the
// cell.
constexpr int kGhoulLift = -256;
// Two cells, or 32 pixels, for a picture 48 pixels high.
constexpr int kWardenLift = -512;
// Positive, so it lowers the picture by 8 pixels. This is an offset; spr::kCrawlerDrop is a sprite
// number, and the two differ in nothing but the qualifier.
constexpr int kCrawlerDrop = 128;

// A left/right pair: the right-facing sprite's box is the mirror image of the left's.
void pair(Specs& specs, int first, std::string_view left_name, std::string_view right_name, int w, int h, int l, int t,
          int r, int b, int ox = 0, int oy = 0) {
    // The left name has to end in "_L", because faces_left() goes by that ending. Both sides get
    // the same offsets, so a pair that needs different ones has to be adjusted after this call.
    specs[static_cast<std::size_t>(first)] = {left_name, w, h, l, t, r, b, ox, oy};
    // Mirroring swaps the side edges and counts them from the last column, w - 1. The drake's box
    // from 16 to 45 in a width of 64 becomes 63 - 45 = 18 to 63 - 16 = 47; top and bottom stay.
    specs[static_cast<std::size_t>(first + 1)] = {right_name, w, h, w - 1 - r, t, w - 1 - l, b, ox, oy};
}

void one(Specs& specs, int index, std::string_view name, int w, int h, int l, int t, int r, int b, int ox = 0,
         int oy = 0) {
    // Replaces the whole entry, so a second call for the same index discards the first, including
    // any offset changed in between.
    specs[static_cast<std::size_t>(index)] = {name, w, h, l, t, r, b, ox, oy};
}

void hero(Specs& s) {
    one(s, spr::kHeroIcon, "HERO_ICON", 16, 16, 0, 0, 15, 15);
    pair(s, spr::kHeroStand, "HERO_STAND_L", "HERO_STAND_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroWalkA, "HERO_WALK1_L", "HERO_WALK1_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroWalkB, "HERO_WALK2_L", "HERO_WALK2_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroJump, "HERO_JUMP_L", "HERO_JUMP_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroFall, "HERO_FALL_L", "HERO_FALL_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroAimUp, "HERO_UP_L", "HERO_UP_R", 24, 24, 6, 2, 17, 23);
    // Crouching moves the box's top from row 2 to row 8, which leaves 16 rows instead of 22.
    // Shooting downwards uses the same low box.
    pair(s, spr::kHeroCrouch, "HERO_DOWN_L", "HERO_DOWN_R", 24, 24, 6, 8, 17, 23);
    pair(s, spr::kHeroShoot, "HERO_FIRE_L", "HERO_FIRE_R", 24, 24, 6, 2, 17, 23);
    one(s, spr::kHeroBack, "HERO_BACK", 24, 24, 6, 2, 17, 23);
    // The sprite number is kShells plus the number of shells, so the nine names must stay in
    // counting order.
    for (int shells = 0; shells <= 8; ++shells) {
        static constexpr std::string_view kNames[] = {"SHELLS_0", "SHELLS_1", "SHELLS_2", "SHELLS_3", "SHELLS_4",
                                                      "SHELLS_5", "SHELLS_6", "SHELLS_7", "SHELLS_8"};
        one(s, spr::kShells + shells, kNames[shells], 40, 8, 0, 0, 39, 7);
    }
    // The flashes sit at the gun's mouth: the muzzle lies 18 (up, down) or 20 (level)
    // pixels right of the hero's position when he faces right, 3 or 10 when left.
    pair(s, spr::kMuzzleUp, "FLASH_UP_L", "FLASH_UP_R", 16, 16, 0, 0, 15, 15, -160, -224);
    // pair() gave both flashes the left one's offset, so the right one is corrected here, after
    // the call: 160 / 16 = 10 pixels to the right instead of 10 to the left. The other two flashes
    // follow the same order.
    s[spr::kMuzzleUp + 1].offset_x = 160;
    pair(s, spr::kMuzzleLevel, "FLASH_LV_L", "FLASH_LV_R", 16, 16, 0, 0, 15, 15, -224, 32);
    s[spr::kMuzzleLevel + 1].offset_x = 320;
    pair(s, spr::kMuzzleDown, "FLASH_DN_L", "FLASH_DN_R", 16, 16, 0, 0, 15, 15, -160, 288);
    s[spr::kMuzzleDown + 1].offset_x = 160;
    // The three puffs share an offset of 4 pixels up and left, so the animation stays in place
    // from frame to frame.
    one(s, spr::kImpact, "PUFF_1", 16, 16, 0, 0, 15, 15, -64, -64);
    one(s, spr::kImpact + 1, "PUFF_2", 16, 16, 0, 0, 15, 15, -64, -64);
    one(s, spr::kImpact + 2, "PUFF_3", 16, 16, 0, 0, 15, 15, -64, -64);
    pair(s, spr::kHeroReload, "HERO_LOAD_L", "HERO_LOAD_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroShootUp, "HERO_FUP_L", "HERO_FUP_R", 24, 24, 6, 2, 17, 23);
    pair(s, spr::kHeroShootDown, "HERO_FDN_L", "HERO_FDN_R", 24, 24, 6, 8, 17, 23);
}

void monsters(Specs& s) {
    // The level places a crawler half a cell high; it is drawn that much lower, so that it
    // walks on the floor, and its box reaches a little above its back, where the hero's
    // level shot flies.
    pair(s, spr::kCrawlerA, "CRAWL1_L", "CRAWL1_R", 24, 16, 2, 1, 21, 15, 0, kCrawlerDrop);
    pair(s, spr::kCrawlerB, "CRAWL2_L", "CRAWL2_R", 24, 16, 2, 1, 21, 15, 0, kCrawlerDrop);
    // The biting box is one column wider on both sides than the walking one, 1 to 22 instead of 2
    // to 21.
    pair(s, spr::kCrawlerBite, "CRAWLBITE_L", "CRAWLBITE_R", 24, 16, 1, 1, 22, 15, 0, kCrawlerDrop);
    // The first name is the sprite number, the last the 128-unit offset from the top of this file.
    pair(s, spr::kCrawlerDrop, "CRAWLDROP_L", "CRAWLDROP_R", 24, 16, 2, 1, 21, 15, 0, kCrawlerDrop);
    pair(s, spr::kGunnerA, "GUNNER1_L", "GUNNER1_R", 24, 24, 5, 2, 18, 23, 0, kGunnerLift);
    pair(s, spr::kGunnerB, "GUNNER2_L", "GUNNER2_R", 24, 24, 5, 2, 18, 23, 0, kGunnerLift);
    pair(s, spr::kGunnerCharge, "GUNRUN_L", "GUNRUN_R", 24, 24, 5, 2, 18, 23, 0, kGunnerLift);
    pair(s, spr::kGunnerFire, "GUNFIRE_L", "GUNFIRE_R", 24, 24, 5, 2, 18, 23, 0, kGunnerLift);
    pair(s, spr::kEnemyShot, "BOLT_L", "BOLT_R", 16, 8, 2, 2, 13, 5, 0, -128);
    // Small as it is, a level shot must reach it: its box stands a cell high.
    pair(s, spr::kFlipperFloor, "FLIP_DOWN_L", "FLIP_DOWN_R", 16, 16, 1, 1, 14, 15, 0, -128);
    // On the ceiling and in the air the box covers just the lower half, rows 8 to 15, against rows
    // 1 to 15 on the floor.
    pair(s, spr::kFlipperCeiling, "FLIP_UP_L", "FLIP_UP_R", 16, 16, 1, 8, 14, 15, 0, -128);
    pair(s, spr::kFlipperJump, "FLIP_AIR_L", "FLIP_AIR_R", 16, 16, 1, 8, 14, 15, 0, -128);
    one(s, spr::kMarker, "MARKER", 16, 16, 0, 0, 15, 15);
    one(s, spr::kSpiderWait, "SPIDER_WAIT", 16, 16, 2, 2, 13, 13);
    one(s, spr::kSpiderMove, "SPIDER_MOVE", 16, 16, 2, 2, 13, 13);
    // The box grows as the ghoul comes out of the ground: 8 rows for the mound, 16 while rising
    // (rows 8 to 23) and 22 once it walks (rows 2 to 23). The feet stay on row 23 throughout, so
    // one lift serves all of them.
    pair(s, spr::kMoundHidden, "MOUND_L", "MOUND_R", 24, 24, 3, 16, 20, 23, 0, kGhoulLift);
    pair(s, spr::kGhoulA, "GHOUL1_L", "GHOUL1_R", 24, 24, 4, 2, 19, 23, 0, kGhoulLift);
    pair(s, spr::kGhoulB, "GHOUL2_L", "GHOUL2_R", 24, 24, 4, 2, 19, 23, 0, kGhoulLift);
    pair(s, spr::kGhoulRise, "GHOULRISE_L", "GHOULRISE_R", 24, 24, 4, 8, 19, 23, 0, kGhoulLift);
    pair(s, spr::kHopperSit, "HOPSIT_L", "HOPSIT_R", 24, 24, 3, 8, 20, 23, 0, -128);
    // In the jump the box starts higher and ends on row 21, two rows above where the sitting one
    // ends.
    pair(s, spr::kHopperJump, "HOPJUMP_L", "HOPJUMP_R", 24, 24, 3, 2, 20, 21, 0, -128);
    pair(s, spr::kWispA, "WISP1_L", "WISP1_R", 16, 24, 2, 2, 13, 21);
    pair(s, spr::kWispB, "WISP2_L", "WISP2_R", 16, 24, 2, 2, 13, 21);
    static constexpr std::string_view kPrizes[] = {"COIN", "GEM", "CHALICE", "CROWN", "STAR", "HEART"};
    // The name's position is the bonus number added to kPrize, so reordering the list would attach
    // names to the wrong pictures. The popup and debris lists below depend on their order too.
    for (int bonus = 0; bonus < 6; ++bonus) one(s, spr::kPrize + bonus, kPrizes[bonus], 16, 16, 1, 1, 14, 14);
    static constexpr std::string_view kPopups[] = {"POP_100", "POP_200", "POP_400", "POP_800", "POP_1600", "POP_LIFE"};
    for (int popup = 0; popup < 6; ++popup) one(s, spr::kPopup + popup, kPopups[popup], 24, 8, 0, 0, 23, 7);
    for (int frame = 0; frame < 4; ++frame) {
        static constexpr std::string_view kNames[] = {"DEBRIS_1", "DEBRIS_2", "DEBRIS_3", "DEBRIS_4"};
        one(s, spr::kDebris + frame, kNames[frame], 8, 8, 0, 0, 7, 7);
    }
    one(s, spr::kDebrisRest, "DEBRIS_REST", 8, 8, 0, 0, 7, 7);
}

void bosses(Specs& s) {
    pair(s, spr::kWardenIdle, "WARDEN_L", "WARDEN_R", 48, 48, 8, 4, 39, 47, 0, kWardenLift);
    pair(s, spr::kWardenWalk, "WARDWALK_L", "WARDWALK_R", 48, 48, 8, 4, 39, 47, 0, kWardenLift);
    pair(s, spr::kWardenCast, "WARDCAST_L", "WARDCAST_R", 48, 48, 8, 4, 39, 47, 0, kWardenLift);
    pair(s, spr::kWardenHurt, "WARDHURT_L", "WARDHURT_R", 48, 48, 8, 4, 39, 47, 0, kWardenLift);
    // The orb is lifted by 384 / 16 = 24 pixels; both frames need the same value or it would jump
    // as it flickers.
    one(s, spr::kOrb, "ORB_1", 16, 16, 2, 2, 13, 13, 0, -384);
    one(s, spr::kOrb + 1, "ORB_2", 16, 16, 2, 2, 13, 13, 0, -384);
    // Only the drake's body takes a hit, not its wings and tail: a shot from below has
    // to be aimed.
    pair(s, spr::kDrakeA, "DRAKE1_L", "DRAKE1_R", 64, 32, 16, 8, 45, 27);
    pair(s, spr::kDrakeB, "DRAKE2_L", "DRAKE2_R", 64, 32, 16, 8, 45, 27);
    pair(s, spr::kDrakeRoar, "DRAKEROAR_L", "DRAKEROAR_R", 64, 32, 16, 8, 45, 27);
    pair(s, spr::kDrakeDive, "DRAKEDIVE_L", "DRAKEDIVE_R", 64, 32, 16, 8, 45, 27);
    pair(s, spr::kBatA, "BAT1_L", "BAT1_R", 16, 16, 1, 3, 14, 12);
    pair(s, spr::kBatB, "BAT2_L", "BAT2_R", 16, 16, 1, 3, 14, 12);
    one(s, spr::kEmber, "EMBER_1", 8, 8, 1, 1, 6, 6);
    one(s, spr::kEmber + 1, "EMBER_2", 8, 8, 1, 1, 6, 6);
    static constexpr std::string_view kCages[] = {"CAGE_SHUT", "CAGE_FALL", "CAGE_OPEN", "CAGE_EMPTY"};
    // The frame is also the pose that cage() draws: 0 and 1 show the figure inside, 2 and 3 the
    // broken bars, and 3 the cloak as well.
    for (int frame = 0; frame < 4; ++frame) one(s, spr::kCage + frame, kCages[frame], 32, 32, 2, 2, 29, 31);
}

// Further frames that give the monsters some life, and the thread of the hanging one.
void extras(Specs& s) {
    // Has the same size and box as the other two wisp frames, so switching frames does not change
    // what can be hit. The added ghoul, gunner, crawler, warden, drake and bat frames likewise
    // repeat the box and offset of their walking or flying frames.
    pair(s, spr::kWispC, "WISP3_L", "WISP3_R", 16, 24, 2, 2, 13, 21);
    pair(s, spr::kGhoulHit, "GHOULHIT_L", "GHOULHIT_R", 24, 24, 4, 2, 19, 23, 0, kGhoulLift);
    pair(s, spr::kGunnerHit, "GUNHIT_L", "GUNHIT_R", 24, 24, 5, 2, 18, 23, 0, kGunnerLift);
    pair(s, spr::kCrawlerHit, "CRAWLHIT_L", "CRAWLHIT_R", 24, 16, 2, 1, 21, 15, 0, kCrawlerDrop);
    pair(s, spr::kHopperLand, "HOPLAND_L", "HOPLAND_R", 24, 24, 3, 8, 20, 23, 0, -128);
    pair(s, spr::kWardenWalk2, "WARDWALK2_L", "WARDWALK2_R", 48, 48, 8, 4, 39, 47, 0, kWardenLift);
    pair(s, spr::kDrakeC, "DRAKE3_L", "DRAKE3_R", 64, 32, 16, 8, 45, 27);
    pair(s, spr::kBatDive, "BATDIVE_L", "BATDIVE_R", 16, 16, 1, 3, 14, 12);
    pair(s, spr::kFlipperTurn, "FLIPTURN_L", "FLIPTURN_R", 16, 16, 1, 8, 14, 15, 0, -128);
    // The box starts at row 4, between standing (2) and crouching (8).
    pair(s, spr::kHeroLand, "HERO_LAND_L", "HERO_LAND_R", 24, 24, 6, 4, 17, 23);
    one(s, spr::kGlint, "GLINT_1", 8, 8, 0, 0, 7, 7);
    one(s, spr::kGlint + 1, "GLINT_2", 8, 8, 0, 0, 7, 7);
    // The knot hangs where the spider is; the thread runs down the middle of its body.
    one(s, spr::kThreadKnot, "THREAD_END", 16, 8, 0, 0, 15, 7, 0, -64);
    // The line is on column 3 here and on column 7 of the knot, so the two meet when the thread is
    // drawn 7 - 3 = 4 pixels to the right of the knot.
    one(s, spr::kThread, "THREAD", 8, 8, 0, 0, 7, 7, 0, 0);
    static constexpr std::string_view kDigits[] = {"DIGIT_0", "DIGIT_1", "DIGIT_2", "DIGIT_3", "DIGIT_4",
                                                   "DIGIT_5", "DIGIT_6", "DIGIT_7", "DIGIT_8", "DIGIT_9"};
    for (int digit = 0; digit < 10; ++digit) one(s, spr::kDigits + digit, kDigits[digit], 8, 8, 0, 0, 7, 7);
    static constexpr std::string_view kRunes[] = {
        "RUNE_A",    "RUNE_B",    "RUNE_C",    "RUNE_D",   "RUNE_E",   "RUNE_F",    "RUNE_G",   "RUNE_H", "RUNE_I",
        "RUNE_J",    "RUNE_K",    "RUNE_L",    "RUNE_M",   "RUNE_N",   "RUNE_O",    "RUNE_P",   "RUNE_Q", "RUNE_R",
        "RUNE_S",    "RUNE_T",    "RUNE_U",    "RUNE_V",   "RUNE_W",   "RUNE_X",    "RUNE_Y",   "RUNE_Z", "RUNE_SUN",
        "RUNE_MOON", "RUNE_TREE", "RUNE_FISH", "RUNE_KEY", "RUNE_EYE", "RUNE_HAND", "RUNE_BIRD"};
    // The 34 names are 26 letters and 8 signs, in the order other_sprite() draws them; RUNE_SUN,
    // the first after Z, gets '*'. A new rune needs a name, a higher count here and a sign there.
    for (int rune = 0; rune < 34; ++rune) one(s, spr::kRunes + rune, kRunes[rune], 8, 8, 0, 0, 7, 7);
}

Specs make_specs() {
    // The braces zero the table, so a number that none of the four functions fills has size 0
    // rather than stray values.
    Specs specs{};
    specs[0] = {"", 0, 0, 0, 0, 0, 0, 0, 0}; // never drawn: state sprites of 0 mean "none"
    hero(specs);
    monsters(specs);
    bosses(specs);
    extras(specs);
    return specs;
}

std::array<TileSpec, tile::kCount> make_tiles() {
    // Entries are assigned by named tile number, so the order of the lines below does not matter,
    // and a number left out keeps a zeroed entry.
    std::array<TileSpec, tile::kCount> t{};
    using K = TileKind;
    t[tile::kBackdrop] = {"backdrop", K::Open};
    t[tile::kCaveBack] = {"cave wall", K::Open};
    t[tile::kBrickBack] = {"brick wall", K::Open};
    t[tile::kWindow] = {"window", K::Open};
    t[tile::kTorch] = {"torch", K::Open};
    t[tile::kVines] = {"vines", K::Open};
    t[tile::kStone] = {"stone", K::Solid};
    t[tile::kBrick] = {"brick", K::Solid};
    t[tile::kGrass] = {"grass", K::Solid};
    t[tile::kEarth] = {"earth", K::Solid};
    t[tile::kPlank] = {"plank", K::Platform};
    t[tile::kPlankLeft] = {"plank left", K::Platform};
    t[tile::kPlankRight] = {"plank right", K::Platform};
    t[tile::kSpikes] = {"spikes", K::Deadly};
    t[tile::kLavaTop] = {"lava top", K::Deadly};
    t[tile::kLava] = {"lava", K::Deadly};
    for (int i = 0; i < 4; ++i) t[static_cast<std::size_t>(tile::kExitTopLeft + i)] = {"exit arch", K::Exit};
    for (int i = 0; i < 6; ++i) {
        // These pictures are six tiles each, and tile 3 is the one that can act: it blocks in the
        // sealed door and the shrine and is the door itself in the open door. The open shrine has
        // no such tile, so all six are open.
        t[static_cast<std::size_t>(tile::kSealedDoor + i)] = {"sealed door", i == 3 ? K::Block : K::Open};
        t[static_cast<std::size_t>(tile::kOpenDoor + i)] = {"open door", i == 3 ? K::Door : K::Open};
        t[static_cast<std::size_t>(tile::kShrine + i)] = {"shrine", i == 3 ? K::Block : K::Open};
        t[static_cast<std::size_t>(tile::kShrineOpen + i)] = {"open shrine", K::Open};
    }
    t[tile::kColumn] = {"column", K::Open};
    t[tile::kColumnTop] = {"column top", K::Open};
    t[tile::kBush] = {"bush", K::Open};
    t[tile::kSkulls] = {"skulls", K::Open};
    t[tile::kBeam] = {"beam", K::Platform};
    t[tile::kMoss] = {"mossy stone", K::Solid};
    t[tile::kChain] = {"chain", K::Open};
    t[tile::kStars] = {"night sky", K::Open};
    return t;
}

} // namespace

const std::array<SpriteSpec, kSpriteCount>& sprite_specs() {
    // A local static is built once, on the first call, even if several threads arrive together. It
    // lives until the program ends, so callers may keep the reference.
    static const Specs specs = make_specs();
    return specs;
}

const std::array<TileSpec, tile::kCount>& tile_specs() {
    static const auto tiles = make_tiles();
    return tiles;
}

} // namespace keld::sample
