// Save states in the game program: the rewind buffer's minute and budget, and the slots,
// quick load and rewind on a real Machine with its game thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "game/game.h"
#include "machine/scan_codes.h"
#include "platform/fake/fake_platform.h"
#include "platform/scan_codes.h"
#include "recording/game_watch.h"
#include "recording/recorder.h"
#include "shell/main_loop.h"
#include "shell/rewind.h"
#include "shell/rewind_view.h"
#include "shell/state_control.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

namespace keld {
namespace {

// A state of `size` bytes that, as a game's state does, changes a little from tick to tick:
// a counter, a few moving bytes and, every `whole_change` ticks, everything.
gw2::Bytes changing_state(std::uint64_t tick, std::size_t size, std::uint64_t whole_change = 0) {
    // With whole_change 0 the base is all zeros and the division is never reached. With 1 the base
    // is the tick's low byte, so states 14 ticks apart share no background byte.
    gw2::Bytes state(size, static_cast<std::uint8_t>(whole_change != 0 ? tick / whole_change : 0));
    // The counter goes in low byte first, and stops early when the state is shorter than eight
    // bytes.
    for (std::size_t i = 0; i < 8 && i < size; ++i) state[i] = static_cast<std::uint8_t>(tick >> (8 * i));
    // Forty scattered bytes, wrapping round the end, so size must not be zero. For tick 1 and 1000
    // bytes they start at 7919 % 1000 = 919, then 16, then 113. They may land on the counter,
    // which is harmless because the result still depends on the arguments alone and can be rebuilt
    // for comparison.
    for (std::size_t at = (tick * 7919) % size, n = 0; n < 40; ++n, at = (at + 97) % size)
        state[at] = static_cast<std::uint8_t>(tick + n);
    return state;
}

TEST(RewindBuffer, KeepsTheLastMinuteAFewTicksApartWithinItsBudget) {
    // The states here differ in few bytes, so the age of the moments, not the budget, decides what
    // is dropped.
    RewindBuffer small;
    for (std::uint64_t tick = 1; tick <= 10000; ++tick) {
        // Every seventh tick no state can be taken: the next one that can is taken instead.
        small.after_tick(tick, tick % 7 != 0, [&] { return changing_state(tick, 1000); });
    }
    ASSERT_FALSE(small.empty());
    // Moments fall at 1, 15, 29 and so on: 1 + 714 * 14 = 9997, and the next would come at 10011,
    // past the last tick.
    EXPECT_EQ(small.tick_at(small.size() - 1), 9997u);
    EXPECT_GE(small.tick_at(0), 10000 - RewindBuffer::kSpanTicks);
    // The oldest moment may be younger than the full span by one interval, plus the one tick that
    // a blocked capture can slip.
    EXPECT_LE(small.tick_at(0), 10000 - RewindBuffer::kSpanTicks + RewindBuffer::kEveryTicks + 1);
    for (std::size_t i = 1; i < small.size(); ++i) {
        EXPECT_GE(small.tick_at(i) - small.tick_at(i - 1), RewindBuffer::kEveryTicks);
        EXPECT_LE(small.tick_at(i) - small.tick_at(i - 1), RewindBuffer::kEveryTicks + 1);
    }
    // Every moment comes back exactly as it was taken, the oldest (made whole when the one
    // before it was dropped) included.
    for (std::size_t i = 0; i < small.size(); ++i) {
        // Reading moments oldest first goes through whole states and differences alike. The
        // expected bytes are made anew from the moment's own tick, so a wrong tick fails here as
        // well as a wrong byte.
        const RewindBuffer::Moment moment = small.at(i);
        ASSERT_EQ(moment.state, changing_state(moment.tick, 1000)) << "moment " << i;
    }
    // Two neighbouring states differ in at most 88 of 1000 bytes: 40 old moving ones, 40 new ones
    // and the 8 of the counter. A third of the whole size therefore leaves ample room for
    // bookkeeping.
    EXPECT_LT(small.bytes(), small.size() * 1000 / 3) << "the moments are kept as their differences";

    // States that change whole each time are kept whole: the budget bounds them.
    RewindBuffer large;
    for (std::uint64_t tick = 1; tick <= 10000; ++tick)
        large.after_tick(tick, true, [&] { return changing_state(tick, 100000, 1); });
    EXPECT_LE(large.bytes(), RewindBuffer::kBudgetBytes);
    // The lower bound matters as much as the upper: a buffer that threw away far more than the
    // budget demands would pass the check above. Two states' worth of slack is allowed.
    EXPECT_GE(large.size(), RewindBuffer::kBudgetBytes / 100000 - 2);
    EXPECT_EQ(large.at(0).state, changing_state(large.tick_at(0), 100000, 1));

    // The index is inclusive: moments 0 to 10 stay, which makes 11.
    large.keep_up_to(10);
    EXPECT_EQ(large.size(), 11u);
    const std::uint64_t resumed = large.tick_at(10);
    EXPECT_LT(resumed, 10000u);
    // The tick is far beyond the moment resumed, so a capture is due at once. Its five bytes
    // follow a state of 100000, so the buffer must also cope with a change of size.
    large.after_tick(10001, true, [] { return gw2::Bytes(5); });
    EXPECT_EQ(large.size(), 12u) << "the new course goes on from the moment resumed";
    EXPECT_EQ(large.at(10).state, changing_state(resumed, 100000, 1));
    EXPECT_EQ(large.at(11).state, gw2::Bytes(5));
}

TEST(RewindBuffer, ANewCourseTakesItsDifferencesFromTheMomentResumed) {
    RewindBuffer buffer;
    // Ticks 0, 14, ... 336: each call is exactly one interval after the last, so each is kept and
    // there are 25 moments.
    for (std::uint64_t tick = 0; tick < 14 * 25; tick += 14)
        buffer.after_tick(tick, true, [&] { return changing_state(tick, 3000); });
    ASSERT_EQ(buffer.size(), 25u);
    // Moment 13 is tick 182. The next state must be compared with this one and not with the
    // dropped moment 24, or the rebuilt bytes would be wrong.
    buffer.keep_up_to(13); // inside a run of differences
    // Goes on from tick 196 to 602, 30 new moments after the 14 kept. The sizes run 2001, 2000,
    // 2002 and round again, so no two neighbours are equally long and each step crosses a change
    // of size.
    for (std::uint64_t tick = 14 * 14; tick < 14 * 44; tick += 14)
        buffer.after_tick(tick, true, [&] { return changing_state(tick, 2000 + tick % 3); });
    ASSERT_EQ(buffer.size(), 44u);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const RewindBuffer::Moment moment = buffer.at(i);
        const gw2::Bytes expected =
            i <= 13 ? changing_state(moment.tick, 3000) : changing_state(moment.tick, 2000 + moment.tick % 3);
        ASSERT_EQ(moment.state, expected) << "moment " << i;
    }
}

gw2::GameData& sample_data() {
    // Loaded on the first call and kept until the process ends. The tests share this one object,
    // so a change made to it by one would be seen by those after it.
    static gw2::GameData data = gw2::load_game_data(gw2::test::sample_game_folder());
    return data;
}

// Reduces a picture to one number, so that a session can keep one for each tick. Palette entry 1
// is added so that a change of that colour counts even when the pixels stay equal. The values are
// good only for comparison within one run, as std::hash promises no more.
std::uint64_t frame_hash(const Machine& machine) {
    const std::vector<std::uint8_t> pixels = machine.visible_pixels();
    return std::hash<std::string_view>{}(
               std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size())) +
           machine.palette[1];
}

