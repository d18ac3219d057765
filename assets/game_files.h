#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gw2 {

struct CheckResult {
    bool ok = false;
    std::string message; // one sentence for the player
};

// The 17 data files, in the order in which they are checked, copied and listed.
inline constexpr std::array<std::string_view, 17> kDataFileNames = {
    "EGATILES.GW2", "S_VELT.GW2",  "S_CHUNK1.GW2", "S_CHUNK2.GW2", "S_FRANK.GW2", "S_MASTER.GW2",
    "LEVEL01.GW2",  "LEVEL02.GW2", "LEVEL03.GW2",  "LEVEL04.GW2",  "LEVEL05.GW2", "LEVEL06.GW2",
    "LEVEL07.GW2",  "LEVEL08.GW2", "TITLE1.GW2",   "TITLE2.GW2",   "PROGPIC.GW2"};

// folder / name when that file exists, else the first folder entry whose name in
// capitals equals name, else an empty path.
std::filesystem::path find_game_file(const std::filesystem::path& folder, const std::string& name);

// The names of a folder's entries; none when it cannot be opened. Throws
// std::system_error when the listing breaks off.
std::vector<std::filesystem::path> list_folder(const std::filesystem::path& folder);
using ListFolder = std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)>;

// Never throws for problems with the user's files: they are in the result.
CheckResult check_game_files(const std::filesystem::path& folder);
// The same with the folder listed by `list`, so that tests can break the listing off.
CheckResult check_game_files(const std::filesystem::path& folder, const ListFolder& list);

} // namespace gw2
