/*
 * Lays out the launcher's on/off settings as a row of check boxes and writes a settings map to its
 * file. The two functions share no state.
 */
#include "launcher/settings_file.h"

#include <exception>
#include <string>
#include <system_error>
#include <variant>

#include "formats/file_io.h"

namespace keld::launcher {

namespace {

constexpr int kBoxLeft = 20;
constexpr int kBoxTop = 200;
constexpr int kBoxHeight = 22;
constexpr int kBoxGap = 10;

} // namespace

std::vector<SettingBox> setting_boxes() {
    std::vector<SettingBox> boxes;
    int x = kBoxLeft;
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        if (row.launcher_box_width <= 0 || !std::holds_alternative<gw2::OnOff>(row.value)) continue;
        // The id counts boxes kept, not rows passed, so a skipped row leaves no gap: the first
        // three boxes get 105, 106 and 107.
        boxes.push_back(
            {&row, x, kBoxTop, row.launcher_box_width, kBoxHeight, kFirstBoxId + static_cast<int>(boxes.size())});
        x += row.launcher_box_width + kBoxGap;
    }
    return boxes;
}

bool save_settings_map(const std::filesystem::path& path, const gw2::SettingsMap& settings) {
    if (path.empty()) return false;
    try {
        // A failure here is dropped, since a bare file name has no parent folder to create; the
        // write below decides the result.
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
