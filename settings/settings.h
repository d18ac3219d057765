#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "platform/scan_codes.h"

namespace gw2 {

// What persists between runs in "keld.ini". A field's initializer is the setting's default.
struct Settings {
    static constexpr int kFullVolume = 100;

    bool fullscreen = false;
    bool square_pixels = false;
    bool soft_sound = false;
    // The index of the chosen name in the setting's Choice row.
    int presenter = 0;
    int scaling = 0;
    int screenshots = 0;
    int quick_save_key = 0;
    int quick_load_key = 0;
    // The game program's own, beside the game.
    bool pause_unfocused = true; // the game waits while its window is in the background
    int volume = kFullVolume;    // percent of the speaker's loudness
    int menu_key = 0;            // which key opens the menu besides Pause and Menu: kMenuKeyNames
    int menu_buttons = 0;        // which pad buttons open it: Start or Guide, Start, Guide

    bool operator==(const Settings&) const = default;
};

// A setting that is on or off: in keld.ini "1" exactly is on and any other value off.
struct OnOff {
    bool Settings::*field;
};

// A whole number from `low` to `high`, changed in steps of `step`; in keld.ini in decimal, and
// a value that is no number there leaves the setting as it was.
struct Number {
    int Settings::*field;
    int low;
    int high;
    int step;
    std::string_view unit; // shown after the number
};

// A setting that is one of a few names, held as the index of its name. The first name is
// the default, which any other text in keld.ini also reads as. Unused names are empty.
// The menu shows `shown` where it has a text, else the name.
struct Choice {
    int Settings::*field;
    std::array<std::string_view, 5> names;
    std::array<std::string_view, 5> shown = {};
};

// How a setting's value is held, read and written. A setting of another kind adds its
// alternative here and its cases to settings_file.cpp.
using SettingValue = std::variant<OnOff, Number, Choice>;

// The keys that may open the menu besides Pause and Menu: keys the game never sees, for a
// keyboard without those two.
inline constexpr std::array<std::string_view, 5> kMenuKeyNames = {"none", "right_gui", "left_gui", "keypad_divide",
                                                                  "iso_backslash"};
inline constexpr std::array<std::string_view, 5> kMenuKeyShown = {"no other", "right Windows", "left Windows",
                                                                  "keypad /", "< > beside Shift"};
inline constexpr std::array<int, 5> kMenuKeyScancodes = {0, keld::host::kRightGui, keld::host::kLeftGui,
                                                         keld::host::kKeypadDivide, keld::host::kNonUsBackslash};

// Whether keld.ini holds the setting's line always (the settings both programs have always
// written), or only when it differs from its default, so that a file of the three first
// settings stays as it has always been until the player changes one of the others.
enum class Written { always, when_changed };

// A command-line switch that sets the setting to `value` (1 on, 0 off).
struct Switch {
    std::string_view argument; // empty: no switch
    int value = 0;
    std::string_view help = {};
};

// A host key that steps the setting while the game runs: on to off and off to on.
struct Hotkey {
    int scancode = 0; // 0: no hotkey
    bool with_alt = false;
};

// One row per setting. Everything that reads, writes, shows or changes a setting loops
// over these rows: keld.ini's reader and writers, the command line and --help, the
// hotkeys, the launcher's check boxes and the port's menu.
struct SettingRow {
    std::string_view key; // in keld.ini
    SettingValue value;
    std::string_view label;         // the launcher's check box and the menu
    int launcher_box_width = 0;     // pixels at 96 dpi; 0: no box in the launcher
    std::array<Switch, 2> switches; // in the order --help lists them
    std::array<Hotkey, 2> hotkeys;
    std::string_view hotkey_names = {}; // the hotkeys as --help names them
    std::string_view hotkey_help = {};  // what they do, for --help
    Written written = Written::always;
    bool in_menu = true; // false: the port's menu leaves it out (it applies only at the next start)
};

// The keys that quick save and quick load may take, by name in keld.ini; their host
// scancodes, in the same order, are kQuickKeyScancodes.
inline constexpr std::array<std::string_view, 5> kQuickKeyNames = {"none", "f6", "f7", "pause", "keypad_divide"};
inline constexpr std::array<int, 5> kQuickKeyScancodes = {0, keld::host::kF6, keld::host::kF7, keld::host::kPause,
                                                          keld::host::kKeypadDivide};

// In the order the game program writes keld.ini, the launcher shows its boxes and --help
// lists the switches and hotkeys.
// clang-format off
inline constexpr std::array kSettingRows = {
    SettingRow{"fullscreen", OnOff{&Settings::fullscreen}, "Fullscreen", 150,
               {{{"--window", 0, "play in a window"}, {"--fullscreen", 1, "play full screen"}}},
               {{{keld::host::kF11}, {keld::host::kReturn, true}}},
               "F11 or Alt+Enter", "full screen on and off"},
    SettingRow{"square_pixels", OnOff{&Settings::square_pixels}, "Square pixels (no 4:3)", 180,
               {{{"--square-pixels", 1, "square pixels with whole-number scaling"}}},
               {{{keld::host::kF9}}},
               "F9", "square pixels on and off"},
    SettingRow{"soft_sound", OnOff{&Settings::soft_sound}, "Softer sound", 130,
               {},
               {{{keld::host::kF8}}},
               "F8", "soft speaker sound on and off"},
    // How the picture reaches the window: "auto" takes SDL's renderer where it draws on a
    // GPU and the window's own pixels where it would draw on the CPU.
    SettingRow{"presenter", Choice{&Settings::presenter, {"auto", "renderer", "window"}}, "Presenting", 0,
               {}, {}, {}, {}, Written::when_changed, false},
    // How 4:3 stretches the 200 rows: "sharp" makes every row equally tall.
    SettingRow{"scaling", Choice{&Settings::scaling, {"nearest", "sharp"}}, "4:3 scaling", 0,
               {}, {}, {}, {}, Written::when_changed},
    // "frame_and_window" also saves the picture as the window showed it.
    SettingRow{"screenshots", Choice{&Settings::screenshots, {"frame", "frame_and_window"}}, "Screenshots", 0,
               {}, {}, {}, {}, Written::when_changed},
    // The keys of quick save and quick load. None by default: every other key is the game's,
    // and one chosen here no longer reaches it (the gamepad's shoulders do the same).
    SettingRow{"quick_save_key", Choice{&Settings::quick_save_key, kQuickKeyNames}, "Quick save key", 0,
               {}, {}, {}, {}, Written::when_changed},
    SettingRow{"quick_load_key", Choice{&Settings::quick_load_key, kQuickKeyNames}, "Quick load key", 0,
               {}, {}, {}, {}, Written::when_changed},
    SettingRow{"volume", Number{&Settings::volume, 0, Settings::kFullVolume, 10, "%"}, "Volume", 0,
               {}, {}, {}, {}, Written::when_changed},
    SettingRow{"pause_unfocused", OnOff{&Settings::pause_unfocused}, "Pause in the background", 0,
               {}, {}, {}, {}, Written::when_changed},
    SettingRow{"menu_key", Choice{&Settings::menu_key, kMenuKeyNames, kMenuKeyShown}, "Menu key", 0,
               {}, {}, {}, {}, Written::when_changed},
    SettingRow{"menu_buttons", Choice{&Settings::menu_buttons, {"start_guide", "start", "guide"},
                                      {"Start or Guide", "Start", "Guide"}}, "Menu buttons", 0,
               {}, {}, {}, {}, Written::when_changed},
};
// clang-format on

} // namespace gw2
