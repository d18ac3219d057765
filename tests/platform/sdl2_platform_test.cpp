#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace keld {
namespace {

// SDL2 under its display-less and sound-less drivers: what the game program relies
// on from the backend, above all the success conventions and the event fields.
class Sdl2Host : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform = make_host_platform();
    }

    std::unique_ptr<Platform> platform;
};

TEST_F(Sdl2Host, OpensWindowTextureAndAudioAndPresentsFrames) {
    ASSERT_TRUE(platform->init()) << platform->error_text();
    ASSERT_TRUE(platform->open_window("Grimwold", 960, 720)) << platform->error_text();
    platform->set_window_icon(std::vector<std::uint8_t>(32 * 32 * 4, 255));
    platform->set_vsync(true);
    platform->set_presentation(320, 240, Presentation::letterbox);
    platform->set_fullscreen(false);
    platform->hide_cursor();
    ASSERT_TRUE(platform->create_frame_texture(320, 200)) << platform->error_text();
    platform->upload_frame(std::vector<std::uint8_t>(320 * 200 * 4, 128));
    platform->present(FrameRect{0, 0, 320, 240});
    platform->set_presentation(320, 200, Presentation::integer_scale);
    platform->present(std::nullopt);

    ASSERT_TRUE(platform->open_audio(44100)) << platform->error_text();
    EXPECT_TRUE(platform->audio_open());
    const std::vector<std::int16_t> second(44100, 1000);
    platform->queue_audio(second);
    const int queued = platform->queued_audio_bytes();
    EXPECT_GT(queued, 0);
    EXPECT_LE(queued, 88200);

    const std::string base = platform->base_folder();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.back(), '/');
    platform->shut_down();
    platform->shut_down(); // a second time is harmless
}

TEST_F(Sdl2Host, ReportsAFailedStartWithSdlsOwnText) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(platform->init());
    EXPECT_FALSE(platform->error_text().empty());
}

TEST_F(Sdl2Host, ClockCountsNanosecondsFromTheStart) {
    ASSERT_TRUE(platform->init());
    const std::uint64_t before = platform->now_ns();
    platform->delay_ms(20);
    const std::uint64_t after = platform->now_ns();
    EXPECT_LT(before, 1'000'000'000u); // counted from the start, not the machine's boot
    EXPECT_GE(after - before, 19'000'000u);
    EXPECT_LT(after - before, 1'000'000'000u);
}

TEST_F(Sdl2Host, TranslatesTheEventsTheProgramHandlesAndSkipsTheRest) {
    ASSERT_TRUE(platform->init());
    ASSERT_TRUE(platform->open_window("Grimwold", 320, 200));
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
    raw.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; // skipped
    SDL_PushEvent(&raw);
    raw.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&raw);
    raw = SDL_Event{};
    raw.type = SDL_QUIT;
    SDL_PushEvent(&raw);

    std::vector<Event> events;
    Event event;
    while (platform->poll_event(event)) events.push_back(event);

    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, EventKind::key_down);
    EXPECT_EQ(events[0].scancode, 40);
    EXPECT_TRUE(events[0].repeat);
    EXPECT_TRUE(events[0].alt);
    EXPECT_EQ(events[1].kind, EventKind::key_up);
    EXPECT_EQ(events[1].scancode, 68);
    EXPECT_FALSE(events[1].repeat);
    EXPECT_FALSE(events[1].alt);
    EXPECT_EQ(events[2].kind, EventKind::focus_lost);
    EXPECT_EQ(events[3].kind, EventKind::quit);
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

} // namespace
} // namespace keld
