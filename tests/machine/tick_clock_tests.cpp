#include <gtest/gtest.h>

#include <cstdint>

#include "machine/machine.h"
#include "machine/tick_clock.h"

namespace keld {
namespace {

constexpr std::uint64_t kMillisecond = 1'000'000; // ns
constexpr std::uint64_t kStart = 5'000 * kMillisecond;

// A Machine whose game does nothing but count the ticks it is given.
class CountingGame {
public:
    CountingGame() {
        machine_.start_game_thread([this](Machine& m) {
            for (;;) {
                ++ticks_;
                m.hand_over_frame();
            }
        });
    }

    // One pass of the main loop at the given time; returns the ticks it ran.
    int pass(TickClock& clock, std::uint64_t now_ns) {
        clock.begin_pass(now_ns);
        int ran = 0;
        while (clock.take_tick()) {
            if (!machine_.run_frame()) break;
            machine_.sound_queue.clear();
            ++ran;
        }
        clock.end_pass();
        return ran;
    }

    // Read only between ticks, when the game thread is blocked.
    int ticks() const { return ticks_; }

private:
    gw2::GameData data_;
    Machine machine_{data_};
    int ticks_ = 0;
};

TEST(TickClock, AfterAStallTheNextPassRunsEightTicksAndDropsTheRest) {
    CountingGame game;
    TickClock clock(kStart);
    std::uint64_t now = kStart;
    for (int i = 0; i < 10; ++i) game.pass(clock, now += 16 * kMillisecond);
    const int before_stall = game.ticks();

    EXPECT_EQ(game.pass(clock, now += 2'000 * kMillisecond), 8);
    EXPECT_EQ(game.ticks(), before_stall + 8);
    EXPECT_LT(clock.lag_ns(), TickClock::kTickPeriodNs);
    EXPECT_EQ(game.pass(clock, now += kMillisecond), 0) << "time beyond 8 ticks is dropped";
}

TEST(TickClock, AClockThatStepsBackRunsNoTick) {
    TickClock clock(kStart);
    clock.begin_pass(kStart - 1'000 * kMillisecond);
    EXPECT_FALSE(clock.take_tick());
    EXPECT_EQ(clock.lag_ns(), 0.0);
}

class SteadyClockTest : public testing::TestWithParam<std::uint64_t> {};

TEST_P(SteadyClockTest, AMinuteGivesTheGame4205Ticks) {
    const std::uint64_t pass_interval = GetParam();
    CountingGame game;
    TickClock clock(kStart);
    const std::uint64_t end = kStart + 60'000 * kMillisecond;
    for (std::uint64_t now = kStart + pass_interval; now <= end; now += pass_interval) game.pass(clock, now);
    EXPECT_NEAR(game.ticks(), 4205, 1); // 60 s × 70.086 Hz = 4205.16
}

// 1 ms: passes that mostly run no tick; 6.944 ms, 16.7 ms, 33.3 ms: 144, 60 and 30 Hz displays.
INSTANTIATE_TEST_SUITE_P(PassIntervals, SteadyClockTest,
                         testing::Values(std::uint64_t{1'000'000}, std::uint64_t{6'944'444}, std::uint64_t{16'700'000},
                                         std::uint64_t{33'333'333}));

} // namespace
} // namespace keld
