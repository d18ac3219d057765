#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/error.h"
#include "formats/file_io.h"
#include "machine/scan_codes.h"
#include "recording/recorder.h"
#include "recording/recording.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace keld {
namespace {

using Kind = InputEvent::Kind;

InputEvent key(int tick, bool down, int code) {
    return {.tick = tick, .kind = down ? Kind::key_down : Kind::key_up, .code = code};
}

InputEvent pad(int tick, int direction, bool button1, bool button2) {
    return {.tick = tick, .kind = Kind::pad, .direction = direction, .button1 = button1, .button2 = button2};
}

// The negative lives and the CRC with a leading zero check that the sign is kept and that the CRC
// is padded to eight digits.
const SessionEnd kEnd{
    .ticks = 900, .quit = true, .level = 2, .score = 1250, .lives = -1, .outcome = 3, .frame_crc = 0x0badf00d};

const char* const kHeader = "keld-recording 1\n"
                            "data 1234abcd\n"
                            "seed 42\n"
                            "control-panel none\n";

std::string read_file(const std::filesystem::path& path) {
    const gw2::Bytes bytes = gw2::read_whole_file(path);
    return {bytes.begin(), bytes.end()};
}

TEST(Recording, WhatTheWriterWritesReadsBackTheSame) {
    const gw2::test::TempFolder folder;
    const std::filesystem::path path = folder.file("session.txt");
    ControlPanelBytes panel{};
    for (std::size_t i = 0; i < panel.size(); ++i) panel[i] = static_cast<std::uint8_t>(0xF0 + i);
    const RecordingStart start{.data_crc = 0xfedc0001, .seed = 99, .control_panel = panel};
    const std::vector<InputEvent> events = {
        key(0, true, 57),
        key(0, true, 57),
        key(3, false, 57),
        pad(3, 2, true, false),
        {.tick = 3, .kind = Kind::no_pad},
        pad(700, 8, false, true),
        {.tick = 700, .kind = Kind::state, .state = {0, 1, 0xfe, 0xff, 'k', '\n'}},
        {.tick = 701, .kind = Kind::state, .state = {0xfb}},
        key(899, true, 1),
    };
    {
        RecordingWriter writer(path, start);
        for (const InputEvent& event : events) writer.add(event);
        writer.finish(kEnd);
        writer.finish(SessionEnd{}); // only the first end counts
    }

    const std::string text = read_file(path);
    EXPECT_TRUE(
        text.starts_with("keld-recording 1\ndata fedc0001\nseed 99\ncontrol-panel f0f1f2f3f4f5f6f7f8f9fafbfcfd\n"
                         "0 down 57\n"))
        << text;
    EXPECT_NE(text.find("\n3 nopad\n"), std::string::npos);
    EXPECT_NE(text.find("\n700 state AAH+/2sK\n701 state +w==\n"), std::string::npos) << "base64, one line";
    EXPECT_TRUE(text.ends_with("\nend ticks 900 quit 1 level 2 score 1250 lives -1 outcome 3 frame 0badf00d\n"));
    const Recording recording = parse_recording(text);
    EXPECT_EQ(recording.start, start);
    EXPECT_EQ(recording.events, events);
    ASSERT_TRUE(recording.end.has_value());
    EXPECT_EQ(*recording.end, kEnd);
    EXPECT_EQ(recording.ticks(), 900);
}

TEST(Recording, EventsReachTheFileAtTheLatestASecondLater) {
    const gw2::test::TempFolder folder;
    const std::filesystem::path path = folder.file("session.txt");
    RecordingWriter writer(path, RecordingStart{});
    writer.flush_if_due(5'000'000'000);
    writer.add(key(10, true, 30));
    writer.flush_if_due(5'900'000'000);
    const std::string before = read_file(path);
    writer.flush_if_due(6'000'000'000);
    const std::string after = read_file(path);

    EXPECT_EQ(before.find("10 down 30"), std::string::npos);
    // What a crash leaves replays up to its last event.
    const Recording prefix = parse_recording(after);
    EXPECT_EQ(prefix.events, std::vector<InputEvent>{key(10, true, 30)});
    EXPECT_FALSE(prefix.end.has_value());
    EXPECT_EQ(prefix.ticks(), 11);
    EXPECT_EQ(cut_short_message(prefix), "the recording has no end line; played its 11 ticks");
}

TEST(Recording, AFileThatCannotBeMadeIsAnError) {
    const gw2::test::TempFolder folder;
    const std::filesystem::path path = folder.file("missing/session.txt");
    EXPECT_EQ(gw2::test::message_of([&] { RecordingWriter writer(path, RecordingStart{}); }),
              "Cannot write the recording " + path.string());
}

TEST(Recording, CommentsAndBlankLinesAreSkipped) {
    // Covers a comment before the first header line, a comment after an event, a blank line, CR LF
    // line ends and a key code in hexadecimal.
    const Recording recording =
        parse_recording("# sent with a bug report\r\n" + std::string(kHeader) + "\n5 up 0x4B   # Left\r\n");
    EXPECT_EQ(recording.events, std::vector<InputEvent>{key(5, false, 0x4B)});
}

TEST(Recording, ADamagedRecordingGetsAOneLineMessage) {
    struct Case {
        const char* damage;
        std::string text;
        std::string message;
    };
    const std::string end = "end ticks 20 quit 0 level 1 score 0 lives 3 outcome 0 frame 00000000\n";
    const Case cases[] = {
        {"empty file", "", "not a keld recording"},
        {"another kind of file", "play --ticks 700\n", "not a keld recording"},
        {"a later version", "keld-recording 2\n", "recording line 1: cannot read \"keld-recording 2\""},
        {"cut inside the header", "keld-recording 1\ndata 1234abcd\n",
         "the recording ends inside its first four lines"},
        {"short data CRC", "keld-recording 1\ndata 1234abc\n", "recording line 2: cannot read \"data 1234abc\""},
        {"seed missing", "keld-recording 1\ndata 1234abcd\ncontrol-panel none\n",
         "recording line 3: cannot read \"control-panel none\""},
        {"control panel of 13 bytes",
         "keld-recording 1\ndata 1234abcd\nseed 1\ncontrol-panel 00112233445566778899aabbcc\n",
         "recording line 4: cannot read \"control-panel 00112233445566778899aabbcc\""},
        {"unknown event", kHeader + std::string("3 press 57\n"), "recording line 5: cannot read \"3 press 57\""},
        {"key code out of range", kHeader + std::string("3 down 128\n"),
         "recording line 5: cannot read \"3 down 128\""},
        {"negative tick", kHeader + std::string("-1 nopad\n"), "recording line 5: cannot read \"-1 nopad\""},
        {"negative seed, which no replay repeats", "keld-recording 1\ndata 1234abcd\nseed -3\ncontrol-panel none\n",
         "recording line 3: cannot read \"seed -3\""},
        // Without an end line the session would run one tick past the largest tick count.
        {"an event at the last tick a count can name", kHeader + std::string("2147483647 nopad\n"),
         "recording line 5: tick 2147483647 is past the last tick a session can run"},
        {"events out of order", kHeader + std::string("9 down 57\n8 up 57\n"),
         "recording line 6: tick 8 comes after tick 9"},
        {"end line without its frame", kHeader + std::string("end ticks 20 quit 0 level 1 score 0 lives 3 outcome 0\n"),
         "recording line 5: cannot read \"end ticks 20 quit 0 level 1 score 0 lives 3 outcome 0\""},
        {"end before the last events", kHeader + std::string("21 down 57\n") + end,
         "recording line 6: the end comes before the events of tick 21"},
        {"a line after the end", kHeader + end + "21 down 57\n", "recording line 6: after the end line"},
        {"a state that is no base64", kHeader + std::string("4 state AAH+/2s\n"),
         "recording line 5: cannot read \"4 state AAH+/2s\""},
        {"a state with padding inside", kHeader + std::string("4 state AA==AAAA\n"),
         "recording line 5: cannot read \"4 state AA==AAAA\""},
        {"a long line", kHeader + std::string("4 state ") + std::string(100, '*') + "\n",
         "recording line 5: cannot read \"4 state " + std::string(72, '*') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        EXPECT_EQ(gw2::test::message_of([&] { parse_recording(c.text); }), c.message);
    }
}

TEST(Recording, ARecordingOfAnotherDataSetIsRefused) {
    // The header alone is a valid recording, with no events and no end line.
    const Recording recording = parse_recording(kHeader);
    EXPECT_NO_THROW(check_recording_data(recording, 0x1234abcd));
    EXPECT_EQ(gw2::test::message_of([&] { check_recording_data(recording, 0x00c0ffee); }),
              "the recording was made with another data set (data 1234abcd, this one is 00c0ffee)");
}

// A Machine whose game thread only hands ticks back, with a recorder listening.
struct RecordedMachine {
    gw2::GameData data;
    Machine machine{data};
    gw2::test::TempFolder folder;
    std::filesystem::path path = folder.file("session.txt");
    Recorder recorder{machine, path, RecordingStart{}};

    // The thread starts in the constructor body, when the recorder is already in place. Its loop
    // has no end of its own; each run_frame gets one tick from it.
    RecordedMachine() {
        machine.start_game_thread([](Machine& m) {
            for (;;) m.hand_over_frame();
        });
    }

    // Ends the recording at the ticks the machine really ran and reads it back through the parser.
    // Events may carry the same tick as the end: input that arrives after the last frame is still
    // accepted.
    std::vector<InputEvent> finish() {
        recorder.finish(SessionEnd{.ticks = static_cast<int>(machine.ticks_run())});
        return parse_recording(read_file(path)).events;
    }
};

TEST(Recorder, WritesWhatTheMachineReceivedAtTheTickItPrecedes) {
    RecordedMachine run;
    Machine& machine = run.machine;
    machine.key_event(xt::kSpace, true);
    machine.key_event(xt::kSpace, true); // an auto-repeat
    machine.run_frame();
    machine.set_pad(true, 2, false, false);
    machine.set_pad(true, 2, false, false);    // unchanged: nothing to record
    machine.key_event(xt::kLeft | 0x80, true); // bit 7 is no part of the key
    machine.run_frame();
    run.recorder.state_loaded({7, 8, 9}); // a save state loaded before tick 2
    machine.run_frame();
    machine.release_all_keys(); // the window lost the keyboard
    machine.set_pad_absent();
    machine.set_pad(true, 2, false, true);

    EXPECT_EQ(run.finish(), (std::vector<InputEvent>{
                                key(0, true, xt::kSpace),
                                key(0, true, xt::kSpace),
                                pad(1, 2, false, false),
                                key(1, true, xt::kLeft),
                                {.tick = 2, .kind = Kind::state, .state = {7, 8, 9}},
                                key(3, false, xt::kSpace),
                                key(3, false, xt::kLeft),
                                {.tick = 3, .kind = Kind::no_pad},
                                pad(3, 2, false, true),
                            }));
    EXPECT_EQ(machine.keys[0x39], 0);
}

// Each before_tick applies the events of the coming tick, and run_frame then runs it. The samples
// are taken between the two, so they show what that tick will see.
TEST(Playback, FeedsTheEventsBeforeTheirTicksAndStopsAtTheEnd) {
    gw2::GameData data;
    Machine machine(data);
    machine.start_game_thread([](Machine& m) {
        for (;;) m.hand_over_frame();
    });
    Recording recording = parse_recording(kHeader);
    recording.events = {key(0, true, 0x39), pad(1, 3, true, false), key(2, false, 0x39)};
    // After three ticks before_tick returns false and ends the loop; without an end it would be
    // the last event, at tick 2, that sets the length.
    recording.end = SessionEnd{.ticks = 3};
    Playback playback(recording);

    std::vector<std::uint8_t> space;
    std::vector<std::int32_t> directions;
    while (playback.before_tick(machine)) {
        space.push_back(machine.keys[0x39]);
        directions.push_back(machine.pad_direction);
        machine.run_frame();
    }
    EXPECT_EQ(machine.ticks_run(), 3u);
    EXPECT_EQ(space, (std::vector<std::uint8_t>{1, 1, 0}));
    // The 8 is the direction the machine holds before any pad event; the pad event of tick 1
    // changes it to 3, which stays for tick 2.
    EXPECT_EQ(directions, (std::vector<std::int32_t>{8, 3, 3}));
}

TEST(ControlPanelCopy, HoldsTheRecordedBytesWhileItLives) {
    ControlPanelBytes bytes{};
    bytes[10] = 0x7F;
    std::filesystem::path file;
    {
        const ControlPanelCopy copy(bytes);
        // The path is kept outside the scope so that the file can be looked for once the copy is
        // gone.
        file = copy.path();
        // Ten zero bytes, the 7F at index 10 and three more zeros make up the fourteen bytes, with
        // no text or line end added.
        EXPECT_EQ(read_file(file), std::string(10, '\0') + "\x7F" + std::string(3, '\0'));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // Without recorded bytes there is no file to name, so the path is empty.
    EXPECT_EQ(ControlPanelCopy(std::nullopt).path(), "");
}

} // namespace
} // namespace keld
