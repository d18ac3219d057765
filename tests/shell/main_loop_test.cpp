#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "formats/load_image_layout.h"
#include "machine/sound_synthesis.h"
#include "platform/fake/fake_platform.h"
#include "platform/scan_codes.h"
#include "shell/main_loop.h"
#include "tests/shell/loop_run.h"

namespace keld {
namespace {

using test::kEightTicksNs;
using test::key;
using test::kOneTickNs;
using test::LoopRun;
using test::Seen;

TEST(MainLoopInput, KeysOfAPassReachTheGameAtItsTick) {
    LoopRun run;
    run.start();
    using host::kA;
    using host::kLeft;

    // Pressed and released before the tick: the press is still waiting for the game.
    Seen seen = run.pass({key(EventKind::key_down, kA), key(EventKind::key_up, kA)});
    EXPECT_EQ(seen.last_scan, 30 | 128);
    EXPECT_EQ(seen.last_char, 'a');
    EXPECT_EQ(seen.keys_down, 0);

    seen = run.pass({key(EventKind::key_down, kA), key(EventKind::key_down, kLeft)});
    EXPECT_EQ(seen.keys_down, 2);
    EXPECT_EQ(seen.last_scan, 75 | 128);

    // Keys released while another window has the keyboard never arrive: none stays down.
    seen = run.pass({Event{EventKind::focus_lost}});
    EXPECT_EQ(seen.keys_down, 0);
    EXPECT_EQ(seen.last_scan, 75 | 128);
}

TEST(MainLoopInput, APluggedInPadCountsFromItsPassAndASecondOneTakesOver) {
    LoopRun run;
    run.start();
    EXPECT_FALSE(run.pass().pad_present);

    run.host.connected_pads = {5};
    run.host.pad_state = GamepadState{.south = true, .dpad_right = true};
    Seen seen = run.pass({Event{.kind = EventKind::gamepad_added, .gamepad = 5}});
    EXPECT_TRUE(seen.pad_present);
    EXPECT_EQ(seen.pad_direction, 2);
    EXPECT_TRUE(seen.pad_button1);

    run.host.connected_pads = {5, 7};
    run.pass({Event{.kind = EventKind::gamepad_added, .gamepad = 7}});
    EXPECT_EQ(run.host.gamepad_id(), 5);

    // The open pad goes: the other one is opened in the same pass and read at once.
    run.host.connected_pads = {7};
    run.host.pad_state = GamepadState{.left_y = -32768};
    seen = run.pass({Event{.kind = EventKind::gamepad_removed, .gamepad = 5}});
    EXPECT_EQ(run.host.gamepad_id(), 7);
    EXPECT_TRUE(seen.pad_present);
    EXPECT_EQ(seen.pad_direction, 0);
    EXPECT_FALSE(seen.pad_button1);

    run.host.connected_pads = {};
    EXPECT_FALSE(run.pass({Event{.kind = EventKind::gamepad_removed, .gamepad = 7}}).pad_present);
}

TEST(MainLoopSound, EachTicksSpeakerValuesAreQueuedAsSamplesInTheModeOfTheirTick) {
    LoopRun run;
    run.host.queued_bytes_reported = 0; // the device takes everything at once
    run.game_action = [](Machine& m, int tick) {
        if (tick == 0) m.play_sound(1);
    };
    run.host.open_audio(44100);
    run.start();
    run.pass();
    run.pass();
    run.pass({key(EventKind::key_down, 65)}); // F8: soft from this pass's tick on
    run.pass();

    // The first tick's speaker ticks run before the game starts its sound; the sound's
    // end gives one silent speaker tick.
    SoundSynthesis synthesis;
    std::vector<std::int16_t> expected;
    for (const std::uint16_t value : std::vector<std::uint16_t>{0, 0, 1000, 0})
        synthesis.add_tick(value, false, expected);
    for (const std::uint16_t value : std::vector<std::uint16_t>{2000, 0, 0, 0})
        synthesis.add_tick(value, true, expected);
    EXPECT_EQ(run.host.audio, expected);
    EXPECT_EQ(run.host.count("queue_audio"), 4);
}

// The device stops taking samples: the queue fills to 0.2 s and then no pass adds more,
// whether passes run one tick or, after a stall, eight.
TEST(MainLoopSound, AStuckDeviceQueuesNoMoreThanTheLimitAndOnePass) {
    for (const std::uint64_t pass_ns : {kOneTickNs, kEightTicksNs}) {
        SCOPED_TRACE(pass_ns);
        LoopRun run;
        run.host.step_ns = pass_ns;
        run.host.open_audio(44100);
        run.game_action = [](Machine& m, int tick) {
            if (tick == 0) m.play_sound(2);
        };
        run.start();
        const int ticks_per_pass = pass_ns == kOneTickNs ? 1 : 8;
        const int one_pass_bytes = ticks_per_pass * 2 * 315 * 2;
        std::size_t most = 0;
        for (int i = 0; i < 60; ++i) {
            run.pass();
            most = std::max(most, run.host.audio.size() * 2);
        }
        EXPECT_GE(most, std::size_t{17640});
        EXPECT_LE(most, std::size_t{17640} + static_cast<std::size_t>(one_pass_bytes));
        EXPECT_EQ(run.host.audio.size() * 2, most);
    }
}

// Where presenting does not wait for the display (vsync refused, or accepted and not
// kept), the loop keeps to one pass per refresh (60 Hz when the host cannot tell) and,
// after a stall, goes on at that rate rather than making up for the lost passes.
TEST(MainLoopPacing, PassesKeepToTheDisplaysRefreshRate) {
    constexpr std::uint64_t kMs = 1'000'000;
    struct Case {
        bool vsync_set;
        bool present_waits;
        int refresh_hz;
        int presents_per_second; // a new picture every tick: at most 70
    };
    for (const Case c : {Case{false, false, 60, 60}, Case{false, false, 0, 60}, Case{false, false, 144, 70},
                         Case{true, true, 60, 60}, Case{true, false, 60, 60}, Case{true, false, 0, 60}}) {
        SCOPED_TRACE(testing::Message() << c.vsync_set << c.present_waits << " " << c.refresh_hz);
        LoopRun run;
        run.host.vsync_fails = !c.vsync_set;
        run.vsync = run.host.set_vsync(true);
        run.host.refresh_hz = c.refresh_hz;
        if (c.present_waits) run.host.refresh_ns = 1000 * kMs / static_cast<std::uint64_t>(c.refresh_hz);
        run.host.step_ns = kMs; // each look at the clock: a millisecond of work
        run.host.delay_advances_clock = true;
        std::vector<std::uint64_t> present_times;
        run.host.on_present = [&] {
            present_times.push_back(run.host.time_ns);
            if (present_times.size() == 30) run.host.time_ns += 500 * kMs; // a stall
        };
        // A new picture every tick, as while playing.
        run.game_action = [](Machine& m, int tick) { m.clear_screen(static_cast<std::uint8_t>(tick % 16)); };
        run.start();
        while (run.host.time_ns < 2100 * kMs) ASSERT_TRUE(run.loop->run_pass());

        // A host that accepts vsync and does not keep it shows within the first second.
        std::vector<std::uint64_t> later;
        std::copy_if(present_times.begin(), present_times.end(), std::back_inserter(later),
                     [](std::uint64_t t) { return t >= 1100 * kMs && t < 2100 * kMs; });
        const auto expected = static_cast<std::size_t>(c.presents_per_second);
        EXPECT_GE(later.size(), expected - 1);
        EXPECT_LE(later.size(), expected + 1);
        const std::uint64_t period = 1000 * kMs / static_cast<std::uint64_t>(c.presents_per_second);
        for (std::size_t i = 1; i < later.size(); ++i) EXPECT_GE(later[i] - later[i - 1], period - 2 * kMs) << i;
        if (c.present_waits) {
            EXPECT_EQ(run.host.count("delay 17"), 0); // presenting paced the loop
        }
    }
}

// A pass presents only when there is something new to show: each step is one pass, with
// the picture its tick draws (none: the pass runs no tick) and the events it sees.
TEST(MainLoopPresenting, APassPresentsOnlyANewPictureOrWhatTheWindowNeeds) {
    using host::kF9, host::kF11;
    constexpr int kNoTick = -1;
    struct Step {
        const char* what;
        int picture; // the colour the tick fills the screen with
        std::vector<Event> events;
        bool uploads;
        bool presents;
    };
    const std::vector<Step> steps = {
        {"the first picture", 1, {}, true, true},
        {"the same picture again", 1, {}, false, false},
        {"a new picture", 2, {}, true, true},
        {"no tick", kNoTick, {}, false, false},
        {"the window exposed", kNoTick, {Event{EventKind::window_changed}}, false, true},
        {"the window resized, same picture", 2, {Event{EventKind::window_changed}}, false, true},
        {"F9: square pixels", 2, {key(EventKind::key_down, kF9)}, false, true},
        {"F11: full screen", 2, {key(EventKind::key_down, kF11)}, false, true},
        {"nothing new after the toggles", 2, {}, false, false},
        {"an old picture is new again", 1, {}, true, true},
    };
    LoopRun run;
    run.host.step_ns = 0; // the clock moves only as each step says
    std::atomic<int> picture{0};
    // The game thread draws each tick's picture before the main thread converts it.
    run.game_action = [&picture](Machine& m, int) { m.clear_screen(static_cast<std::uint8_t>(picture.load())); };
    run.start();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::size_t uploads = run.host.uploads.size();
        const std::size_t presents = run.host.presents.size();
        if (s.picture != kNoTick) {
            picture = s.picture;
            run.host.time_ns += kOneTickNs;
        }
        run.host.event_batches.push_back(s.events);
        ASSERT_TRUE(run.loop->run_pass());
        EXPECT_EQ(run.host.uploads.size() - uploads, s.uploads ? 1u : 0u);
        EXPECT_EQ(run.host.presents.size() - presents, s.presents ? 1u : 0u);
    }
    // Square pixels: the frame fills the whole integer-scaled area from the F9 on.
    ASSERT_FALSE(run.host.presents.empty());
    EXPECT_EQ(run.host.presents.back().h, 600.0f);
    EXPECT_EQ(run.host.uploads.back(), run.host.uploads.front()); // picture 1 again
}

TEST(SoundOutputWithoutDevice, DropsEachPassesSamples) {
    gw2::GameData data;
    Machine machine(data);
    FakePlatform host; // no audio was opened
    SoundOutput output;
    for (int pass = 0; pass < 3; ++pass) {
        machine.sound_queue = {1000, 1000};
        output.add_tick(machine, pass == 1);
        EXPECT_GE(output.samples().size(), 629u) << pass; // two speaker ticks of 314 or 315
        EXPECT_LE(output.samples().size(), 630u) << pass;
        EXPECT_TRUE(machine.sound_queue.empty());
        output.queue_pass(host);
        EXPECT_TRUE(output.samples().empty());
    }
    EXPECT_EQ(host.count("queue_audio"), 0);
}

} // namespace
} // namespace keld
