/*
 * Loads complete data sets with load_game_data and compares the results, or the messages of failed
 * loads. A game folder and the assets extracted from it must be interchangeable, although one
 * holds the packed VELT.EXE and the other the unpacked VELTDATA.BIN. The remaining tests fix which
 * executable file is preferred and which failure is reported when several files are bad, which
 * pins down the order of the loading steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/data_set.h"
#include "assets/extract.h"
#include "formats/game_data.h"
#include "tests/support/test_folders.h"

namespace gw2 {
namespace {

using test::copy_sample_game;
using test::message_of;
using test::sample_game_folder;
using test::TempFolder;
using test::write_bytes;

constexpr const char* kUnsupported = "unsupported VELT.EXE (expected the Vantorel release, version 1.12)";

// Part by part, so that a failure names the part that differs.
void expect_same_game_data(const GameData& a, const GameData& b) {
    // GameData derives from ExeData; casting to the base reference compares that part alone,
    // without copying it.
    EXPECT_TRUE(static_cast<const ExeData&>(a) == static_cast<const ExeData&>(b)) << "the executable's data";
    EXPECT_TRUE(a.tiles == b.tiles) << "the tile set";
    EXPECT_TRUE(a.sprites == b.sprites) << "the sprites";
    EXPECT_TRUE(a.levels == b.levels) << "the levels";
    EXPECT_TRUE(a.title1 == b.title1 && a.title2 == b.title2 && a.progpic == b.progpic) << "the pictures";
    // Compares the whole once more, so a difference in a member that the parts above leave out
    // still fails the test.
    EXPECT_TRUE(a == b);
}

class GameDataTest : public ::testing::Test {
protected:
    TempFolder temp_;
};

TEST_F(GameDataTest, TheGameFolderAndTheAssetsMadeFromItGiveTheSameData) {
    const GameData from_game = load_game_data(sample_game_folder());
    const std::filesystem::path assets = temp_.file("Assets");
    extract_assets(sample_game_folder(), assets, {});
    // The final separator is added on purpose: the folder must load the same with it.
    const GameData from_assets = load_game_data(assets / "");
    expect_same_game_data(from_game, from_assets);

    EXPECT_EQ(from_game.image.size(), 215360u);
    EXPECT_EQ(from_game.sprites.size(), 199u);
    EXPECT_GT(from_game.tiles.count, 0);
    for (const Level& level : from_game.levels) EXPECT_GT(level.width, 0);
}

TEST_F(GameDataTest, VeltdataBinIsTakenOverVeltExe) {
    const std::filesystem::path assets = temp_.file("Assets");
    extract_assets(sample_game_folder(), assets, {});
    // With both present only VELTDATA.BIN is read: a broken VELT.EXE does not matter ...
    write_bytes(temp_.path() / "Assets" / "VELT.EXE", Bytes{'M', 'Z', 0});
    // Only load_exe_data is called, as the question here is which executable file gets read. The
    // full image size shows that the three-byte VELT.EXE was passed over.
    EXPECT_EQ(load_exe_data(assets).image.size(), 215360u);
    // ... and a broken VELTDATA.BIN is reported instead of falling back to a good VELT.EXE.
    std::filesystem::copy_file(sample_game_folder() / "VELT.EXE", temp_.path() / "Assets" / "VELT.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    write_bytes(temp_.path() / "Assets" / "VELTDATA.BIN", Bytes(100, 0));
    // The message speaks of VELT.EXE although the bad bytes are in VELTDATA.BIN: the step has one
    // name, whichever of the two files supplied the data.
    EXPECT_EQ(message_of([&] { load_game_data(assets); }),
              "Cannot load VELT.EXE from '" + assets.string() + "': " + kUnsupported);
}

// Each case damages a fresh copy of the game and expects the message of the earliest step that
// fails. Cases with two damaged files fix the order: the executable comes before the levels, the
// tiles before the sprites, and the levels before the title picture.
TEST_F(GameDataTest, TheFirstFailingStepDecidesTheMessage) {
    const std::filesystem::path game = temp_.path() / "Game";
    const auto remove = [&](const char* name) { std::filesystem::remove(game / name); };
    // This implicit conversion from path to std::string compiles where paths are stored as char,
    // as on POSIX. The messages below also join names with a plain slash.
    const std::string g = game;
    struct Case {
        std::string folder; // as passed: with or without the final separator
        std::function<void()> change;
        std::string message;
    };
    // The quoted folder is repeated as it was passed, while the path after "cannot open" has a
    // single separator. For g + "/" the message therefore holds both "g/'" and "g/LEVEL05.GW2".
    const std::vector<Case> cases = {
        {g,
         [&] {
             remove("LEVEL05.GW2");
             remove("TITLE1.GW2");
         },
         "Cannot load LEVEL05.GW2 from '" + g + "': cannot open " + g + "/LEVEL05.GW2"},
        {g + "/", [&] { remove("LEVEL05.GW2"); },
         "Cannot load LEVEL05.GW2 from '" + g + "/': cannot open " + g + "/LEVEL05.GW2"},
        {g,
         [&] {
             remove("EGATILES.GW2");
             remove("S_VELT.GW2");
         },
         "Cannot load EGATILES.GW2 from '" + g + "': cannot open " + g + "/EGATILES.GW2"},
        {g, [&] { remove("S_FRANK.GW2"); },
         "Cannot load the sprite files (S_*.GW2) from '" + g + "': cannot open " + g + "/S_FRANK.GW2"},
        {g, [&] { remove("PROGPIC.GW2"); },
         "Cannot load PROGPIC.GW2 from '" + g + "': cannot open " + g + "/PROGPIC.GW2"},
        {g,
         [&] {
             // The file has the length of the unpacked image but is all zeros, so the length alone
             // must not make it acceptable.
             write_bytes(game / "VELT.EXE", Bytes(215360, 0));
             remove("LEVEL01.GW2");
         },
         "Cannot load VELT.EXE from '" + g + "': " + kUnsupported},
        {g, [&] { remove("VELT.EXE"); }, "Cannot load VELT.EXE from '" + g + "': cannot open " + g + "/VELT.EXE"},
    };
    for (const Case& c : cases) {
        // Starts over from an intact copy; otherwise files removed by earlier cases would decide
        // the message.
        std::filesystem::remove_all(game);
        copy_sample_game(game);
        c.change();
        EXPECT_EQ(message_of([&] { load_game_data(c.folder); }), c.message);
    }
}

} // namespace
} // namespace gw2
