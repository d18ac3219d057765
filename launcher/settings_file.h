#pragma once

#include <filesystem>

#include "formats/settings_file.h"

namespace keld::launcher {

// Creates the missing folders, then replaces the file whole with every line of the map,
// so that a failed save leaves the old file as it was. Returns false when the file was
// not replaced.
bool save_settings_map(const std::filesystem::path& path, const gw2::SettingsMap& settings);

} // namespace keld::launcher