// The game program's parts around a Machine: its game thread, the synthesis, the watch, the
// state control and, when given a path, the recorder; run tick by tick. The hero walks right
// from tick 300 to 350 and then stands, so that from tick 350 on no key is held.
struct Session {
    explicit Session(const std::filesystem::path& states, const std::filesystem::path& recording = {})
        : machine(sample_data()) {
        // The recorder comes first because the control is given a pointer to it, and the game
        // thread starts last, when everything it and the control work with exists.
        if (!recording.empty()) recorder.emplace(machine, recording.string(), RecordingStart{crc(), kSeed, {}});
        control.emplace(machine, sample_data(), synthesis, watch, starter(), StateSlots(states),
                        recorder ? &*recorder : nullptr);
        machine.start_game_thread(starter()(nullptr));
    }

    static constexpr std::int32_t kSeed = 5;
    static std::uint32_t crc() { return gw2::crc32(sample_data().image); }

    StateControl::GameStarter starter() {
        // Makes the function a game thread runs: a null state gives a new game, any other is
        // restored before the watch runs the game. The state is captured by value, so the shared
        // pointer keeps it alive for as long as the function exists.
        return [this](std::shared_ptr<const SaveState> state) -> Machine::GameFunction {
            return [this, state](Machine& m) {
                GameOptions options;
                // The same seed is written to the recording's start, so a replay draws the same
                // random numbers.
                options.random_seed = kSeed;
                Game game(m, sample_data(), options);
                if (state) state->restore_game(game);
                watch.run(game);
            };
        };
    }

