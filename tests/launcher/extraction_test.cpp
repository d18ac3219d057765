/*
 * Runs an Extraction in a temporary folder and starts it again from inside its own callbacks, as a
 * click would while the box or a progress text is up. The nested run must return false and call
 * neither of its own callbacks, and busy() must be true while the outer run is in them. Once the
 * outer run has returned, busy() is false again.
 */
#include "launcher/extraction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_folders.h"

namespace keld::launcher {
namespace {

using gw2::test::TempFolder;

// root is declared first because folders is made from its path, and members are set up in the
// order they are declared.
struct Place {
    TempFolder root;
    LauncherFolders folders = folders_beside(root.path() / "keld-launcher.exe");
};

// A click on Play or Extract while the box or the progress is up runs the extraction
// again from inside it; these record what such a nested run did.
struct NestedRun {
    int progress_texts = 0;
    int boxes = 0;
    bool result = true;

    void click(Extraction& extraction, const LauncherFolders& folders) {
        result = extraction.run(
            folders, [this](const std::string&) { ++progress_texts; }, [this](const std::string&) { ++boxes; });
    }
};

TEST(LauncherExtraction, AClickInsideTheFailureBoxStartsNothing) {
    Place place;
    Extraction extraction;
    std::vector<std::string> boxes;
    NestedRun nested;
    const auto show_failure = [&](const std::string& text) {
        EXPECT_TRUE(extraction.busy());
        boxes.push_back(text);
        nested.click(extraction, place.folders);
    };

    // No game was copied into the folder, so the run has nothing to extract and ends in the
    // failure box.
    EXPECT_FALSE(extraction.run(place.folders, gw2::ProgressFn{}, show_failure));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("The assets could not be extracted.\n\n")) << boxes[0];
    EXPECT_FALSE(nested.result);
    EXPECT_EQ(nested.progress_texts, 0);
    EXPECT_EQ(nested.boxes, 0);
    // Once the box is closed, the buttons work again.
    EXPECT_FALSE(extraction.busy());
    EXPECT_FALSE(extraction.run(place.folders, gw2::ProgressFn{}, show_failure));
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(LauncherExtraction, AClickWhileExtractingStartsNothing) {
    Place place;
    gw2::test::copy_sample_game(place.folders.game_folder);
    Extraction extraction;
    NestedRun nested;
    int progress_texts = 0;
    const auto progress = [&](const std::string&) {
        EXPECT_TRUE(extraction.busy());
        if (++progress_texts == 1) nested.click(extraction, place.folders);
    };
    int boxes = 0;

    EXPECT_TRUE(extraction.run(place.folders, progress, [&](const std::string&) { ++boxes; }));

    EXPECT_EQ(boxes, 0);
    // Texts after the first show that the nested click did not stop the outer run.
    EXPECT_GT(progress_texts, 1);
    EXPECT_FALSE(nested.result);
    EXPECT_EQ(nested.progress_texts, 0);
    EXPECT_FALSE(extraction.busy());
}

} // namespace
} // namespace keld::launcher
