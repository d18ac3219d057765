#include "shell/data_preparation.h"

#include <exception>

#include "assets/data_set.h"
#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/file_io.h"
#include "formats/file_names.h"
#include "shell/desktop.h"

namespace keld {
namespace {

// A copy cut short (a full disk, a kill) must leave no file: a short one would stand in
// for the player's own for good, as nothing is copied over an existing file. Failures are
// not reported; the game then starts with the default keys. The copy is a new file, so it
// takes later saves even when the player's own is read-only.
void copy_whole_or_not_at_all(const std::filesystem::path& source, const std::filesystem::path& target) {
    try {
        gw2::write_file_replacing(target, gw2::read_whole_file(source));
    } catch (const std::exception&) {
    }
}

// The game keeps its key assignment and high score in the preference folder; the
// player's own file from the Game folder seeds it once and is never copied over it.
std::filesystem::path place_control_panel(const DataFolders& folders) {
    if (folders.preference.empty()) return {};
    const std::filesystem::path target = folders.preference / "CTLPANEL.GW2";
    const std::filesystem::path source = folders.game / "CTLPANEL.GW2";
    std::error_code ignored;
    // Only a regular file: a folder of that name copied over would make every later
    // save of the control panel fail.
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, ignored)) &&
        std::filesystem::is_regular_file(source, ignored)) {
        copy_whole_or_not_at_all(source, target);
    }
    return target;
}

// The check of the Game folder before a first extraction.
gw2::CheckResult check_game_folder(const DataFolders& folders) {
    // A folder to copy into, rather than a path to create by hand (a hidden one, in an
    // installed game). When it cannot be made, the check's message says so.
    std::error_code ignored;
    std::filesystem::create_directories(folders.game, ignored);
    return gw2::check_game_files(folders.game);
}

// Extracts the Assets folder from the Game folder, whose check the caller has just made,
// so that the files are decoded once; false after showing why it could not.
bool extract(const DataFolders& folders, const gw2::CheckResult& check, const ShowError& show_error) {
    if (!check.ok) {
        show_error(missing_game_message(check.message, folders.game, folders.missing_game_help), folders.game);
        return false;
    }
    try {
        gw2::extract_checked_assets(folders.game, folders.assets, gw2::ProgressFn{});
    } catch (const std::exception& error) {
        show_error(std::string("Could not extract the assets: ") + error.what(), {});
        return false;
    }
    return true;
}

// Loads the data set; false after showing the loader's message.
bool load(const std::filesystem::path& folder, gw2::GameData& data, const ShowError& show_error) {
    try {
        data = gw2::load_game_data(folder);
        return true;
    } catch (const std::exception& error) {
        show_error(error.what(), {});
        return false;
    }
}

} // namespace

std::string missing_game_message(const std::string& check_message, const std::filesystem::path& game,
                                 const MissingGameHelp& help) {
    const std::string intro = "This port needs your own copy of the MS-DOS game.\n\n" + check_message +
                              "\n\nExtract the original game files (" + gw2::game_files_example() + ") into:\n" +
                              gw2::path_text(game);
    if (help.launcher) return intro + "\nthen start KELD Launcher.";
    std::string text = intro + "\nthen start keld again.";
    if (help.keld_tool.empty()) return text;
    // In a folder of its own: made in the Game folder, its assets would stay in play after
    // the player's own files had been copied over it.
    const std::filesystem::path keld =
        help.keld_tool.has_parent_path() ? help.keld_tool.parent_path() / "keld" : std::filesystem::path("keld");
    const std::string sample = shell_word(gw2::path_text(help.sample));
    return text + "\n\nTo see KeldPort run without it, make the sample game and play that:\n" +
           shell_word(gw2::path_text(help.keld_tool)) + " sample-data " + sample + "\n" +
           shell_word(gw2::path_text(keld)) + " " + sample;
}

bool prepare_data(const DataFolders& folders, gw2::GameData& data, std::filesystem::path& control_panel_path,
                  const ShowError& show_error) {
    if (!folders.data_folder_override.empty()) {
        // The named folder is played as it is, without checks or extraction.
        if (!load(folders.data_folder_override, data, show_error)) return false;
    } else if (!gw2::check_assets(folders.assets).ok) {
        if (!extract(folders, check_game_folder(folders), show_error) || !load(folders.assets, data, show_error)) {
            return false;
        }
    } else {
        std::string load_failure;
        if (!load(folders.assets, data,
                  [&](const std::string& text, const std::filesystem::path&) { load_failure = text; })) {
            // The manifest agrees with files that do not load (edited by hand, or written
            // by another program): a fresh extraction mends it, as it mends a folder that
            // fails its check, when the Game folder allows one.
            const gw2::CheckResult check = gw2::check_game_files(folders.game);
            if (!check.ok) {
                show_error(load_failure, {});
                return false;
            }
            if (!extract(folders, check, show_error) || !load(folders.assets, data, show_error)) return false;
        }
    }
    control_panel_path = place_control_panel(folders);
    return true;
}

} // namespace keld
