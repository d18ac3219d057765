/*
 * Checks how a Machine and the game function on its own thread pass control back and forth, one
 * tick at a time. Each run_frame() lets the game run until it calls hand_over_frame() or ends, so
 * locals captured by reference can be read on the test thread between calls. The parameterized
 * cases end the game by return or exception. The lifetime tests destroy the Machine while the game
 * is at different points, and the last test checks that plain fields written by one side are
 * visible to the other.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "machine/machine.h"

namespace keld {
namespace {

enum class Ending { Return, ThrowQuit, ThrowRuntimeError, ThrowNonStandard };

struct EndingCase {
    const char* name;
    int hand_overs; // frames handed over before the game function ends
    Ending ending;
    // Empty both for a plain return and for QuitProgram, since neither counts as a failure.
    std::string expected_failure;
};

// Keeps the CTest names readable.
void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class GameEndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(GameEndingTest, TheTickInWhichTheGameEndsReturnsFalseAndLaterFramesDoNothing) {
    const EndingCase& param = GetParam();
    gw2::GameData data;
    Machine machine(data);
    int sound_ticks = 0;
    machine.tick_callback = [&] { ++sound_ticks; };
    int ticks_seen_by_game = 0;
    bool sound_ticks_ran_before_each_tick = true;
    machine.start_game_thread([&](Machine& m) {
        for (int i = 0;; ++i) {
            ++ticks_seen_by_game;
            // Each run_frame() makes two sound callbacks before the game gets its tick, so the
            // first tick (i = 0) must see 2 and the fifth 10.
            if (sound_ticks != 2 * (i + 1)) sound_ticks_ran_before_each_tick = false;
            // Leaving before the hand-over means the ending falls inside a tick: with 4 hand-overs
            // the game sees 5 ticks.
            if (i == param.hand_overs) break;
            m.hand_over_frame();
        }
        switch (param.ending) {
        case Ending::Return: return;
        case Ending::ThrowQuit: throw QuitProgram{};
        case Ending::ThrowRuntimeError: throw std::runtime_error("map 3 is broken");
        // An int has no what() text, so the Machine has to supply its own message.
        case Ending::ThrowNonStandard: throw 42;
        }
    });

    // Every tick that ends in a hand-over returns true; the next one, in which the function ends,
    // returns false.
    for (int i = 0; i < param.hand_overs; ++i) ASSERT_TRUE(machine.run_frame()) << "tick " << i;
    EXPECT_FALSE(machine.run_frame());
    EXPECT_EQ(ticks_seen_by_game, param.hand_overs + 1);
    EXPECT_TRUE(sound_ticks_ran_before_each_tick);
    EXPECT_EQ(machine.failure_message(), param.expected_failure);

    // Taken after the ending tick, whose own sound callbacks still ran, so that growth in later
    // calls shows up.
    const int sound_ticks_at_end = sound_ticks;
    const std::size_t queued_at_end = machine.sound_queue.size();
    EXPECT_FALSE(machine.run_frame());
    EXPECT_FALSE(machine.run_frame());
    EXPECT_EQ(sound_ticks, sound_ticks_at_end);
    EXPECT_EQ(machine.sound_queue.size(), queued_at_end);
    EXPECT_EQ(ticks_seen_by_game, param.hand_overs + 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, GameEndingTest,
                         testing::Values(EndingCase{"ReturnInFirstTick", 0, Ending::Return, ""},
                                         EndingCase{"ReturnInFifthTick", 4, Ending::Return, ""},
                                         EndingCase{"QuitInFirstTick", 0, Ending::ThrowQuit, ""},
                                         EndingCase{"QuitInThirdTick", 2, Ending::ThrowQuit, ""},
                                         EndingCase{"RuntimeErrorKeepsItsText", 3, Ending::ThrowRuntimeError,
                                                    "map 3 is broken"},
                                         EndingCase{"NonStandardExceptionGetsAGenericText", 1, Ending::ThrowNonStandard,
                                                    "The game stopped because of an unexpected error."}),
                         [](const testing::TestParamInfo<EndingCase>& test) { return std::string(test.param.name); });

TEST(MachineLifetime, DestroyedBeforeTheFirstTickNeverCallsTheGameFunction) {
    // Repeated so that destruction meets the thread both before and after it starts waiting.
    for (int round = 0; round < 50; ++round) {
        // Both outlive the Machine in the inner scope, because the game thread may refer to them
        // until the destructor is done.
        gw2::GameData data;
        bool called = false;
        {
            Machine machine(data);
            machine.start_game_thread([&](Machine&) { called = true; });
            // On odd rounds the new thread gets a chance to reach its wait before destruction
            // starts.
            if (round % 2 == 1) std::this_thread::yield();
        }
        ASSERT_FALSE(called) << "round " << round;
    }
}

// Lives in the game function; remembers on which thread it was destroyed.
struct UnwindWitness {
    std::thread::id* destroyed_on;
    ~UnwindWitness() { *destroyed_on = std::this_thread::get_id(); }
};

// The two frames park the game in its second hand-over, inside the try block. Destruction makes
// that call throw QuitProgram, which has to unwind the game's locals on the game thread.
TEST(MachineLifetime, DestroyedWhileTheGameWaitsUnwindsTheGameOnItsOwnThread) {
    gw2::GameData data;
    std::thread::id game_thread;
    std::thread::id witness_destroyed_on;
    bool quit_seen = false;
    bool ran_past_hand_over = false;
    {
        Machine machine(data);
        machine.start_game_thread([&](Machine& m) {
            game_thread = std::this_thread::get_id();
            // Its destructor runs only when the game function's stack is left, so the recorded id
            // tells which thread did the unwinding.
            UnwindWitness witness{&witness_destroyed_on};
            m.hand_over_frame();
            try {
                m.hand_over_frame();
            } catch (const QuitProgram&) {
                quit_seen = true;
                throw;
            }
            ran_past_hand_over = true;
        });
        ASSERT_TRUE(machine.run_frame());
        ASSERT_TRUE(machine.run_frame());
    }
    EXPECT_TRUE(quit_seen);
    EXPECT_FALSE(ran_past_hand_over);
    EXPECT_NE(game_thread, std::thread::id{});
    EXPECT_NE(game_thread, std::this_thread::get_id());
    EXPECT_EQ(witness_destroyed_on, game_thread);
}

// Once destruction has begun, every further hand-over throws again instead of blocking. The loop
// swallows two quits and returns on the third, so the destructor must cope with more than one
// attempt.
TEST(MachineLifetime, AGameThatSwallowsQuitAndHandsOverAgainStillEnds) {
    gw2::GameData data;
    int quits_seen = 0;
    {
        Machine machine(data);
        machine.start_game_thread([&](Machine& m) {
            for (;;) {
                try {
                    m.hand_over_frame();
                } catch (const QuitProgram&) {
                    if (++quits_seen == 3) return;
                }
            }
        });
        ASSERT_TRUE(machine.run_frame());
    }
    EXPECT_EQ(quits_seen, 3);
}

// With no game started, run_frame() returns before the sound callbacks, leaving both the counter
// and the queue untouched.
TEST(MachineLifetime, WithoutAGameThreadRunFrameReturnsFalseAndDestructionIsImmediate) {
    gw2::GameData data;
    Machine machine(data);
    int sound_ticks = 0;
    machine.tick_callback = [&] { ++sound_ticks; };
    EXPECT_FALSE(machine.run_frame());
    EXPECT_EQ(sound_ticks, 0);
    EXPECT_TRUE(machine.sound_queue.empty());
    EXPECT_TRUE(machine.failure_message().empty());
}

TEST(MachineHandOver, EachSideSeesWhatTheOtherWroteBeforeTheHandOver) {
    // Without locks around these fields, only the hand-over orders the two threads' accesses;
    // ThreadSanitizer reports a race here if it does not.
    gw2::GameData data;
    Machine machine(data);
    machine.start_game_thread([](Machine& m) {
        // One pass runs per frame, so colour keeps step with the test's tick. In tick 3 the key is
        // 1 and the pixel becomes 1 + 3 = 4.
        for (std::uint8_t colour = 1;; ++colour) {
            m.pixels[0] = static_cast<std::uint8_t>(m.keys[30] + colour);
            m.pan_x = colour;
            m.hand_over_frame();
        }
    });
    // Stopping at 100 keeps every sum within a byte, so the comparison below needs no wrap-around.
    for (std::uint8_t tick = 1; tick <= 100; ++tick) {
        machine.keys[30] = static_cast<std::uint8_t>(tick & 1);
        ASSERT_TRUE(machine.run_frame());
        EXPECT_EQ(machine.pixels[0], (tick & 1) + tick);
        EXPECT_EQ(machine.pan_x, tick);
    }
}

} // namespace
} // namespace keld
