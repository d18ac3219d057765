#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/platform.h"
#include "tests/platform/sdl_host.h"

namespace keld {
namespace {

// What only SDL2 shows: its own event records and its virtual joysticks, seen through
// the backend. The cases both SDL versions share are in sdl_host_test.cpp.
class Sdl2Host : public test::SdlHost {};

TEST_F(Sdl2Host, TranslatesTheEventsTheProgramHandlesAndSkipsTheRest) {
    ASSERT_TRUE(platform->init());
    ASSERT_TRUE(platform->open_window("Grimwold", 320, 200, PresentPath::renderer));
    platform->show_window();
    Event drained;
    while (platform->poll_event(drained)) {
    }

    SDL_Event raw{};
    raw.type = SDL_MOUSEMOTION; // skipped
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_KEYDOWN;
    raw.key.state = SDL_PRESSED;
    raw.key.repeat = 1;
    raw.key.keysym.scancode = SDL_SCANCODE_RETURN;
    raw.key.keysym.mod = KMOD_RALT | KMOD_NUM;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_KEYUP;
    raw.key.keysym.scancode = SDL_SCANCODE_F11;
    raw.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_WINDOWEVENT;
    raw.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&raw);
    raw.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&raw);
    raw.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_QUIT;
    SDL_PushEvent(&raw);

    test::expect_pushed_events_seen(*platform);
}

TEST_F(Sdl2Host, HidingTheWindowLeavesFullScreen) {
    ASSERT_TRUE(platform->init());
    platform->hide_window(); // without a window: nothing to do
    ASSERT_TRUE(platform->open_window("Grimwold", 320, 200, PresentPath::renderer));
    platform->show_window();
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    platform->set_fullscreen(true);
    ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

    platform->hide_window();

    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
    platform->shut_down();
}

TEST_F(Sdl2Host, GamepadsAreNamedByInstanceIdEvenWhenSdlSendsAnIndex) {
    ASSERT_TRUE(platform->init());
    const auto attach = [] {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    };
    const auto next_event = [this] {
        Event event;
        for (int i = 0; i < 100; ++i) {
            if (platform->poll_event(event)) return event;
            platform->delay_ms(1);
        }
        return Event{EventKind::quit};
    };

    // Pad A (index 0) goes; pad B then sits at index 0 and pad C arrives at index 1
    // with an instance id of its own. SDL never hands out an instance id twice in a
    // process, so the ids are asked for rather than assumed.
    ASSERT_EQ(attach(), 0);
    ASSERT_EQ(attach(), 1);
    const SDL_JoystickID pad_a = SDL_JoystickGetDeviceInstanceID(0);
    const SDL_JoystickID pad_b = SDL_JoystickGetDeviceInstanceID(1);
    EXPECT_EQ(next_event().gamepad, pad_a);
    EXPECT_EQ(next_event().gamepad, pad_b);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    const Event removed = next_event();
    EXPECT_EQ(removed.kind, EventKind::gamepad_removed);
    EXPECT_EQ(removed.gamepad, pad_a);
    ASSERT_EQ(attach(), 1);
    const SDL_JoystickID pad_c = SDL_JoystickGetDeviceInstanceID(1);
    ASSERT_NE(pad_c, 1); // otherwise an index would pass for the id
    const Event added = next_event();
    EXPECT_EQ(added.kind, EventKind::gamepad_added);
    EXPECT_EQ(added.gamepad, pad_c);

    ASSERT_TRUE(platform->open_first_gamepad());
    EXPECT_EQ(platform->gamepad_id(), pad_b);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad_b);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1), 0);
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -20000), 0);
    const GamepadState state = platform->gamepad_state();
    EXPECT_TRUE(state.south);
    EXPECT_FALSE(state.east);
    EXPECT_TRUE(state.dpad_left);
    EXPECT_EQ(state.left_y, -20000);

    platform->close_gamepad();
    EXPECT_EQ(platform->gamepad_id(), -1);
}

// The environment as SDL2 reads it.
struct Sdl2Environment {
    static const char* get(const char* name) { return SDL_getenv(name); }
    static void set(const char* name, const char* value) { setenv(name, value, 1); }
    static void unset(const char* name) { unsetenv(name); }
};

// A relative one would find other settings and another high score in every folder the
// game is started from.
TEST_F(Sdl2Host, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    for (const char* data_home : {"", "relative/data", "./data"}) {
        test::expect_unusable_data_home_counts_as_unset<Sdl2Environment>(*platform, data_home);
    }
}

} // namespace
} // namespace keld
