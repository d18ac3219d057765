#include "shell/data_preparation.h"

#include <exception>
#include <system_error>

#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/file_io.h"

namespace keld {
namespace {

std::string missing_game_message(const std::string& check_message, const std::filesystem::path& game) {
    return "This port needs your own copy of the MS-DOS game.\n\n" + check_message +
           "\n\nExtract the original game files (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) "
           "into:\n" +
           gw2::path_to_utf8(game) + "\nthen start KELD Launcher.";
}

// The game keeps its key assignment and high score in the preference folder; the
// player's own file from the Game folder seeds it once and is never copied over it.
std::string place_control_panel(const DataFolders& folders) {
    if (folders.preference.empty()) return {};
    const std::filesystem::path target = folders.preference / "CTLPANEL.GW2";
    const std::filesystem::path source = folders.game / "CTLPANEL.GW2";
    std::error_code ignored;
    // Only a regular file: a folder of that name copied over would make every later
    // save of the control panel fail.
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, ignored)) &&
        std::filesystem::is_regular_file(source, ignored)) {
        std::error_code copy_failed;
        std::filesystem::copy(source, target, copy_failed); // refuses to overwrite
        // The copy keeps the source's permissions: one made from a read-only file must
        // still take the keys and high scores saved later.
        if (!copy_failed) {
            std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    return gw2::path_to_utf8(target);
}

} // namespace

bool prepare_data(const DataFolders& folders, gw2::GameData& data, std::string& control_panel_path,
                  const ShowError& show_error) {
    std::filesystem::path assets = folders.assets;
    if (!folders.data_folder_override.empty()) {
        // The named folder is played as it is, without checks or extraction.
        assets = gw2::utf8_to_path(folders.data_folder_override);
    } else if (!gw2::check_assets(gw2::path_to_utf8(assets)).ok) {
        const std::string game = gw2::path_to_utf8(folders.game);
        if (const gw2::CheckResult check = gw2::check_game_files(game); !check.ok) {
            show_error(missing_game_message(check.message, folders.game));
            return false;
        }
        try {
            gw2::extract_assets(game, gw2::path_to_utf8(assets), gw2::ProgressFn{});
        } catch (const std::exception& error) {
            show_error(std::string("Could not extract the assets: ") + error.what());
            return false;
        }
    }

    try {
        data = gw2::load_game_data(gw2::path_to_utf8(assets));
    } catch (const std::exception& error) {
        show_error(error.what());
        return false;
    }
    control_panel_path = place_control_panel(folders);
    return true;
}

} // namespace keld
