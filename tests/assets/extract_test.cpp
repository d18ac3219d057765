/*
 * Runs extract_assets from the sample game into temporary folders and examines what it leaves
 * there: the copies, the manifest and the progress texts. The manifest is the mark of a finished
 * extraction, as check_assets reports a folder without one as not extracted. Several tests
 * therefore block one target or its temporary file and then require that no manifest and no
 * partial file remains. The last test calls write_asset directly, with bytes whose checksum is
 * known.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/crc32.h"
#include "tests/support/test_folders.h"

namespace gw2 {
namespace {

using test::copy_sample_game;
using test::message_of;
using test::read_text;
using test::sample_game_folder;
using test::TempFolder;
using test::write_bytes;

// Builds the texts of a successful run in the order they must arrive: two fixed steps, one copy
// per entry of kDataFileNames in table order, then the closing text. A reordered table changes
// this list along with the extraction.
std::vector<std::string> expected_progress() {
    std::vector<std::string> texts = {"Checking the game files...", "Unpacking VELT.EXE..."};
    for (const std::string_view name : kDataFileNames) texts.push_back("Copying " + std::string(name) + "...");
    texts.push_back("Assets extracted.");
    return texts;
}

// Splits at newlines with getline, so a final newline adds no empty last line and the line count
// in the manifest test is exact.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Formats a manifest line independently of extract_assets: name, size in decimal, checksum as
// eight small hex digits with leading zeros. An empty file named A gives "A 0 00000000".
std::string entry_line(const std::string& name, const Bytes& bytes) {
    // Eight hex digits and the terminating null.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(crc32(bytes)));
    return name + " " + std::to_string(bytes.size()) + " " + crc;
}

class ExtractTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so tests do not see each other's
    // files.
    TempFolder temp_;
};

TEST_F(ExtractTest, FillsAFolderThatDidNotExistAndWritesA20LineManifest) {
    // None of the three levels exists yet, so the extraction has to create the parents as well.
    const std::filesystem::path assets = temp_.path() / "new" / "parents" / "Assets";
    std::vector<std::string> progress;
    extract_assets(sample_game_folder(), assets, [&](const std::string& text) { progress.push_back(text); });
    EXPECT_EQ(progress, expected_progress());

    const std::vector<std::string> lines = lines_of(read_text(assets / "MANIFEST.TXT"));
    // An assertion rather than an expectation, because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "KeldPort assets 1");
    EXPECT_EQ(lines[1], "source VELT.EXE 1.12");
    EXPECT_EQ(lines[2], "VELTDATA.BIN 215360 e7c07bb3");
    for (std::size_t i = 0; i < kDataFileNames.size(); ++i) {
        const std::string name(kDataFileNames[i]);
        const Bytes copy = read_whole_file(assets / name);
        EXPECT_EQ(copy, read_whole_file(sample_game_folder() / name)) << name;
        EXPECT_EQ(lines[3 + i], entry_line(name, copy));
    }
    EXPECT_EQ(check_assets(assets).message, "Assets ready.");
}

TEST_F(ExtractTest, CopiesFilesNamedInSmallLettersUnderTheirNamesInCapitals) {
    const std::filesystem::path game = temp_.path() / "Game";
    copy_sample_game(game);
    std::filesystem::rename(game / "LEVEL04.GW2", game / "level04.gw2");
    std::filesystem::rename(game / "VELT.EXE", game / "Velt.Exe");
    // Appending an empty component ends the path with a separator, so this run also covers a
    // target folder given in that form.
    const std::filesystem::path assets = temp_.path() / "Assets" / "";
    extract_assets(game, assets, {});
    EXPECT_TRUE(std::filesystem::is_regular_file(temp_.path() / "Assets" / "LEVEL04.GW2"));
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "Assets" / "level04.gw2"));
    EXPECT_TRUE(check_assets(assets).ok);
}

TEST_F(ExtractTest, AFailingGameCheckIsThrownBeforeAnythingIsWritten) {
    const std::filesystem::path game = temp_.path() / "Game";
    copy_sample_game(game);
    std::filesystem::remove(game / "S_FRANK.GW2");
    std::vector<std::string> progress;
    const std::filesystem::path assets = temp_.file("Assets");
    EXPECT_EQ(
        message_of([&] { extract_assets(game, assets, [&](const std::string& text) { progress.push_back(text); }); }),
        "Files missing from the Game folder: S_FRANK.GW2");
    // The check is announced before it runs, so its text arrives even though the check then fails;
    // no later step may be announced.
    EXPECT_EQ(progress, std::vector<std::string>{"Checking the game files..."});
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "Assets"));
}

TEST_F(ExtractTest, AnAssetsFolderThatIsAFileCannotBeCreated) {
    write_bytes(temp_.path() / "Assets", Bytes{1});
    // The text after the prefix may vary with the system, so the test compares the prefix and then
    // requires only that something follows it.
    const std::string message = message_of([&] { extract_assets(sample_game_folder(), temp_.file("Assets"), {}); });
    EXPECT_EQ(message.rfind("cannot create the Assets folder: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("cannot create the Assets folder: ").size());
}

// A write that fails halfway leaves the folder without a manifest, so it reads as never
// extracted, and leaves no torn or temporary files behind.
TEST_F(ExtractTest, AWriteFailureMidwayLeavesNoManifest) {
    const std::filesystem::path assets = temp_.path() / "Assets";
    // A complete first extraction leaves a valid manifest behind. Without it, the missing manifest
    // at the end would not show that the second run takes the old one away.
    extract_assets(sample_game_folder(), assets, {});
    ASSERT_TRUE(check_assets(assets).ok);

    std::filesystem::remove(assets / "LEVEL03.GW2");
    std::filesystem::create_directory(assets / "LEVEL03.GW2"); // opening it for writing fails
    std::vector<std::string> progress;
    EXPECT_EQ(message_of([&] {
                  extract_assets(sample_game_folder(), assets,
                                 [&](const std::string& text) { progress.push_back(text); });
              }),
              "cannot write " + path_text(assets / "LEVEL03.GW2"));
    // LEVEL03.GW2 is announced before its write is tried, so it is the last text to arrive and
    // nothing after it was started.
    EXPECT_EQ(progress.back(), "Copying LEVEL03.GW2...");
    EXPECT_FALSE(std::filesystem::exists(assets / "MANIFEST.TXT"));
    EXPECT_EQ(check_assets(assets).message, "Assets have not been extracted yet.");
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
    // What was written before the failure is whole.
    EXPECT_EQ(read_whole_file(assets / "LEVEL02.GW2"), read_whole_file(sample_game_folder() / "LEVEL02.GW2"));
}

TEST_F(ExtractTest, AManifestThatCannotBeWrittenIsReported) {
    const std::filesystem::path assets = temp_.path() / "Assets";
    // The directory is given a child because an empty one could still be removed by
    // std::filesystem::remove or replaced by a rename. With content in it, the manifest's name
    // stays blocked.
    std::filesystem::create_directories(assets / "MANIFEST.TXT" / "inside");
    EXPECT_EQ(message_of([&] { extract_assets(sample_game_folder(), assets, {}); }), "cannot write MANIFEST.TXT");
    EXPECT_FALSE(std::filesystem::exists(temporary_path_for(assets / "MANIFEST.TXT")));
}

// A small file fits the stream's buffer, so a full disk shows only when it is flushed at
// closing. The temporary file is pointed at /dev/full to make the disk full for it alone.
TEST_F(ExtractTest, AFullDiskIsReportedEvenWhenItShowsOnlyAtClosing) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    const std::filesystem::path assets = temp_.path() / "Assets";
    const struct {
        const char* target;
        std::string message;
    } cases[] = {
        {"TITLE1.GW2", "cannot write " + path_text(assets / "TITLE1.GW2")},
        {"MANIFEST.TXT", "cannot write MANIFEST.TXT"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case extracted, so the checks below see the files of this case
        // alone.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets);
        const std::filesystem::path temporary = temporary_path_for(assets / c.target);
        // The link has to exist before the extraction starts: opening the temporary name for
        // writing then follows it to /dev/full, where writes fail for lack of space.
        std::filesystem::create_symlink("/dev/full", temporary);
        EXPECT_EQ(message_of([&] { extract_assets(sample_game_folder(), assets, {}); }), c.message);
        EXPECT_FALSE(std::filesystem::exists(assets / "MANIFEST.TXT")) << c.target;
        EXPECT_FALSE(std::filesystem::exists(assets / c.target)) << c.target; // nothing torn
        // exists follows links and /dev/full exists, so a link left behind would be noticed here.
        EXPECT_FALSE(std::filesystem::exists(temporary)) << c.target;
    }
}

TEST(WriteAsset, WritesTheBytesAndAppendsTheirEntryLine) {
    TempFolder temp;
    std::string manifest = "head\n";
    // The digits 1 to 9 are the customary check input for CRC-32, with the result cbf43926. This
    // pins the checksum to a known value instead of to the crc32 function that entry_line relies
    // on.
    const Bytes bytes = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    write_asset(temp.path(), "CHECK.BIN", bytes, manifest);
    EXPECT_EQ(manifest, "head\nCHECK.BIN 9 cbf43926\n");
    EXPECT_EQ(read_whole_file(temp.file("CHECK.BIN")), bytes);
    // With no bytes the file still gets its line, with size 0 and checksum 00000000, and it is
    // appended after the earlier text.
    write_asset(temp.path(), "EMPTY.BIN", {}, manifest);
    EXPECT_EQ(manifest, "head\nCHECK.BIN 9 cbf43926\nEMPTY.BIN 0 00000000\n");
}

} // namespace
} // namespace gw2
