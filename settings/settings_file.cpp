#include "settings/settings_file.h"

#include <exception>
#include <variant>

#include "formats/file_io.h"

namespace gw2 {

SettingsMap parse_settings_map(std::string_view text) {
    SettingsMap settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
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

const SettingRow* find_setting(std::string_view key) {
    for (const SettingRow& row : kSettingRows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

namespace {

int choice_count(const Choice& choice) {
    int count = 0;
    while (count < static_cast<int>(choice.names.size()) && !choice.names[static_cast<std::size_t>(count)].empty())
        ++count;
    return count;
}

} // namespace

int current_value(const SettingRow& row, const Settings& settings) {
    if (const auto* choice = std::get_if<Choice>(&row.value)) return settings.*choice->field;
    return settings.*std::get<OnOff>(row.value).field ? 1 : 0;
}

void set_value(const SettingRow& row, int value, Settings& settings) {
    if (const auto* choice = std::get_if<Choice>(&row.value)) {
        settings.*choice->field = value >= 0 && value < choice_count(*choice) ? value : 0;
        return;
    }
    settings.*std::get<OnOff>(row.value).field = value != 0;
}

void step_value(const SettingRow& row, Settings& settings) {
    if (const auto* choice = std::get_if<Choice>(&row.value)) {
        set_value(row, (current_value(row, settings) + 1) % choice_count(*choice), settings);
        return;
    }
    set_value(row, 1 - current_value(row, settings), settings);
}

std::string value_text(const SettingRow& row, const Settings& settings) {
    if (const auto* choice = std::get_if<Choice>(&row.value))
        return std::string(choice->names[static_cast<std::size_t>(current_value(row, settings))]);
    return current_value(row, settings) != 0 ? "1" : "0";
}

void read_value(const SettingRow& row, std::string_view text, Settings& settings) {
    if (const auto* choice = std::get_if<Choice>(&row.value)) {
        int value = 0;
        for (int i = 0; i < choice_count(*choice); ++i) {
            if (choice->names[static_cast<std::size_t>(i)] == text) value = i;
        }
        set_value(row, value, settings);
        return;
    }
    set_value(row, text == "1" ? 1 : 0, settings);
}

void apply_settings_map(const SettingsMap& map, Settings& settings) {
    for (const SettingRow& row : kSettingRows) {
        const auto found = map.find(std::string(row.key));
        if (found != map.end()) read_value(row, found->second, settings);
    }
}

std::string format_settings(const Settings& settings) {
    std::string text;
    for (const SettingRow& row : kSettingRows) {
        // A choice is written only once it differs from its default, so that the file of a
        // player who never made one keeps the three lines the game has always written.
        if (std::holds_alternative<Choice>(row.value) && current_value(row, settings) == 0) continue;
        text.append(row.key).append("=").append(value_text(row, settings)) += '\n';
    }
    return text;
}

} // namespace gw2
