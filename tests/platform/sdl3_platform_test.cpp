#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "platform/platform.h"
#include "tests/platform/sdl_host.h"

namespace keld {
namespace {

// What only SDL3 shows: its own event records and its virtual joysticks, seen through
// the backend. The cases both SDL versions share are in sdl_host_test.cpp.
class Sdl3Host : public test::SdlHost {
protected:
    // Polls up to 100 times with a 1 ms pause, because a joystick change may reach the queue only
    // after SDL has updated its devices.
    Event next_event() {
        Event event;
        for (int i = 0; i < 100; ++i) {
            if (platform->poll_event(event)) return event;
            platform->delay_ms(1);
        }
        // Stands for "nothing came": a caller expecting a gamepad event then fails on the kind
        // instead of waiting forever.
        return Event{EventKind::quit};
    }
};

TEST_F(Sdl3Host, TranslatesTheEventsTheProgramHandlesAndSkipsTheRest) {
    ASSERT_TRUE(platform->init());
    ASSERT_TRUE(platform->open_window("Grimwold", 320, 200, PresentPath::renderer));
    platform->show_window();
    Event drained;
    while (platform->poll_event(drained)) {
    }

    SDL_Event raw{};
    raw.type = SDL_EVENT_MOUSE_MOTION; // skipped
    ASSERT_TRUE(SDL_PushEvent(&raw)) << SDL_GetError();
    raw = SDL_Event{};
    raw.type = SDL_EVENT_KEY_DOWN;
    raw.key.down = true;
    raw.key.repeat = true;
    raw.key.scancode = SDL_SCANCODE_RETURN;
    raw.key.mod = SDL_KMOD_RALT | SDL_KMOD_NUM;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_EVENT_KEY_UP;
    raw.key.scancode = SDL_SCANCODE_F11;
    raw.key.mod = SDL_KMOD_NUM;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
    SDL_PushEvent(&raw);
    raw.type = SDL_EVENT_WINDOW_FOCUS_LOST;
    SDL_PushEvent(&raw);
    raw.type = SDL_EVENT_WINDOW_EXPOSED;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&raw);

    test::expect_pushed_events_seen(*platform);
}

// SDL3 names gamepads by instance id in its events and lists them in order of
// arrival; the joystick events it sends beside the gamepad ones are skipped.
TEST_F(Sdl3Host, GamepadsComeAndGoByInstanceIdAndTheFirstListedIsOpened) {
    ASSERT_TRUE(platform->init()) << platform->error_text();
    const auto attach = [] {
        SDL_VirtualJoystickDesc desc;
        // Clears the description and stores its size for SDL to check, so it has to come before
        // the fields are filled in.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        // With every gamepad axis and button present, the gamepad enum values can serve as
        // joystick indices further down.
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        return SDL_AttachVirtualJoystick(&desc);
    };

    const SDL_JoystickID a = attach();
    const SDL_JoystickID b = attach();
    ASSERT_NE(a, 0u) << SDL_GetError();
    ASSERT_NE(b, 0u) << SDL_GetError();
    Event event = next_event();
    EXPECT_EQ(event.kind, EventKind::gamepad_added);
    EXPECT_EQ(event.gamepad, a);
    event = next_event();
    EXPECT_EQ(event.kind, EventKind::gamepad_added);
    EXPECT_EQ(event.gamepad, b);
    ASSERT_TRUE(SDL_DetachVirtualJoystick(a)) << SDL_GetError();
    event = next_event();
    EXPECT_EQ(event.kind, EventKind::gamepad_removed);
    EXPECT_EQ(event.gamepad, a);
    const SDL_JoystickID c = attach();
    ASSERT_NE(c, 0u) << SDL_GetError();
    event = next_event();
    EXPECT_EQ(event.kind, EventKind::gamepad_added);
    EXPECT_EQ(event.gamepad, c);

    // With a gone, b is the oldest pad left and c came after it, so b must be the one opened.
    ASSERT_TRUE(platform->open_first_gamepad()) << platform->error_text();
    EXPECT_EQ(platform->gamepad_id(), b);
    SDL_Joystick* joystick = SDL_GetJoystickFromID(b);
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(SDL_SetJoystickVirtualButton(joystick, SDL_GAMEPAD_BUTTON_SOUTH, true)) << SDL_GetError();
    EXPECT_TRUE(SDL_SetJoystickVirtualButton(joystick, SDL_GAMEPAD_BUTTON_DPAD_LEFT, true));
    EXPECT_TRUE(SDL_SetJoystickVirtualAxis(joystick, SDL_GAMEPAD_AXIS_LEFTY, -20000));
    SDL_UpdateJoysticks(); // what the program's event polling does each pass
    const GamepadState state = platform->gamepad_state();
    EXPECT_TRUE(state.south);
    EXPECT_FALSE(state.east);
    EXPECT_TRUE(state.dpad_left);
    EXPECT_FALSE(state.dpad_right);
    EXPECT_EQ(state.left_y, -20000);
    EXPECT_EQ(state.left_x, 0);

    // Closed while b is still attached, so the -1 comes from closing and not from the pad's
    // removal.
    platform->close_gamepad();
    EXPECT_EQ(platform->gamepad_id(), -1);
    EXPECT_TRUE(SDL_DetachVirtualJoystick(b));
    EXPECT_TRUE(SDL_DetachVirtualJoystick(c));
}

// The environment as SDL3 reads it.
struct Sdl3Environment {
    static const char* get(const char* name) { return SDL_getenv(name); }
    static void set(const char* name, const char* value) {
        // SDL3 reads variables from its own copy of the environment, so a plain setenv could go
        // unnoticed; the last argument allows overwriting.
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value, true);
    }
    static void unset(const char* name) { SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name); }
};

// A relative one would find other settings and another high score in every folder the
// game is started from.
TEST_F(Sdl3Host, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    for (const char* data_home : {"", "relative/data", "./data"}) {
        test::expect_unusable_data_home_counts_as_unset<Sdl3Environment>(*platform, data_home);
    }
}

} // namespace
} // namespace keld
