#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "formats/load_image_layout.h"
#include "platform/fake/fake_platform.h"
#include "shell/main_loop.h"

namespace keld::test {

inline constexpr std::uint64_t kOneTickNs = 14'268'200; // a little over one tick: one tick a pass
inline constexpr std::uint64_t kEightTicksNs = 8 * kOneTickNs;

// What the game saw of the Machine at one tick.
struct Seen {
    std::int32_t last_scan;
    int last_char;
    int keys_down;
    bool pad_present;
    std::int32_t pad_direction;
    bool pad_button1;
};

inline gw2::Sound sound(std::uint8_t priority, std::vector<std::uint16_t> values) {
    gw2::Sound s;
    s.priority = priority;
    s.values = std::move(values);
    return s;
}

// The main loop on the scripted host, with a game that records what it sees each tick
// and may do something of its own first.
struct LoopRun {
    gw2::GameData data;
    std::vector<Seen> seen;
    std::function<void(Machine&, int tick)> game_action;
    Machine machine{data};
    FakePlatform host;
    Settings settings;
    std::optional<MainLoop> loop;
    bool vsync = true;
    std::filesystem::path screenshot_folder;
    PresentPath path = PresentPath::renderer;

    LoopRun() {
        data.image.assign(gw2::kDataSegmentOffset + gw2::kKeyCharacters + 128, 0);
        data.image[gw2::kDataSegmentOffset + gw2::kKeyCharacters + 30] = 'a';
        data.sound_table = {gw2::Sound{}, sound(1, {1000, 0, 2000}), sound(1, std::vector<std::uint16_t>(5000, 700))};
        host.step_ns = kOneTickNs;
        host.quit_when_script_ends = false;
        settings.pause_unfocused = false; // the Part's loop, unless a test pauses
    }

    void start() {
        machine.start_game_thread([this](Machine& m) {
            for (int tick = 0;; ++tick) {
                if (game_action) game_action(m, tick);
                int down = 0;
                for (const auto key : m.keys) down += key;
                seen.push_back({m.last_scan, m.last_char(), down, m.pad_present, m.pad_direction, m.pad_button1});
                m.hand_over_frame();
            }
        });
        loop.emplace(host, machine, settings, vsync, Session{}, screenshot_folder, path);
    }

    // One pass with these events; what the game saw at the pass's tick.
    Seen pass(std::vector<Event> events = {}) {
        host.event_batches.push_back(std::move(events));
        EXPECT_TRUE(loop->run_pass());
        return seen.back();
    }
};

inline Event key(EventKind kind, int scancode, bool repeat = false) {
    return Event{.kind = kind, .scancode = scancode, .repeat = repeat};
}

} // namespace keld::test
