/*
 * Drives single objects, mostly the fixture's Probe, through the object code by hand, without a
 * running World, and pins down exact numbers. Each test starts from tables whose states are plain
 * and known. It then sets a state or a box, steps or clips the object and reads its public fields.
 * Positions count 256 units to a map cell and 16 to a pixel, so most expectations are sums in
 * those units or shifts by 8 and 4. The later tests turn to the windows that wake and drop enemies
 * and to the shared random index.
 */
#include <gtest/gtest.h>

#include "formats/load_image_layout.h"
#include "tests/world/world_fixture.h"
#include "world/enemy.h"
#include "world/player.h"

namespace {

using namespace world_test;
using keld::TileMap;

class ObjectTest : public ::testing::Test {
protected:
    // Runs before each test, so the changed sprite record that
    // ATableSpriteWithAnInvertedBoxIsComparedAsItIs installs does not reach the tests after it.
    void SetUp() override { install_inert_tables(); }
};

TEST_F(ObjectTest, StateEndsThinksAndSuccessors) {
    const TileMap map;
    {
        SCOPED_TRACE("a state of duration 0 ends on every tick and restarts its count");
        Probe p;
        p.set_state(kZero);
        for (int i = 0; i < 3; ++i) {
            p.step(map);
            EXPECT_EQ(p.ticks, 0);
        }
        EXPECT_EQ(p.thinks, (std::vector<std::uint16_t>{1, 1, 1}));
    }
    {
        SCOPED_TRACE("think_delay skips that many state ends");
        Probe p;
        p.set_state(kZero);
        // The first two ends only count the delay down, 2 to 1 to 0; the third finds 0 and calls
        // think, hence one entry after three ticks.
        p.think_delay = 2;
        for (int i = 0; i < 3; ++i) p.step(map);
        EXPECT_EQ(p.thinks.size(), 1u);
        EXPECT_EQ(p.think_delay, 0);
    }
    {
        SCOPED_TRACE("a think that picks another state skips the successor");
        Probe p;
        p.set_state(kLong);
        p.switch_to = kInert;
        // kLong lasts 8 ticks, so only the eighth calls think. The switch to kInert made there
        // must survive: without the check for a changed state, the successor kShort would
        // overwrite it. The 16 in x is kLong's own step_x, applied although the state is already
        // another.
        for (int i = 0; i < 8; ++i) p.step(map);
        EXPECT_EQ(p.state.id, kInert);
        EXPECT_EQ(p.x, 16) << "the ended state's step still moves it";
    }
    {
        SCOPED_TRACE("setting the same state again does not count as a change");
        Probe p;
        p.set_state(kLong);
        // The think on the eighth tick sets the state that is already running. As the id stays the
        // same, the end counts as undisturbed and the successor kShort follows as usual.
        p.switch_to = kLong;
        for (int i = 0; i < 7; ++i) p.step(map);
        EXPECT_EQ(p.state.id, kLong);
        p.step(map);
        EXPECT_EQ(p.state.id, kShort);
    }
    {
        SCOPED_TRACE("a shorter state caps the count, so it ends on the next tick");
        Probe p;
        p.set_state(kLong);
        // With 6 ticks counted, kShort's duration of 3 would already be exceeded. The count is cut
        // to duration - 1 = 2, so one more tick reaches 3 and ends the state. Its next is 0, which
        // marks the object for removal.
        p.ticks = 6;
        p.set_state(kShort);
        EXPECT_EQ(p.ticks, 2);
        p.step(map);
        EXPECT_TRUE(p.remove) << "a state without successor ended";
    }
}

TEST_F(ObjectTest, EveryTickStatesThinkAndMoveOnEveryTick) {
    const TileMap map;
    Probe p;
    // kEvery has duration 5 and steps of 100 both ways. Its think runs on each of the five ticks
    // and adds 7 to x, while the state's own step comes only on the fifth: 4 * 7 = 28 before it,
    // 28 + 100 + 7 = 135 after it. y gets no share of the think's motion, so it goes straight from
    // 0 to 100.
    p.set_state(kEvery);
    p.dir_y = 1;
    p.think_move = 7;
    for (int i = 0; i < 4; ++i) p.step(map);
    EXPECT_EQ(p.x, 4 * 7) << "between state ends only the think moves it";
    EXPECT_EQ(p.y, 0);
    p.step(map);
    EXPECT_EQ(p.x, 4 * 7 + 100 + 7);
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(p.thinks.size(), 5u);
}

TEST_F(ObjectTest, MotionIsClampedToOneTile) {
    const TileMap map;
    Probe p;
    p.dir_x = -1;
    p.dir_y = 1;
    // kFast steps 300 units on both axes in a single tick. The limit of 256 applies to each axis
    // by itself and keeps the sign, which gives -256 and 256.
    p.set_state(kFast);
    p.step(map);
    EXPECT_EQ(p.x, -256);
    EXPECT_EQ(p.y, 256);
    EXPECT_EQ(p.tile_left, p.left >> 8) << "negative positions shift arithmetically";
    EXPECT_LT(p.tile_left, 0);
}

TEST_F(ObjectTest, SpriteFollowsTheFacing) {
    for (const auto& [dir, sprite] :
         {std::pair{-1, kHeroSprite}, std::pair{0, kHeroSprite}, std::pair{1, kHeroSprite + 1}}) {
        Probe p;
        p.dir_x = dir;
        // The inert row 2236 holds kHeroSprite for left and the next sprite for right. Facing 0
        // takes the left one, so only a positive dir_x selects the right.
        p.set_state(2236);
        EXPECT_EQ(p.sprite, sprite) << "dir_x " << dir;
    }
}

TEST_F(ObjectTest, IdsThatNameNoStateRemoveTheObjectButNotTheHero) {
    const TileMap map;
    Probe probe;
    probe.set_state(kInert);
    // State rows are ten 16-bit words, 20 bytes, and the ids used here lie 20 apart. 2246 falls in
    // the middle of row 2236 and so names no state. kBadNext has the same number as its successor,
    // which tests the path through a state end as well as the direct call.
    probe.set_state(2246);
    EXPECT_TRUE(probe.remove);
    EXPECT_EQ(probe.state.id, kInert) << "the object keeps its last state until it is gone";

    Probe stepped;
    stepped.set_state(kBadNext);
    stepped.step(map);
    EXPECT_TRUE(stepped.remove);

    keld::Player hero;
    // The hero takes the same two bad paths, a successor and a direct call, but falls back to
    // kStanding instead of being marked for removal.
    hero.set_state(kBadNext);
    hero.step(map);
    EXPECT_FALSE(hero.remove);
    EXPECT_EQ(hero.state.id, keld::Player::kStanding);
    hero.set_state(0);
    EXPECT_EQ(hero.state.id, keld::Player::kStanding);

    // A state that ends without successor is another matter: it marks the object for
    // removal and stays, for the hero too, whom the World never removes.
    keld::Player ended;
    ended.set_state(kShort);
    for (int i = 0; i < 3; ++i) ended.step(map);
    EXPECT_TRUE(ended.remove);
    EXPECT_EQ(ended.state.id, kShort);
}

TEST_F(ObjectTest, BoxAndDrawingPositionComeFromTheSprite) {
    const gw2::SpriteInfo& info = gw2::sprite_info(kHeroSprite);
    Probe p;
    p.sprite = kHeroSprite;
    p.x = -1000;
    p.y = 777;
    p.update_box();
    EXPECT_EQ(p.left, -1000 + info.offset_x + info.box_left);
    EXPECT_EQ(p.right, -1000 + info.offset_x + info.box_right);
    EXPECT_EQ(p.top, 777 + info.offset_y + info.box_top);
    EXPECT_EQ(p.bottom, 777 + info.offset_y + info.box_bottom);
    EXPECT_EQ(p.tile_left, p.left >> 8);
    EXPECT_EQ(p.tile_bottom, p.bottom >> 8);
    EXPECT_EQ(p.draw_x(), (-1000 + info.offset_x) >> 4);
    EXPECT_EQ(p.draw_y(), (777 + info.offset_y) >> 4);

    Probe other;
    other.sprite = kHeroSprite;
    // Box edges are inclusive: with its top-left corner on p's bottom-right one, the other box
    // shares exactly one unit with p. One unit further right they share none.
    other.put_box(p.right, p.bottom);
    EXPECT_TRUE(keld::overlaps(p, other)) << "touching corners overlap";
    other.put_box(p.right + 1, p.bottom);
    EXPECT_FALSE(keld::overlaps(p, other));
}

TEST_F(ObjectTest, SpriteOutsideTheTableGivesAnEmptyBoxAtThePosition) {
    Probe hero_box;
    hero_box.sprite = kHeroSprite;
    hero_box.put_box(0, 0);
    // One below the table, the first index past its end, and the largest signed 16-bit number.
    for (const int sprite : {-1, gw2::kSpriteCount, 32767}) {
        Probe p;
        p.sprite = sprite;
        // The position lies 50 units in from the corner of the hero's box. A box that merely ran
        // backwards by a unit could still pass the overlap comparisons there, as the next test
        // shows, so this checks that a sprite without a record touches nothing, whichever of the
        // two is passed first.
        p.x = hero_box.left + 50;
        p.y = hero_box.top + 50;
        p.update_box();
        EXPECT_EQ(p.left, p.x);
        EXPECT_EQ(p.top, p.y);
        EXPECT_LT(p.right, p.left);
        EXPECT_LT(p.bottom, p.top);
        EXPECT_FALSE(keld::overlaps(p, hero_box)) << sprite;
        EXPECT_FALSE(keld::overlaps(hero_box, p)) << sprite;
        EXPECT_EQ(p.draw_x(), p.x >> 4);
    }
}

TEST_F(ObjectTest, ATableSpriteWithAnInvertedBoxIsComparedAsItIs) {
    // The prize's record with its left edge a pixel right of its right edge: the box runs
    // backwards in x, and the four comparisons still find the hero's box around it.
    gw2::Bytes image = inert_image();
    const std::size_t record = gw2::kSpriteTableOffset + gw2::kSpriteRecordSize * kBlockSprite;
    // Within a sprite record, the word at byte 8 is the box's left edge and the one at byte 12 its
    // right edge. Only the left one is rewritten.
    const auto box_right = static_cast<std::int16_t>(gw2::read_u16(image, record + 12));
    gw2::put_u16(image, record + 8, static_cast<std::uint16_t>(box_right + 16));
    gw2::install_game_tables(image);

    Probe inverted;
    inverted.sprite = kBlockSprite;
    inverted.update_box();
    ASSERT_EQ(inverted.left, inverted.right + 16);
    Probe hero;
    hero.sprite = kHeroSprite;
    // The hero's box starts 16 units left of the inverted right edge and has to reach the left
    // edge 16 units beyond it, so it must be at least 33 units wide. The assertion below confirms
    // that before the overlap is judged.
    hero.put_box(inverted.right - 16, inverted.top);
    ASSERT_GE(hero.right, inverted.left);
    EXPECT_TRUE(keld::overlaps(inverted, hero));
    EXPECT_TRUE(keld::overlaps(hero, inverted));
}

// Stone round the edge, a stone block at cell (4, 3), a plank (solid on top only) at
// cells 3 … 5 of row 5.
gw2::Level clip_level() {
    return level_of({
        "##########",
        "#........#",
        "#........#",
        "#...#....#",
        "#........#",
        "#..---...#",
        "#........#",
        "##########",
    });
}

TEST_F(ObjectTest, ClippingAtExactTileEdges) {
    const TileMap map = clip_level();
    // Measures the block sprite's box, from which the cases compute their corners. Both sides must
    // stay under 256, so that a box set at a cell's left edge, such as 7 * 256, lies over that one
    // column only.
    Probe shape;
    shape.sprite = kBlockSprite;
    shape.put_box(0, 0);
    const int w = shape.width();
    const int h = shape.height();
    ASSERT_LT(w, 256);
    ASSERT_LT(h, 256);

    struct Case {
        const char* what;
        int left, top; // box corner before the motion
        int dx, dy;
        int end_left, end_top;
        bool floor, ceiling, left_hit, right_hit;
    };
    const int row3 = 3 * 256;
    // The block at (4, 3) covers x 1024 to 1279 and y 768 to 1023, so a box is free up to a right
    // edge of 1023 or from a left edge of 1280. A hit flag needs an actual push: coming to rest
    // exactly on the free edge sets none. The floor shows it: from a bottom of 1781, 10 units
    // reach 1791 without a hit, while 11 reach 1792 and are pushed back to 1791 with hit_floor
    // set.
    const Case cases[] = {
        {"right by a whole tile into the block", 1023 - w + 1, row3, 256, 0, 1023 - w + 1, row3, false, false, false,
         true},
        {"right one unit into the block", 1023 - w + 1, row3, 1, 0, 1023 - w + 1, row3, false, false, false, true},
        {"right up to the block's edge", 1022 - w + 1, row3, 1, 0, 1023 - w + 1, row3, false, false, false, false},
        {"left one unit into the block", 1280, row3, -1, 0, 1280, row3, false, false, true, false},
        {"left up to the block's edge", 1281, row3, -1, 0, 1280, row3, false, false, false, false},
        {"left by a whole tile into the block", 1280, row3, -256, 0, 1280, row3, false, false, true, false},
        {"down onto the floor", 7 * 256, 1791 - h + 1 - 10, 0, 11, 7 * 256, 1791 - h + 1, true, false, false, false},
        {"down to the floor's edge", 7 * 256, 1791 - h + 1 - 10, 0, 10, 7 * 256, 1791 - h + 1, false, false, false,
         false},
        {"down onto the plank", 3 * 256, 1279 - h + 1 - 5, 0, 20, 3 * 256, 1279 - h + 1, true, false, false, false},
        {"up through the plank", 3 * 256, 1536, 0, -20, 3 * 256, 1516, false, false, false, false},
        {"up into the ceiling", 7 * 256, 256, 0, -1, 7 * 256, 256, false, true, false, false},
        {"sideways into the plank's row", 2 * 256 + 256 - w - 1, 5 * 256, 100, 0, 2 * 256 + 256 - w - 1 + 100, 5 * 256,
         false, false, false, false},
        {"starting inside the block", 1100, 800, 10, 10, 1110, 810, false, false, false, false},
        // The horizontal push comes first, so the box slides up past the block's corner.
        {"diagonal past the block's corner", 1023 - w + 1 - 10, 1024 + 5, 20, -20, 1023 - w + 1, 1009, false, false,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.sprite = kBlockSprite;
        // put_box also saves the old box, so clipping can tell which side the motion came from.
        // The position must change only after it, with update_box before the clips. That memory is
        // why a box that starts inside the block is not pushed out.
        p.put_box(c.left, c.top);
        p.x += c.dx;
        p.y += c.dy;
        p.update_box();
        // clip_x has to run first. In the diagonal case the right edge reaches 1033 and the top
        // 1009, both inside the block. Pushing x back to 1023 clears the column, so clip_y finds
        // nothing; in the other order the block would count as a ceiling.
        p.clip_x(map);
        p.clip_y(map);
        EXPECT_EQ(p.left, c.end_left);
        EXPECT_EQ(p.top, c.end_top);
        EXPECT_EQ(p.right - p.left + 1, w);
        EXPECT_EQ(p.bottom - p.top + 1, h);
        EXPECT_EQ(p.hit_floor, c.floor);
        EXPECT_EQ(p.hit_ceiling, c.ceiling);
        EXPECT_EQ(p.hit_left, c.left_hit);
        EXPECT_EQ(p.hit_right, c.right_hit);
    }
}

TEST_F(ObjectTest, ProbeFloorOnlyForALandedBox) {
    const TileMap map = clip_level();
    struct Case {
        const char* what;
        int left, bottom;
        bool floor;
    };
    // The probe needs an odd bottom and looks at the row below the bottom's own row, not at the
    // next unit down. So 1789, in row 6, finds the floor in row 7 although it ends two units short
    // of it, while the even 1790 does not.
    const Case cases[] = {
        {"landed on the floor", 7 * 256, 1791, true},
        {"on the plank", 3 * 256, 1279, true},
        {"even bottom above the floor", 7 * 256, 1790, false},
        {"odd bottom in the cell above the floor", 7 * 256, 1789, true},
        {"odd bottom over an open cell", 7 * 256, 1535, false},
        {"beside the plank", 6 * 256 + 10, 1279, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.sprite = kBlockSprite;
        // The first call only gives the box its edges, because height() is computed from them; the
        // second then places the bottom where the case wants it.
        p.put_box(0, 0);
        p.put_box(c.left, c.bottom - p.height() + 1);
        p.probe_floor(map);
        EXPECT_EQ(p.hit_floor, c.floor);
    }
    EXPECT_EQ(keld::tile_at(map, -1, 0), 0);
    EXPECT_EQ(keld::tile_at(map, 0, map.height), 0);
    EXPECT_FALSE(keld::solid_at(map, map.width, 3, gw2::TileSide::top)) << "outside the map is tile 0, open";
}

TEST_F(ObjectTest, ActivationAndLeaveWindowsAtTheirEdges) {
    constexpr int vx = 10, vy = 20;
    struct Case {
        const char* what;
        int tile_left, tile_top, tile_right, tile_bottom;
        bool wakes, stays;
    };
    // Waking takes right >= vx - 1, bottom >= vy - 1, left <= vx + 22 and top <= vy + 11. Staying
    // takes right >= vx - 8, bottom >= vy - 8, left <= vx + 28 and top <= vy + 18. The second
    // window is wider on each side, so an enemy woken at the edge is not dropped again at once.
    // Each limit is tested at its last passing and first failing value.
    const Case cases[] = {
        {"in the view", 15, 25, 15, 25, true, true},
        {"right edge at vx - 1", vx - 3, 25, vx - 1, 25, true, true},
        {"right edge at vx - 2", vx - 3, 25, vx - 2, 25, false, true},
        {"bottom at vy - 1", 15, vy - 3, 15, vy - 1, true, true},
        {"bottom at vy - 2", 15, vy - 3, 15, vy - 2, false, true},
        {"left at vx + 22", vx + 22, 25, vx + 23, 25, true, true},
        {"left at vx + 23", vx + 23, 25, vx + 24, 25, false, true},
        {"top at vy + 11", 15, vy + 11, 15, vy + 12, true, true},
        {"top at vy + 12", 15, vy + 12, 15, vy + 13, false, true},
        {"right edge at vx - 8", vx - 9, 25, vx - 8, 25, false, true},
        {"right edge at vx - 9", vx - 10, 25, vx - 9, 25, false, false},
        {"bottom at vy - 8", 15, vy - 9, 15, vy - 8, false, true},
        {"bottom at vy - 9", 15, vy - 10, 15, vy - 9, false, false},
        {"left at vx + 28", vx + 28, 25, vx + 29, 25, false, true},
        {"left at vx + 29", vx + 29, 25, vx + 30, 25, false, false},
        {"top at vy + 18", 15, vy + 18, 15, vy + 19, false, true},
        {"top at vy + 19", 15, vy + 19, 15, vy + 20, false, false},
    };
    keld::WorldContext context;
    context.view_x = vx;
    context.view_y = vy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 12 and 13 lie on both sides of the rule for leaving: kinds below 13 keep their kind and
        // only become inactive, the others have it set to 0.
        for (const int kind : {12, 13}) {
            keld::Enemy e;
            e.context = &context;
            e.kind = kind;
            e.active = true;
            e.tile_left = c.tile_left;
            e.tile_top = c.tile_top;
            e.tile_right = c.tile_right;
            e.tile_bottom = c.tile_bottom;
            EXPECT_EQ(e.in_activation_window(vx, vy), c.wakes);
            e.leave_check();
            EXPECT_EQ(e.active, c.stays);
            EXPECT_EQ(e.kind, c.stays || kind < 13 ? kind : 0) << "kinds from 13 on are gone once they leave";
        }
    }
}

TEST_F(ObjectTest, RandomNumbersStepTheSharedIndexAndWrap) {
    int index = 254;
    // The index moves first and is read afterwards: 254 gives entry 255, and the next call wraps
    // to entry 0.
    const int a = keld::next_random(index);
    EXPECT_EQ(index, 255);
    const int b = keld::next_random(index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(a, gw2::table_byte(gw2::kRandomTable + 255));
    EXPECT_EQ(b, gw2::table_byte(gw2::kRandomTable));
}

} // namespace
