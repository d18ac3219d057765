/*
 * Checks the world's rules on small maps drawn as text: a test loads a level, places objects at
 * chosen spots, then runs single ticks or calls one method directly and compares the outcome,
 * score, sounds, object list and tiles with values worked out by hand. Positions are in world
 * units, 256 to a cell. In the case tables a negative outcome is a death, 0 is a level still in
 * play and 1 is a level done. A World carries its state from one tick to the next, so tests that
 * loop over cases load the level again before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/load_image_layout.h"
#include "tests/world/world_fixture.h"
#include "world/object_kinds.h"
#include "world/world.h"

namespace {

using namespace world_test;
using keld::Enemy;
using keld::PlayerInput;
using keld::World;

// GoogleTest constructs a new fixture for each test, so nothing carries over between tests. Inside
// one test the same World is used throughout, which is why the loops go through start() or
// start_level() again.
class WorldTest : public ::testing::Test {
protected:
    // Loads the level first and begins the game second, so a test starts with score 0, four lives
    // and an empty sound list. Invincibility is switched off last; a test that wants it must set
    // it after this call.
    void start(std::initializer_list<std::string_view> rows, int number = 1) {
        level = level_of(rows);
        world.start_level(level, number);
        world.sounds.clear(); // the Game takes them after every tick
        world.new_game();
        world.invincible = false;
    }
    // An object that overlaps the hero and is active at once.
    Enemy& at_hero(int kind, int direction = 1, std::uint16_t state = kInert) {
        // Spawning at the hero's position of this moment means that a test which moves the hero
        // has to do so before calling this.
        Enemy& e = world.spawn(kind, world.player.x, world.player.y, direction, state);
        e.active = true;
        return e;
    }
    // Counts by the kind an entry has now. A killed object stays in the list as kind 0 until a
    // later tick removes it, so it no longer counts under its old kind.
    int count_kind(int kind) const {
        return static_cast<int>(std::count_if(world.objects.begin(), world.objects.end(),
                                              [kind](const Enemy& e) { return e.kind == kind; }));
    }

    // The hero is made in his standing state, so the tables come before the World.
    struct Tables {
        // Members are constructed in the order they are declared, so this constructor runs before
        // that of world. Moving tables below world would build the hero without the tables he
        // needs.
        Tables() { install_inert_tables(); }
    } tables;
    gw2::Level level;
    World world;
    // Input with nothing pressed, so that what a tick changes comes from objects, tiles or a
    // pending action and not from the controls.
    const PlayerInput idle{};
};

// An open room with a floor, the hero at its left.
const std::initializer_list<std::string_view> kRoom = {
    "################", "#..............#", "#..............#",
    "#..............#", "#P.............#", "################",
};

// Objects are listed in reading order of the map, row by row and left to right, so the table below
// follows the drawing. The code 3 occurs twice: in row 1 it has wall beneath it, in row 5 an open
// cell, and the two come out with different states and opposite dir_y.
TEST_F(WorldTest, LevelCodesSpawnTheirObjects) {
    start({
        "##############",
        "#.1.2.3.4.5.6#",
        "##############",
        "#.7.9.X.Y.Z.!#",
        "#...........H#",
        "#P...3.......#",
        "#............#",
        "##############",
    });
    struct Expected {
        int kind, cx, cy;
        // Added to the cell's top to give y: the first crawler in row 1 has dy -128 and so stands
        // at 256 - 128 = 128, while the kind 3 object in the same row stands at 256 + 128 = 384.
        std::int32_t dy; // from the cell's top, world units
        int dir_x, dir_y;
        std::uint16_t state;
        bool shootable, damageable;
        int hit_points;
    };
    // A separate index starting at 0 draws the same number the world drew for its one crawler.
    // Dividing by 64 turns a number from 0 to 255 into a choice of 0 to 3, one of four states
    // spaced 20 apart.
    int r = 0;
    const std::uint16_t crawler =
        std::array<std::uint16_t, 4>{3536, 3556, 3576, 3596}[static_cast<std::size_t>(keld::next_random(r) / 64)];
    const Expected expected[] = {
        {2, 2, 1, -128, -1, 1, crawler, true, true, 2}, {3, 4, 1, 128, -1, 0, 3716, true, true, 2},
        {4, 6, 1, 128, 1, 1, 3916, true, true, 1}, // on a floor
        {6, 8, 1, 128, 1, 0, 4196, false, false, 1},    {6, 10, 1, 128, 1, 1, 4076, false, false, 1},
        {5, 12, 1, 0, 1, 0, 4416, true, true, 1},       {8, 2, 3, 0, 1, 0, 4376, true, false, 0},
        {7, 4, 3, 0, 1, 0, 4256, true, true, 3},        {10, 6, 3, 0, -1, 0, 4796, true, true, 15},
        {11, 8, 3, 0, 1, 0, 4496, true, true, 15},      {12, 10, 3, 0, -1, 1, 4696, false, false, 0},
        {9, 12, 3, 0, -1, 0, 3056, false, false, 0},    {9, 12, 4, 0, -1, 0, 3256, false, false, 0},
        {4, 5, 5, 0, 1, -1, 3876, true, true, 1}, // under a ceiling
    };
    // An assertion that stops the test, because the loop below indexes the list with the table's
    // positions.
    ASSERT_EQ(world.objects.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& x = expected[i];
        const Enemy& e = world.objects[i];
        SCOPED_TRACE("object " + std::to_string(i));
        EXPECT_EQ(e.kind, x.kind);
        EXPECT_EQ(e.x, x.cx * 256);
        EXPECT_EQ(e.y, x.cy * 256 + x.dy);
        EXPECT_EQ(e.dir_x, x.dir_x);
        EXPECT_EQ(e.dir_y, x.dir_y);
        EXPECT_EQ(e.state.id, x.state);
        EXPECT_EQ(e.shootable, x.shootable);
        EXPECT_EQ(e.damageable, x.damageable);
        EXPECT_EQ(e.hit_points, x.hit_points);
        EXPECT_FALSE(e.active);
        // Serials count from 1 in spawn order, so after these fourteen objects the next one is 15.
        EXPECT_EQ(e.serial, static_cast<int>(i) + 1);
    }
    // The object hangs in row 1, so its anchor is the top of that row, 1 * 256, the same as its y.
    EXPECT_EQ(world.objects[5].aux, 256) << "the hanging enemy's anchor";
    EXPECT_EQ(world.objects[10].sprite, kBlockSprite + 1) << "the cage keeps the sprite of its spawn direction";
    EXPECT_EQ(world.objects[11].bonus, 0);
    // The two pickups differ only in bonus, and their states follow it: 3056 + 40 * 0 = 3056 and
    // 3056 + 40 * 5 = 3256.
    EXPECT_EQ(world.objects[12].bonus, 5);
    EXPECT_EQ(world.random_index, 1) << "one random number per crawler";
    EXPECT_EQ(world.next_serial, 15);

    EXPECT_EQ(world.player.x, 256);
    EXPECT_EQ(world.player.y, 5 * 256 + 15);
    EXPECT_EQ(world.player.state.id, keld::Player::kStanding);
    // The map is 14 cells wide and 5632 units are 22 cells, so the camera ends up at 3584 - 5632 =
    // -2048. A negative camera is therefore a valid value on a map smaller than the view. The same
    // happens vertically: 2048 - 3840 = -1792.
    EXPECT_EQ(world.player.camera_x, 14 * 256 - 5632) << "on a small map the far edge wins";
    EXPECT_EQ(world.player.camera_y, 8 * 256 - 3840);
}

// Separates what a new level resets (outcome, objects, serials) from what only a new game resets
// (score, lives and the base for the next extra life). Score has to survive start_level, or it
// would be lost between levels.
TEST_F(WorldTest, StartLevelAndNewGameReset) {
    start(kRoom);
    world.score = 5000;
    world.lives = 1;
    world.outcome = -3;
    world.random_index = 77;
    world.spawn(keld::kind::kFlipper, 0, 0, 1, kInert);
    // With this switched off, start_level must leave the random index at 77.
    world.reset_random_per_level = false;
    world.start_level(level, 2);
    EXPECT_EQ(world.outcome, keld::kPlaying);
    EXPECT_TRUE(world.objects.empty());
    EXPECT_EQ(world.random_index, 77) << "the Game seeds the index itself";
    EXPECT_EQ(world.next_serial, 1);
    EXPECT_EQ(world.level_number, 2);
    EXPECT_EQ(world.score, 5000u);
    world.new_game();
    EXPECT_EQ(world.score, 0u);
    EXPECT_EQ(world.lives, 4);
    EXPECT_EQ(world.next_life_base, 0u);
    // Outcome 1 makes tick return before the hero is stepped, so his tick count stays 0.
    world.outcome = 1;
    world.tick(idle);
    EXPECT_EQ(world.player.ticks, 0) << "a finished level does not tick";
}

// Runs the table twice, once with a mortal and once with an invincible hero. The second pass
// expects 0 from each case, including those that kill in the first.
TEST_F(WorldTest, ContactsByKind) {
    struct Case {
        const char* what;
        int kind;
        int direction;
        std::uint16_t state;
        int outcome;
    };
    const Case cases[] = {
        {"crawler biting toward the hero", 2, -1, 3656, -3},
        {"crawler biting away from the hero", 2, 1, 3656, 0},
        {"crawler not biting", 2, -1, kInert, 0},
        {"kind 3", 3, 1, kInert, 0},
        {"kind 4", 4, 1, kInert, -2},
        {"kind 5", 5, 1, kInert, -4},
        {"kind 6 asleep", 6, 1, kInert, 0},
        {"kind 7", 7, 1, kInert, -6},
        {"kind 8", 8, 1, kInert, -7},
        {"kind 10", 10, 1, kInert, -7},
        {"kind 11", 11, 1, kInert, 0},
        {"kind 12", 12, 1, kInert, 0},
        {"kind 14", 14, 1, kInert, -7},
        {"kind 15", 15, 1, kInert, -7},
        {"kind 16", 16, 1, kInert, -1},
        {"kind 17", 17, 1, kInert, -7},
        {"kind 18", 18, 1, kInert, 0},
    };
    for (const bool invincible : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (invincible ? ", invincible" : ""));
            start(kRoom);
            // Has to come after start(), which clears the flag.
            world.invincible = invincible;
            Enemy& e = at_hero(c.kind, c.direction, c.state);
            // With the object 8 units to the right of the hero, direction -1 faces him and
            // direction 1 faces away. The bite state alone does not kill: the same state 3656
            // gives -3 in the first case and 0 in the second.
            e.x += 8; // just right of the hero, so the facing decides for the crawler
            // The position was changed directly, so the box still belongs to the old place until
            // it is recomputed.
            e.update_box();
            world.tick(idle);
            EXPECT_EQ(world.outcome, invincible ? 0 : c.outcome);
        }
    }
    start(kRoom);
    // For kind 6 the shootable flag is what tells a woken mound from a sleeping one. The table
    // above has the same kind without it, and there the contact gives 0.
    at_hero(6).shootable = true;
    world.tick(idle);
    EXPECT_EQ(world.outcome, -5) << "a woken mound kills";
}

// Contacts are applied in list order and a death does not end the loop. Kind 4 sets -2, the pickup
// is collected, kind 7 replaces the outcome with -6, and kind 3 leaves it alone.
TEST_F(WorldTest, EveryOverlappingObjectAppliesItsContact) {
    start(kRoom);
    at_hero(4);
    Enemy& prize = at_hero(9);
    // Bonus 2 is worth 100 doubled twice, 400 points, and plays sound 16 + 2 = 18.
    prize.bonus = 2;
    at_hero(7);
    at_hero(3);
    world.tick(idle);
    EXPECT_EQ(world.outcome, -6) << "the last death in list order stays";
    EXPECT_EQ(world.score, 400u) << "the pickup touched in the same tick is collected";
    EXPECT_EQ(world.sounds, (std::vector<std::uint32_t>{18}));
    EXPECT_EQ(count_kind(9), 0);
    EXPECT_EQ(count_kind(18), 1) << "its score pop-up";
}

// Bonuses 0 to 4 are worth 100 doubled once per step, so 4 gives 1600. Bonus 5 gives a life
// instead of points, and 6, past the end, gives neither points nor sound. The pop-up's state is
// 3296 + 20 * bonus and stops at 3396: bonus 4 gives 3376, while 5 and 6 both give 3396.
TEST_F(WorldTest, PickupsByBonus) {
    struct Case {
        int bonus;
        std::uint32_t score;
        int lives;
        std::vector<std::uint32_t> sounds;
        std::uint16_t popup;
    };
    const Case cases[] = {
        {0, 100, 4, {16}, 3296},
        {4, 1600, 4, {20}, 3376},
        {5, 0, 5, {21}, 3396},
        {6, 0, 4, {}, 3396},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bonus " + std::to_string(c.bonus));
        start(kRoom);
        world.new_game();
        at_hero(9).bonus = c.bonus;
        world.tick(idle);
        EXPECT_EQ(world.score, c.score);
        EXPECT_EQ(world.lives, c.lives);
        EXPECT_EQ(world.sounds, c.sounds);
        // The pickup has left the list in the same tick and only its pop-up remains, already
        // active and moving up.
        ASSERT_EQ(world.objects.size(), 1u);
        EXPECT_EQ(world.objects[0].state.id, c.popup);
        EXPECT_TRUE(world.objects[0].active);
        EXPECT_EQ(world.objects[0].dir_y, -1);
    }
}

TEST_F(WorldTest, ContactWakesAMoundFacingRight) {
    start(kRoom);
    Enemy& mound = at_hero(6, -1, kMound);
    // A count other than zero shows whether waking resets it. The object steps first, 3 to 4, and
    // the contact then changes the state without touching the count.
    mound.ticks = 3;
    world.tick(idle);
    EXPECT_EQ(mound.state.id, 4156);
    // The sprite is the right-facing one although dir_x stays -1, so sprite and direction disagree
    // on purpose after this contact.
    EXPECT_EQ(mound.sprite, mound.state.sprite_right);
    EXPECT_EQ(mound.dir_x, -1);
    EXPECT_EQ(mound.ticks, 4) << "its step counted, the contact kept the count";
}

// Tiles are looked at after objects, so what a tile decides replaces what a contact decided: with
// kind 4 and spikes together -2 becomes -8, and with an exit it becomes 1. Invincibility protects
// against contacts but not against spikes.
TEST_F(WorldTest, TilesAfterContacts) {
    struct Case {
        const char* what;
        std::string_view floor_row; // the row the hero stands in
        bool invincible;
        int contact_kind; // 0 none
        int outcome;
    };
    const Case cases[] = {
        {"spikes", "#P^............#", false, 0, -8},
        {"spikes kill the invincible hero", "#P^............#", true, 0, -8},
        {"spikes win over a contact", "#P^............#", false, 4, -8},
        {"spikes win over an invincible contact", "#P^............#", true, 4, -8},
        {"a contact alone", "#P.............#", false, 4, -2},
        {"invincible against a contact", "#P.............#", true, 4, 0},
        {"an exit", "#PE|...........#", false, 0, 1},
        {"an exit after a contact", "#PE|...........#", false, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level = level_of({"################", "#..............#", "#..............#", "#..............#", c.floor_row,
                          "#.||...........#", "################"});
        world.start_level(level, 1);
        world.invincible = c.invincible;
        // Reach into the next cell, where the special tile is.
        world.player.move_to(world.player.x + 200, world.player.y, world.map);
        if (c.contact_kind != 0) at_hero(c.contact_kind);
        world.tick(idle);
        EXPECT_EQ(world.outcome, c.outcome);
    }
}

// The scan goes down each column before moving right, and a later door or block cell replaces an
// earlier one. The hero covers columns 1 and 2 and rows 4 and 5, so the order is (1,4), (1,5),
// (2,4), (2,5). The last has no value, which leaves (2,4); going row by row would have ended on
// (1,5).
TEST_F(WorldTest, TouchRecordsTheLastDoorCellInColumnOrder) {
    start(kRoom);
    const int block = keld::sample::tile::kShrine + 3;
    const int door = keld::sample::tile::kOpenDoor + 3;
    // The cells filled below are chosen for exactly this footprint, so the test stops here if the
    // hero's size or start changes.
    ASSERT_EQ(world.player.tile_left, 1);
    ASSERT_EQ(world.player.tile_right, 2);
    ASSERT_EQ(world.player.tile_top, 4);
    ASSERT_EQ(world.player.tile_bottom, 5);
    const auto put = [&](int cx, int cy, int tile, std::uint16_t info) {
        const auto at = static_cast<std::size_t>(cy * world.map.width + cx);
        world.map.layer0[at] = static_cast<std::uint16_t>(tile);
        world.map.layer1[at] = info;
    };
    put(1, 4, block, 0x8003);
    put(1, 5, block, 0x8002); // last in reading order, but not in the scan's column order
    // The shift binds tighter than the or, so this is 0x8000 + 0x0B00 + 2 = 0x8B02.
    put(2, 4, door, 0x8000 | 11 << 8 | 2);
    put(2, 5, block, 0); // no value: not a door or block
    world.tick(idle);
    EXPECT_TRUE(world.touch.touched);
    EXPECT_EQ(world.touch.tile_x, 2);
    EXPECT_EQ(world.touch.tile_y, 4);
    EXPECT_EQ(world.touch.info, 0x8000 | 11 << 8 | 2);
    EXPECT_EQ(world.touch.tile, door);
    EXPECT_EQ(world.touch.special, 2);
    // World and hero each hold a record. The hero's follows one tick behind, so the door shows up
    // in his only after the second tick.
    EXPECT_FALSE(world.player.touch.touched) << "the hero sees the record of the tick before";
    world.tick(idle);
    EXPECT_EQ(world.player.touch.tile_x, 2);
    // Column 8 is away from the cells filled above, so the record must be cleared instead of
    // keeping the last door.
    world.player.move_to(8 * 256, world.player.y, world.map);
    world.tick(idle);
    EXPECT_FALSE(world.touch.touched);
}

// A block is two cells wide and three high, and (cx, cy) names the right cell of its middle row.
// For (5, 3) that is columns 4 and 5 in rows 2 to 4.
void expect_block(const World& world, int cx, int cy, int variant) {
    for (int r = 0; r < 3; ++r) {
        // A row takes two 16-bit words, 4 bytes, and a variant three rows, 12 bytes. Variant 2,
        // row 1 is at (2 * 3 + 1) * 4 = 28, with the right cell's word at 30.
        const auto entry = static_cast<std::uint16_t>(gw2::kDoorTiles + (variant * 3 + r) * 4);
        EXPECT_EQ(keld::tile_at(world.map, cx - 1, cy - 1 + r), gw2::table_word(entry)) << "row " << r;
        EXPECT_EQ(keld::tile_at(world.map, cx, cy - 1 + r), gw2::table_word(static_cast<std::uint16_t>(entry + 2)))
            << "row " << r;
    }
}

// Action 1 opens the touched block and action 2 goes through it. For a block, the low byte of info
// less one is the prize, so 0x8001 gives prize 0 and 0x8006 prize 5, while 0x8007 opens the block
// without one. 0x8000 alone is the sealed door, through which action 2 ends the level. For a door
// the two bytes are the destination cell: 9 << 8 | 3 leads to (9, 3).
TEST_F(WorldTest, ActionsOpenBlocksAndGoThroughDoors) {
    struct Case {
        const char* what;
        int action;
        std::uint16_t info;
        int tile;
        int variant; // -1 nothing rewritten
        int prize;   // -1 none
        int outcome;
        bool moved;
    };
    const int shrine = keld::sample::tile::kShrine + 3;
    const Case cases[] = {
        {"open a shrine", 1, 0x8001, shrine, 0, 0, 0, false},
        {"open a shrine with a life", 1, 0x8006, shrine, 0, 5, 0, false},
        {"a shrine value past the prizes", 1, 0x8007, shrine, 0, -1, 0, false},
        {"open a shrine drawn with tile 634", 1, 0x8002, 634, 1, 1, 0, false},
        {"open a shrine drawn with tile 740", 1, 0x8002, 740, 2, 1, 0, false},
        {"open a sealed door", 1, 0x8000, shrine, 2, -1, 0, false},
        {"leave by the sealed door", 2, 0x8000, shrine, -1, -1, 1, false},
        {"go through a door", 2, 0x8000 | 9 << 8 | 3, 0, 2, -1, 0, true},
        {"no action", 0, 0x8001, shrine, -1, -1, 0, false},
        {"an unknown action", 3, 0x8001, shrine, -1, -1, 0, false},
        {"a block action with nothing touched", 1, 0, 0, -1, -1, 0, false},
        {"a door action with nothing touched", 2, 0, 0, -1, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(kRoom);
        // Copied before the action, so that cases which should rewrite nothing can compare the
        // whole layer.
        const std::vector<std::uint16_t> before = world.map.layer0;
        world.touch = c.info == 0 ? keld::TouchRecord{} : keld::TouchRecord{true, 5, 3, c.info, c.tile, 1};
        world.player.action = c.action;
        const std::int32_t x0 = world.player.x;
        world.process_action();
        // The request is used up whatever it was, even when it is unknown or nothing is touched,
        // so it cannot fire again on the next tick.
        EXPECT_EQ(world.player.action, 0);
        EXPECT_EQ(world.outcome, c.outcome);
        // Opening draws at the touched block (5, 3). Going through a door draws at the destination
        // (9, 3) instead, since that is where the hero comes out.
        const int cx = c.moved ? 9 : 5;
        if (c.variant >= 0) {
            expect_block(world, cx, 3, c.variant);
        } else {
            EXPECT_EQ(world.map.layer0, before);
        }
        // Opening plays one sound, whether or not a prize appears. Doors and actions without
        // effect are silent.
        EXPECT_EQ(world.sounds.size(), c.action == 1 && c.info != 0 ? 1u : 0u);
        if (c.prize >= 0) {
            ASSERT_EQ(world.objects.size(), 1u);
            const Enemy& prize = world.objects[0];
            EXPECT_EQ(prize.kind, keld::kind::kPrize);
            EXPECT_EQ(prize.bonus, c.prize);
            EXPECT_EQ(prize.state.id, 3056 + 40 * c.prize);
            EXPECT_EQ(prize.x, 5 * 256);
            // The prize appears in the top row of the block, one above the touched row 3, and in
            // its right column.
            EXPECT_EQ(prize.y, 2 * 256);
        } else {
            EXPECT_TRUE(world.objects.empty());
        }
        if (c.moved) {
            EXPECT_EQ(world.player.x, 9 * 256);
            EXPECT_EQ(world.player.y, 3 * 256);
        } else {
            EXPECT_EQ(world.player.x, x0);
        }
    }
}

TEST_F(WorldTest, DoorsLeadingToDoorsKeepThemAndBlocksStopAtTheMapEdge) {
    start({
        "##########",
        "#..O|....#",
        "#..||....#",
        "#P.||.O|.#",
        "#.....||.#",
        "#.....||.#",
        "##########",
    });
    const std::vector<std::uint16_t> before = world.map.layer0;
    // Cell (4, 2) is the right cell of the first door's middle row. Its info leads to (7, 4), the
    // same spot of the second door. That cell already belongs to a door, so nothing is drawn
    // there, unlike the plain floor in the previous test.
    world.touch = {true, 4, 2, keld::info_at(world.map, 4, 2), keld::tile_at(world.map, 4, 2), 2};
    world.player.action = 2;
    world.process_action();
    EXPECT_EQ(world.player.x, 7 * 256);
    EXPECT_EQ(world.player.y, 4 * 256);
    EXPECT_EQ(world.map.layer0, before) << "a door's destination that is a door stays";

    // Around (0, 0) the block would cover columns -1 and 0 and rows -1 to 1, so only the right
    // half of its two lower rows lies on the map.
    world.replace_block(0, 0, 3);
    // At the opposite corner only the left half of the two upper rows lies on the map.
    world.replace_block(world.map.width, world.map.height - 1, 4);
    std::vector<std::uint16_t> expected = before;
    const auto word = [](int variant, int r, int side) {
        return gw2::table_word(static_cast<std::uint16_t>(gw2::kDoorTiles + (variant * 3 + r) * 4 + 2 * side));
    };
    const auto w = static_cast<std::size_t>(world.map.width);
    const auto h = static_cast<std::size_t>(world.map.height);
    expected[0] = word(3, 1, 1);
    expected[w] = word(3, 2, 1);
    expected[(h - 2) * w + w - 1] = word(4, 0, 0);
    expected[(h - 1) * w + w - 1] = word(4, 1, 0);
    // Comparing the whole layer also catches writes that wrap around. On this map of width 10,
    // cell (-1, 1) would have the flat index 9, the end of row 0.
    EXPECT_EQ(world.map.layer0, expected);
}

TEST_F(WorldTest, ObjectsSpawnedDuringATickWaitForTheNext) {
    start({
        "##########",
        "#........#",
        "#..S|....#",
        "#..||....#",
        "#P.||....#",
        "##########",
    });
    world.player.move_to(4 * 256, 3 * 256, world.map);
    // This tick only fills the touch record. Without it the action below would have nothing to
    // open.
    world.tick(idle);
    ASSERT_TRUE(world.touch.touched);
    ASSERT_EQ(world.touch.tile_x, 4);
    // The hero asks to open the shrine and stands where its prize appears.
    world.player.action = 1;
    world.player.move_to(4 * 256, 2 * 256, world.map);
    world.tick(idle);
    ASSERT_EQ(world.objects.size(), 1u);
    const Enemy& prize = world.objects[0];
    ASSERT_TRUE(keld::overlaps(world.player, prize));
    EXPECT_EQ(prize.kind, keld::kind::kPrize) << "not collected in the tick it appeared";
    EXPECT_FALSE(prize.active) << "not woken";
    EXPECT_EQ(prize.ticks, 0) << "not stepped";
    EXPECT_EQ(world.score, 0u);
    world.tick(idle);
    EXPECT_EQ(world.score, 100u) << "collected in the next tick";
    EXPECT_EQ(count_kind(9), 0);
}

TEST_F(WorldTest, ObjectsWhoseStatesEndWithoutSuccessorLeaveTheList) {
    start(kRoom);
    at_hero(3, 1, kShort);
    world.spawn(keld::kind::kGunner, 2000, 600, 1, 2246); // names no state
    // Keeps the serial instead of a reference, because the ticks below take earlier entries out of
    // the list.
    const int serial = at_hero(3, 1, kInert).serial;
    // Spawning with an id that names no state still adds an entry, but with kind 0; the next tick
    // removes it.
    EXPECT_EQ(world.objects[1].kind, 0);
    world.tick(idle);
    EXPECT_EQ(world.objects.size(), 2u) << "the object without a state is gone";
    world.tick(idle);
    world.tick(idle);
    ASSERT_EQ(world.objects.size(), 1u) << "the ended state had no successor";
    EXPECT_EQ(world.find_object(serial, 3), &world.objects[0]);
    // Lookup needs both serial and kind to match, so a reference by serial to an object that has
    // since become another kind finds nothing. Serial 0 finds nothing either.
    EXPECT_EQ(world.find_object(serial, 4), nullptr);
    EXPECT_EQ(world.find_object(0, 3), nullptr);
}

TEST_F(WorldTest, ObjectsWakeInsideTheActivationWindow) {
    std::vector<std::string> rows(30, std::string(60, '.'));
    std::vector<std::string_view> views(rows.begin(), rows.end());
    level = keld::sample::build_level({views, 0});
    world.start_level(level, 1);
    world.player.move_to(20 * 256, 15 * 256, world.map);
    const int vx = world.player.camera_x >> 8;
    const int vy = world.player.camera_y >> 8;
    // Keeps the cells to the left of the view used below inside the map.
    ASSERT_GT(vx, 2);
    ASSERT_GT(vy, 2);
    const gw2::SpriteInfo& info = gw2::sprite_info(kBlockSprite);
    // Objects whose box starts at the left of a cell and ends inside it.
    const auto place = [&](int cx, int cy) -> Enemy& {
        // Works back from the box to the object's position: subtracting the sprite's offset and
        // the box's own start puts the left and top edges of the box exactly on the cell border.
        return world.spawn(keld::kind::kFlipper, cx * 256 - info.offset_x - info.box_left,
                           cy * 256 - info.offset_y - info.box_top, 1, kInert);
    };
    // The pairs sit on either side of the limit: one column left of the view is inside and two are
    // outside, row 11 below the view's top is inside and row 12 outside. The references are used
    // after further spawns, so the list must not move its objects when it grows.
    Enemy& left_out = place(vx - 2, vy + 5);
    Enemy& left_in = place(vx - 1, vy + 5);
    Enemy& below_out = place(vx + 5, vy + 12);
    Enemy& below_in = place(vx + 5, vy + 11);
    world.tick(idle);
    EXPECT_FALSE(left_out.active);
    EXPECT_TRUE(left_in.active);
    EXPECT_FALSE(below_out.active);
    EXPECT_TRUE(below_in.active);
    EXPECT_EQ(left_out.ticks, 0);
    // An object that wakes is also stepped in that same tick, while one left asleep is not counted
    // at all.
    EXPECT_EQ(left_in.ticks, 1);
}

// Index 1 is worth 100 points and each further step doubles it up to 1600 at index 5; index 0 adds
// nothing but still shows its pop-up. A life is given when the score reaches the base plus 10000,
// and the base then moves up by 10000. One award gives one life at most: 18500 + 1600 = 20100
// passes two multiples but moves the base only to 10000, and the second life comes with the next
// award.
TEST_F(WorldTest, ExtraLivesAtScoreMultiples) {
    struct Case {
        const char* what;
        std::uint32_t score, base;
        int index;
        std::uint32_t end_score, end_base;
        int lives_gained;
        int popups;
    };
    const Case cases[] = {
        {"reaching a multiple", 9900, 0, 1, 10000, 10000, 1, 2},
        {"short of it", 9800, 0, 1, 9900, 0, 0, 1},
        {"past two multiples at once", 18500, 0, 5, 20100, 10000, 1, 2},
        {"the second life on the next award", 20100, 10000, 0, 20100, 20000, 1, 2},
        {"index 6 gives nothing", 9999, 0, 6, 9999, 0, 0, 0},
        {"a negative index gives nothing", 9999, 0, -1, 9999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(kRoom);
        world.score = c.score;
        world.next_life_base = c.base;
        world.award_points(1000, 2000, c.index);
        EXPECT_EQ(world.score, c.end_score);
        EXPECT_EQ(world.next_life_base, c.end_base);
        EXPECT_EQ(world.lives, 4 + c.lives_gained);
        EXPECT_EQ(world.sounds.size(), static_cast<std::size_t>(c.lives_gained));
        ASSERT_EQ(count_kind(18), c.popups);
        if (c.lives_gained != 0) {
            // The score pop-up is spawned first, so the one for the life is second, a cell higher
            // so that both can be seen.
            const Enemy& life = world.objects[1];
            EXPECT_EQ(life.state.id, 3396);
            EXPECT_EQ(life.y, 2000 - 256);
            EXPECT_TRUE(life.active);
        }
    }
}

// Points on the edge of the box count as hits and one unit further out does not. Two of the six
// cases hit, which takes the hit points from 5 to 3.
TEST_F(WorldTest, ShotsHitBoxesInclusively) {
    start(kRoom);
    Enemy& target = world.spawn(keld::kind::kFlipper, 2000, 600, 1, kInert);
    target.active = target.shootable = target.damageable = true;
    target.hit_points = 5;
    struct Case {
        std::int32_t x, y;
        bool hit;
    };
    const Case cases[] = {
        {target.left, target.top, true},      {target.right, target.bottom, true},
        {target.left - 1, target.top, false}, {target.right + 1, target.bottom, false},
        {target.left, target.top - 1, false}, {target.right, target.bottom + 1, false},
    };
    int hits = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(world.shot_at(c.x, c.y), c.hit) << c.x << ", " << c.y;
        hits += c.hit ? 1 : 0;
    }
    EXPECT_EQ(target.hit_points, 5 - hits);
    EXPECT_EQ(target.flash, 20);

    target.damageable = false;
    EXPECT_TRUE(world.shot_at(target.left, target.top)) << "it still stops the shot";
    EXPECT_EQ(target.hit_points, 5 - hits);
    target.active = false;
    EXPECT_FALSE(world.shot_at(target.left, target.top));
    target.active = true;
    target.shootable = false;
    EXPECT_FALSE(world.shot_at(target.left, target.top));

    Enemy& boxless = world.spawn(keld::kind::kFlipper, 3000, 600, 1, kInert);
    boxless.active = boxless.shootable = true;
    // The count is the first index past the end of the sprite table, so update_box has no entry to
    // take a box from.
    boxless.sprite = gw2::kSpriteCount;
    boxless.update_box();
    EXPECT_FALSE(world.shot_at(3000, 600)) << "a sprite outside the table cannot be hit";
}

// Only a hit that brings the points to exactly zero kills: 1 becomes 0 and the object dies, while
// 0 becomes -1 and it goes on standing.
TEST_F(WorldTest, TheLastHitPointKills) {
    struct Case {
        int kind;
        int hit_points;
        std::size_t pieces;
        std::uint32_t score;
    };
    // Points per kind from the sample tables: crawlers 200, walkers 100, kind 8 none.
    const Case cases[] = {
        {2, 1, 4, 200}, {4, 1, 2, 100}, {8, 1, 2, 0}, {4, 0, 0, 0}, {4, -3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", hit points " + std::to_string(c.hit_points));
        start(kRoom);
        Enemy& e = world.spawn(c.kind, 2000, 600, 1, kInert);
        e.active = e.shootable = e.damageable = true;
        e.hit_points = c.hit_points;
        EXPECT_TRUE(world.shot_at(e.left, e.top));
        const bool killed = c.pieces != 0;
        EXPECT_EQ(e.kind, killed ? 0 : c.kind);
        EXPECT_EQ(e.hit_points, c.hit_points - 1) << "no kill below zero";
        std::size_t pieces = 0;
        // Pieces and score pop-ups share a kind. Pop-ups are active from the start and pieces are
        // not yet, so the flag tells them apart.
        for (const Enemy& o : world.objects) pieces += o.kind == keld::kind::kEffect && !o.active ? 1 : 0;
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(world.score, c.score);
        if (killed) {
            // The dead object still holds the first place in the list, as kind 0, so its first
            // piece comes second.
            const Enemy& first = world.objects[1];
            EXPECT_EQ(first.state.id, 3416);
            EXPECT_EQ(first.speed_x, -30);
            EXPECT_EQ(first.speed_y, -40);
        }
    }
}

// Killing the boss does not end the level at once. The outcome stays at kBossDead while other
// objects are about; when they are gone, level 3 is done, but level 8 goes back to play and opens
// the cage.
TEST_F(WorldTest, ABossDeathClearsTheArenaBeforeTheLevelEnds) {
    for (const int number : {3, 8}) {
        SCOPED_TRACE("level " + std::to_string(number));
        start(kRoom, number);
        Enemy& boss = world.spawn(keld::kind::kWarden, 3000, 500, -1, kInert);
        boss.active = boss.shootable = boss.damageable = true;
        boss.hit_points = 1;
        // Kinds 14, 15 and 17 fall with the boss. Kind 16 does not and has to be gone before the
        // arena counts as clear.
        for (const int kind : {14, 15, 17, 16}) world.spawn(kind, 2000, 500, 1, kInert).active = true;
        world.spawn(keld::kind::kCage, 1000, 500, 1, kInert).active = true;
        ASSERT_TRUE(world.shot_at(boss.left, boss.top));
        EXPECT_EQ(world.outcome, keld::kBossDead);
        EXPECT_EQ(count_kind(14) + count_kind(15) + count_kind(17), 0) << "the minions fall with the boss";
        EXPECT_EQ(count_kind(16), 1);
        EXPECT_EQ(world.score, 1600u);
        // Two pieces from the hit, fourteen from the body, then the score pop-up.
        std::vector<const Enemy*> pieces;
        for (const Enemy& o : world.objects) {
            if (o.kind == keld::kind::kEffect && !o.active) pieces.push_back(&o);
        }
        ASSERT_EQ(pieces.size(), 16u);
        // The first two pieces come from the hit, so the body's pieces start at index 2. Number 10
        // lies two cells below the boss's position, and number 13 three cells to the right.
        const Enemy& tenth = *pieces[2 + 10];
        EXPECT_EQ(tenth.state.id, 3416);
        EXPECT_EQ(tenth.x, 3000);
        EXPECT_EQ(tenth.y, 500 + 512);
        EXPECT_EQ(tenth.dir_x, -1);
        EXPECT_EQ(tenth.speed_x, -30);
        EXPECT_EQ(tenth.speed_y, -40);
        EXPECT_EQ(pieces[2 + 13]->x, 3000 + 768);

        world.tick(idle);
        EXPECT_EQ(world.outcome, keld::kBossDead) << "the pop-up and the enemy shot are still about";
        for (Enemy& o : world.objects) {
            // Kind 0 marks an object for removal, so the next tick both empties the list and finds
            // the arena clear. The cage is spared because it does not hold up the ending and is
            // needed for level 8.
            if (o.kind != 12) o.kind = 0;
        }
        world.tick(idle);
        if (number == 8) {
            EXPECT_EQ(world.outcome, keld::kPlaying) << "the last level ends when the cage has opened";
            ASSERT_EQ(world.objects.size(), 1u);
            EXPECT_EQ(world.objects[0].state.id, 4736);
        } else {
            EXPECT_EQ(world.outcome, keld::kLevelDone);
        }
    }
}

// An invincible contact must leave the outcome as it is. Setting it back to 0 would wipe out a
// dead boss or a level already left through a door.
TEST_F(WorldTest, AnInvincibleHeroTouchingAFoeKeepsWhatTheTickHadDecided) {
    {
        SCOPED_TRACE("the arena of a dead boss");
        start(kRoom, 8);
        world.invincible = true;
        world.spawn(keld::kind::kCage, 1000, 500, 1, kInert).active = true;
        Enemy& foe = at_hero(4);
        const int foe_serial = foe.serial;
        world.outcome = keld::kBossDead;
        world.tick(idle);
        EXPECT_EQ(world.outcome, keld::kBossDead) << "the foe still stands in the arena";
        for (Enemy& o : world.objects) {
            // Finds the foe by serial, since the tick in between may have changed the list.
            if (o.serial == foe_serial) o.kind = 0;
        }
        world.tick(idle);
        EXPECT_EQ(world.outcome, keld::kPlaying) << "the cage opens";
        ASSERT_EQ(world.objects.size(), 1u);
        EXPECT_EQ(world.objects[0].state.id, 4736);
    }
    {
        SCOPED_TRACE("a sealed door taken");
        start(kRoom);
        world.invincible = true;
        at_hero(7);
        // There is no block at (5, 3) in this room, so the action works only because tick uses the
        // record it was given before scanning the tiles again.
        world.touch = {true, 5, 3, 0x8000, keld::sample::tile::kShrine + 3, 1};
        world.player.action = 2;
        world.tick(idle);
        EXPECT_EQ(world.outcome, keld::kLevelDone);
    }
}

} // namespace

namespace {

// A stone frame 40 × 20 with a wall in column 20 above a shelf in row 12 (columns 0 … 19).
gw2::Level shooting_range() {
    std::vector<std::string> rows(20, "#" + std::string(38, '.') + "#");
    rows.front() = rows.back() = std::string(40, '#');
    // The wall fills rows 1 to 11 of column 20 and stops above the shelf's row, leaving rows 13 to
    // 18 open from side to side for the long shot to the right.
    for (int r = 1; r <= 11; ++r) rows[static_cast<std::size_t>(r)][20] = '#';
    for (int c = 0; c < 20; ++c) rows[12][static_cast<std::size_t>(c)] = '#';
    const std::vector<std::string_view> views(rows.begin(), rows.end());
    return keld::sample::build_level({views, 0});
}

// A shot moves one cell per step. Result -1 is stone, 1 an object and 0 the end of the range,
// which reaches 25 cells right, 5 left, 14 down and 3 up from the camera's cell.
TEST_F(WorldTest, ShotRaysInEveryDirection) {
    level = shooting_range();
    world.start_level(level, 1);
    Enemy& target = world.spawn(keld::kind::kFlipper, 15 * 256, 14 * 256, 1, kInert);
    // Not damageable, because a shootable object stops a shot anyway.
    target.active = target.shootable = true;
    struct Case {
        const char* what;
        int view_x, view_y; // cells
        std::int32_t x, y, dx, dy;
        keld::ShotResult expected;
    };
    // At stone the shot stops on the last open step: from 2580, nine steps reach 4884 in column
    // 19, and the next would be in the wall. The coordinate is then pushed to the end of its
    // 16-unit stretch in the direction of flight, 4884 | 15 = 4895 to the right and 276 & ~15 =
    // 272 to the left. The diagonal shot adjusts only x. At an object, and at the end of the
    // range, the step's own position is returned.
    const Case cases[] = {
        {"right into the wall", 2, 2, 2580, 1320, 256, 0, {-1, 4884 | 15, 1320}},
        {"left into the frame", 2, 2, 1300, 1320, -256, 0, {-1, 276 & ~15, 1320}},
        {"down onto the shelf", 2, 2, 2580, 1320, 0, 256, {-1, 2580, 2856 | 15}},
        {"up into the frame", 2, 2, 2580, 1320, 0, -256, {-1, 2580, 296 & ~15}},
        {"diagonal meets the shelf's side first", 2, 2, 2580, 1320, 256, 256, {-1, 4116 | 15, 2856}},
        {"right into the object", 2, 2, 2580, 14 * 256 + 100, 256, 0, {1, 3860, 14 * 256 + 100}},
        {"right beyond 25 cells", 2, 2, 2580, 14 * 256 + 240, 256, 0, {0, 28 * 256 - 256 + 20, 14 * 256 + 240}},
        {"left beyond 5 cells", 12, 2, 2580, 1320, -256, 0, {0, 7 * 256 + 20, 1320}},
        {"down beyond 14 rows", 2, 2, 25 * 256, 1320, 0, 256, {0, 25 * 256, 16 * 256 + 40}},
        {"up beyond 3 rows", 2, 6, 2580, 1320, 0, -256, {0, 2580, 3 * 256 + 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly, since the range is measured from the camera and not from the hero. With
        // the camera at column 2 the last column reached to the right is 27, so x ends at 27 * 256
        // + 20.
        world.player.camera_x = c.view_x * 256;
        world.player.camera_y = c.view_y * 256;
        const keld::ShotResult r = world.player.trace_shot(world.map, c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(r.result, c.expected.result);
        EXPECT_EQ(r.hit_x, c.expected.hit_x);
        EXPECT_EQ(r.hit_y, c.expected.hit_y);
    }
}

} // namespace
