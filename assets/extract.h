#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "assets/game_files.h"
#include "formats/file_io.h"

namespace gw2 {

using ProgressFn = std::function<void(const std::string&)>;

// Checks the Game folder (throwing Error with the check's message when it fails), then
// extracts from it.
void extract_assets(const std::filesystem::path& game_folder, const std::filesystem::path& assets_folder,
                    const ProgressFn& progress);
// The extraction alone, for a caller that has just checked the Game folder itself: the
// files are decoded once, not twice.
void extract_checked_assets(const std::filesystem::path& game_folder, const std::filesystem::path& assets_folder,
                            const ProgressFn& progress);
CheckResult check_assets(const std::filesystem::path& folder);
void write_asset(const std::filesystem::path& assets_folder, const std::string& name, const Bytes& bytes,
                 std::string& manifest);

} // namespace gw2
