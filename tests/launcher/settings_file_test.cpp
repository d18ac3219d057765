/*
 * Checks the settings text from parsing to saving, and the check boxes built from the settings.
 * The parsing tests work on strings in memory. The saving tests use a temporary folder and usually
 * go round the whole path: load a map, change it with set_on, save it, then compare both the raw
 * file text and a fresh load. Raw text matters because two different files can parse to the same
 * map.
 */
#include "launcher/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/support/test_folders.h"

namespace keld::launcher {
namespace {

using gw2::is_on;
using gw2::load_settings_map;
using gw2::parse_settings_map;
using gw2::set_on;
using gw2::SettingsMap;

using gw2::test::read_text;
using gw2::test::TempFolder;
using gw2::test::write_text;

// What a text-mode write puts in the file for "\n".
std::string line_ends(std::string text) {
#ifdef _WIN32
    // The search resumes two characters on, past the inserted "\r" and the "\n" it pushed along.
    // In "a\nb" the match is at 1, the line feed moves to 2 and the search goes on from 3;
    // resuming at 2 would find the same line feed forever.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
#endif
    return text;
}

struct TickCase {
    const char* file;
    bool fullscreen;
};

TEST(LauncherSettings, OnlyTheExactValueOneTicksABox) {
    const TickCase cases[] = {
        {"fullscreen=1\r\n", true},
        {"fullscreen=1", true}, // no line end after the last line
        {"fullscreen=true\n", false},
        {"fullscreen=1 \n", false},
        {"fullscreen = 1\n", false}, // the key is "fullscreen " then
        {"Fullscreen=1\n", false},
        {"fullscreen=1\nfullscreen=0\n", false}, // a later line wins
        {"fullscreen=0\r\nfullscreen=1\r\n", true},
        {"fullscreen\n=1\n", false},
    };
    for (const TickCase& c : cases) {
        // A carriage return before the line feed is dropped, but spaces count as part of the key
        // or value, so "1 " is not "1".
        EXPECT_EQ(is_on(parse_settings_map(c.file), "fullscreen"), c.fullscreen) << c.file;
    }
}

TEST(LauncherSettings, KeepsEveryKeyAndValueWhole) {
    // The blank line and the line without an equals sign are dropped. The others split at their
    // first equals sign, so "path=a=b" gives the value "a=b", and an empty key is kept.
    const SettingsMap settings = parse_settings_map("volume=3\r\n\r\nno equals sign\npath=a=b\r\n=empty key\n");
    const SettingsMap expected = {{"volume", "3"}, {"path", "a=b"}, {"", "empty key"}};
    EXPECT_EQ(settings, expected);
}

TEST(LauncherSettings, SavingWritesOtherKeysBackInKeyOrder) {
    const TempFolder folder;
    const auto path = folder.path() / "keld.ini";
    write_text(path, "volume=3\r\nsquare_pixels=1\r\nfullscreen=true\r\n");

    SettingsMap settings = load_settings_map(path);
    EXPECT_FALSE(is_on(settings, "fullscreen"));
    EXPECT_TRUE(is_on(settings, "square_pixels"));
    set_on(settings, "fullscreen", true);
    set_on(settings, "square_pixels", true);
    // The file has no soft_sound line. Setting it to off still adds the key, which is why
    // "soft_sound=0" appears in the saved text.
    set_on(settings, "soft_sound", false);
    ASSERT_TRUE(save_settings_map(path, settings));

    EXPECT_EQ(read_text(path), line_ends("fullscreen=1\nsoft_sound=0\nsquare_pixels=1\nvolume=3\n"));
    EXPECT_EQ(load_settings_map(path), settings);
}

TEST(LauncherSettings, EachSaveReplacesTheFileWithTheLatestValues) {
    const TempFolder folder;
    const auto path = folder.path() / "KeldPort" / "KELD" / "keld.ini"; // folders made on the first save
    SettingsMap settings;
    // The values alternate so that a save which changed nothing would show up in the next load.
    for (const bool on : {true, false, true, false}) {
        set_on(settings, "soft_sound", on);
        ASSERT_TRUE(save_settings_map(path, settings));
        EXPECT_EQ(is_on(load_settings_map(path), "soft_sound"), on);
    }
    // As a later line wins when loading, a save that appended would pass the checks in the loop.
    // Comparing the whole text shows that one line remains.
    EXPECT_EQ(read_text(path), line_ends("soft_sound=0\n"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file is left behind";
}

TEST(LauncherSettings, AFailedSaveLeavesTheOldFileWhole) {
    const TempFolder folder;
    const auto path = folder.path() / "keld.ini";
    write_text(path, "fullscreen=1\nvolume=3\n");
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(gw2::temporary_path_for(path));

    SettingsMap settings = load_settings_map(path);
    set_on(settings, "fullscreen", false);
    EXPECT_FALSE(save_settings_map(path, settings));
    // Compared without line_ends, since the failed save must leave the bytes exactly as write_text
    // put them.
    EXPECT_EQ(read_text(path), "fullscreen=1\nvolume=3\n");
}

TEST(LauncherSettings, WithoutAFileThereIsNothingToReadOrWrite) {
    const TempFolder folder;
    EXPECT_TRUE(load_settings_map(folder.path() / "missing.ini").empty());
    EXPECT_TRUE(load_settings_map({}).empty());
    EXPECT_FALSE(save_settings_map({}, {{"fullscreen", "1"}}));
}

// The window's check boxes, one a setting, stand where they always stood.
TEST(LauncherSettings, TheBoxesAreTheSettingsRowsSideBySide) {
    struct Expected {
        std::string_view key;
        std::string_view label;
        int x, y, width, height, id;
    };
    // The boxes share one row with gaps of 10: the first ends at 20 + 150 = 170 and the next
    // starts at 180, which ends at 360 before the third at 370.
    const Expected expected[] = {
        {"fullscreen", "Fullscreen", 20, 200, 150, 22, 105},
        {"square_pixels", "Square pixels (no 4:3)", 180, 200, 180, 22, 106},
        {"soft_sound", "Softer sound", 370, 200, 130, 22, 107},
    };
    const std::vector<SettingBox> boxes = setting_boxes();
    // Must stop the test on a mismatch, because the loop below uses the index of a box to read the
    // expected array.
    ASSERT_EQ(boxes.size(), std::size(expected));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const SettingBox& box = boxes[i];
        const Expected& e = expected[i];
        EXPECT_EQ(box.row->key, e.key);
        EXPECT_EQ(box.row->label, e.label);
        EXPECT_EQ(std::tie(box.x, box.y, box.width, box.height, box.id), std::tie(e.x, e.y, e.width, e.height, e.id))
            << e.key;
    }
}

} // namespace
} // namespace keld::launcher
