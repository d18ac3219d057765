#pragma once

#include <filesystem>
#include <vector>

#include "settings/settings_file.h"

namespace keld::launcher {

// Creates the missing folders, then replaces the file whole with every line of the map,
// so that a failed save leaves the old file as it was. Returns false when the file was
// not replaced.
bool save_settings_map(const std::filesystem::path& path, const gw2::SettingsMap& settings);

// The check box of a setting that is on or off and has a width for one.
struct SettingBox {
    const gw2::SettingRow* row;
    int x, y, width, height; // pixels at 96 dpi
    int id;
};

inline constexpr int kFirstBoxId = 105;

// The settings' check boxes, left to right under the status text in the rows' order,
// numbered from kFirstBoxId.
std::vector<SettingBox> setting_boxes();

} // namespace keld::launcher
