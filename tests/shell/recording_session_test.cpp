// keld --record and --playback on the scripted host with the real game on the sample data:
// what a session records replays headless to exactly its end line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/data_set.h"
#include "formats/file_io.h"
#include "formats/game_data.h"
#include "platform/fake/fake_platform.h"
#include "platform/scan_codes.h"
#include "recording/recording.h"
#include "shell/program.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace keld {
namespace {

constexpr std::uint64_t kOneTickNs = 14'268'200; // a little more than a tick: one tick a pass

// Host scancodes.
using host::kEscape;
using host::kF11;
using host::kLeft;
using host::kPrintScreen;
using host::kRight;
using host::kSpace;
using host::kX;
using host::kY;

// The fields not named here keep their defaults, so the event carries no modifier and no gamepad.
Event key(EventKind kind, int scancode, bool repeat = false) {
    return Event{.kind = kind, .scancode = scancode, .repeat = repeat};
}

// A session on the scripted host, one tick a pass, with the real game on the sample data.
struct Session {
    FakePlatform host;
    ProgramSteps steps;
    gw2::test::TempFolder folder;
    std::filesystem::path recording = folder.file("session.txt");
    std::map<int, GamepadState> pad_from_pass; // the pad's state from that pass on
    bool pause_unfocused = false;

    explicit Session(int passes) {
        host.step_ns = kOneTickNs;
        // A display faster than the ticks: its vsync may show a new picture every tick, so
        // nothing paces the passes apart from them.
        host.refresh_hz = 144;
        host.event_batches.resize(static_cast<std::size_t>(passes));
        host.on_present = [this] {
            if (host.uploads.size() > 1) host.uploads.erase(host.uploads.begin()); // 256 KiB each
        };
        host.on_pass = [this] {
            const auto found = pad_from_pass.find(host.passes - 1);
            if (found != pad_from_pass.end()) host.pad_state = found->second;
        };
        // The game goes on in the background, as the Part's loop has it, unless a test says otherwise.
        steps.load_settings = [this](const std::filesystem::path&, Settings& settings) {
            settings.pause_unfocused = pause_unfocused;
        };
        steps.save_settings = [](const std::filesystem::path&, const Settings&) {};
        steps.prepare_data = [this](const DataFolders&, gw2::GameData& data, std::filesystem::path& panel,
                                    const ShowError&) {
            data = gw2::load_game_data(gw2::test::sample_game_folder());
            panel = folder.file("CTLPANEL.GW2");
            return true;
        };
    }

    // Adds to the batch, so several calls for one pass keep their order. The pass must be below
    // the number given to the constructor, as the index is not checked.
    void at(int pass, std::vector<Event> events) {
        auto& batch = host.event_batches[static_cast<std::size_t>(pass)];
        batch.insert(batch.end(), events.begin(), events.end());
    }

    // The path is read at the time of the call, so a test can point `recording` elsewhere
    // beforehand.
    int run(const std::string& option) { return run_program(host, {option, recording}, steps); }

