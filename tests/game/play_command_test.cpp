// keld-tool play's own contract: its usage and input errors, the frames and the WAV it
// writes, the control-panel file it hands the Game, and the same output on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "formats/file_io.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

namespace {

using gw2::test::keld_tool;
using gw2::test::sample_game_folder;

// Puts the subcommand and the sample game's folder ahead of the options, so each test lists only
// what it varies and no run depends on a game folder chosen by the caller.
std::vector<std::string> play_args(std::vector<std::string> options) {
    std::vector<std::string> argv = {"play", sample_game_folder()};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

// The exit status tells the two kinds of failure apart: 2 for a command line that cannot be
// understood, 1 for an input file with a bad line. Standard output stays empty in both.
TEST(PlayCommand, RejectsBadUsageAndBadInputLines) {
    const gw2::test::TempFolder folder;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--ticks", "many"},
          {"--every", "0"},
          {"--level", "9"},
          {"--ticks"},
          {"--fast"},
          {"--seed", "-3"}}) { // a negative seed would draw from the clock: no two runs alike
        const auto run = keld_tool(play_args(options));
        EXPECT_EQ(run.status, 2) << options.front();
        EXPECT_EQ(run.out, "");
    }
    for (const auto& [script, message] : std::vector<std::pair<std::string, std::string>>{
             {"5 down 0x39\n6 jump\n", "bad input line 2: 6 jump"},
             {"5 down 128\n", "bad input line 1: 5 down 128"},
             {"# comment\n-1 up 3\n", "bad input line 2: -1 up 3"},
             {"7 pad 9 0 0\n", "bad input line 1: 7 pad 9 0 0"},
             {"7 nopad 1\n", "bad input line 1: 7 nopad 1"},
         }) {
        gw2::test::write_text(folder.path() / "input.txt", script);
        const auto run = keld_tool(play_args({"--input", folder.file("input.txt")}));
        EXPECT_EQ(run.status, 1) << script;
        // The whole of standard error is compared, so the bad line must be quoted as written and
        // nothing else may be printed.
        EXPECT_EQ(run.err, message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(PlayCommand, WritesFramesEveryKTicksAndAfterTheLastAndTheSynthesisAsWav) {
    const gw2::test::TempFolder folder;
    gw2::test::write_text(folder.path() / "input.txt", "60 down 0x39 # the title's start sound\n62 up 0x39\n");
    const std::string wav = folder.file("out.wav");
    // The run's length is deliberately no multiple of the frame interval: 70 and 140 come from the
    // interval, 150 only from the rule that the last tick is written too.
    const auto run = keld_tool(play_args({"--ticks", "150", "--every", "70", "--frames", folder.file("frames"), "--wav",
                                          wav, "--input", folder.file("input.txt")}));
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "frames")) {
        names.push_back(entry.path().filename().string());
        const gw2::Bytes png = gw2::read_whole_file(entry.path());
        ASSERT_GT(png.size(), 24u);
        // A PNG's width is at byte 16, after the 8-byte signature and the header chunk's 4-byte
        // length and 4-byte type. It is big-endian while read_u32 is little-endian, so 320, stored
        // as 00 00 01 40, reads back as 0x40010000.
        EXPECT_EQ(gw2::read_u32({png[16], png[17], png[18], png[19]}, 0), 0x40010000u) << "width 320, big-endian";
    }
    // directory_iterator promises no order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000070.png", "frame-000140.png", "frame-000150.png"}));

    // Two speaker ticks a tick, 314.86… samples each, carried over from tick to tick.
    const gw2::Bytes bytes = gw2::read_whole_file(wav);
    // Rounded down once, over the whole run: 300 speaker ticks give 94458.68, so 94458 samples.
    // Dropping the fraction at every speaker tick would give only 300 * 314 = 94200.
    const auto samples = static_cast<std::uint32_t>(std::floor(150 * 2 * 314.8622801584348));
    // A 44-byte header, then two bytes a sample: 44 + 188916 = 188960 bytes. The header fields
    // read below are the sample rate at byte 24 and the data size at byte 40.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(gw2::read_u32(bytes, 24), 44100u);
    EXPECT_EQ(gw2::read_u32(bytes, 40), 2 * samples);
    bool sounded = false;
    // A single nonzero sample is enough. The size check above makes the data length even, so the
    // last 16-bit read stays inside the file.
    for (std::size_t i = 44; i < bytes.size(); i += 2) sounded = sounded || gw2::read_u16(bytes, i) != 0;
    EXPECT_TRUE(sounded);
}

TEST(PlayCommand, SameInputSameOutputAndTheControlPanelsKeys) {
    const gw2::test::TempFolder folder;
    // F held in level 1: nothing with the default keys; with the control panel below, F is
    // the right key (and the keypad's Right fires).
    gw2::test::write_text(folder.path() / "input.txt", "60 down 0x39\n62 up 0x39\n340 down 0x21\n");
    const std::vector<std::string> options = {"--ticks", "450", "--seed", "3", "--input", folder.file("input.txt")};
    const auto first = keld_tool(play_args(options));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(keld_tool(play_args(options)).out, first.out);

    // The third byte, 0x21, is the scan code the script presses at tick 340. The high score starts
    // at byte 10, after the keys.
    const gw2::Bytes panel = {0x48, 0x49, 0x21, 0x51, 0x50, 0x4F, 0x4B, 0x47, 0x1D, 0x4D, 0x39, 0x30, 0x00, 0x00};
    gw2::test::write_bytes(folder.path() / "CTLPANEL.GW2", panel);
    std::vector<std::string> with_panel = options;
    with_panel.insert(with_panel.end(), {"--control-panel", folder.file("CTLPANEL.GW2")});
    const auto walked = keld_tool(play_args(with_panel));
    ASSERT_EQ(walked.status, 0) << walked.err;
    EXPECT_NE(walked.out, first.out) << "F walks with this control panel";
    // Byte for byte the same file, so neither the keys nor the high score were rewritten by a run
    // that set no record.
    EXPECT_EQ(gw2::read_whole_file(folder.file("CTLPANEL.GW2")), panel) << "nothing saved without a reason";
    // Only input.txt and the control panel are in the folder: a run without output options leaves
    // no files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// --save-state and --state on the command line: the run from the file prints what the
// straight run prints and writes its frames and samples from the state's tick on.
TEST(PlayCommand, ARunFromASavedStateWritesTheStraightRunsFramesAndSamplesFromItsTick) {
    const gw2::test::TempFolder folder;
    // The key pressed at tick 300 is still down when the state is taken at 700, and its release at
    // 800 falls in the resumed part, so the state has to carry a held key across.
    gw2::test::write_text(folder.path() / "input.txt", "60 down 0x39\n62 up 0x39\n300 down 0x4d\n800 up 0x4d\n");
    const std::string input = folder.file("input.txt");
    const std::string state = folder.file("at700.state");
    const auto straight =
        keld_tool(play_args({"--input", input, "--ticks", "1000", "--save-state", "700", state, "--frames",
                             folder.file("straight"), "--every", "100", "--wav", folder.file("straight.wav")}));
    ASSERT_EQ(straight.status, 0) << straight.err;
    const auto resumed =
        keld_tool(play_args({"--state", state, "--input", input, "--ticks", "1000", "--frames", folder.file("resumed"),
                             "--every", "100", "--wav", folder.file("resumed.wav")}));
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.out, straight.out);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "resumed")) {
        names.push_back(entry.path().filename().string());
        // Compared with the straight run's frame of the same name, which exists because both runs
        // use an interval of 100 and 700 is a multiple of it.
        EXPECT_EQ(gw2::read_whole_file(entry.path()), gw2::read_whole_file(folder.file("straight") / names.back()));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000700.png", "frame-000800.png", "frame-000900.png",
                                               "frame-001000.png"}));
    const gw2::Bytes all = gw2::read_whole_file(folder.file("straight.wav"));
    const gw2::Bytes tail = gw2::read_whole_file(folder.file("resumed.wav"));
    ASSERT_GT(tail.size(), 44u);
    // The headers differ in their sizes, so only the samples are compared, aligned at the end of
    // both files. The check above keeps the subtraction from wrapping and an empty tail from
    // passing.
    EXPECT_TRUE(std::equal(tail.begin() + 44, tail.end(), all.end() - static_cast<std::ptrdiff_t>(tail.size() - 44)));
}

