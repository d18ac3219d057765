// keld.ini as both programs read it: the launcher's map of every line and the game
// program's three boxes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/formats/fuzz_check.h"
#include "launcher/settings_file.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const keld::launcher::SettingsMap map = keld::launcher::parse_settings(text);

    // Both programs tick the same boxes, from defaults off and from defaults on.
    for (const bool start : {false, true}) {
        keld::Settings settings{start, start, start};
        keld::parse_settings(text, settings);
        const bool values[] = {settings.fullscreen, settings.square_pixels, settings.soft_sound};
        for (std::size_t i = 0; i < keld::launcher::kSettingKeys.size(); ++i) {
            const std::string_view key = keld::launcher::kSettingKeys[i];
            const bool expected = map.count(std::string(key)) != 0 ? keld::launcher::is_on(map, key) : start;
            FUZZ_CHECK(values[i] == expected);
        }
    }

    // What the launcher writes back it reads back: the same keys and values, except that
    // a value's own last carriage return reads as a line end of Windows.
    keld::launcher::SettingsMap expected = map;
    for (auto& [key, value] : expected) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
    }
    FUZZ_CHECK(keld::launcher::parse_settings(keld::launcher::format_settings(map)) == expected);
    return 0;
}
