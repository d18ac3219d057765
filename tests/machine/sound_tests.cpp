/*
 * Checks which value each sound tick appends to sound_queue and when a sound starts, gives way or
 * ends. Most tests call play_sound() and sound_tick() directly on the test thread; the last one
 * runs a game thread to show how wait_sound() fits in with whole frames. The Machine points into
 * the sound table of its GameData, so the data is declared first and outlives it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace keld {
namespace {

gw2::Sound make_sound(std::uint8_t priority, std::vector<std::uint16_t> values) {
    gw2::Sound sound;
    sound.priority = priority;
    sound.values = std::move(values);
    return sound;
}

// Sound 0 is the empty placeholder; 1 and 2 share a priority, 3 is louder.
gw2::GameData make_data() {
    gw2::GameData data;
    data.sound_table = {gw2::Sound{}, make_sound(5, {100, 0, 300}), make_sound(5, {7, 8}), make_sound(9, {900})};
    return data;
}

// Clears the queue first, so the result holds just the values of these ticks, one per tick.
std::vector<std::uint16_t> run_sound_ticks(Machine& machine, int count) {
    machine.sound_queue.clear();
    for (int i = 0; i < count; ++i) machine.sound_tick();
    return machine.sound_queue;
}

TEST(Sound, ASoundPlaysItsValuesThenEndsWithASilentTick) {
    gw2::GameData data = make_data();
    Machine machine(data);
    machine.play_sound(1);
    EXPECT_EQ(run_sound_ticks(machine, 3), (std::vector<std::uint16_t>{100, 0, 300}));
    EXPECT_EQ(machine.sound_priority, 5);
    // The fourth tick finds no value left, queues 0 and resets sound and priority; the fifth is
    // idle and queues 0 as well.
    EXPECT_EQ(run_sound_ticks(machine, 2), (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(machine.current_sound, nullptr);
    EXPECT_EQ(machine.sound_priority, 0);
}

TEST(Sound, NumbersOutsideTheTableAndTheEmptyPlaceholderAreIgnored) {
    gw2::GameData data = make_data();
    Machine machine(data);
    // The table has entries 0 to 3, so 4 is the first number past its end.
    for (int n : {0, -1, 4, 1000}) {
        machine.play_sound(n);
        EXPECT_EQ(machine.current_sound, nullptr) << n;
    }
}

TEST(Sound, PriorityDecidesWhetherANewSoundReplacesThePlayingOne) {
    gw2::GameData data = make_data();
    Machine machine(data);
    machine.play_sound(3);
    machine.play_sound(1); // lower: ignored
    EXPECT_EQ(run_sound_ticks(machine, 1), std::vector<std::uint16_t>{900});

    machine.play_sound(1); // still ignored: sound 3 keeps its priority until the tick that ends it
    // The first tick ends sound 3 and the second is idle. Had sound 1 been accepted, 100 would
    // appear here.
    EXPECT_EQ(run_sound_ticks(machine, 2), (std::vector<std::uint16_t>{0, 0}));

    machine.play_sound(1);
    run_sound_ticks(machine, 1);
    // Sound 1 has played only its 100; sound 2 also has priority 5 and cuts off the rest.
    machine.play_sound(2); // equal priority restarts from the first value
    EXPECT_EQ(run_sound_ticks(machine, 3), (std::vector<std::uint16_t>{7, 8, 0}));
}

TEST(Sound, SwitchedOffASoundRunsSilentlyForItsFullLengthAndKeepsItsPriority) {
    gw2::GameData data = make_data();
    Machine machine(data);
    machine.sound_on = false;
    machine.play_sound(3);
    // The value 900 is consumed but queued as 0, so timing and priority are the same as with sound
    // on.
    EXPECT_EQ(run_sound_ticks(machine, 1), std::vector<std::uint16_t>{0});
    machine.play_sound(1);
    EXPECT_EQ(machine.current_sound, &data.sound_table[3]);
    run_sound_ticks(machine, 1);
    EXPECT_EQ(machine.current_sound, nullptr);
}

TEST(Sound, WaitSoundReturnsAtTheFirstHandOverAfterTheSoundEnded) {
    gw2::GameData data = make_data();
    Machine machine(data);
    bool wait_returned = false;
    machine.start_game_thread([&](Machine& m) {
        m.play_sound(1); // 3 values, heard in the next frame and the one after; ends there too
        m.wait_sound();
        wait_returned = true;
        // Keeps the game function from returning, which would make run_frame() return false.
        for (;;) m.hand_over_frame();
    });
    ASSERT_TRUE(machine.run_frame());
    ASSERT_TRUE(machine.run_frame());
    EXPECT_FALSE(wait_returned);
    ASSERT_TRUE(machine.run_frame());
    EXPECT_TRUE(wait_returned);
    // Two sound ticks run before the game in each frame: 0, 0 before the sound starts, then 100,
    // 0, then 300 and the closing 0. The wait therefore ends in the third frame.
    EXPECT_EQ(machine.sound_queue, (std::vector<std::uint16_t>{0, 0, 100, 0, 300, 0}));
}

} // namespace
} // namespace keld