    std::string end_line() const {
        const std::string text = gw2::test::read_text(recording);
        // Looks for the last line that starts with "end ". The search includes the line break
        // before it, which the `+ 1` then skips; without such a line the result is empty.
        const auto start = text.rfind("\nend ");
        return start == std::string::npos ? "" : text.substr(start + 1);
    }
};

// "end ticks N quit Q ..." as play prints it: one "name value" a line.
std::string as_play_output(const std::string& end_line) {
    // Drops the leading "end ", so the line must have at least those four characters, or `substr`
    // throws. "end ticks 479 quit 0" becomes "ticks 479" and "quit 0" on a line each.
    std::istringstream words(end_line.substr(4));
    std::string output;
    for (std::string name, value; words >> name >> value;) output += name + ' ' + value + '\n';
    return output;
}

gw2::test::ToolRun replay(const std::string& recording) {
    return gw2::test::keld_tool({"play", gw2::test::sample_game_folder(), "--replay", recording});
}

TEST(RecordedSession, AWalkJumpAndShotClosedByTheWindowReplaysToItsEndLine) {
    Session session(480);
    session.host.connected_pads = {4};
    session.at(40, {key(EventKind::key_down, kSpace)}); // starts a game from the title
    session.at(43, {key(EventKind::key_up, kSpace)});
    session.at(300, {key(EventKind::key_down, kRight)});
    for (int pass = 310; pass < 330; pass += 3) session.at(pass, {key(EventKind::key_down, kRight, true)});
    session.at(332, {key(EventKind::key_down, kSpace)}); // a jump on the way
    session.at(338, {key(EventKind::key_up, kSpace)});
    session.at(345, {key(EventKind::key_down, kX), key(EventKind::key_down, kF11)}); // a shot; a hotkey
    session.at(348, {key(EventKind::key_up, kX), key(EventKind::key_up, kF11)});
    // The keys let go; the focus back within the pass, so no pause.
    session.at(360, {key(EventKind::key_down, kLeft), Event{EventKind::focus_lost}, Event{EventKind::focus_gained}});
    session.pad_from_pass[380] = GamepadState{.left_x = 30000};
    session.pad_from_pass[420] = GamepadState{.south = true};
    session.pad_from_pass[425] = GamepadState{};
    session.at(440, {Event{.kind = EventKind::gamepad_removed, .gamepad = 4}});
    session.at(479, {Event{EventKind::quit}});
    session.host.on_pass = [&session, pads = session.host.on_pass] {
        pads();
        if (session.host.passes - 1 == 439) session.host.connected_pads.clear();
    };

    ASSERT_EQ(session.run("--record"), 0);

    const std::string text = gw2::test::read_text(session.recording);
    EXPECT_NE(text.find("\n0 pad 8 0 0\n40 down 57\n43 up 57\n300 down 77\n310 down 77\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("down 87\n"), std::string::npos) << "F11 reached the game";
    EXPECT_NE(text.find("\n360 down 75\n360 up 75\n"), std::string::npos) << "the focus loss's release";
    EXPECT_NE(text.find("\n380 pad 2 0 0\n"), std::string::npos);
    EXPECT_NE(text.find("\n440 nopad\n"), std::string::npos);
    const std::string end = session.end_line();
    EXPECT_TRUE(end.starts_with("end ticks 479 quit 0 level 1 ")) << end;
    const gw2::test::ToolRun run = replay(session.recording);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, as_play_output(end));
    EXPECT_EQ(run.err, "");
}

// The port's menu, opened by key and by the pad, a setting changed in it, and a pause in the
// background: none of it reaches the game, so the recording replays to its end line.
TEST(RecordedSession, PausesAndTheMenuAreInvisibleToTheGameAndItsReplay) {
    Session session(560);
    session.host.connected_pads = {4};
    session.at(40, {key(EventKind::key_down, kSpace)});
    session.at(43, {key(EventKind::key_up, kSpace)});
    session.at(300, {key(EventKind::key_down, kRight)});
    session.at(320, {key(EventKind::key_down, host::kPause)}); // Right still held
    // Down to Settings (past the five items of the save states), then the fourth setting a step on.
    session.at(321, {key(EventKind::key_down, host::kDown), key(EventKind::key_down, host::kDown),
                     key(EventKind::key_down, host::kDown), key(EventKind::key_down, host::kDown),
                     key(EventKind::key_down, host::kDown), key(EventKind::key_down, host::kDown),
                     key(EventKind::key_down, host::kReturn)});
    session.at(322, {key(EventKind::key_down, host::kDown), key(EventKind::key_down, host::kDown),
                     key(EventKind::key_down, host::kDown), key(EventKind::key_down, kLeft)});
    session.at(323, {key(EventKind::key_up, kRight), key(EventKind::key_down, kEscape)});
    session.at(324, {key(EventKind::key_down, kEscape)}); // back to the game
    session.at(326, {key(EventKind::key_up, kEscape)});
    session.at(340, {key(EventKind::key_down, kRight), Event{EventKind::focus_lost}});
    session.at(350, {Event{EventKind::focus_gained}});
    session.pad_from_pass[360] = GamepadState{.start = true};
    session.pad_from_pass[361] = GamepadState{};
    session.pad_from_pass[365] = GamepadState{.east = true};
    session.pad_from_pass[366] = GamepadState{};
    session.at(559, {Event{EventKind::quit}});

    ASSERT_EQ(session.run("--record"), 0);

    const std::string text = gw2::test::read_text(session.recording);
    const std::string end = session.end_line();
    // 560 passes, of which the menu took 5 and 5, the background 10.
    EXPECT_TRUE(end.starts_with("end ticks 540 quit 0 ")) << end;
    EXPECT_EQ(text.find(" down 80\n"), std::string::npos) << "a key of the menu reached the game";
    EXPECT_EQ(text.find(" up 1\n"), std::string::npos) << "the release of the Esc that closed the menu";
    const gw2::test::ToolRun run = replay(session.recording);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, as_play_output(end));
}

TEST(RecordedSession, ASessionEndedByTheQuitKeyReplaysToItsEndLine) {
    Session session(400);
    // No quit event is scripted: Escape brings up the question, Y answers it, and the game ends
    // the session itself, which the end line records as quit 1.
    session.at(60, {key(EventKind::key_down, kEscape)});
    session.at(62, {key(EventKind::key_up, kEscape)});
    session.at(100, {key(EventKind::key_down, kY)});

    ASSERT_EQ(session.run("--record"), 0);

    const std::string end = session.end_line();
    EXPECT_TRUE(end.find(" quit 1 ") != std::string::npos) << end;
    const gw2::test::ToolRun run = replay(session.recording);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, as_play_output(end));
}

