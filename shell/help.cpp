/*
 * Builds the texts for the command line: the help, the version and the one-line errors. The help
 * joins fixed blocks with lists made from the settings table, so a setting's switches and hotkeys
 * appear there without a change here, and with a folders block that depends on the layout. The
 * functions only return strings, line ends included; showing them is left to the caller.
 */
#include "shell/help.h"

#include <algorithm>
#include <string_view>

#include "formats/file_names.h"
#include "settings/settings.h"

#ifndef KELD_VERSION
// Stands in when the build defines no version, so that version_text still has something to print.
#define KELD_VERSION "unknown"
#endif

namespace keld {
namespace {

// Ends with the Options heading, so the lines from setting_switches_text must follow directly.
constexpr const char* kUsage = "Usage: keld [options] [data folder]\n"
                               "Plays Grimwold 1.12 from your own copy of the MS-DOS game.\n"
                               "\n"
                               "Options:\n";

// Continues the list of switches and closes it with an empty line. The blanks are set by hand to
// match kHelpColumn.
constexpr const char* kOtherOptions = "  --record FILE     write a recording of the session into FILE\n"
                                      "  --playback FILE   play the recording FILE instead of your keys\n"
                                      "  -h, --help        print this help and end\n"
                                      "  -v, --version     print the version and end\n"
                                      "  a folder          play that folder's data instead of Assets\n"
                                      "                    (no check, no extraction; after -- any name)\n"
                                      "\n";

// Used in the middle of the folders block, so it has no line end of its own: whoever appends it
// adds one. Its further lines are indented to fit that block.
constexpr const char* kPreferenceFolder = "the preference folder KeldPort/KELD\n"
                                          "            (Linux: ~/.local/share/KeldPort/KELD;\n"
                                          "            Windows: %APPDATA%\\KeldPort\\KELD)";

// The first entries carry on the list that setting_hotkeys_text begins, so this block has to come
// right after it.
constexpr const char* kOtherHotkeys = "  Print Screen      save a screenshot (PNG) in screenshots/ in the\n"
                                      "                    preference folder\n"
                                      "  Pause or Menu     the port's menu: settings, screenshot, quit; the\n"
                                      "                    game waits while it is open (menu_key in keld.ini\n"
                                      "                    adds a key for a keyboard without them)\n"
                                      "\n"
                                      "Gamepad:\n"
                                      "  stick or d-pad    walk; South jumps, East or West fires\n"
                                      "  Start or Guide    the port's menu: d-pad, South chooses, East back\n"
                                      "  North, left trig. Y and N, the answers to the game's questions\n"
                                      "  Back              Esc (the game asks whether to quit)\n"
                                      "  right trigger     Return; the right stick pressed in is Space\n"
                                      "  left stick in     F1, the game's help\n";

// The fixed blocks of options and hotkeys are aligned to the same column by hand; a new value here
// means shifting them too.
constexpr std::size_t kHelpColumn = 20;

// "  name" padded to the column of the help texts, then the text.
std::string help_line(std::string_view name, std::string_view text) {
    std::string line = "  " + std::string(name);
    // A name of 10 characters makes a line of 12, padded to 20. One of 18 already makes 20 and
    // gets a single blank, so its text starts at 21. Without the max, resize would cut longer
    // names short.
    line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
    return line.append(text) + '\n';
}

std::string setting_switches_text() {
    std::string text;
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        for (const gw2::Switch& entry : row.switches) {
            // A switch with an empty argument gets no line, as there would be nothing to type.
            if (!entry.argument.empty()) text += help_line(entry.argument, entry.help);
        }
    }
    return text;
}

std::string setting_hotkeys_text() {
    std::string text = "Hotkeys:\n";
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        // One line stands for all the hotkeys of a row; rows without hotkey names are left out.
        if (!row.hotkey_names.empty()) text += help_line(row.hotkey_names, row.hotkey_help);
    }
    return text;
}

std::string folders_text(DataLayout layout, const std::string& base_folder) {
    std::string text = "Folders:\n";
    if (layout == DataLayout::preference_folder) {
        // This layout does not use base_folder, since the place is the same wherever the program
        // is installed.
        text += "  Game      your game files (" + gw2::game_files_example() +
                "), in\n"
                "            the Game folder of ";
        text += kPreferenceFolder;
        text += "\n  Assets    extracted from them at the first start, beside Game\n";
    } else {
        // With the executable's folder unknown, words take the place of the path, so the sentence
        // still reads.
        const std::string where = base_folder.empty() ? "the program's folder" : base_folder;
        text += "  Game      your game files (" + gw2::game_files_example() +
                "), beside\n"
                "            the program: " +
                where + "\n  Assets    extracted from them at the first start, beside Game\n";
    }
    text += "  Settings  keld.ini (the hotkeys' settings), CTLPANEL.GW2 (keys and high score)\n"
            "            and screenshots/, in ";
    // The settings are listed in the preference folder for both layouts, even when Game and Assets
    // are beside the program.
    text += kPreferenceFolder;
    return text + "\n\n";
}

} // namespace

std::string help_text(DataLayout layout, const std::string& base_folder) {
    // The order matters: the switches and hotkeys from the table each run on into the fixed block
    // after them, under one heading.
    return kUsage + setting_switches_text() + kOtherOptions + folders_text(layout, base_folder) +
           setting_hotkeys_text() + kOtherHotkeys;
}

std::string version_text(const std::string& backend, const std::string& library_version) {
    // Starting from a std::string makes each + join text; two bare literals could not be added.
    return std::string("keld (KeldPort) ") + KELD_VERSION + "\n" + backend + " backend, running on SDL " +
           library_version + "\n";
}

std::string unknown_option_text(const std::string& option) {
    return "keld: unknown option " + option + " (keld --help lists the options)\n";
}

std::string missing_file_text(const std::string& option) {
    return "keld: " + option + " needs a file (keld --help lists the options)\n";
}

std::string record_with_playback_text() {
    return "keld: --record and --playback cannot be used together (keld --help lists the options)\n";
}

std::string record_exists_text(const std::string& file) { return "keld: " + file + " exists; give another name\n"; }

} // namespace keld
