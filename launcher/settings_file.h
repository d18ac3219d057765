#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace keld::launcher {

// Every key=value line of "keld.ini", keys compared byte by byte. Keys the launcher does
// not edit stay in the map, so that saving writes them back.
using SettingsMap = std::map<std::string, std::string>;

// The keys of the three check boxes, in the order of the boxes.
inline constexpr std::array<std::string_view, 3> kSettingKeys = {"fullscreen", "square_pixels", "soft_sound"};

// Lines end at a line feed; one carriage return before it is dropped. Lines without "="
// are skipped; a later line for a key replaces an earlier one. Nothing is trimmed.
SettingsMap parse_settings(std::string_view text);
// One key=value line per entry, in key order, each ended by a line feed.
std::string format_settings(const SettingsMap& settings);

// An empty path, a missing or an unreadable file give an empty map.
SettingsMap load_settings_map(const std::filesystem::path& path);
// Creates the missing folders, then replaces the file whole, so that a failed save leaves
// the old file as it was. Returns false when the file was not replaced.
bool save_settings_map(const std::filesystem::path& path, const SettingsMap& settings);

// A box is ticked only by the value "1" exactly.
bool is_on(const SettingsMap& settings, std::string_view key);
void set_on(SettingsMap& settings, std::string_view key, bool on);

} // namespace keld::launcher
