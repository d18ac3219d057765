// keld.ini as both programs read it: the launcher's map of every line and the game
// program's three boxes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/formats/fuzz_check.h"
#include "settings/settings_file.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gw2::SettingsMap map = gw2::parse_settings_map(text);

    // Both programs tick the same boxes, from defaults off and from defaults on.
    for (const bool start : {false, true}) {
        keld::Settings settings{start, start, start};
        keld::parse_settings(text, settings);
        const keld::Settings before{start, start, start};
        for (const gw2::SettingRow& row : gw2::kSettingRows) {
            const bool on_off = std::holds_alternative<gw2::OnOff>(row.value);
            const std::string expected = map.count(std::string(row.key)) != 0 && on_off
                                             ? (gw2::is_on(map, row.key) ? "1" : "0")
                                             : gw2::value_text(row, before);
            FUZZ_CHECK(on_off ? gw2::value_text(row, settings) == expected : true);
        }
    }

    // What the launcher writes back it reads back: the same keys and values, except that
    // a value's own last carriage return reads as a line end of Windows.
    gw2::SettingsMap expected = map;
    for (auto& [key, value] : expected) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
    }
    FUZZ_CHECK(gw2::parse_settings_map(gw2::format_settings_map(map)) == expected);
    return 0;
}
