/*
 * Pins the text of keld.ini and the behaviour of the table of settings behind it. Settings are
 * written by format_settings and come back through parse_settings_map and apply_settings_map. The
 * other tests fetch a row with find_setting, then step, move, set or read its value in a Settings
 * object they own. The expected file text starts from three_lines, with further lines added only
 * for settings changed from their defaults.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "settings/settings_file.h"

namespace gw2 {
namespace {

// keld.ini as the game program has always written it: the three lines in this order.
std::string three_lines(bool fullscreen, bool square_pixels, bool soft_sound) {
    // The first literal has to be a std::string: adding a char to a plain literal would move the
    // pointer instead of appending a digit.
    return std::string("fullscreen=") + (fullscreen ? '1' : '0') + "\nsquare_pixels=" + (square_pixels ? '1' : '0') +
           "\nsoft_sound=" + (soft_sound ? '1' : '0') + "\n";
}

TEST(SettingsTable, WritesKeldIniByteForByteAsBeforeAndReadsItBack) {
    for (const bool fullscreen : {false, true}) {
        for (const bool square_pixels : {false, true}) {
            for (const bool soft_sound : {false, true}) {
                const Settings settings{fullscreen, square_pixels, soft_sound};
                const std::string text = format_settings(settings);
                EXPECT_EQ(text, three_lines(fullscreen, square_pixels, soft_sound));

                // Each switch starts as the opposite of what the text says, so a line that was
                // skipped in reading would show up as a wrong value.
                Settings read{!fullscreen, !square_pixels, !soft_sound};
                apply_settings_map(parse_settings_map(text), read);
                EXPECT_EQ(format_settings(read), text);
            }
        }
    }
}

// A second row with the same key, switch or hotkey would never be reached.
TEST(SettingsTable, NoTwoRowsShareAKeyASwitchOrAHotkey) {
    std::set<std::string_view> keys;
    std::set<std::string_view> switches;
    std::set<std::pair<int, bool>> hotkeys;
    for (const SettingRow& row : kSettingRows) {
        SCOPED_TRACE(std::string(row.key));
        EXPECT_TRUE(keys.insert(row.key).second);
        // Compares addresses: the lookup has to return this very row, not merely one with an equal
        // key.
        EXPECT_EQ(find_setting(row.key), &row);
        EXPECT_FALSE(row.label.empty());
        for (const Switch& entry : row.switches) {
            // An empty argument marks an unused slot, as scancode 0 does for hotkeys below.
            // Without the skip, two unused slots would count as a clash.
            if (!entry.argument.empty()) {
                EXPECT_TRUE(switches.insert(entry.argument).second) << entry.argument;
            }
        }
        for (const Hotkey& key : row.hotkeys) {
            if (key.scancode != 0) {
                // Alt is part of the identity, so the same key with and without Alt counts as two
                // hotkeys.
                EXPECT_TRUE(hotkeys.insert({key.scancode, key.with_alt}).second) << key.scancode;
            }
        }
        // The first slot decides: a row with any hotkey has to fill slot 0 and carry a text naming
        // its keys.
        EXPECT_EQ(row.hotkey_names.empty(), row.hotkeys[0].scancode == 0);
    }
    // Keys are matched with their case, and an unknown key gives null.
    EXPECT_EQ(find_setting("Fullscreen"), nullptr);
}

TEST(SettingsTable, AStepTurnsASettingOverAndASwitchSetsIt) {
    const SettingRow& row = *find_setting("soft_sound");
    Settings settings;
    step_value(row, settings);
    EXPECT_TRUE(settings.soft_sound);
    step_value(row, settings);
    EXPECT_FALSE(settings.soft_sound);
    set_value(row, 1, settings);
    EXPECT_EQ(value_text(row, settings), "1");
    // The setting is on at this point, so the "0" that follows shows that "true" is read as off
    // and not ignored.
    read_value(row, "true", settings);
    EXPECT_EQ(value_text(row, settings), "0");
    EXPECT_EQ(format_settings(settings), three_lines(false, false, false));
}

TEST(SettingsTable, AChoiceReadsItsNamesAndIsWrittenOnlyAwayFromItsDefault) {
    const SettingRow& row = *find_setting("presenter");
    Settings settings;
    for (const auto& [text, value] : {std::pair{"window", 2}, std::pair{"renderer", 1}, std::pair{"Window", 0},
                                      std::pair{"", 0}, std::pair{"auto", 0}}) {
        SCOPED_TRACE(text);
        // Starting from 1 makes the fall to 0 visible for "Window", whose case is wrong, and for
        // the empty text.
        settings.presenter = 1;
        read_value(row, text, settings);
        EXPECT_EQ(settings.presenter, value);
    }
    EXPECT_EQ(format_settings(settings), three_lines(false, false, false));
    // Two steps from "auto" pass over "renderer" (1) and reach "window" (2), which differs from
    // the default and so gets its line.
    step_value(row, settings);
    step_value(row, settings);
    EXPECT_EQ(format_settings(settings), three_lines(false, false, false) + "presenter=window\n");
    step_value(row, settings); // round to the first name
    EXPECT_EQ(value_text(row, settings), "auto");
    set_value(row, 7, settings); // out of range: the default
    EXPECT_EQ(settings.presenter, 0);
}

// The port's own settings: a line only once they differ from their defaults, so the three
// lines above stay the whole file until the player changes one; read back as written, and a
// value that is no number or no name of the choice leaves the setting as it was.
TEST(SettingsTable, ThePortsOwnSettingsAreWrittenOnlyWhenChangedAndReadBack) {
    Settings settings;
    settings.volume = 40;
    settings.pause_unfocused = false;
    settings.menu_key = 3;
    const std::string text = format_settings(settings);
    EXPECT_EQ(text, three_lines(false, false, false) + "volume=40\npause_unfocused=0\nmenu_key=keypad_divide\n");
    Settings read;
    apply_settings_map(parse_settings_map(text), read);
    // Compares whole objects, so a setting that has no line in the text must also have kept its
    // default.
    EXPECT_TRUE(read == settings);

    struct Case {
        const char* line;
        int volume;
        int menu_key;
    };
    // The defaults are volume 100 and menu_key 0. A number beyond the range goes to the nearest
    // end, as -5 becomes 0, but "50%" is refused whole and not read as 50. A choice is read by
    // name only, so "menu_key=2" changes nothing although 2 is the value of left_gui.
    for (const Case c : {Case{"volume=70", 70, 0}, Case{"volume=250", 100, 0}, Case{"volume=-5", 0, 0},
                         Case{"volume=50%", 100, 0}, Case{"volume=", 100, 0}, Case{"menu_key=left_gui", 100, 2},
                         Case{"menu_key=F7", 100, 0}, Case{"menu_key=2", 100, 0}}) {
        SCOPED_TRACE(c.line);
        // A fresh object for each line keeps one case from carrying over into the next.
        Settings one;
        apply_settings_map(parse_settings_map(c.line), one);
        EXPECT_EQ(one.volume, c.volume);
        EXPECT_EQ(one.menu_key, c.menu_key);
    }
}

TEST(SettingsTable, AMoveStopsANumberAtItsEndsAndTakesAChoiceRound) {
    Settings settings;
    const SettingRow& volume = *find_setting("volume");
    // Volume is at its top by default, so this move has no effect; the next one takes it down by
    // ten.
    move_value(volume, 1, settings);
    EXPECT_EQ(settings.volume, 100);
    move_value(volume, -1, settings);
    EXPECT_EQ(shown_value(volume, settings), "90%");
    const SettingRow& buttons = *find_setting("menu_buttons");
    // Moving back from the default goes round to the last name, and the move forward returns to
    // the default. The file's name for a value and the text shown for it are separate, as "guide"
    // and "Start or Guide" suggest.
    move_value(buttons, -1, settings);
    EXPECT_EQ(value_text(buttons, settings), "guide");
    move_value(buttons, 1, settings);
    EXPECT_EQ(shown_value(buttons, settings), "Start or Guide");
}

} // namespace
} // namespace gw2
