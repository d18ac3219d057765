#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/sound_output.h"
#include "tests/support/test_support.h"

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
    // while its instance id is 2.
    ASSERT_GE(attach(), 0);
    ASSERT_GE(attach(), 0);
    EXPECT_EQ(next_event().gamepad, 0);
    EXPECT_EQ(next_event().gamepad, 1);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    const Event removed = next_event();
    EXPECT_EQ(removed.kind, EventKind::gamepad_removed);
    EXPECT_EQ(removed.gamepad, 0);
    ASSERT_GE(attach(), 0);
    const Event added = next_event();
    EXPECT_EQ(added.kind, EventKind::gamepad_added);
    EXPECT_EQ(added.gamepad, 2);

    ASSERT_TRUE(platform->open_first_gamepad());
    EXPECT_EQ(platform->gamepad_id(), 1);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(1);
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

// The disk driver writes what the device plays to a file, silence included, in real
// time: the samples of a pass must appear there unchanged, after the silence the device
// played before they arrived.
TEST(Sdl2DiskAudio, TheDevicePlaysExactlyTheSynthesisedSamples) {
    gw2::test::TempFolder folder("disk-audio");
    const std::string file = folder.file("played.raw");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    const auto platform = make_host_platform();
    ASSERT_TRUE(platform->init()) << platform->error_text();
    ASSERT_TRUE(platform->open_audio(SoundOutput::kSampleRate)) << platform->error_text();

    gw2::GameData data;
    gw2::Sound sound;
    sound.priority = 1;
    sound.values = {1000, 1000, 2000, 0, 0, 1500, 1500, 700, 0, 3000, 3000, 3000};
    data.sound_table = {gw2::Sound{}, sound};
    Machine machine(data);
    machine.play_sound(1);

    // One pass after a stall of eight ticks, the last four of them soft: one put, so the
    // device cannot play part of it and pad the rest with silence.
    SoundOutput output;
    for (int tick = 0; tick < 8; ++tick) {
        machine.sound_tick();
        machine.sound_tick();
        output.add_tick(machine, tick >= 4);
    }
    const std::vector<std::int16_t> expected = output.samples();
    ASSERT_EQ(expected.front(), 6000);
    output.queue_pass(*platform);

    for (int i = 0; i < 300 && platform->queued_audio_bytes() > 0; ++i) platform->delay_ms(10);
    EXPECT_EQ(platform->queued_audio_bytes(), 0);
    platform->delay_ms(100); // the buffer taken last is written after it left the queue
    platform->shut_down();

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> played;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        played.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                   static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    const auto start = std::find_if(played.begin(), played.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_GE(played.end() - start, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::int16_t>(start, start + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

} // namespace
} // namespace keld
