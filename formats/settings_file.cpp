/*
 * Moves settings between text, a string map and the Settings struct. Loaded text becomes a map,
 * which apply_settings_map then lays over a struct. Unknown keys survive in the map and in
 * format_settings_map, while format_settings writes just the keys of kSettingKeys.
 */
#include "formats/settings_file.h"

#include <exception>

#include "formats/file_io.h"

namespace gw2 {

SettingsMap parse_settings_map(std::string_view text) {
    SettingsMap settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // After a final line feed the rest is empty, which ends the loop without an extra blank
        // line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // The first "=" splits the line: "a=b=c" stores "b=c" under "a".
        settings[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    return settings;
}

std::string format_settings_map(const SettingsMap& settings) {
    std::string text;
    for (const auto& [key, value] : settings) text += key + '=' + value + '\n';
    return text;
}

SettingsMap load_settings_map(const std::filesystem::path& path) {
    if (path.empty()) return {};
    try {
        const Bytes bytes = read_whole_file(path);
        return parse_settings_map(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
        return {};
    }
}

bool is_on(const SettingsMap& settings, std::string_view key) {
    const auto found = settings.find(std::string(key));
    return found != settings.end() && found->second == "1";
}

void set_on(SettingsMap& settings, std::string_view key, bool on) {
    settings[std::string(key)].assign(1, on ? '1' : '0');
}

void apply_settings_map(const SettingsMap& map, Settings& settings) {
    for (const SettingKey& entry : kSettingKeys) {
        // Without this test a missing key would turn its setting off, since is_on returns false
        // for it. A key present with the value "true" does turn it off.
        if (map.count(std::string(entry.key)) != 0) settings.*entry.field = is_on(map, entry.key);
    }
}

std::string format_settings(const Settings& settings) {
    std::string text;
    for (const SettingKey& entry : kSettingKeys) {
        text.append(entry.key).append(settings.*entry.field ? "=1\n" : "=0\n");
    }
    return text;
}

} // namespace gw2
