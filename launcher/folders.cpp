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
    if (roaming_folder.empty()) return {};
    return roaming_folder / gw2::kOrganisationName / gw2::kApplicationName / gw2::kSettingsFileName;
}

std::optional<std::wstring> read_whole_path(const PathReader& read) {
    std::wstring buffer;
    for (std::uint32_t capacity = kFirstPathCapacity;; capacity = std::min(capacity * 2, kLongestPathCapacity)) {
        buffer.assign(capacity, L'\0');
        const std::uint32_t length = read(buffer.data(), capacity);
        if (length == 0) return std::nullopt;
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        if (capacity == kLongestPathCapacity) return std::nullopt;
    }
}

std::wstring game_command_line(const std::filesystem::path& game_exe) { return L"\"" + game_exe.wstring() + L"\""; }

} // namespace keld::launcher
