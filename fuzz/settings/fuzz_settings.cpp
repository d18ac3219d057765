// keld.ini as both programs read it: the launcher's map of every line and the game
// program's three boxes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/settings_file.h"
#include "fuzz/formats/fuzz_check.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gw2::SettingsMap map = gw2::parse_settings_map(text);

    // Both programs tick the same boxes, from defaults off and from defaults on.
    for (const bool start : {false, true}) {
        keld::Settings settings{start, start, start};
        keld::parse_settings(text, settings);
        const bool values[] = {settings.fullscreen, settings.square_pixels, settings.soft_sound};
        for (std::size_t i = 0; i < gw2::kSettingKeys.size(); ++i) {
            const std::string_view key = gw2::kSettingKeys[i].key;
            const bool expected = map.count(std::string(key)) != 0 ? gw2::is_on(map, key) : start;
            FUZZ_CHECK(values[i] == expected);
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
