#pragma once

#include <optional>
#include <string>

#include "assets/extract.h"
#include "launcher/folders.h"

namespace keld::launcher {

// The status texts, UTF-8 with Windows line ends, as the status label shows them.
std::string ready_status();
std::string usable_status(const gw2::CheckResult& game_files);
std::string unusable_status(const gw2::CheckResult& game_files, const std::filesystem::path& game_folder);

// Runs the checks of the Assets and, when they are not ready, of the Game folder.
std::string current_status(const LauncherFolders& folders);

enum class PlayAction {
    start_game,         // the assets are ready
    extract_then_start, // the game files are usable
    ask_for_game_files, // neither: the player has to copy the game first
};
PlayAction choose_play_action(const LauncherFolders& folders);

// Whether "Extract assets again" may extract: only the game files are checked, so ready
// assets are extracted anew.
bool can_extract_again(const LauncherFolders& folders);

// Extracts with each progress text reported; on failure returns the message box's text.
std::optional<std::string> extract_with_progress(const LauncherFolders& folders, const gw2::ProgressFn& progress);

} // namespace keld::launcher
