#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace gw2 {

// Both programs find the same folders and the same settings file under these names: the
// preference folder of the organisation and application, "keld.ini" in it, and the Game
// and Assets folders in the folder that holds the data.
inline constexpr const char* kOrganisationName = "KeldPort";
inline constexpr const char* kApplicationName = "KELD";
inline constexpr const char* kSettingsFileName = "keld.ini";
inline constexpr const char* kGameFolderName = "Game";
inline constexpr const char* kAssetsFolderName = "Assets";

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

// The row of a key of keld.ini; nullptr for a key that is no setting.
const SettingRow* find_setting(std::string_view key);

// The setting's value as a number (on 1, off 0, a choice's place), as keld.ini writes it,
// and as the menu shows it.
int current_value(const SettingRow& row, const Settings& settings);
std::string value_text(const SettingRow& row, const Settings& settings);
std::string shown_value(const SettingRow& row, const Settings& settings);
// The setting read from its text in keld.ini.
void read_value(const SettingRow& row, std::string_view text, Settings& settings);
// Sets the setting as a switch does, or steps it as its hotkey does.
void set_value(const SettingRow& row, int value, Settings& settings);
void step_value(const SettingRow& row, Settings& settings);
// A step towards the next (direction 1) or the previous (-1) value: a switch turns over, a
// number stops at its ends, a choice goes round.
void move_value(const SettingRow& row, int direction, Settings& settings);

// Each row's key that the map holds sets its setting; the others keep theirs.
void apply_settings_map(const SettingsMap& map, Settings& settings);
// One line a row, in the rows' order, each ended by a line feed; the port's own settings
// only when they differ from their defaults.
std::string format_settings(const Settings& settings);

} // namespace gw2
