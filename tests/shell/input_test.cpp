#include <gtest/gtest.h>

#include "formats/game_data.h"
#include "platform/fake/fake_platform.h"
#include "shell/input.h"

namespace keld {
namespace {

struct PadFixture : testing::Test {
    gw2::GameData data;
    Machine machine{data};
    FakePlatform host;
};

TEST_F(PadFixture, DirectionComesFromTheDpadBeforeTheStick) {
    constexpr std::int16_t kFull = 32767;
    struct Case {
        const char* name;
        GamepadState pad;
        std::int32_t direction;
    };
    GamepadState left_and_dpad_right{.left_x = -kFull, .dpad_right = true};
    GamepadState left_and_down{.left_x = -kFull, .left_y = kFull};
    GamepadState at_threshold{.left_x = 16000, .left_y = -16000};
    GamepadState past_threshold{.left_x = 16001, .left_y = -16001};
    GamepadState dpad_up_over_stick_down{.left_y = kFull, .dpad_up = true};
    const Case cases[] = {
        {"centre", GamepadState{}, 8},
        {"stick left, d-pad right", left_and_dpad_right, 2},
        {"stick left and down", left_and_down, 5},
        {"exactly 16000 is centre", at_threshold, 8},
        {"past 16000 is a push", past_threshold, 1},
        {"d-pad up over stick down", dpad_up_over_stick_down, 0},
    };
    host.connected_pads = {3};
    host.open_first_gamepad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.pad_state = c.pad;
        copy_gamepad_state(host, machine);
        EXPECT_TRUE(machine.pad_present);
        EXPECT_EQ(machine.pad_direction, c.direction);
    }
}

TEST_F(PadFixture, ButtonsAreSouthAndEastOrWest) {
    host.connected_pads = {0};
    host.open_first_gamepad();
    for (const bool east : {false, true}) {
        for (const bool west : {false, true}) {
            host.pad_state = GamepadState{.south = true, .east = east, .west = west};
            copy_gamepad_state(host, machine);
            EXPECT_TRUE(machine.pad_button1);
            EXPECT_EQ(machine.pad_button2, east || west);
        }
    }
}

TEST_F(PadFixture, OneGamepadStaysOpenAsPadsComeAndGo) {
    copy_gamepad_state(host, machine);
    EXPECT_FALSE(machine.pad_present);

    // Instance id 0 is a real pad on some hosts.
    host.connected_pads = {0};
    handle_gamepad_event(Event{.kind = EventKind::gamepad_added, .gamepad = 0}, host);
    copy_gamepad_state(host, machine);
    EXPECT_TRUE(machine.pad_present);
    EXPECT_EQ(host.gamepad_id(), 0);

    // A second pad does not replace the open one.
    host.connected_pads = {0, 9};
    handle_gamepad_event(Event{.kind = EventKind::gamepad_added, .gamepad = 9}, host);
    EXPECT_EQ(host.gamepad_id(), 0);

    // Removing another device changes nothing; removing the open one hands over.
    handle_gamepad_event(Event{.kind = EventKind::gamepad_removed, .gamepad = 4}, host);
    EXPECT_EQ(host.gamepad_id(), 0);
    host.connected_pads = {9};
    handle_gamepad_event(Event{.kind = EventKind::gamepad_removed, .gamepad = 0}, host);
    EXPECT_EQ(host.gamepad_id(), 9);

    host.connected_pads = {};
    handle_gamepad_event(Event{.kind = EventKind::gamepad_removed, .gamepad = 9}, host);
    copy_gamepad_state(host, machine);
    EXPECT_FALSE(machine.pad_present);
}

TEST_F(PadFixture, LosingTheFocusReleasesEveryKeyButKeepsTheLastPress) {
    machine.keys.fill(1);
    machine.last_scan = 30 | 128;
    release_all_keys(machine);
    for (const auto key : machine.keys) EXPECT_EQ(key, 0);
    EXPECT_EQ(machine.last_scan, 30 | 128);
}

} // namespace
} // namespace keld