TEST(PlayCommand, NoStateOutsideLevelPlayAndNoRunFromADamagedOne) {
    const gw2::test::TempFolder folder;
    const std::string state = folder.file("out.state");
    // An empty message means that only the status, the empty output and the absence of a state
    // file are checked.
    for (const auto& [options, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--save-state", "10", state},
              "no save state can be taken after tick 10: the game is not playing a level then"},
             {{"--ticks", "100", "--save-state", "200", state},
              "no save state can be taken after tick 200: the run ends after 100 ticks"},
             {{"--state", folder.file("missing.state")}, ""},
         }) {
        const auto run = keld_tool(play_args(options));
        EXPECT_EQ(run.status, 1) << options.front();
        EXPECT_EQ(run.out, "");
        if (!message.empty()) {
            EXPECT_EQ(run.err, message + "\n");
        }
        EXPECT_FALSE(std::filesystem::exists(state));
    }
    gw2::test::write_text(folder.path() / "bad.state", "keld-state 1\ndata 0\n");
    const auto damaged = keld_tool(play_args({"--state", folder.file("bad.state"), "--save-state", "5", state}));
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "the save state is damaged\n");
    EXPECT_FALSE(std::filesystem::exists(state));
    // Neither a nor b is meant to exist. A missing state file alone gives status 1 above, so
    // status 2 here shows that the command line is judged before any file is opened.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--state", "a", "--seed", "1"},
                                                    {"--state", "a", "--replay", "b"},
                                                    {"--save-state", "12"},
                                                    {"--save-state", "x", "f"}}) {
        EXPECT_EQ(keld_tool(play_args(options)).status, 2) << options[0] << ' ' << options[1];
    }
}

} // namespace
