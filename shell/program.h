#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/game_data.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/data_preparation.h"
#include "shell/game_runner.h"
#include "shell/help.h"
#include "shell/settings.h"

namespace keld {

// The layout this program was built for: in the preference folder for the packaged
// build, which is installed where the player cannot write, else beside the program.
DataLayout built_data_layout();

// The steps of a run that other parts of the program provide. Tests replace them to
// watch what the run hands over.
struct ProgramSteps {
    std::function<void(const std::filesystem::path&, Settings&)> load_settings = keld::load_settings;
    std::function<void(const std::filesystem::path&, const Settings&)> save_settings = keld::save_settings;
    std::function<bool(const DataFolders&, gw2::GameData&, std::filesystem::path&, const ShowError&)> prepare_data =
        keld::prepare_data;
    // Runs on the game thread.
    std::function<void(Machine&, const gw2::GameData&, const GameSetup&)> run_game = keld::run_game;
    // Where Game and Assets are: the build decides; tests try both.
    DataLayout layout = built_data_layout();
};

// Every fatal message of the game program, in one box titled with the game's name and on
// standard error. With a folder to open, the box offers to open it where the system can.
void show_error(Platform& platform, const std::string& text, const std::filesystem::path& folder_to_open = {});

// The whole run of the game program on the given host: start-up, the main loop and
// shut-down. args are the command-line arguments after the program name, in UTF-8.
// Returns the exit code: 0 after a normal end, 1 after a fatal failure.
int run_program(Platform& platform, const std::vector<std::string>& args, const ProgramSteps& steps);

} // namespace keld