    // Runs to the session's tick `until`; frames[t] is the hash of what tick t showed.
    void run_to(std::uint64_t until) {
        // `until` counts the session's ticks, which go on across a load and never jump back. A
        // target already reached runs nothing.
        while (machine.ticks_run() < until) {
            const auto tick = machine.ticks_run();
            // The script hangs on the session's tick, so each key event happens once: a state of
            // tick 400 loaded at tick 600 does not bring the walk back.
            if (tick == 60 || tick == 62) machine.key_event(xt::kSpace, tick == 60);
            if (tick == 300 || tick == 350) machine.key_event(xt::kRight, tick == 300);
            // A failed assertion leaves only this function; the calling test goes on to its next
            // line.
            ASSERT_TRUE(machine.run_frame());
            for (const std::uint16_t value : machine.sound_queue) synthesis.add_tick(value, false, samples);
            machine.sound_queue.clear();
            // Comes after the frame and its sound have been dealt with, so a rewind moment taken
            // here belongs to a finished tick.
            control->after_tick();
            frames[machine.ticks_run()] = frame_hash(machine);
        }
    }

    // The frames from `from` on for `count` ticks equal those of `earlier` from `then` on.
    bool same_frames(std::uint64_t from, const std::map<std::uint64_t, std::uint64_t>& earlier, std::uint64_t then,
                     std::uint64_t count) const {
        // Starts at 1 because the picture of the saved tick itself is already past: with from 600
        // and then 400, tick 601 is compared with 401. A tick that was never run makes at() throw
        // instead of passing unnoticed.
        for (std::uint64_t k = 1; k <= count; ++k) {
            if (earlier.at(then + k) != frames.at(from + k)) return false;
        }
        return true;
    }

    // Declared first, so it is built before the recorder and the control that are given it, and
    // destroyed after them.
    Machine machine;
    std::optional<Recorder> recorder;
    SoundSynthesis synthesis;
    GameWatch watch;
    std::optional<StateControl> control;
    std::vector<std::int16_t> samples;
    std::map<std::uint64_t, std::uint64_t> frames;
};

TEST(StateControl, SavesIntoASlotAndLoadsItBackAsItWas) {
    const gw2::test::TempFolder folder;
    Session session(folder.file("states"));
    // Tick 55 is before the script's Space at 60. Loading is allowed on the title, so the refusal
    // is about the empty slot; by tick 100 the title is left and no level is played yet, and both
    // calls are refused.
    session.run_to(55);
    EXPECT_EQ(session.control->load(1), "the slot is empty") << "on the title";
    session.run_to(100);
    EXPECT_EQ(session.control->save(1), "a state can be saved only while a level is played");
    EXPECT_EQ(session.control->load(1), "a state can be loaded only while a level is played or on the title");
    session.run_to(400);
    ASSERT_EQ(session.control->save(1), "");
    const StateSlots::Slot slot = session.control->slots().describe(1, sample_data());
    // The line shows the date without its first five characters, 11 of the 16 checked below.
    EXPECT_EQ(slot_line(slot), "Slot 1: level 1, 0 pts, 4 lives, " + slot.date.substr(5));
    EXPECT_EQ(slot_line(session.control->slots().describe(3, sample_data())), "Slot 3: empty");
    EXPECT_TRUE(slot.used);
    EXPECT_EQ(slot.problem, "");
    EXPECT_EQ(slot.summary.level, 1);
    EXPECT_EQ(slot.summary.lives, 4);
    EXPECT_EQ(slot.summary.tick, 400u);
    EXPECT_EQ(slot.date.size(), 16u) << slot.date;
    EXPECT_EQ(slot.thumbnail.size(), std::size_t{80 * 50});
    EXPECT_FALSE(session.control->slots().describe(2, sample_data()).used);

    session.run_to(600);
    const std::map<std::uint64_t, std::uint64_t> first = session.frames;
    ASSERT_EQ(session.control->load(1), "");
    EXPECT_EQ(session.machine.ticks_run(), 600u) << "the session counts on";
    session.run_to(700);
    EXPECT_TRUE(session.same_frames(600, first, 400, 100)) << "the game goes on from tick 400";

    gw2::test::write_text(folder.file("states/slot-2.state"), "keld-state 9\n");
    EXPECT_EQ(session.control->slots().describe(2, sample_data()).problem,
              "the save state is of another version (keld-state 9; this program reads keld-state 1)");
    // A load that fails must be refused before the running game is given up, so the watch still
    // points to the same Game afterwards.
    const Game* before = session.watch.game();
    EXPECT_EQ(session.control->load(2),
              "the save state is of another version (keld-state 9; this program reads keld-state 1)");
    EXPECT_EQ(session.watch.game(), before) << "nothing changed";
}