TEST(RecordedSession, AGameThatFailsStillLeavesACompleteRecording) {
    Session session(100);
    // Fails after two frames, so the recording has to be finished on the error path.
    session.steps.run_game = [](Machine& machine, const gw2::GameData&, const GameSetup&) {
        machine.hand_over_frame();
        machine.hand_over_frame();
        throw std::runtime_error("Sprite 12 is missing");
    };
    session.at(1, {key(EventKind::key_down, kSpace)});

    EXPECT_EQ(session.run("--record"), 1);

    const Recording recording = parse_recording(gw2::test::read_text(session.recording));
    ASSERT_TRUE(recording.end.has_value());
    // Two ticks ended with a frame and the third is the one in which the game threw.
    EXPECT_EQ(recording.end->ticks, 3);
    EXPECT_TRUE(recording.end->quit);
    EXPECT_EQ(recording.events.size(), 1u);
}

TEST(RecordedSession, AFileThatCannotBeWrittenEndsTheProgramWithItsMessage) {
    Session session(10);
    session.recording = session.folder.file("no such folder/session.txt");

    EXPECT_EQ(session.run("--record"), 1);

    ASSERT_EQ(session.host.error_boxes.size(), 1u);
    EXPECT_EQ(session.host.error_boxes[0].second, "Cannot write the recording " + session.recording.string());
}

#ifndef _WIN32
// A full disk, made for the recording alone: the run goes on in a child process whose files
// may grow to `bytes` only (the header needs 57, its end line another 70 or so). The child
// ends with 0 when the run ended with code 1 and the box said `message`.
void record_with_room_for(const std::filesystem::path& recording, rlim_t bytes, const std::string& message) {
    Session session(10);
    session.recording = recording;
    gw2::test::sample_game_folder(); // made here, where files may grow
    const auto record = [&] {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        const rlimit room{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &room);
        const int code = session.run("--record");
        const bool said = session.host.error_boxes.size() == 1 && session.host.error_boxes[0].second == message;
        for (const auto& box : session.host.error_boxes) std::fprintf(stderr, "box: %s\n", box.second.c_str());
        std::fprintf(stderr, "exit code %d\n", code);
        std::_Exit(code == 1 && said ? 0 : 1);
    };
    EXPECT_EXIT(record(), testing::ExitedWithCode(0), "");
}

TEST(RecordedSession, ARecordingThatCannotBeWrittenIsSaidAndEndsTheProgramWithCodeOne) {
    const gw2::test::TempFolder folder;
    const std::filesystem::path recording = folder.file("session.txt");
    const std::string path = gw2::path_text(recording);
    record_with_room_for(recording, 0, "Cannot write the recording " + path);
    EXPECT_FALSE(std::filesystem::exists(recording)) << "no recording is better than an empty one";

    record_with_room_for(recording, 100,
                         "Cannot write the recording " + path +
                             " to the end (is the disk full?); it replays up to where writing stopped.");
    // What was written before is cut back to whole lines: a recording without its end line.
    const Recording prefix = parse_recording(gw2::test::read_text(recording));
    EXPECT_FALSE(prefix.end.has_value());
    EXPECT_TRUE(prefix.events.empty());
}
#endif

