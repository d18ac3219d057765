/*
 * Drives the shell's input handlers against a fake platform and checks what they leave behind. Key
 * events built by the three small helpers pass through one press call, which may change the
 * settings, call the host, or mark a key in the machine; the tests then read all of these back.
 * Gamepad tests instead set the fake's pad state and copy it into the machine, which sees a pad
 * once the host has opened one. Key cases each get fresh state, while the pad cases of one test
 * share a machine and a host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/game_data.h"
#include "machine/keyboard.h"
#include "platform/fake/fake_platform.h"
#include "platform/scan_codes.h"
#include "shell/input.h"

namespace keld {
namespace {

// Host scancodes of the keys these tests press.
using host::kA;
using host::kF10;
using host::kF11;
using host::kF8;
using host::kF9;
using host::kKeypadEnter;
using host::kPrintScreen;
using host::kReturn;

Event down(int scancode, bool alt = false) {
    return Event{.kind = EventKind::key_down, .scancode = scancode, .alt = alt};
}
// A held key arrives as another key_down with the repeat flag set, so the flag is the one thing
// that tells it from a fresh press.
Event repeat(int scancode, bool alt = false) {
    return Event{.kind = EventKind::key_down, .scancode = scancode, .repeat = true, .alt = alt};
}
Event up(int scancode) { return Event{.kind = EventKind::key_up, .scancode = scancode}; }

// What a key event acts on.
struct KeyTarget {
    // Members are built in declaration order, so data has to stay above machine, which is
    // constructed from it.
    gw2::GameData data;
    Machine machine{data};
    FakePlatform host;
    Settings settings;

    KeyRequest press(const Event& event) { return handle_key(event, machine, settings, host); }
};

// A hotkey's first press is taken by the program, but its repeats are passed on. For "F11 held"
// the first down turns full screen on, then the repeats mark XT key 87 and leave 87 | 128 = 215 as
// the last scan. A release clears the key but not the last scan, which is why the F8 case ends
// with 66 | 128 and no key down.
TEST(Hotkeys, ArePressedOnceAndTheirRepeatsReachTheGame) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        Settings settings; // after the events, from all false
        std::vector<std::string> host_calls;
        // The XT code with bit 7 set, for example 28 | 128 = 156 for Enter, or 0 when no key has
        // reached the game.
        std::int32_t last_scan; // what the game sees of the keys
        int key_down;           // an XT code that must be down, or 0
    };
    const Settings none;
    const Case cases[] = {
        {"F11", {down(kF11), up(kF11)}, {.fullscreen = true}, {"fullscreen on"}, 0, 0},
        {"F11 twice", {down(kF11), up(kF11), down(kF11)}, none, {"fullscreen on", "fullscreen off"}, 0, 0},
        {"F11 held", {down(kF11), repeat(kF11), repeat(kF11)}, {.fullscreen = true}, {"fullscreen on"}, 87 | 128, 87},
        {"Alt+Enter", {down(kReturn, true)}, {.fullscreen = true}, {"fullscreen on"}, 0, 0},
        {"Alt+Enter held",
         {down(kReturn, true), repeat(kReturn, true)},
         {.fullscreen = true},
         {"fullscreen on"},
         28 | 128,
         28},
        {"Enter", {down(kReturn)}, none, {}, 28 | 128, 28},
        {"keypad Enter", {down(kKeypadEnter)}, none, {}, 28 | 128, 28},
        {"Alt+keypad Enter is no hotkey", {down(kKeypadEnter, true)}, none, {}, 28 | 128, 28},
        {"F8 held and released", {down(kF8), repeat(kF8), repeat(kF8), up(kF8)}, {.soft_sound = true}, {}, 66 | 128, 0},
        {"F9", {down(kF9)}, {.square_pixels = true}, {}, 0, 0},
        {"F9 twice", {down(kF9), up(kF9), down(kF9)}, none, {}, 0, 0},
        {"Alt+A is a plain A", {down(kA, true)}, none, {}, 30 | 128, 30},
        {"F10 is the game's", {down(kF10), repeat(kF10)}, none, {}, 68 | 128, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTarget target;
        Machine& machine = target.machine;
        const Settings& settings = target.settings;
        const FakePlatform& host = target.host;
        for (const Event& event : c.events) target.press(event);

        EXPECT_EQ(settings.fullscreen, c.settings.fullscreen);
        EXPECT_EQ(settings.square_pixels, c.settings.square_pixels);
        EXPECT_EQ(settings.soft_sound, c.settings.soft_sound);
        EXPECT_EQ(host.calls, c.host_calls);
        EXPECT_EQ(machine.last_scan, c.last_scan);
        // Entries are 1 while down and 0 otherwise, so the sum is the number of keys down and also
        // shows a key marked by mistake beside the expected one.
        int keys_down = 0;
        for (const auto key : machine.keys) keys_down += key;
        EXPECT_EQ(keys_down, c.key_down != 0 ? 1 : 0);
        if (c.key_down != 0) {
            EXPECT_EQ(machine.keys[static_cast<std::size_t>(c.key_down)], 1);
        }
    }
}

// Print Screen is reported through the return value of the press, not through the settings or the
// host. Repeats and releases return something else, so holding the key counts once and two full
// presses count twice.
TEST(Hotkeys, PrintScreenAsksForAScreenshotAPressAndNeverReachesTheGame) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        int screenshots;
    };
    const Case cases[] = {
        {"Print Screen", {down(kPrintScreen), up(kPrintScreen)}, 1},
        {"held", {down(kPrintScreen), repeat(kPrintScreen), repeat(kPrintScreen), up(kPrintScreen)}, 1},
        {"twice", {down(kPrintScreen), up(kPrintScreen), down(kPrintScreen), up(kPrintScreen)}, 2},
        {"with Alt", {down(kPrintScreen, true)}, 1},
        {"released only", {up(kPrintScreen)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTarget target;
        int screenshots = 0;
        for (const Event& event : c.events) {
            if (target.press(event) == KeyRequest::screenshot) ++screenshots;
        }
        EXPECT_EQ(screenshots, c.screenshots);
        EXPECT_EQ(target.machine.last_scan, 0);
        for (const auto key : target.machine.keys) EXPECT_EQ(key, 0);
        EXPECT_TRUE(target.host.calls.empty());
    }
    // Any other key asks for nothing.
    KeyTarget target;
    // The toggles still change their settings here; they just have nothing to ask of the caller.
    for (const int key : {kA, kF8, kF9, kF10, kF11}) EXPECT_EQ(target.press(down(key)), KeyRequest::none);
}

// The program may keep for itself only the three toggles; every other key the game
// knows must reach it, pressed, held and released.
TEST(Hotkeys, TakeNoKeyOfTheGameButTheirOwn) {
    // These are left out because handle_program_key takes their first press, which the checks
    // below would report as a failure.
    const std::vector<int> toggles = {kF8, kF9, kF11};
    constexpr int kHighestScancode = 511;
    for (int scancode = 0; scancode <= kHighestScancode; ++scancode) {
        const int code = xt_scan_code(scancode);
        // Code 0 means that the host key has no XT counterpart, so there is nothing the game could
        // receive.
        if (code == 0 || std::find(toggles.begin(), toggles.end(), scancode) != toggles.end()) continue;
        SCOPED_TRACE(scancode);
        // Each event gets its own target, so a repeat or a release is judged without an earlier
        // press having changed anything.
        for (const Event& event : {down(scancode), repeat(scancode), up(scancode)}) {
            KeyTarget target;
            // An empty result means that the program leaves the event to the game.
            EXPECT_FALSE(handle_program_key(event, target.settings, target.host).has_value());
        }
        // Here press and release share one target, because the release has to undo what the press
        // marked.
        KeyTarget target;
        target.press(down(scancode));
        EXPECT_EQ(target.machine.keys[static_cast<std::size_t>(code)], 1);
        target.press(up(scancode));
        EXPECT_EQ(target.machine.keys[static_cast<std::size_t>(code)], 0);
    }
}

// googletest builds a new fixture for each test, so an opened pad does not carry over to the next
// one.
struct PadFixture : testing::Test {
    gw2::GameData data;
    Machine machine{data};
    FakePlatform host;
};

// Directions count clockwise in eighths from up: 0 is up, 1 up and right, 2 right, 5 down and
// left, and 8 is centre. A negative left_y points up.
TEST_F(PadFixture, DirectionComesFromTheDpadBeforeTheStick) {
    constexpr std::int16_t kFull = 32767;
    struct Case {
        const char* name;
        GamepadState pad;
        std::int32_t direction;
    };
    GamepadState left_and_dpad_right{.left_x = -kFull, .dpad_right = true};
    GamepadState left_and_down{.left_x = -kFull, .left_y = kFull};
    // The threshold itself is still centre: 16000 gives 8, while one unit more on both axes gives
    // 1.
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
    // The pad has to be opened before the first copy, or the machine would report no pad.
    host.connected_pads = {3};
    host.open_first_gamepad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The machine keeps its direction between cases, so the fourth, which expects 8 after the
        // third's 5, also proves that a centred stick overwrites an old direction.
        host.pad_state = c.pad;
        copy_gamepad_state(host, machine);
        EXPECT_TRUE(machine.pad_present);
        EXPECT_EQ(machine.pad_direction, c.direction);
    }
}

// South stays held through all four combinations, so the second button has to follow east and west
// alone, and either one is enough.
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
    // The added pad is 9 while 0 is open, so the id read back tells whether the handler switched.
    handle_gamepad_event(Event{.kind = EventKind::gamepad_added, .gamepad = 9}, host);
    EXPECT_EQ(host.gamepad_id(), 0);

    // Removing another device changes nothing; removing the open one hands over.
    handle_gamepad_event(Event{.kind = EventKind::gamepad_removed, .gamepad = 4}, host);
    EXPECT_EQ(host.gamepad_id(), 0);
    // The list is changed before the event is handled, since the hand-over needs a remaining pad
    // to open.
    host.connected_pads = {9};
    handle_gamepad_event(Event{.kind = EventKind::gamepad_removed, .gamepad = 0}, host);
    EXPECT_EQ(host.gamepad_id(), 9);

    host.connected_pads = {};
    handle_gamepad_event(Event{.kind = EventKind::gamepad_removed, .gamepad = 9}, host);
    // The event handler is given the host but not the machine, so pad_present changes at the next
    // copy.
    copy_gamepad_state(host, machine);
    EXPECT_FALSE(machine.pad_present);
}

// Clearing the last scan as well would lose a press that the game has not read yet.
TEST_F(PadFixture, LosingTheFocusReleasesEveryKeyButKeepsTheLastPress) {
    machine.keys.fill(1);
    machine.last_scan = 30 | 128;
    release_all_keys(machine);
    for (const auto key : machine.keys) EXPECT_EQ(key, 0);
    EXPECT_EQ(machine.last_scan, 30 | 128);
}

} // namespace
} // namespace keld
