#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_file.h"

namespace keld {

// The settings and their file are the launcher's too.
using gw2::Settings;

// Reads "keld.ini" the way the launcher does, so that both programs see the same boxes:
// a line of a setting's key sets it ("1" on, anything else off), a later line wins, and
// every other line is ignored.
void parse_settings(std::string_view text, Settings& settings);
// Missing or unreadable files leave the settings as they are.
void load_settings(const std::filesystem::path& path, Settings& settings);
// Failures to write are not reported: the settings are a convenience.
void save_settings(const std::filesystem::path& path, const Settings& settings);

// The files of --record FILE and --playback FILE; empty when not given.
struct SessionFiles {
    std::filesystem::path record;
    std::filesystem::path playback;
};

// Applies the command-line arguments (without the program name) in order. Any argument
// that is not an option names the data folder; a later one replaces an earlier one.
// After "--" every argument names a folder, even one that starts with "--".
// Throws std::invalid_argument for --record or --playback without a file.
void apply_command_line(const std::vector<std::string>& args, Settings& settings,
                        std::filesystem::path& data_folder_override, SessionFiles& session);

// What the command line asks of the program besides the settings: to play, or only to
// print something and end. The first --help (-h, -?), --version (-v), unknown option or
// --record or --playback without its file decides; then --record with --playback.
struct CommandLineRequest {
    enum Kind { play, help, version, unknown_option, missing_file, record_with_playback };
    Kind kind = play;
    std::string option; // the unknown option, or the one without its file
    std::string record; // to play: the file of the last --record, "" when none
};
CommandLineRequest command_line_request(const std::vector<std::string>& args);

} // namespace keld