TEST(PlayedBackSession, PlaysTheRecordingIgnoringThePlayersKeysButNotTheHotkeys) {
    Session recorded(400);
    recorded.at(40, {key(EventKind::key_down, kSpace)});
    recorded.at(43, {key(EventKind::key_up, kSpace)});
    recorded.at(300, {key(EventKind::key_down, kRight)});
    recorded.at(399, {Event{EventKind::quit}});
    ASSERT_EQ(recorded.run("--record"), 0);

    Session played(700);
    played.recording = recorded.recording;
    played.at(20, {key(EventKind::key_down, kEscape)}); // would ask to quit
    played.at(30, {key(EventKind::key_down, kY), Event{EventKind::focus_lost}});
    played.at(50, {key(EventKind::key_down, kF11)});
    played.at(60, {key(EventKind::key_down, kPrintScreen)});
    played.host.preference = played.folder.file("preference");

    testing::internal::CaptureStderr();
    ASSERT_EQ(played.run("--playback"), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    const std::string end = as_play_output(recorded.end_line());
    const std::string ticks = end.substr(6, end.find('\n') - 6); // its first line: "ticks N"
    EXPECT_EQ(err, "keld: playback ended after " + ticks + " of the recording's " + ticks + " ticks\n");
    EXPECT_EQ(played.host.count("fullscreen on"), 1);
    const std::filesystem::path screenshots = std::filesystem::path(played.host.preference) / "screenshots";
    ASSERT_TRUE(std::filesystem::is_directory(screenshots));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(screenshots), std::filesystem::directory_iterator{}),
              1);
    // It ends with the recording, on the same picture, once that picture has stood marked
    // as ended for two seconds (140 ticks' time: the passes go on without ticks), well
    // before its own script.
    EXPECT_EQ(played.host.passes - recorded.host.passes, 141);
    EXPECT_EQ(recorded.host.uploads.back(), played.host.uploads.back());
    EXPECT_FALSE(played.host.overlay.rgba.empty()) << "the mark of the ended playback";
}

TEST(PlayedBackSession, ClosedEarlyItSaysHowFarItGot) {
    Session recorded(300);
    recorded.at(299, {Event{EventKind::quit}});
    ASSERT_EQ(recorded.run("--record"), 0);
    Session played(300);
    played.recording = recorded.recording;
    played.at(100, {Event{EventKind::quit}});

    testing::internal::CaptureStderr();
    ASSERT_EQ(played.run("--playback"), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    const std::string end = as_play_output(recorded.end_line());
    const std::string ticks = end.substr(6, end.find('\n') - 6); // its first line: "ticks N"
    EXPECT_EQ(err, "keld: playback ended after 100 of the recording's " + ticks + " ticks\n");
}

TEST(PlayedBackSession, ARecordingOfAnotherDataSetIsRefusedWithItsMessage) {
    Session session(10);
    gw2::test::write_text(session.recording, "keld-recording 1\ndata 00000000\nseed 0\ncontrol-panel none\n");

    EXPECT_EQ(session.run("--playback"), 1);

    ASSERT_EQ(session.host.error_boxes.size(), 1u);
    EXPECT_TRUE(session.host.error_boxes[0].second.starts_with("the recording was made with another data set"));
    EXPECT_EQ(session.host.count("open_window Grimwold 960x720 renderer"), 0);
}

// Quick save and quick load while recording: the load is a state line of the recording, and
// the recording replays to its end line; played back in keld, it runs to its end too.
TEST(RecordedSession, AQuickSaveAndAQuickLoadReplayToTheEndLine) {
    Session session(700);
    session.host.preference = session.folder.path().string();
    session.steps.load_settings = [](const std::filesystem::path&, Settings& settings) {
        settings.pause_unfocused = false;
        settings.quick_save_key = 1; // f6
        settings.quick_load_key = 2; // f7
    };
    session.at(60, {key(EventKind::key_down, kSpace)}); // the title's loop runs from tick 48
    session.at(63, {key(EventKind::key_up, kSpace)});
    session.at(400, {key(EventKind::key_down, kRight)}); // in level play
    session.at(420, {key(EventKind::key_down, host::kF6), key(EventKind::key_up, host::kF6)});
    session.at(470, {key(EventKind::key_up, kRight)});
    session.at(520, {key(EventKind::key_down, host::kF7), key(EventKind::key_up, host::kF7)});
    session.at(699, {Event{EventKind::quit}});

    ASSERT_EQ(session.run("--record"), 0);
    const std::string text = gw2::test::read_text(session.recording);
    EXPECT_NE(text.find("\n520 state a2VsZC1zdGF0ZSAx"), std::string::npos) << "the load, as a state line";
    EXPECT_NE(text.find("\n520 up 77\n"), std::string::npos) << "Right, held in the state, let go";
    const gw2::test::ToolRun run = replay(session.recording);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, as_play_output(session.end_line()));

    Session playback(720);
    playback.recording = session.recording;
    EXPECT_EQ(playback.run("--playback"), 0);
}

} // namespace
} // namespace keld
