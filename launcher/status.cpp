/*
 * Turns two folder checks into the launcher's status text and the action behind Play. The assets
 * are checked first, and the game folder only when they are not ready. The text and the action
 * follow that same order, so they agree as long as the folders stay unchanged between the calls.
 * No result is kept: each call checks the folders afresh.
 */
#include "launcher/status.h"

#include "formats/file_io.h"
#include "formats/file_names.h"

#include <exception>

namespace keld::launcher {

namespace {

bool assets_ready(const LauncherFolders& folders) { return gw2::check_assets(folders.assets_folder).ok; }

} // namespace

std::string ready_status() { return "Game files: extracted.\r\nAssets: ready.\r\n\r\nPress Play."; }

std::string usable_status(const gw2::CheckResult& game_files) {
    return "Game files: " + game_files.message + "\r\nAssets: not extracted yet. Play extracts them first.";
}

std::string unusable_status(const gw2::CheckResult& game_files, const std::filesystem::path& game_folder) {
    return "This port needs your own copy of the MS-DOS game.\r\n" + game_files.message +
           "\r\n\r\nExtract the original game (" + gw2::game_files_example() +
           ") into the Game folder, then press Play.\r\n" + gw2::path_text(game_folder);
}

std::string current_status(const LauncherFolders& folders) {
    if (assets_ready(folders)) return ready_status();
    const gw2::CheckResult game_files = gw2::check_game_files(folders.game_folder);
    return game_files.ok ? usable_status(game_files) : unusable_status(game_files, folders.game_folder);
}

PlayAction choose_play_action(const LauncherFolders& folders) {
    if (assets_ready(folders)) return PlayAction::start_game;
    // Reached only without ready assets, so an emptied game folder does not keep extracted assets
    // from starting the game.
    return can_extract_again(folders) ? PlayAction::extract_then_start : PlayAction::ask_for_game_files;
}

bool can_extract_again(const LauncherFolders& folders) { return gw2::check_game_files(folders.game_folder).ok; }

std::optional<std::string> extract_with_progress(const LauncherFolders& folders, const gw2::ProgressFn& progress) {
    try {
        gw2::extract_assets(folders.game_folder, folders.assets_folder, progress);
        // An empty optional means success, so a caller tests for a value to find a failure.
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string("The assets could not be extracted.\n\n") + error.what();
    }
}

} // namespace keld::launcher
