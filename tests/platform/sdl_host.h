#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/scan_codes.h"
#include "tests/support/kept_variables.h"
#include "tests/support/temp_folder.h"

namespace keld::test {

// The SDL backend this program was built with, under SDL's display-less and
// sound-less drivers.
class SdlHost : public testing::Test {
protected:
    const gw2::test::KeptVariables kept_{
        {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_AUDIO_DISK_OUTPUT_FILE"}};

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform = make_host_platform();
    }

    std::unique_ptr<Platform> platform;
};

// Both event tests push, in SDL's own records: a mouse motion; Return down, auto-repeated,
// with right Alt and Num Lock; F11 up with Num Lock; focus gained; focus lost; the window
// exposed; quit. The program must see these six of them, and the mouse skipped.
inline void expect_pushed_events_seen(Platform& platform) {
    std::vector<Event> events;
    Event event;
    while (platform.poll_event(event)) events.push_back(event);

    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, EventKind::key_down);
    EXPECT_EQ(events[0].scancode, keld::host::kReturn);
    EXPECT_TRUE(events[0].repeat);
    EXPECT_TRUE(events[0].alt);
    EXPECT_EQ(events[1].kind, EventKind::key_up);
    EXPECT_EQ(events[1].scancode, keld::host::kF11);
    EXPECT_FALSE(events[1].repeat);
    EXPECT_FALSE(events[1].alt);
    EXPECT_EQ(events[2].kind, EventKind::focus_gained);
    EXPECT_EQ(events[3].kind, EventKind::focus_lost);
    EXPECT_EQ(events[4].kind, EventKind::window_changed);
    EXPECT_EQ(events[5].kind, EventKind::quit);
}

// With HOME at a new temporary folder and XDG_DATA_HOME set but empty or relative, the
// preference folder is the one under HOME that an unset XDG_DATA_HOME gives, and it is
// made. Env reads and writes the environment as the SDL version reads it: get (null when
// unset), set, unset.
template <typename Env>
void expect_unusable_data_home_counts_as_unset(Platform& platform, const char* data_home) {
#ifdef _WIN32
    GTEST_SKIP() << "the XDG folders are Unix's";
#endif
    const gw2::test::TempFolder home_folder;
    const std::string home = home_folder.path();
    const auto kept = [](const char* name) {
        const char* value = Env::get(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> old_home = kept("HOME");
    const std::optional<std::string> old_data_home = kept("XDG_DATA_HOME");
    Env::set("HOME", home.c_str());
    Env::set("XDG_DATA_HOME", data_home);

    const std::string folder = platform.preference_folder("KeldPort", "KELD");

    for (const auto& [name, value] : {std::pair{"HOME", old_home}, std::pair{"XDG_DATA_HOME", old_data_home}}) {
        if (value) {
            Env::set(name, value->c_str());
        } else {
            Env::unset(name);
        }
    }
    EXPECT_EQ(folder, home + "/.local/share/KeldPort/KELD/") << "XDG_DATA_HOME=" << data_home;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace keld::test
