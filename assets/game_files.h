#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_names.h"

namespace gw2 {

struct CheckResult {
    bool ok = false;
    std::string message; // one sentence for the player
};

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
