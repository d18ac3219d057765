#include "launcher/settings_file.h"

#include "formats/file_io.h"

#include <exception>
#include <system_error>

namespace keld::launcher {

SettingsMap parse_settings(std::string_view text) {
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

std::string format_settings(const SettingsMap& settings) {
    std::string text;
    for (const auto& [key, value] : settings) text += key + '=' + value + '\n';
    return text;
}

SettingsMap load_settings_map(const std::filesystem::path& path) {
    if (path.empty()) return {};
    try {
        const gw2::Bytes bytes = gw2::read_whole_file(gw2::path_to_utf8(path));
        return parse_settings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
        return {};
    }
}

bool save_settings_map(const std::filesystem::path& path, const SettingsMap& settings) {
    if (path.empty()) return false;
    try {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        const std::string text = format_settings(settings);
        // Text mode: the file gets the platform's line ends, CR LF on Windows.
        return gw2::write_file_replacing(gw2::path_to_utf8(path), text.data(), text.size(), true);
    } catch (const std::exception&) {
        return false;
    }
}

bool is_on(const SettingsMap& settings, std::string_view key) {
    const auto found = settings.find(std::string(key));
    return found != settings.end() && found->second == "1";
}

void set_on(SettingsMap& settings, std::string_view key, bool on) {
    settings[std::string(key)].assign(1, on ? '1' : '0');
}

} // namespace keld::launcher
