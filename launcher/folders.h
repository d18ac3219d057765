#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace keld::launcher {

// Everything the launcher touches lies beside its own executable, whatever the working
// folder, so that moving the launcher with its folders keeps it working.
struct LauncherFolders {
    std::filesystem::path exe_folder;
    std::filesystem::path game_folder;   // exe_folder / "Game"
    std::filesystem::path assets_folder; // exe_folder / "Assets"
};

LauncherFolders folders_beside(const std::filesystem::path& exe_path);

// roaming / "KeldPort" / "KELD" / "keld.ini", the file the game program keeps in its
// preference folder; empty when there is no roaming folder.
std::filesystem::path settings_file_under(const std::filesystem::path& roaming_folder);

// A call with the contract of GetModuleFileNameW: it copies at most `capacity`
// characters, returns how many it copied without the terminator, returns `capacity` when
// the path was cut short and 0 when it failed.
using PathReader = std::function<std::uint32_t(wchar_t* buffer, std::uint32_t capacity)>;

inline constexpr std::uint32_t kFirstPathCapacity = 1040;
inline constexpr std::uint32_t kLongestPathCapacity = 32768; // the longest path Windows has

// The whole path, read into a buffer that grows until it fits; nothing when the reader
// fails or the path does not fit even the longest buffer. A cut path would name another
// folder, so it is never returned.
std::optional<std::wstring> read_whole_path(const PathReader& read);

// The command line that starts the game program: its quoted path, no arguments.
std::wstring game_command_line(const std::filesystem::path& game_exe);

// What CreateProcessW is given to start the game program from `exe_folder`. The call takes
// an application name of fewer than 260 characters and a working folder of fewer than 259
// (Wine's breaks its heap on a longer one): a longer path goes by its short form, else the
// program goes by its "\\?\" form and starts without a working folder of its own, as it
// finds its folders beside itself.
struct GameStart {
    std::wstring application;
    std::wstring command_line;
    std::optional<std::wstring> working_folder; // none: the launcher's own
};
// A call with the contract of GetShortPathNameW on a whole path: the short form, or ""
// when there is none.
using ShortPath = std::function<std::wstring(const std::wstring& path)>;
GameStart game_start(const std::filesystem::path& exe_folder, const ShortPath& short_path);

} // namespace keld::launcher
