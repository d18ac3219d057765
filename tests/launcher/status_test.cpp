/*
 * Follows the launcher's status text and its choice for the Play button through the states of the
 * Game and Assets folders. Each test builds a fresh LauncherPlace, changes what is on disk, and
 * asks again; the answers are expected to follow the disk with no refresh call in between.
 * Extraction is run for real on a sample game, and its result is empty on success or holds the
 * error message.
 */
#include "launcher/status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_folders.h"

namespace keld::launcher {
namespace {

using gw2::test::TempFolder;

constexpr const char* kFound = "Grimwold (Vantorel, version 1.12) found.";

std::string unusable_text(const std::string& reason, const std::filesystem::path& game_folder) {
    return "This port needs your own copy of the MS-DOS game.\r\n" + reason +
           "\r\n\r\nExtract the original game (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into the Game folder, then "
           "press Play.\r\n" +
           game_folder.string();
}

// A launcher's folder: the executable's place, with whatever Game folder a test puts there.
struct LauncherPlace {
    // Must stay above folders, whose initializer calls root.path(): members are initialized in the
    // order they are declared.
    TempFolder root;
    LauncherFolders folders = folders_beside(root.path() / "keld-launcher.exe");
};

TEST(LauncherStatus, UnusableGameFilesNameTheGameFolder) {
    LauncherPlace place;
    EXPECT_EQ(current_status(place.folders),
              unusable_text("The Game folder does not exist yet.", place.folders.game_folder));
    EXPECT_EQ(choose_play_action(place.folders), PlayAction::ask_for_game_files);
    EXPECT_FALSE(can_extract_again(place.folders));

    // An empty Game folder gets a different reason from a missing one, so the folder is created
    // before any file is copied in.
    std::filesystem::create_directories(place.folders.game_folder);
    EXPECT_EQ(current_status(place.folders),
              unusable_text("No game files in the Game folder yet.", place.folders.game_folder));

    gw2::test::copy_sample_game(place.folders.game_folder);
    // With the rest of the sample in place, the message has to name exactly the one file taken
    // away.
    std::filesystem::remove(place.folders.game_folder / "VELT.EXE");
    EXPECT_EQ(current_status(place.folders),
              unusable_text("Files missing from the Game folder: VELT.EXE", place.folders.game_folder));
    EXPECT_EQ(choose_play_action(place.folders), PlayAction::ask_for_game_files);
    EXPECT_FALSE(std::filesystem::exists(place.folders.assets_folder)) << "nothing is extracted";
}

TEST(LauncherStatus, UsableGameFilesAreExtractedThenReady) {
    LauncherPlace place;
    gw2::test::copy_sample_game(place.folders.game_folder);
    EXPECT_EQ(current_status(place.folders),
              std::string("Game files: ") + kFound + "\r\nAssets: not extracted yet. Play extracts them first.");
    EXPECT_EQ(choose_play_action(place.folders), PlayAction::extract_then_start);

    std::vector<std::string> progress;
    EXPECT_EQ(extract_with_progress(place.folders, [&](const std::string& text) { progress.push_back(text); }),
              std::nullopt);
    // Stops the test on a wrong count, so that the reads by position below stay within the list.
    ASSERT_EQ(progress.size(), 20u);
    EXPECT_EQ(progress.front(), "Checking the game files...");
    EXPECT_EQ(progress[2], "Copying EGATILES.GW2...");
    EXPECT_EQ(progress.back(), "Assets extracted.");

    EXPECT_EQ(current_status(place.folders), "Game files: extracted.\r\nAssets: ready.\r\n\r\nPress Play.");
    EXPECT_EQ(choose_play_action(place.folders), PlayAction::start_game);
}

TEST(LauncherStatus, ReadyAssetsPlayWithoutAGameFolderAndExtractAgainNeedsOne) {
    LauncherPlace place;
    gw2::test::copy_sample_game(place.folders.game_folder);
    // An empty callback is accepted here, so progress reports are optional for the caller.
    ASSERT_EQ(extract_with_progress(place.folders, {}), std::nullopt);
    EXPECT_TRUE(can_extract_again(place.folders)) << "ready assets are extracted anew";

    // Play depends on the extracted assets alone, while extracting again needs the original files.
    // Removing the Game folder after a finished extraction separates the two answers.
    std::filesystem::remove_all(place.folders.game_folder);
    EXPECT_EQ(choose_play_action(place.folders), PlayAction::start_game);
    EXPECT_EQ(current_status(place.folders), ready_status());
    EXPECT_FALSE(can_extract_again(place.folders));
}

TEST(LauncherStatus, AFailedExtractionGivesTheMessageForTheBox) {
    LauncherPlace place;
    gw2::test::copy_sample_game(place.folders.game_folder);
    // A plain file at the path of the Assets folder makes creating that folder fail, without
    // relying on access rights.
    gw2::test::write_text(place.folders.assets_folder, "a file where the Assets folder belongs");

    const auto failure = extract_with_progress(place.folders, {});
    ASSERT_TRUE(failure.has_value());
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    // The text after it is left unchecked.
    EXPECT_EQ(failure->rfind("The assets could not be extracted.\n\ncannot create the Assets folder: ", 0), 0u)
        << *failure;
    // The file at that path must not pass for extracted assets, so Play still chooses extraction
    // after the failure.
    EXPECT_EQ(choose_play_action(place.folders), PlayAction::extract_then_start);
}

} // namespace
} // namespace keld::launcher
