#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "formats/game_data.h"

namespace keld {

// Shows a fatal message. folder_to_open, when not empty, is the folder the player is
// asked to put files into, which the message may offer to open.
using ShowError = std::function<void(const std::string& text, const std::filesystem::path& folder_to_open)>;

// What the message for an unusable Game folder tells the player to do next.
struct MissingGameHelp {
    bool launcher = false;           // the launcher comes with the program: start it
    std::filesystem::path keld_tool; // an installed keld-tool, to make the sample game with
    std::filesystem::path sample;    // the folder to make the sample game in
};

// The folders the data is prepared from and loaded into.
struct DataFolders {
    std::filesystem::path preference;           // empty when the host has none
    std::filesystem::path game;                 // the player's copy of the MS-DOS game
    std::filesystem::path assets;               // what the program plays from
    std::filesystem::path data_folder_override; // from the command line; empty when none
    MissingGameHelp missing_game_help;
};

// The whole message for a Game folder whose check failed with check_message.
std::string missing_game_message(const std::string& check_message, const std::filesystem::path& game,
                                 const MissingGameHelp& help);

// Makes sure there is a playable data folder and loads it into data; sets the path of
// the control-panel file (empty without a preference folder). On failure it has shown
// its message with show_error and returns false. Before the Game folder is checked, it is
// created when missing, for the player to copy the files into.
bool prepare_data(const DataFolders& folders, gw2::GameData& data, std::filesystem::path& control_panel_path,
                  const ShowError& show_error);

} // namespace keld
