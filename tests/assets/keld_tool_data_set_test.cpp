/*
 * Drives the command-line tool through keld_tool and compares its exit status, standard output and
 * standard error exactly. Results and progress belong on standard output, errors on standard
 * error, and a failed command exits with 1. For the listing commands the expected text is built
 * from a data set loaded directly through load_game_data, so the tests check that the tool prints
 * what the loader returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/data_set.h"
#include "assets/game_files.h"
#include "formats/crc32.h"
#include "formats/game_data.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"
#include "tools/keld_tool/commands.h"
#include "world/tables/game_tables.h"

namespace gw2 {
namespace {

using test::sample_game_folder;
using test::TempFolder;

using gw2::test::keld_tool;
using gw2::test::ToolRun;

TEST(KeldToolDataSet, ExtractPrintsEachStepThenCheckAssetsSaysReady) {
    TempFolder temp;
    const std::string assets = temp.file("Assets");
    const ToolRun extract = keld_tool({"extract", sample_game_folder(), assets});
    EXPECT_EQ(extract.status, 0) << extract.err;
    // The expected text follows kDataFileNames, so the copy lines must come in the order of that
    // table.
    std::string expected = "Checking the game files...\nUnpacking VELT.EXE...\n";
    for (const std::string_view name : kDataFileNames) expected += "Copying " + std::string(name) + "...\n";
    expected += "Assets extracted.\n";
    EXPECT_EQ(extract.out, expected);
    EXPECT_EQ(extract.err, "");

    // Depends on the extraction above having filled the same folder.
    const ToolRun check = keld_tool({"check-assets", assets});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "Assets ready.\n");
}

TEST(KeldToolDataSet, ChecksPrintTheirMessageOnStandardOutputAndExit1WhenNotOk) {
    TempFolder temp;
    const ToolRun game = keld_tool({"check-game", sample_game_folder()});
    EXPECT_EQ(game.status, 0);
    EXPECT_EQ(game.out, "Grimwold (Vantorel, version 1.12) found.\n");

    // The temporary folder itself exists, but nothing has created Game inside it.
    const ToolRun no_game = keld_tool({"check-game", temp.file("Game")});
    EXPECT_EQ(no_game.status, 1);
    // A negative check is a result and not an error, so the message goes to standard output and
    // standard error stays empty; only the status tells a script that the check failed.
    EXPECT_EQ(no_game.out, "The Game folder does not exist yet.\n");
    EXPECT_EQ(no_game.err, "");

    const ToolRun no_assets = keld_tool({"check-assets", temp.path()});
    EXPECT_EQ(no_assets.status, 1);
    EXPECT_EQ(no_assets.out, "Assets have not been extracted yet.\n");
    EXPECT_EQ(no_assets.err, "");
}

TEST(KeldToolDataSet, AFailingExtractionPrintsItsMessageAloneOnStandardError) {
    TempFolder temp;
    const ToolRun run = keld_tool({"extract", temp.file("Game"), temp.file("Assets")});
    EXPECT_EQ(run.status, 1);
    // The first progress line is already out when the check fails, so the two streams split the
    // run: progress here, the bare message on standard error.
    EXPECT_EQ(run.out, "Checking the game files...\n");
    EXPECT_EQ(run.err, "The Game folder does not exist yet.\n");
}

// Gives the checksum as eight hex digits with leading zeros; the buffer holds them and the
// terminating null.
std::string crc_of(const Bytes& bytes) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc32(bytes)));
    return text;
}

// Level layers are 16-bit words, so append_words first turns them into bytes. The result depends
// on the byte order it writes, which has to match what the tool uses for its own checksums.
std::string crc_of(const std::vector<std::uint16_t>& words) {
    Bytes bytes;
    append_words(bytes, words);
    return crc_of(bytes);
}

TEST(KeldToolDataSet, SpritesAndInfoDescribeTheLoadedDataSet) {
    const GameData data = load_game_data(sample_game_folder());

    std::string sprites;
    for (std::size_t j = 0; j < data.sprites.size(); ++j) {
        const Sprite& sprite = data.sprites[j];
        // Fields in order: index in the table, index of the file the sprite came from, width,
        // height and checksum of the pixels. The index starts at 0.
        sprites += "sprite " + std::to_string(j) + " " + std::to_string(sprite.file_index) + " " +
                   std::to_string(sprite.width) + " " + std::to_string(sprite.height) + " " + crc_of(sprite.pixels) +
                   "\n";
    }
    const ToolRun sprites_run = keld_tool({"sprites", sample_game_folder()});
    EXPECT_EQ(sprites_run.status, 0) << sprites_run.err;
    EXPECT_EQ(sprites_run.out, sprites);

    std::string info =
        "tiles " + std::to_string(data.tiles.count) + " " + crc_of(data.tiles.pixels) + "\n" + "sprites 199\n";
    for (std::size_t n = 0; n < data.levels.size(); ++n) {
        const Level& level = data.levels[n];
        // Levels are numbered from 1 in the output, unlike sprites: element 0 of data.levels is
        // printed as level 1.
        info += "level " + std::to_string(n + 1) + " " + std::to_string(level.width) + " " +
                std::to_string(level.height) + " " + crc_of(level.layer0) + " " + crc_of(level.layer1) + "\n";
    }
    // Pointers avoid copying the pictures, and the order of the pairs is the order in which the
    // tool must print them.
    const std::pair<const char*, const Picture*> pictures[] = {
        {"title1", &data.title1}, {"title2", &data.title2}, {"progpic", &data.progpic}};
    for (const auto& [name, picture] : pictures) {
        info += std::string("picture ") + name + " " + std::to_string(picture->width) + " " +
                std::to_string(picture->height) + " " + crc_of(picture->pixels) + "\n";
    }
    const ToolRun info_run = keld_tool({"info", sample_game_folder()});
    EXPECT_EQ(info_run.status, 0) << info_run.err;
    EXPECT_EQ(info_run.out, info);

    TempFolder temp;
    // In an empty folder the load fails at its first step, the executable. Standard output must
    // stay empty, so no part of the listing may be printed before the whole set has loaded.
    const ToolRun broken = keld_tool({"info", temp.path()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "Cannot load VELT.EXE from '" + temp.path().string() + "': cannot open " +
                              temp.file("VELT.EXE").string() + "\n");
}

} // namespace
} // namespace gw2
