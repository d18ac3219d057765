/*
 * Works out the paths the launcher needs and the strings that start the game, without touching a
 * window or starting anything itself. The system calls come in as function arguments, so the
 * length rules here can be run with any reader or shortener.
 */
#include "launcher/folders.h"

#include <algorithm>

#include "settings/settings_file.h"

namespace keld::launcher {

LauncherFolders folders_beside(const std::filesystem::path& exe_path) {
    LauncherFolders folders;
    folders.exe_folder = exe_path.parent_path();
    folders.game_folder = folders.exe_folder / gw2::kGameFolderName;
    folders.assets_folder = folders.exe_folder / gw2::kAssetsFolderName;
    return folders;
}

std::filesystem::path settings_file_under(const std::filesystem::path& roaming_folder) {
    // Without this check the result would be a relative path, which depends on the working folder.
    if (roaming_folder.empty()) return {};
    return roaming_folder / gw2::kOrganisationName / gw2::kApplicationName / gw2::kSettingsFileName;
}

std::optional<std::wstring> read_whole_path(const PathReader& read) {
    std::wstring buffer;
    // The capacities tried are 1040, 2080, 4160, 8320, 16640 and then 32768, where the cap
    // replaces 33280.
    for (std::uint32_t capacity = kFirstPathCapacity;; capacity = std::min(capacity * 2, kLongestPathCapacity)) {
        buffer.assign(capacity, L'\0');
        const std::uint32_t length = read(buffer.data(), capacity);
        if (length == 0) return std::nullopt;
        // A length equal to the capacity means the path was cut, so only a smaller one is
        // accepted.
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        if (capacity == kLongestPathCapacity) return std::nullopt;
    }
}

std::wstring game_command_line(const std::filesystem::path& game_exe) { return L"\"" + game_exe.wstring() + L"\""; }

namespace {

constexpr std::size_t kLongestApplicationName = 259;
constexpr std::size_t kLongestWorkingFolder = 258; // room for the final '\\' the call adds

// The path when it is short enough, else its short form when that is, else nothing.
std::optional<std::wstring> within(const std::wstring& path, std::size_t longest, const ShortPath& short_path) {
    if (path.size() <= longest) return path;
    const std::wstring shorter = short_path(path);
    if (!shorter.empty() && shorter.size() <= longest) return shorter;
    return std::nullopt;
}

} // namespace

GameStart game_start(const std::filesystem::path& exe_folder, const ShortPath& short_path) {
    // A folder of 250 characters gives a program path of 259, which just fits; one more character
    // calls for the short form.
    const std::wstring game = (exe_folder / "keld.exe").wstring();
    GameStart start;
    const std::optional<std::wstring> application = within(game, kLongestApplicationName, short_path);
    // The "\\?\" prefix lifts the usual Windows length limit but needs a full path with
    // backslashes.
    start.application = application.value_or(L"\\\\?\\" + game);
    start.command_line = game_command_line(start.application);
    start.working_folder = within(exe_folder.wstring(), kLongestWorkingFolder, short_path);
    return start;
}

} // namespace keld::launcher
