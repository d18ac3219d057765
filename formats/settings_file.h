#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace gw2 {

// Both programs find the same folders and the same settings file under these names: the
// preference folder of the organisation and application, "keld.ini" in it, and the Game
// and Assets folders in the folder that holds the data.
inline constexpr const char* kOrganisationName = "KeldPort";
inline constexpr const char* kApplicationName = "KELD";
inline constexpr const char* kSettingsFileName = "keld.ini";
inline constexpr const char* kGameFolderName = "Game";
inline constexpr const char* kAssetsFolderName = "Assets";

// The three settings that persist between runs in "keld.ini".
struct Settings {
    bool fullscreen = false;
    bool square_pixels = false;
    bool soft_sound = false;
};

// The keys of "keld.ini", in the order the game program writes them and the launcher
// shows its boxes.
struct SettingKey {
    std::string_view key;
    bool Settings::*field;
};
inline constexpr std::array<SettingKey, 3> kSettingKeys = {{
    {"fullscreen", &Settings::fullscreen},
    {"square_pixels", &Settings::square_pixels},
    {"soft_sound", &Settings::soft_sound},
}};

// Every key=value line of "keld.ini", keys compared byte by byte. Keys that neither
// program knows stay in the map, so that the launcher writes them back.
using SettingsMap = std::map<std::string, std::string>;

// Lines end at a line feed; one carriage return before it is dropped. Lines without "="
// are skipped; a later line for a key replaces an earlier one. Nothing is trimmed.
SettingsMap parse_settings_map(std::string_view text);
// One key=value line per entry, in key order, each ended by a line feed.
std::string format_settings_map(const SettingsMap& settings);
// An empty path, a missing or an unreadable file give an empty map.
SettingsMap load_settings_map(const std::filesystem::path& path);

// A setting is on only with the value "1" exactly.
bool is_on(const SettingsMap& settings, std::string_view key);
void set_on(SettingsMap& settings, std::string_view key, bool on);

// Each of the three keys that the map holds sets its setting; the others keep theirs.
void apply_settings_map(const SettingsMap& map, Settings& settings);
// The three lines of the keys in their order, each "1" or "0" and ended by a line feed.
std::string format_settings(const Settings& settings);

} // namespace gw2
