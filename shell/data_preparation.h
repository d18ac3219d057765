#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "formats/game_data.h"

namespace keld {

using ShowError = std::function<void(const std::string& text)>;

// The folders the data is prepared from and loaded into.
struct DataFolders {
    std::filesystem::path preference;           // empty when the host has none
    std::filesystem::path game;                 // the player's copy of the MS-DOS game
    std::filesystem::path assets;               // what the program plays from
    std::filesystem::path data_folder_override; // from the command line; empty when none
};

// Makes sure there is a playable data folder and loads it into data; sets the path of
// the control-panel file (empty without a preference folder). On failure it has shown
// its message with show_error and returns false.
bool prepare_data(const DataFolders& folders, gw2::GameData& data, std::filesystem::path& control_panel_path,
                  const ShowError& show_error);

} // namespace keld