TEST(StateControl, AMinuteOfLevelPlayTakesAFewMegabytesOfRewind) {
    const gw2::test::TempFolder folder;
    Session session(folder.file("states"));
    session.run_to(400);
    // Walking to and fro and jumping for a minute and more: the view scrolls, objects move.
    for (std::uint64_t from = 400; from < 400 + RewindBuffer::kSpanTicks + 700; from += 140) {
        // Each leg lasts 140 ticks, so the quotient grows by one and the direction flips: 400 /
        // 140 = 2 walks right, 540 / 140 = 3 walks left.
        const bool right = (from / 140) % 2 == 0;
        session.machine.key_event(right ? xt::kRight : xt::kLeft, true);
        session.machine.key_event(xt::kCtrl, true);
        session.run_to(from + 20);
        session.machine.key_event(xt::kCtrl, false);
        // The direction key is let go one tick before the leg ends, so left and right are never
        // held together.
        session.run_to(from + 139);
        session.machine.key_event(right ? xt::kRight : xt::kLeft, false);
        session.run_to(from + 140);
    }
    const RewindBuffer& rewind = session.control->rewind();
    // A minute is about 4205 ticks at 70.086 a second, or some 300 moments 14 ticks apart; 250
    // leaves room for stretches where no state can be taken.
    ASSERT_GT(rewind.size(), 250u);
    const std::uint64_t span = rewind.tick_at(rewind.size() - 1) - rewind.tick_at(0);
    std::size_t whole_bytes = 0;
    // Rebuilds each state at its full length, only to print what keeping them whole would cost.
    for (std::size_t i = 0; i < rewind.size(); ++i) whole_bytes += rewind.at(i).state.size();
    std::printf("rewind: %zu moments over %.1f s in %zu bytes (%zu bytes as whole states)\n", rewind.size(),
                static_cast<double>(span) / 70.086, rewind.bytes(), whole_bytes);
    EXPECT_GE(span, RewindBuffer::kSpanTicks - RewindBuffer::kEveryTicks) << "the whole minute is kept";
    EXPECT_LT(rewind.bytes(), std::size_t{4} << 20);
}

