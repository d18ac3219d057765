#include "launcher/settings_file.h"

#include <exception>
#include <string>
#include <system_error>

#include "formats/file_io.h"

namespace keld::launcher {

bool save_settings_map(const std::filesystem::path& path, const gw2::SettingsMap& settings) {
    if (path.empty()) return false;
    try {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        const std::string text = gw2::format_settings_map(settings);
        // Text mode: the file gets the platform's line ends, CR LF on Windows.
        return gw2::write_file_replacing(path, text.data(), text.size(), true);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace keld::launcher
