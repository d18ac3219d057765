// Replays: each .replay file under tests/data/replays holds one keld-tool play run on the
// sample game (its options, its input script) and the output it must print; each .recording
// file is a session that keld recorded, whose replay must print its end line's values.
// Adding a case is adding a file. A failing replay writes its frames so that a person can look; with
// KELD_UPDATE_REPLAYS set, each file's expected output is rewritten from the run instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(KELD_TEST_DATA_DIR) / "replays";

struct Replay {
    std::vector<std::string> options; // from the line "play ..."
    std::string input;                // every other line before "expect", comments included
    std::string expected;             // the lines after "expect"
    std::string head;                 // the file up to and including "expect"
};

Replay read_replay(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Replay replay;
    bool expecting = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (expecting) {
            replay.expected += line + '\n';
            continue;
        }
        replay.head += line + '\n';
        if (line == "expect") {
            expecting = true;
        } else if (line.rfind("play", 0) == 0) {
            std::istringstream words(line.substr(4));
            for (std::string word; words >> word;) replay.options.push_back(word);
        } else {
            replay.input += line + '\n';
        }
    }
    return replay;
}

std::vector<std::string> file_names(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kReplays)) {
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

gw2::test::ToolRun play(const Replay& replay, const std::string& input_file, const std::vector<std::string>& extra) {
    std::vector<std::string> argv = {"play", gw2::test::sample_game_folder(), "--input", input_file};
    argv.insert(argv.end(), replay.options.begin(), replay.options.end());
    argv.insert(argv.end(), extra.begin(), extra.end());
    return gw2::test::keld_tool(argv);
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, PrintsWhatTheFileExpects) {
    const fs::path file = kReplays / (GetParam() + ".replay");
    const Replay replay = read_replay(file);

    const gw2::test::TempFolder folder;
    const std::string input_file = folder.file("input.txt");
    gw2::test::write_text(folder.path() / "input.txt", replay.input);
    const gw2::test::ToolRun run = play(replay, input_file, {});
    ASSERT_EQ(run.status, 0) << run.err;

    if (std::getenv("KELD_UPDATE_REPLAYS") != nullptr) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << replay.head << run.out;
        return;
    }
    ASSERT_FALSE(replay.expected.empty()) << file << " expects nothing";
    if (run.out == replay.expected) return;
    const fs::path frames = fs::temp_directory_path() / "keld-replay-failures" / GetParam();
    fs::create_directories(frames);
    play(replay, input_file, {"--frames", frames, "--every", "10"});
    ADD_FAILURE() << "expected:\n" << replay.expected << "printed:\n" << run.out << "frames are in " << frames;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayTest, ::testing::ValuesIn(file_names(".replay")), test_name);

// "end ticks N quit Q ..." as play prints it: one "name value" a line.
std::string end_line_as_output(const fs::path& recording) {
    std::ifstream in(recording, std::ios::binary);
    std::string end;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("end ", 0) == 0) end = line.substr(4);
    }
    std::istringstream words(end);
    std::string output;
    for (std::string name, value; words >> name >> value;) output += name + ' ' + value + '\n';
    return output;
}

class RecordingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordingTest, ReplaysToItsEndLine) {
    const fs::path file = kReplays / (GetParam() + ".recording");
    const std::string expected = end_line_as_output(file);
    ASSERT_FALSE(expected.empty()) << file << " has no end line";
    const gw2::test::ToolRun run = gw2::test::keld_tool({"play", gw2::test::sample_game_folder(), "--replay", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingTest, ::testing::ValuesIn(file_names(".recording")), test_name);

// A replay that ends elsewhere than the recording did says so, naming the first value
// of the seven that differs, after printing what it played.
TEST(RecordingReplay, AnEndLineThatDiffersFromWhatPlayedFailsNamingTheFirstValue) {
    const fs::path original = kReplays / "quit-key-during-a-game.recording";
    const std::string text = gw2::test::read_text(original);
    const std::string end = "end ticks 671 quit 1 level 0 score 0 lives 4 outcome 0 frame 060c6a3d";
    ASSERT_NE(text.find(end), std::string::npos) << "the recording's end line changed";
    struct Case {
        std::string end;
        std::string message; // empty: it played as recorded
    };
    const Case cases[] = {
        {end, ""},
        {"end ticks 671 quit 1 level 0 score 1600 lives 4 outcome 0 frame 060c6a3d", "score recorded 1600 played 0"},
        {"end ticks 671 quit 0 level 0 score 0 lives 3 outcome 0 frame 00000000", "quit recorded 0 played 1"},
        {"end ticks 671 quit 1 level 0 score 0 lives 4 outcome 0 frame 060c6a3e",
         "frame recorded 060c6a3e played 060c6a3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const gw2::test::TempFolder folder;
        std::string changed = text;
        changed.replace(changed.find(end), end.size(), c.end);
        const fs::path file = folder.write("session.recording", gw2::Bytes(changed.begin(), changed.end()));

        const gw2::test::ToolRun run =
            gw2::test::keld_tool({"play", gw2::test::sample_game_folder(), "--replay", file});

        EXPECT_EQ(run.out, end_line_as_output(original)); // what it played, as always
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "replay differs from the recording: " + c.message + "\n");
        }
    }
}

} // namespace
