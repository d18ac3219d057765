#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "assets/data_set.h"
#include "assets/extract.h"
#include "assets/game_files.h"
#include "dosexe/lzexe.h"
#include "tests/support/test_folders.h"
#include "tools/encoders/lzexe_packer.h"
#include "world/tables/game_tables.h"

namespace gw2 {
namespace {

using test::copy_sample_game;
using test::sample_game_folder;
using test::TempFolder;
using test::write_bytes;

constexpr const char* kFound = "Grimwold (Vantorel, version 1.12) found.";
constexpr const char* kUnsupported = "unsupported VELT.EXE (expected the Vantorel release, version 1.12)";

class GameFilesTest : public ::testing::Test {
protected:
    // Runs after the members are built, so game_ is already set. Every test gets its own fixture
    // and may spoil the files freely.
    void SetUp() override { copy_sample_game(game_); }

    void remove(const std::string& name) { std::filesystem::remove(game_ / name); }
    void rename(const std::string& from, const std::string& to) { std::filesystem::rename(game_ / from, game_ / to); }
    // The sample VELT.EXE packed again from its image with one byte changed.
    void write_other_release() {
        Bytes image = lzexe_unpack(read_whole_file(game_ / "VELT.EXE"));
        image[1000] ^= 0x5A;
        write_bytes(game_ / "VELT.EXE", enc::lzexe_pack(image));
    }
    void damage_level(const std::string& name) {
        Bytes level = read_whole_file(game_ / name);
        level[0] = 31; // expanded length below the 32-byte header
        level[1] = level[2] = level[3] = 0;
        write_bytes(game_ / name, level);
    }
    CheckResult check() { return check_game_files(game_); }

    TempFolder temp_;
    // Built from temp_, so it has to be declared after it.
    std::filesystem::path game_ = temp_.path() / "Game";
};

TEST_F(GameFilesTest, TheSampleSetIsFoundWithOrWithoutFinalSeparator) {
    const CheckResult result = check_game_files(sample_game_folder());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, kFound);
    EXPECT_EQ(check_game_files(sample_game_folder() / "").message, kFound);
}

// The launcher checks the folders whenever its window comes up: a check, and an
// extraction, change nothing in the process; only loading the data set to play installs.
TEST_F(GameFilesTest, CheckingAndExtractingInstallNoGameTablesOnlyLoadingDoes) {
    uninstall_game_tables();
    ASSERT_TRUE(check().ok);
    EXPECT_FALSE(game_tables_loaded());

    const std::filesystem::path assets = temp_.path() / "Assets";
    extract_assets(game_, assets, {});
    EXPECT_TRUE(check_assets(assets).ok);
    EXPECT_FALSE(game_tables_loaded());

    load_game_data(assets);
    EXPECT_TRUE(game_tables_loaded());
}

TEST_F(GameFilesTest, FolderProblems) {
    write_bytes(temp_.path() / "a-file", Bytes{1});
    std::filesystem::create_directories(temp_.path() / "Unrelated");
    write_bytes(temp_.path() / "Unrelated" / "README.TXT", Bytes{1});
    const struct {
        std::string folder;
        const char* message;
    } cases[] = {
        {"", "The Game folder does not exist yet."},
        {temp_.file("nowhere"), "The Game folder does not exist yet."},
        {temp_.file("a-file"), "The Game folder does not exist yet."},
        {std::string("\xff\xfe"), "The Game folder does not exist yet."},
        {temp_.file("Unrelated"), "No game files in the Game folder yet."},
    };
    for (const auto& c : cases) {
        const CheckResult result = check_game_files(c.folder);
        EXPECT_FALSE(result.ok) << c.folder;
        EXPECT_EQ(result.message, c.message) << c.folder;
    }
}

TEST_F(GameFilesTest, MissingFilesAreListedVeltExeFirstThenInTableOrder) {
    remove("VELT.EXE");
    EXPECT_EQ(check().message, "Files missing from the Game folder: VELT.EXE");
    // Removed in the opposite order to the expected message, which shows that the list follows the
    // table.
    remove("TITLE2.GW2");
    remove("LEVEL03.GW2");
    const CheckResult result = check();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Files missing from the Game folder: VELT.EXE LEVEL03.GW2 TITLE2.GW2");
}

TEST_F(GameFilesTest, DamagedOrForeignFilesAreNotUsableAndTheFirstFailureDecides) {
    damage_level("LEVEL05.GW2");
    EXPECT_EQ(check().message, "The game files are not usable: bad level length");
    // The damaged level is still in place, so the new message proves that the executable is
    // examined first.
    write_other_release();
    const CheckResult result = check();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, std::string("The game files are not usable: ") + kUnsupported);
}

