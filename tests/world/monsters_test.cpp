/*
 * Puts single enemies on small maps drawn as text and checks when they turn, bounce, call helpers,
 * fire or vanish. Some tests advance the whole world with w.run and watch one object after each
 * tick; others call its think or react routine directly by number, to control exactly how often it
 * runs. Objects that may disappear are found again by serial and kind, and a null answer means
 * they are gone. Positions use 256 units to a cell.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "formats/load_image_layout.h"
#include "tests/world/small_world.h"
#include "world/object_kinds.h"

namespace keld::testing {
namespace {

// The value the next draw from the shared random table will give.
int upcoming_random(const World& world) {
    // Looks one place ahead without moving the index, and the mask takes 255 back to entry 0. It
    // foretells a draw only if nothing else draws first.
    return gw2::table_byte(static_cast<std::uint16_t>(gw2::kRandomTable + ((world.random_index + 1) & 0xFF)));
}

TEST(Walker, TurnsAtBothEndsOfALedgeAndPausesItsThinkingAfterATurn) {
    // A crawler on a ledge five cells wide; the hero stands far below and off to the side.
    static constexpr std::array<std::string_view, 12> kLedge{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#...........1..........#", "#.........mmmmm........#", "#......................#",
        "#......................#", "#P.....................#", "#......................#", "########################"};
    SmallWorld w(kLedge);
    Enemy& crawler = w.first(kind::kCrawler);
    int turns = 0;
    for (int t = 0; t < 900; ++t) {
        const int facing = crawler.dir_x;
        const int pause_before = crawler.think_delay;
        const int random = upcoming_random(w.world);
        w.run(1);
        ASSERT_TRUE(crawler.active);
        // It turns as soon as its leading edge has stepped past the ledge's end.
        EXPECT_GE(crawler.left, 10 * 256 - 40) << t;
        // The ledge is columns 10 to 14, units 2560 to 3839. Each side allows 40 units for the
        // step that goes over the edge.
        EXPECT_LT(crawler.right, 15 * 256 + 40) << t;
        if (crawler.dir_x == facing) continue;
        ++turns;
        // The pause is counted in state ends; one may have passed in this very tick.
        if (pause_before == 0) {
            // The top three bits of the byte give a pause of 0 to 7: a draw of 252 gives 7. Turns
            // made during a pause are left to the next test.
            EXPECT_EQ(crawler.think_delay, random >> 5) << t;
        }
    }
    EXPECT_GE(turns, 4);
}

TEST(Walker, ASecondTurnDuringAPauseCancelsIt) {
    static constexpr std::array<std::string_view, 12> kLedge{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#...........1..........#", "#.........mmmmm........#", "#......................#",
        "#......................#", "#P.....................#", "#......................#", "########################"};
    SmallWorld w(kLedge);
    Enemy& crawler = w.first(kind::kCrawler);
    crawler.think_delay = 30; // longer than a walk across the ledge
    const int facing = crawler.dir_x;
    for (int t = 0; t < 400 && crawler.dir_x == facing; ++t) w.run(1);
    ASSERT_NE(crawler.dir_x, facing);
    EXPECT_EQ(crawler.think_delay, 0);
}

TEST(Hopper, TurnsBackOnLandingOnlyAfterBumpingAWallDuringTheHop) {
    // The hopper leaps at the hero; a pillar in between stops the leap.
    static constexpr std::array<std::string_view, 12> kOpen{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#", "#......................#",
        "#......................#", "#....9.....P...........#", "#......................#", "########################"};
    static constexpr std::array<std::string_view, 12> kPillar{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#.........#............#", "#.........#............#", "#.........#............#",
        "#.........#............#", "#....9....#..P.........#", "#.........#............#", "########################"};
    struct Case {
        const char* what;
        std::span<const std::string_view> rows;
        int facing_after;
        int pause_after;
    };
    // On the open floor nothing stops the hop, so the hopper keeps facing right and pauses for 7.
    // The pillar at column 10 stands between the hopper at column 5 and the hero: it bumps,
    // remembers that, and on landing turns left with no pause.
    for (const Case c : {Case{"open floor", kOpen, 1, 7}, Case{"pillar", kPillar, -1, 0}}) {
        SmallWorld w(c.rows);
        w.world.invincible = true; // the hopper may land on him
        Enemy& hopper = w.first(kind::kHopper);
        hopper.active = true; // below the view of so small a map
        bool leapt = false;
        bool landed = false;
        for (int t = 0; t < 300 && !landed; ++t) {
            w.run(1);
            // State 4336 is the leap and 4256 the landing. The landing counts only after a leap
            // has been seen, and the loop ends on that tick, before the pause can run down.
            if (hopper.state.id == 4336) leapt = true;
            landed = leapt && hopper.state.id == 4256;
        }
        ASSERT_TRUE(landed) << c.what;
        EXPECT_EQ(hopper.dir_x, c.facing_after) << c.what;
        EXPECT_EQ(hopper.think_delay, c.pause_after) << c.what;
        // Landing uses up the memory of the bump, so the next hop starts without it.
        EXPECT_FALSE(hopper.bumped) << c.what;
        EXPECT_EQ(hopper.bottom, 11 * 256 - 1) << c.what;
    }
}

TEST(Debris, FliesBackFromAWallAtHalfSpeedAndSinksIntoTheFloor) {
    static constexpr std::array<std::string_view, 12> kRoom{
        "########################", "#......................#", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#", "#......................#",
        "#......................#", "#.............P........#", "#......................#", "########################"};
    SmallWorld w(kRoom);
    Enemy& piece = w.world.spawn(kind::kEffect, 2 * 256, 8 * 256, -1, 3416);
    piece.active = true;
    // Sent left and upward at the wall in column 0. On contact 30 is halved and turned round to
    // 15, and the piece is put back at 256, the first unit outside that wall.
    piece.speed_x = -30;
    piece.speed_y = -40;
    const int serial = piece.serial;
    bool bounced = false;
    for (int t = 0; t < 200; ++t) {
        w.run(1);
        Enemy& e = *w.world.find_object(serial, 18);
        if (!bounced && e.dir_x == 1) {
            bounced = true;
            EXPECT_EQ(e.speed_x, 15);
            EXPECT_EQ(e.left, 256) << "pushed out of the wall";
        }
        // State 3496 marks the landing. The piece is first exactly on the floor at 2815 and only a
        // tick later 128 lower, so the two checks have to be one tick apart.
        if (e.state.id == 3496) {
            EXPECT_TRUE(bounced);
            EXPECT_EQ(e.bottom, 11 * 256 - 1) << "landed";
            w.run(1);
            EXPECT_EQ(w.world.find_object(serial, 18)->bottom, 11 * 256 - 1 + 128) << "sunk half a tile";
            return;
        }
    }
    FAIL() << "the debris never came to rest";
}

TEST(Ricochet, BouncesTwelveTimesAndVanishesOnTheThirteenth) {
    // A corridor one cell high: the orb bounces off floor and ceiling every few ticks.
    static constexpr std::array<std::string_view, 12> kCorridor{
        "########################", "#......................#", "#......................#", "########################",
        "#......................#", "########################", "#......................#", "#......................#",
        "#......................#", "#P.....................#", "#......................#", "########################"};
    SmallWorld w(kCorridor);
    Enemy& orb = w.world.spawn(kind::kWardenOrb, 4 * 256, 4 * 256 + 384, 1, 4916);
    orb.active = true;
    orb.dir_y = 1;
    const int serial = orb.serial;
    int last_count = 0;
    for (int t = 0; t < 90; ++t) {
        w.run(1);
        const Enemy* e = w.world.find_object(serial, 17);
        if (e == nullptr) {
            // The count in aux is read after each tick, so bounces in the tick that removes the
            // orb go unseen. A last reading of 11 therefore fits the thirteenth bounce as well as
            // 12 does.
            EXPECT_GE(last_count, 11);
            EXPECT_LE(last_count, 12);
            return;
        }
        EXPECT_LE(e->aux, 12);
        last_count = e->aux;
    }
    FAIL() << "the orb outlived its bounces";
}

// A drake in a wide hall, with the hero far enough away that nothing else happens.
constexpr std::array<std::string_view, 12> kHall{
    "########################################", "#......................................#",
    "#......................................#", "#.......Y..............................#",
    "#......................................#", "#......................................#",
    "#......................................#", "#......................................#",
    "#......................................#", "#...........................P..........#",
    "#......................................#", "########################################"};

constexpr std::uint16_t kBoss = 21471;
constexpr std::uint16_t kVolley = 21766;

// Runs one of the drake's think routines `n` times, as its states would.
void run_routine(SmallWorld& w, Enemy& drake, std::uint16_t routine, int n) {
    // No world tick happens between the calls, so the hero and the minions do not act and each
    // call adds exactly one run.
    for (int run = 0; run < n; ++run) drake.think(routine, w.map());
}

int count_kind(const World& world, int kind) {
    int n = 0;
    for (const Enemy& e : world.objects) n += e.kind == kind ? 1 : 0;
    return n;
}

TEST(Boss, CallsBothMinionsOnItsThreeHundredAndFirstRun) {
    SmallWorld w(kHall);
    Enemy& drake = w.first(kind::kDrake);
    // The wait has to pass 300, not just reach it: 300 runs call nothing, and the next one calls
    // both minions, four cells apart and three below the drake.
    run_routine(w, drake, kBoss, 300);
    EXPECT_EQ(count_kind(w.world, 14), 0);
    run_routine(w, drake, kBoss, 1);
    ASSERT_EQ(count_kind(w.world, 14), 2);
    const Enemy* first = w.world.find_object(drake.minion_a, 14);
    const Enemy* second = w.world.find_object(drake.minion_b, 14);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->aux, 8) << "the first minion is the faster";
    EXPECT_EQ(second->aux, 6);
    EXPECT_EQ(second->x - first->x, 1024);
    EXPECT_EQ(first->y, drake.y + 768);
    EXPECT_EQ(first->hit_points, 2);
    EXPECT_TRUE(first->shootable && first->damageable);
    EXPECT_EQ(drake.state.id, 4536);
    EXPECT_EQ(drake.timer_a, 0);
}

TEST(Boss, ReplacesADeadMinionAfterThreeHundredRunsAndItsAttackDelaysTheSecond) {
    SmallWorld w(kHall);
    Enemy& drake = w.first(kind::kDrake);
    run_routine(w, drake, kBoss, 301);
    ASSERT_EQ(count_kind(w.world, 14), 2);
    // The first minion dies; its replacement comes on the 301st run after.
    w.world.find_object(drake.minion_a, 14)->kind = 0;
    // The drake's first attack, on run 331, falls inside this wait but does not prolong it: the
    // new first minion is there on run 602, which is 301 + 301. The attack clears the second
    // minion's counter, not this one.
    run_routine(w, drake, kBoss, 300);
    EXPECT_EQ(count_kind(w.world, 14), 1);
    run_routine(w, drake, kBoss, 1);
    EXPECT_EQ(count_kind(w.world, 14), 2);

    // The drake attacked on run 331 and attacks again on run 662. The second minion dies
    // now, on run 602, and the attack clears the count it starts ...
    EXPECT_EQ(drake.attack_timer, 602 - 331);
    w.world.find_object(drake.minion_b, 14)->kind = 0;
    // Runs 603 to 662, the last being the attack, 331 after the one before. Without the clearing,
    // timer_b would hold the runs counted since the second minion died.
    run_routine(w, drake, kBoss, 60);
    EXPECT_EQ(drake.attack_timer, 0);
    EXPECT_EQ(drake.state.id, 4556);
    EXPECT_EQ(drake.timer_b, 0) << "the attack clears the second minion's counter";
    EXPECT_EQ(w.world.sounds.back(), 23u);
    // ... so it needs 301 runs from the attack.
    const int second = drake.minion_b;
    // Runs 663 to 962. The next attack is not due before run 993, too late to clear the counter
    // again before the minion comes on run 963.
    run_routine(w, drake, kBoss, 300);
    EXPECT_EQ(drake.minion_b, second);
    // Calling the second minion also restarts the first one's wait.
    w.world.find_object(drake.minion_a, 14)->kind = 0;
    // A count above 0 makes the reset visible, and 50 is far from 300, so the first minion is not
    // called in the same run.
    drake.timer_a = 50;
    run_routine(w, drake, kBoss, 1);
    EXPECT_NE(drake.minion_b, second);
    EXPECT_NE(w.world.find_object(drake.minion_b, 14), nullptr);
    EXPECT_EQ(drake.timer_a, 0);
}

TEST(Volley, FiresFourEmbersOnItsSixtyFirstRunAndOnEveryRunAfter) {
    SmallWorld w(kHall);
    Enemy& drake = w.first(kind::kDrake);
    run_routine(w, drake, kVolley, 60);
    EXPECT_EQ(count_kind(w.world, 15), 0);
    run_routine(w, drake, kVolley, 1);
    // Has to stop the test on any other number, since the loop below takes one row of a four-row
    // table for each ember.
    ASSERT_EQ(count_kind(w.world, 15), 4);
    EXPECT_EQ(drake.state.id, 4496);
    struct Row {
        std::int32_t dx, dy, speed_x, speed_y;
    };
    // The embers leave as a fan, mirrored left and right: the outer pair at 30 across and 30 down,
    // the inner at 16 and 40. The rows stand in the order the embers have in the object list.
    constexpr Row kRows[] = {{0, 768, -30, 30}, {256, 1024, -16, 40}, {768, 1024, 16, 40}, {1024, 768, 30, 30}};
    std::size_t row = 0;
    for (const Enemy& e : w.world.objects) {
        if (e.kind != 15) continue;
        EXPECT_EQ(e.x - drake.x, kRows[row].dx);
        EXPECT_EQ(e.y - drake.y, kRows[row].dy);
        EXPECT_EQ(e.speed_x, kRows[row].speed_x);
        EXPECT_EQ(e.speed_y, kRows[row].speed_y);
        EXPECT_TRUE(e.active);
        EXPECT_FALSE(e.shootable);
        EXPECT_EQ(e.state.id, 4656);
        ++row;
    }
    run_routine(w, drake, kVolley, 1);
    EXPECT_EQ(count_kind(w.world, 15), 8);
}

TEST(Spider, ItsThreadLengthWrapsInSixteenBitsAndItsThreadIsDrawnFromTheAnchor) {
    static constexpr std::array<std::string_view, 12> kRoom{
        "########################", "#......................#", "#......................#", "#.........6............#",
        "#......................#", "#......................#", "#......................#", "#......................#",
        "#......................#", "#P.....................#", "#......................#", "########################"};
    struct Case {
        std::int32_t below_anchor; // world units
        bool climbs;
    };
    // Above the anchor reads as a long way down; 65536 more than the limit reads as short.
    for (const Case c : {Case{1536, false}, Case{1537, true}, Case{-16, true}, Case{65536 + 100, false}}) {
        SmallWorld w(kRoom);
        Enemy& spider = w.first(kind::kSpider);
        spider.dir_y = 1;
        spider.set_state(4456);
        // aux holds the anchor's height. The routine takes y - aux as an unsigned 16-bit length
        // and climbs above 1536, so -16 reads as 65520 and climbs, while 65636 reads as 100 and
        // does not.
        spider.y = spider.aux + c.below_anchor;
        // y was set by hand, so the current and the old box are both brought up to it; otherwise
        // they would still describe the spot where the spider began.
        spider.update_box();
        spider.save_old_box();
        spider.react(20858, w.map());
        EXPECT_EQ(spider.state.id, c.climbs ? 4476 : 4456) << c.below_anchor;
        EXPECT_EQ(spider.dir_y, c.climbs ? -1 : 1) << c.below_anchor;
    }
    SmallWorld w(kRoom);
    Enemy& spider = w.first(kind::kSpider);
    EXPECT_TRUE(spider.thread_sprites().empty()) << "no thread while it waits";
    spider.set_state(4456);
    // At 200 units down, thread pieces start at 0 and 128, and one more at 256 lies below the
    // spider. The knot comes last in the list, at the spider's own height.
    spider.y = spider.aux + 200;
    const auto sprites = spider.thread_sprites();
    ASSERT_EQ(sprites.size(), 4u); // thread at +0, +128, +256 then the knot
    EXPECT_EQ(sprites[0].sprite, 154);
    EXPECT_EQ(sprites[0].y, spider.aux);
    EXPECT_EQ(sprites[2].y, spider.aux + 256);
    EXPECT_EQ(sprites[0].x, spider.x + 64);
    EXPECT_EQ(sprites[3].sprite, 153);
    EXPECT_EQ(sprites[3].y, spider.y);
}

} // namespace
} // namespace keld::testing
