/*
 * Plays the hero tick by tick with scripted controls on small maps drawn as text, then checks his
 * state, position, sounds and shot trails. A map becomes a SmallWorld, w.run advances it by a
 * number of ticks with one input, and the sounds gather in a log that times_heard counts. Many
 * tests first call settle, which lets him land and empties that log, so later counts start from
 * zero. Positions use 256 units to a cell, y grows downward, and bottom is the last unit inside
 * the hero, one less than the top of the floor he stands on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "tests/world/small_world.h"

namespace keld::testing {
namespace {

constexpr std::uint32_t kJumpSound = 3;
constexpr std::uint32_t kLandSound = 4;
constexpr std::uint32_t kHitSound = 5;
constexpr std::uint32_t kMissSound = 6;
constexpr std::uint32_t kEmptyGunSound = 7;
constexpr std::uint32_t kReloadSound = 13;
constexpr std::uint32_t kHeadBumpSound = 24;

// Direction 0 is up, 2 right, 4 down, 6 left, odd numbers lie between, and 8 means none. The two
// flags after it are jump and fire.
const PlayerInput kJump = controls(8, true);
const PlayerInput kFire = controls(8, false, true);

// Row 9 is the floor; the hero lands on it a few ticks after the start.
constexpr std::array<std::string_view, 10> kRoom{
    "########################", "#......................#", "#......................#", "#......................#",
    "#......................#", "#......................#", "#......................#", "#..P...................#",
    "#......................#", "########################",
};
constexpr std::int32_t kRoomFloorTop = 9 * 256;

// Needs a map whose floor is row 9, as 12 ticks must bring him to rest with his feet at 9 * 256 -
// 1 = 2303. The log is cleared last, so that sounds of the landing are not counted by the test.
void settle(SmallWorld& w) {
    w.run(12);
    ASSERT_EQ(w.hero().state.id, Player::kStanding);
    ASSERT_EQ(w.hero().bottom, kRoomFloorTop - 1);
    w.heard.clear();
}

TEST(HeroJump, AHeldButtonJumpsOnceAndMustBeReleasedToJumpAgain) {
    SmallWorld w(kRoom);
    settle(w);
    w.run(1, kJump);
    EXPECT_EQ(w.hero().state.id, Player::kRising);
    w.run(150, kJump); // up, down and standing again with the button still held
    EXPECT_EQ(w.hero().state.id, Player::kStanding);
    EXPECT_EQ(w.times_heard(kJumpSound), 1);
    EXPECT_EQ(w.times_heard(kLandSound), 1);
    // One tick without the button is enough to arm the jump again. In the 150 ticks before it, the
    // held button did nothing after he landed.
    w.run(1);
    w.run(1, kJump);
    EXPECT_EQ(w.hero().state.id, Player::kRising);
    EXPECT_EQ(w.times_heard(kJumpSound), 2);
}

TEST(HeroJump, AimingUpAHeldButtonJumpsAgainOnLanding) {
    SmallWorld w(kRoom);
    settle(w);
    w.run(150, controls(0, true));
    EXPECT_GE(w.times_heard(kJumpSound), 2);
}

TEST(HeroJump, RisesAboutThreeTilesWhileHeldAndLessWhenReleasedEarly) {
    // Releasing ends the steady rise at the next tick; holding ends it after 14 ticks of
    // rising, which begin on the tick after the jump.
    struct Case {
        int held_ticks;
        std::int32_t min_rise, max_rise; // world units, 256 a tile
    };
    // Held, he must rise 2.7 to 3.5 tiles; let go after 4 ticks, 0.4 to 1.8. The ranges do not
    // overlap, so a jump that ignored the release would fail the second case.
    for (const Case c : {Case{100, 700, 900}, Case{4, 100, 450}}) {
        SmallWorld w(kRoom);
        settle(w);
        const std::int32_t start = w.hero().y;
        std::int32_t top = start;
        for (int t = 0; t < 100; ++t) {
            w.run(1, t < c.held_ticks ? kJump : kNone);
            // Tick 0 makes the jump and ticks 1 to 14 are the steady rise, so its end shows after
            // t = 14. The short case has left the rise well before that.
            if (t == 14 && c.held_ticks > 14) {
                EXPECT_EQ(w.hero().state.id, Player::kRiseEnd);
            }
            top = std::min(top, w.hero().y);
        }
        EXPECT_GE(start - top, c.min_rise) << "held " << c.held_ticks;
        EXPECT_LE(start - top, c.max_rise) << "held " << c.held_ticks;
        EXPECT_EQ(w.hero().y, start) << "back on the floor";
    }
}

TEST(HeroJump, BumpsHisHeadOnALowCeilingAndFalls) {
    static constexpr std::array<std::string_view, 10> kLowRoom{
        "########################", "########################", "########################", "########################",
        "########################", "########################", "#......................#", "#..P...................#",
        "#......................#", "########################"};
    SmallWorld w(kLowRoom);
    settle(w);
    // Stops on the very tick of the bump, because the speed of 0 and the contact with the ceiling
    // are checked at that moment, before the fall gathers pace. Rows 0 to 5 are stone, so the
    // ceiling's underside is at 6 * 256 = 1536.
    for (int t = 0; t < 20 && w.times_heard(kHeadBumpSound) == 0; ++t) w.run(1, kJump);
    EXPECT_EQ(w.times_heard(kHeadBumpSound), 1);
    EXPECT_EQ(w.hero().top, 6 * 256);
    EXPECT_EQ(w.hero().speed_y, 0);
    EXPECT_EQ(w.hero().state.id, Player::kFalling);
}

TEST(HeroAirControl, ALeapCarriesSpeedOnlyWhenStartedLevel) {
    struct Case {
        int direction;
        std::int32_t speed_x;
    };
    for (const Case c : {Case{2, 24}, Case{1, 0}, Case{3, 0}, Case{8, 0}}) {
        SmallWorld w(kRoom);
        settle(w);
        // He faces right in all four cases, so the speed of 24 comes from pressing level right and
        // not from his facing. The diagonals 1 and 3 give none.
        w.hero().dir_x = 1;
        w.run(1, controls(c.direction, true));
        EXPECT_EQ(w.hero().state.id, Player::kRising) << c.direction;
        EXPECT_EQ(w.hero().speed_x, c.speed_x) << c.direction;
    }
}

TEST(HeroAirControl, SteeringAgainstALeapTurnsHimOnlyOnceTheMotionReverses) {
    SmallWorld w(kRoom);
    settle(w);
    w.run(1, controls(2, true));
    ASSERT_EQ(w.hero().speed_x, 24);
    const std::int32_t x0 = w.hero().x;
    // Steering left takes 2 from the speed each tick, and the move uses the reduced speed: 24
    // becomes 22 and he moves 22. After 12 such ticks it is 24 - 24 = 0.
    w.run(1, controls(6, true));
    EXPECT_EQ(w.hero().speed_x, 22);
    EXPECT_EQ(w.hero().dir_x, 1);
    EXPECT_EQ(w.hero().x, x0 + 22);
    w.run(11, controls(6, true)); // 20, 18, … 0: still drifting right or still
    EXPECT_EQ(w.hero().speed_x, 0);
    EXPECT_EQ(w.hero().dir_x, 1);
    // A speed of 0 does not turn him. The thirteenth tick brings -2, and facing and sprite change
    // in that same tick.
    w.run(1, controls(6, true));
    EXPECT_EQ(w.hero().speed_x, -2);
    EXPECT_EQ(w.hero().dir_x, -1);
    EXPECT_EQ(w.hero().sprite, w.hero().state.sprite_left);
    // Without a direction the speed is kept for later but not applied.
    const std::int32_t x1 = w.hero().x;
    w.run(1, controls(8, true));
    EXPECT_EQ(w.hero().x, x1);
    EXPECT_EQ(w.hero().speed_x, -2);
}

TEST(HeroDrop, CrouchAndJumpDropsThroughAPlatformButNotThroughStone) {
    static constexpr std::array<std::string_view, 10> kPlank{
        "########################", "#......................#", "#......................#", "#..P...................#",
        "#......................#", "#.<-------->...........#", "#......................#", "#......................#",
        "#......................#", "########################"};
    static constexpr std::array<std::string_view, 10> kStone{
        "########################", "#......................#", "#......................#", "#..P...................#",
        "#......................#", "#.##########...........#", "#......................#", "#......................#",
        "#......................#", "########################"};
    struct Case {
        std::span<const std::string_view> rows;
        std::int32_t bottom_after;
        int jump_sounds;
    };
    // Both maps hold him up at row 5, feet at 1279. The plank lets him through to the floor at
    // 2303 with one jump sound; stone keeps him where he is, and no jump is heard.
    for (const Case c : {Case{kPlank, 9 * 256 - 1, 1}, Case{kStone, 5 * 256 - 1, 0}}) {
        SmallWorld w(c.rows);
        w.run(12);
        ASSERT_EQ(w.hero().bottom, 5 * 256 - 1);
        w.run(2, controls(4));
        ASSERT_EQ(w.hero().state.id, Player::kCrouch);
        // 40 ticks cover the fall of four cells. The button stays down throughout, yet the floor
        // at row 9 is stone, so the drop is not repeated. With down still held he ends in a
        // crouch.
        w.run(40, controls(4, true));
        EXPECT_EQ(w.hero().bottom, c.bottom_after);
        EXPECT_EQ(w.times_heard(kJumpSound), c.jump_sounds);
        EXPECT_EQ(w.hero().state.id, Player::kCrouch);
    }
}

TEST(HeroGun, AnEmptyGunClicksStepsForwardAndDoesNotReload) {
    SmallWorld w(kRoom);
    settle(w);
    w.hero().ammo = 0;
    const std::int32_t x0 = w.hero().x;
    w.run(2, kFire);
    EXPECT_EQ(w.times_heard(kEmptyGunSound), 1);
    // The click still moves him 64 units, a quarter of a cell, to the right, the way he faces
    // after the start.
    EXPECT_EQ(w.hero().x, x0 + 64);
    EXPECT_EQ(w.hero().state.id, Player::kStanding);
    EXPECT_EQ(w.hero().ammo, 0);
    EXPECT_TRUE(w.hero().trails.empty());
    w.run(5, kFire); // held: no second shot until released
    EXPECT_EQ(w.times_heard(kEmptyGunSound), 1);
}

TEST(HeroGun, StandingStillReloadsOneShellAtATime) {
    SmallWorld w(kRoom);
    settle(w);
    w.hero().ammo = 5;
    // Thirty quiet ticks pass without effect and the next one starts the reload. From 5 shells,
    // three loads with a sound each bring him to 8, where he stops and stands again.
    w.run(30);
    EXPECT_EQ(w.hero().state.id, Player::kStanding);
    w.run(1);
    EXPECT_EQ(w.hero().state.id, Player::kReloading);
    w.run(200);
    EXPECT_EQ(w.hero().ammo, 8);
    EXPECT_EQ(w.times_heard(kReloadSound), 3);
    EXPECT_EQ(w.hero().state.id, Player::kStanding);
}

// A target that stands still and shows where a shot met it: 224 units square.
Enemy& add_target(World& world, std::int32_t centre_x, std::int32_t centre_y) {
    Enemy& target = world.spawn(3, centre_x - 128, centre_y - 128, 1, 3056);
    target.active = true;
    target.shootable = true;
    target.damageable = true;
    // 9 points let the target outlive a hit, so a test can look it up afterwards and count what it
    // lost.
    target.hit_points = 9;
    return target;
}

TEST(HeroGun, ALevelShotTriesThreeHeightsAndTheFirstRayToMeetAnythingEndsIt) {
    // Wider than the gun's reach, so that a ray can leave it without meeting the far wall.
    // The hero stands with his feet at row 9: the rays run at rows 8, 8 and 7.
    static constexpr std::array<std::string_view, 10> kOpen{
        "########################################", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#..P...................................#",
        "#......................................#", "########################################"};
    static constexpr std::array<std::string_view, 10> kLowWall{
        "########################################", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#......................................#",
        "#......................................#", "#..P...................................#",
        "#.........#............................#", "########################################"};
    struct Case {
        const char* what;
        std::span<const std::string_view> rows;
        bool target;
        std::int32_t target_height; // below the hero's position
        int target_hits;
        std::uint32_t sound;
    };
    // The target is 3000 units to his right, at about column 14. At 160 below his position a lower
    // ray finds it, at 16 only the top one. In the last case the stone at column 10 of row 8 stops
    // a lower ray first, so the top ray is not fired and the target keeps its 9 points.
    const Case cases[] = {
        {"target at the gun's height", kOpen, true, 160, 1, kHitSound},
        {"target only at the top ray", kOpen, true, 16, 1, kHitSound},
        {"no target", kOpen, false, 0, 0, kMissSound},
        {"a low wall stops the shot before the top ray is tried", kLowWall, true, 16, 0, kHitSound},
    };
    for (const Case& c : cases) {
        SmallWorld w(c.rows);
        settle(w);
        Player& hero = w.hero();
        Enemy* target = c.target ? &add_target(w.world, hero.x + 3000, hero.y + c.target_height) : nullptr;
        const int serial = target != nullptr ? target->serial : 0;
        w.run(2, kFire);
        EXPECT_EQ(w.times_heard(c.sound), 1) << c.what;
        EXPECT_EQ(hero.ammo, 7) << c.what;
        if (serial != 0) {
            EXPECT_EQ(9 - w.world.find_object(serial, 3)->hit_points, c.target_hits) << c.what;
        }
        // An impact mark is told from the other trails by a dir_x of 0. It has to be there exactly
        // when the shot met something, stone or target.
        const bool puff =
            std::any_of(hero.trails.begin(), hero.trails.end(), [](const Trail& t) { return t.dir_x == 0; });
        EXPECT_EQ(puff, c.sound == kHitSound) << c.what;
    }
}

TEST(HeroGun, AnUpwardSpreadGoesOnPastAWallAndStopsAtTheFirstObject) {
    // The steepest ray meets the ceiling; the next meets the first target; the third,
    // which would meet the second target, is not fired.
    static constexpr std::array<std::string_view, 10> kHall{
        "########################", "########################", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#", "#..P...................#",
        "#......................#", "########################"};
    SmallWorld w(kHall);
    settle(w);
    Player& hero = w.hero();
    hero.dir_x = 1;
    const std::int32_t mx = hero.x + 288; // the muzzle, aiming up and facing right
    const std::int32_t my = hero.y + 16;
    // Eight steps of 128 across and 128 up lie on the middle ray, eight of 128 across and 88 up on
    // the flattest. That puts the targets 1024 - 704 = 320 units apart in height, more than their
    // size of 224, so one does not cover the other.
    const int first = add_target(w.world, mx + 8 * 128, my - 8 * 128).serial; // on the middle ray
    const int second = add_target(w.world, mx + 8 * 128, my - 8 * 88).serial; // on the flattest ray
    w.run(2, controls(1));
    ASSERT_EQ(hero.state.id, Player::kAimUp);
    w.run(2, controls(1, false, true));
    EXPECT_EQ(w.world.find_object(first, 3)->hit_points, 8);
    EXPECT_EQ(w.world.find_object(second, 3)->hit_points, 9);
    EXPECT_EQ(w.times_heard(kHitSound), 1);
    ASSERT_FALSE(hero.trails.empty());
    EXPECT_EQ(hero.trails.back().state.id, Player::kImpact);
    EXPECT_EQ(hero.trails.back().x, mx + 8 * 128 - 64);
    EXPECT_EQ(hero.trails.back().y, my - 8 * 128 - 64);
}

} // namespace
} // namespace keld::testing

namespace keld::testing {
namespace {

// What the levels' reach check assumes of the hero: a step three cells up, three cells
// across, and a leap over a gap three cells wide. Held jump and direction from a standstill.
TEST(HeroReach, ClimbsThreeCellsAndLeapsAThreeCellGapAsTheLevelsAssume) {
    static constexpr std::array<std::string_view, 13> kStep{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#", "#......................#",
        "#......######..........#", "#...P..######..........#", "#......######..........#", "########################",
        "########################"};
    static constexpr std::array<std::string_view, 13> kGap{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#", "#......................#",
        "#......................#", "#.....P................#", "#......................#", "#######...##############",
        "#######^^^##############"};
    struct Case {
        const char* what;
        std::span<const std::string_view> rows;
        std::int32_t start_x; // where the leap starts
        std::int32_t feet_after;
        int min_column_after;
    };
    // The ledge top is row 8 over a floor at row 11, so his feet must end at 2047, at column 7 or
    // beyond. The gap spans columns 7 to 9: he leaves from column 6 and must stand at column 10 or
    // later, feet at 2815.
    for (const Case c :
         {Case{"three up", kStep, 4 * 256, 8 * 256 - 1, 7}, Case{"three across", kGap, 6 * 256, 11 * 256 - 1, 10}}) {
        SmallWorld w(c.rows);
        w.run(12);
        w.hero().x = c.start_x;
        // Right stays pressed after he lands, so 80 ticks must be enough for the leap and yet not
        // take him off the far end of the ledge.
        w.run(80, controls(2, true));
        EXPECT_EQ(w.world.outcome, 0) << c.what;
        EXPECT_EQ(w.hero().bottom, c.feet_after) << c.what;
        EXPECT_GE(w.hero().tile_left, c.min_column_after) << c.what;
    }
}

} // namespace
} // namespace keld::testing