TEST_F(GameFilesTest, OnlySpriteFilesMustBeNamedInCapitals) {
    // Tile, level and picture files are read under whatever letter case they have.
    rename("EGATILES.GW2", "egatiles.gw2");
    rename("LEVEL01.GW2", "Level01.gw2");
    rename("PROGPIC.GW2", "progpic.GW2");
    EXPECT_EQ(check().message, kFound);
    // The sprite loader opens fixed names; the first one in table order is reported.
    rename("S_CHUNK2.GW2", "s_chunk2.gw2");
    rename("S_VELT.GW2", "s_velt.gw2");
    // The renamed sprite files do not count as missing, since the search ignores letter case. They
    // fail only at the later loading stage, hence "not usable".
    const CheckResult result = check();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "The game files are not usable: please name the file S_VELT.GW2 in capitals");
}

TEST_F(GameFilesTest, FindGameFilePrefersTheExactNameAndElseFoldsAsciiLettersOnly) {
    EXPECT_EQ(find_game_file(game_, "LEVEL02.GW2"), game_ / "LEVEL02.GW2");
    rename("LEVEL02.GW2", "level02.gw2");
    EXPECT_EQ(find_game_file(game_, "LEVEL02.GW2"), game_ / "level02.gw2");
    // Entries of any kind take part: a folder of that name is what the check then fails to read.
    std::filesystem::remove(game_ / "TITLE1.GW2");
    std::filesystem::create_directory(game_ / "Title1.gw2");
    EXPECT_EQ(find_game_file(game_, "TITLE1.GW2"), game_ / "Title1.gw2");
    // Only a to z are folded: a dotless i does not stand in for I.
    rename("TITLE2.GW2", "T\xc4\xb1TLE2.GW2");
    EXPECT_EQ(find_game_file(game_, "TITLE2.GW2"), std::filesystem::path());
    EXPECT_EQ(find_game_file(game_ / "nowhere", "TITLE2.GW2"), std::filesystem::path());
}

TEST_F(GameFilesTest, AListingThatBreaksOffMakesTheFolderNotUsableInsteadOfThrowing) {
    int listings = 0;
    const ListFolder breaks_off =
        [&listings](const std::filesystem::path& folder) -> std::vector<std::filesystem::path> {
        ++listings;
        throw std::filesystem::filesystem_error("listing broke off", folder, std::make_error_code(std::errc::io_error));
    };
    // Names in capitals are found without a listing.
    EXPECT_EQ(check_game_files(game_, breaks_off).message, kFound);
    EXPECT_EQ(listings, 0);

    rename("LEVEL04.GW2", "level04.gw2");
    const CheckResult result = check_game_files(game_, breaks_off);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "The Game folder cannot be read to the end.");
    EXPECT_EQ(listings, 1);
}

TEST_F(GameFilesTest, ListFolderGivesEveryNameAndNothingForAFolderItCannotOpen) {
    std::filesystem::create_directories(temp_.path() / "Other" / "Sub");
    write_bytes(temp_.path() / "Other" / "a.txt", Bytes{1});
    // Not UTF-8: POSIX names are bytes, so it is listed as it is and matches no game file.
    write_bytes(temp_.path() / "Other" / "b\xff", Bytes{1});
    std::vector<std::filesystem::path> names = list_folder(temp_.path() / "Other");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::filesystem::path>{"Sub", "a.txt", "b\xff"}));
    EXPECT_TRUE(list_folder(temp_.path() / "nowhere").empty());
}

} // namespace
} // namespace gw2