TEST(StateControl, RewindsToAMomentOfTheLastMinuteAndTheRecordingReplaysIt) {
    const gw2::test::TempFolder folder;
    const std::filesystem::path recording = folder.file("session.recording");
    {
        // The session lives in this block so that the recorder and its machine are gone before the
        // file is read back.
        Session session(folder.file("states"), recording);
        session.run_to(1000);
        // A reference to the live buffer: after the resume its size shows the cut. The moment's
        // tick is copied out below for use after that.
        const RewindBuffer& rewind = session.control->rewind();
        ASSERT_GT(rewind.size(), 30u) << "a state every 14 ticks of level play";
        const std::size_t index = rewind.size() - 10;
        const std::uint64_t moment = rewind.at(index).tick;
        const std::map<std::uint64_t, std::uint64_t> first = session.frames;
        RewindView view(*session.control);
        EXPECT_EQ(view.label(), "-0.0 s");
        // The view starts at the newest moment, so nine steps back reach size - 10.
        for (std::size_t i = index; i + 1 < rewind.size(); ++i) view.step(-1);
        EXPECT_EQ(view.position(), index);
        EXPECT_EQ(view.picture(), SaveState(rewind.at(index).state, sample_data()).picture());
        view.step(+1);
        view.step(-1);
        const double back_seconds = static_cast<double>(rewind.at(rewind.size() - 1).tick - moment) / 70.086;
        // The label has one decimal, so rounding may move it by 0.05. Nine intervals of 14 ticks
        // are 126 / 70.086 = 1.798 seconds, shown as 1.8; stod stops at the unit after the number.
        EXPECT_NEAR(-std::stod(view.label()), back_seconds, 0.051) << view.label();
        ASSERT_EQ(session.control->resume_from(index), "");
        EXPECT_EQ(rewind.size(), index + 1) << "the moments after it will not happen now";
        session.run_to(1300);
        // The first course ended at tick 1000, so only the ticks between the moment and 1000 can
        // be compared. A moment at tick 870 would give 130 frames, not 300.
        EXPECT_TRUE(session.same_frames(1000, first, moment, std::min<std::uint64_t>(300, 1000 - moment)));
        session.recorder->finish(session_end(session.machine, false, session.watch));
    }
    const gw2::Bytes text = gw2::read_whole_file(recording);
    const Recording parsed = parse_recording(std::string(text.begin(), text.end()));
    ASSERT_EQ(parsed.events.size(), 5u) << "Space and Right down and up, the state";
    EXPECT_EQ(parsed.events[4].kind, InputEvent::Kind::state);
    // The state is entered at the session's tick when the player resumed, not at the older tick it
    // was taken.
    EXPECT_EQ(parsed.events[4].tick, 1000);
    const auto replay =
        gw2::test::keld_tool({"play", gw2::test::sample_game_folder().string(), "--replay", recording.string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
}

// The quick keys through the main loop: only the keys chosen in the settings save and
// load, and then the game never sees them.
TEST(MainLoopStates, TheChosenQuickKeysSaveAndLoadAndOtherwiseReachTheGame) {
    const gw2::test::TempFolder folder;
    Machine machine(sample_data());
    GameWatch watch;
    FakePlatform host;
    host.step_ns = 14'268'200; // one tick a pass
    // Each pass appends its own batch, so the script is at its end after each one; that must not
    // count as quitting.
    host.quit_when_script_ends = false;
    Settings settings;
    MainLoop loop(host, machine, settings, true);
    int games = 0; // game threads started
    const StateControl::GameStarter start = [&](std::shared_ptr<const SaveState> state) -> Machine::GameFunction {
        // Counts calls of the starter, the first game included, so one load makes it 2.
        ++games;
        return [&, state](Machine& m) {
            Game game(m, sample_data(), GameOptions{});
            if (state) state->restore_game(game);
            watch.run(game);
        };
    };
    StateControl control(machine, sample_data(), loop.synthesis(), watch, start, StateSlots(folder.file("states")));
    // Handed over afterwards because the two need each other: the control is built with the loop's
    // synthesis, so the loop has to exist first.
    loop.set_states(&control);
    machine.start_game_thread(start(nullptr));

    const auto key = [](int scancode, bool down) {
        Event event;
        event.kind = down ? EventKind::key_down : EventKind::key_up;
        event.scancode = scancode;
        return event;
    };
    const auto pass = [&](std::vector<Event> events) {
        host.event_batches.push_back(std::move(events));
        EXPECT_TRUE(loop.run_pass());
    };
    for (int i = 0; i < 60; ++i) pass({});
    pass({key(host::kSpace, true)});
    pass({key(host::kSpace, false)});
    for (int i = 0; i < 400; ++i) pass({});
    // Saving is possible only in level play; without this check a failure to get there would look
    // like a fault of the quick keys.
    ASSERT_TRUE(control.can_save());

    pass({key(host::kF6, true)});
    EXPECT_EQ(machine.keys[xt::kF6], 1) << "no quick key chosen: F6 is the game's";
    pass({key(host::kF6, false)});
    EXPECT_FALSE(std::filesystem::exists(folder.file("states/quick.state")));

    settings.quick_save_key = 1; // f6
    settings.quick_load_key = 4; // keypad_divide
    pass({key(host::kF6, true)});
    EXPECT_EQ(loop.state_message(), "State saved");
    // The unbound press above was released again, so a 1 here could only come from the bound press
    // reaching the game.
    EXPECT_EQ(machine.keys[xt::kF6], 0);
    EXPECT_TRUE(std::filesystem::exists(folder.file("states/quick.state")));
    pass({key(host::kF6, false)});
    pass({key(host::kKeypadDivide, true)});
    EXPECT_EQ(loop.state_message(), "State loaded");
    // A held key sends repeats, and each would start another game if it counted as a press.
    Event repeat = key(host::kKeypadDivide, true);
    repeat.repeat = true;
    pass({repeat, key(host::kKeypadDivide, false)});
    EXPECT_EQ(games, 2) << "one game thread resumed the state; a repeat loads nothing";
}

// The menu's slots and rewind, and the gamepad's shoulders, through the main loop.
TEST(MainLoopStates, TheMenusSlotsRewindAndThePadsShouldersSaveLoadAndResume) {
    const gw2::test::TempFolder folder;
    Machine machine(sample_data());
    GameWatch watch;
    FakePlatform host;
    host.step_ns = 14'268'200; // one tick a pass
    host.quit_when_script_ends = false;
    host.connected_pads = {4};
    host.open_first_gamepad();
    Settings settings;
    MainLoop loop(host, machine, settings, true);
    int games = 0;
    const StateControl::GameStarter start = [&](std::shared_ptr<const SaveState> state) -> Machine::GameFunction {
        ++games;
        return [&, state](Machine& m) {
            Game game(m, sample_data(), GameOptions{});
            if (state) state->restore_game(game);
            watch.run(game);
        };
    };
    StateControl control(machine, sample_data(), loop.synthesis(), watch, start, StateSlots(folder.file("states")));
    loop.set_states(&control);
    machine.start_game_thread(start(nullptr));
    const auto press = [](int scancode) {
        // Down and up share one batch and so one pass, which is enough for the menu.
        Event down;
        down.kind = EventKind::key_down;
        down.scancode = scancode;
        Event up = down;
        up.kind = EventKind::key_up;
        return std::vector<Event>{down, up};
    };
    const auto pass = [&](std::vector<Event> events) {
        host.event_batches.push_back(std::move(events));
        EXPECT_TRUE(loop.run_pass());
    };
    const auto keys = [&](std::initializer_list<int> scancodes) {
        // One pass for each key, so the menu has acted on one before the next arrives.
        for (const int scancode : scancodes) pass(press(scancode));
    };
    for (int i = 0; i < 60; ++i) pass({});
    const std::vector<Event> space = press(host::kSpace);
    pass({space[0]}); // held over a tick: the title looks at the key, not at a press
    pass({space[1]});
    for (int i = 0; i < 500; ++i) pass({});
    ASSERT_TRUE(control.can_save());

    // Pause, down to Save state, slot 2.
    keys({host::kPause, host::kDown, host::kDown, host::kDown, host::kReturn, host::kDown, host::kReturn});
    EXPECT_EQ(loop.notice(), "Saved in slot 2");
    EXPECT_TRUE(std::filesystem::exists(folder.file("states/slot-2.state")));
    EXPECT_EQ(control.slot(2).summary.level, 1);
    // The first Esc leaves the slots, the second the menu. The game then runs on, so the load
    // below goes back to an earlier point.
    keys({host::kEscape, host::kEscape});
    for (int i = 0; i < 100; ++i) pass({});

    // Load state, slot 2: the menu closes and the game goes on from the state.
    keys({host::kPause, host::kDown, host::kDown, host::kDown, host::kDown, host::kReturn, host::kDown, host::kReturn});
    EXPECT_EQ(loop.notice(), "Loaded slot 2");
    EXPECT_EQ(games, 2);
    for (int i = 0; i < 100; ++i) pass({});

    // Rewind: three moments back, then play on from there.
    ASSERT_GT(control.rewind().size(), 3u);
    keys({host::kPause, host::kDown, host::kDown, host::kDown, host::kDown, host::kDown, host::kReturn, host::kLeft,
          host::kLeft, host::kLeft});
    // Stepping only moves through the pictures; a game is started when Return chooses a moment.
    EXPECT_EQ(games, 2) << "stepping loads nothing";
    keys({host::kReturn});
    EXPECT_EQ(games, 3);
    // Only the fixed first eight characters are compared, as the rest depends on the moment.
    EXPECT_EQ(loop.notice().substr(0, 8), "Rewound ");
    for (int i = 0; i < 60; ++i) pass({});

    // The right shoulder saves into the quick slot, the left one loads it.
    host.pad_state = GamepadState{.right_shoulder = true};
    pass({});
    // The shoulder is let go for a pass; the notice from the press is still there to be checked.
    host.pad_state = GamepadState{};
    pass({});
    EXPECT_EQ(loop.notice(), "State saved");
    host.pad_state = GamepadState{.left_shoulder = true};
    pass({});
    EXPECT_EQ(loop.notice(), "State loaded");
    // The first game, the slot load, the rewind and this quick load make four.
    EXPECT_EQ(games, 4);
}

} // namespace
} // namespace keld
