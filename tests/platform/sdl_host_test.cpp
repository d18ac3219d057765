#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "formats/file_io.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "shell/sound_output.h"
#include "tests/platform/sdl_host.h"
#include "tests/support/temp_folder.h"

namespace keld {
namespace {

// What the game program relies on from its SDL backend, above all the success
// conventions. The same cases run against SDL2 and SDL3.
using test::SdlHost;

TEST_F(SdlHost, OpensWindowTextureAndAudioAndPresentsFrames) {
    ASSERT_TRUE(platform->init()) << platform->error_text();
    ASSERT_TRUE(platform->open_window("Grimwold", 960, 720, PresentPath::renderer)) << platform->error_text();
    platform->show_window();
    platform->set_window_icon(std::vector<std::uint8_t>(32 * 32 * 4, 255));
    platform->set_vsync(true);
    platform->set_fullscreen(false);
    platform->hide_cursor();
    ASSERT_TRUE(platform->create_frame_texture(320, 200)) << platform->error_text();
    platform->upload_frame(std::vector<std::uint8_t>(320 * 200 * 4, 128));
    EXPECT_FALSE(platform->renderer_name().empty());
    const PixelSize size = platform->output_size();
    EXPECT_EQ(size.width, 960);
    EXPECT_EQ(size.height, 720);
    platform->present(FrameRect{0, 0, 960, 720}, {});
    platform->present(FrameRect{0, 0, 960, 720}, FrameScaling{3, 3}); // through a 960×600 texture
    EXPECT_EQ(platform->window_pixels().pixels, nullptr);             // the renderer's window has none

    // The same window through its own pixels.
    ASSERT_TRUE(platform->open_window("Grimwold", 960, 720, PresentPath::window_surface)) << platform->error_text();
    platform->show_window();
    EXPECT_EQ(platform->renderer_name(), "");
    const WindowPixels target = platform->window_pixels();
    ASSERT_NE(target.pixels, nullptr) << platform->error_text();
    EXPECT_EQ(target.width, 960);
    EXPECT_EQ(target.height, 720);
    EXPECT_GE(target.pitch, 960 * 4);
    platform->show_window_pixels();
    EXPECT_FALSE(platform->gpu_may_render()); // the dummy driver has none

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

TEST_F(SdlHost, ReportsAFailedStartWithSdlsOwnText) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(platform->init());
    EXPECT_FALSE(platform->error_text().empty());
}

TEST_F(SdlHost, ClockCountsNanosecondsFromTheStart) {
    ASSERT_TRUE(platform->init());
    const std::uint64_t before = platform->now_ns();
    platform->delay_ms(20);
    const std::uint64_t after = platform->now_ns();
    EXPECT_LT(before, 1'000'000'000u); // counted from the start, not the machine's boot
    EXPECT_GE(after - before, 19'000'000u);
    EXPECT_LT(after - before, 1'000'000'000u);
}

// The disk driver writes what the device plays to a file, silence included, in real
// time: the samples of a pass must appear there unchanged, after the silence the device
// played before they arrived, on every channel the device has.
TEST_F(SdlHost, TheDevicePlaysExactlyTheSynthesisedSamples) {
    const gw2::test::TempFolder folder;
    const std::string file = folder.file("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);          // SDL2's name for it
    setenv("SDL_AUDIO_DISK_OUTPUT_FILE", file.c_str(), 1); // SDL3's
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

    const gw2::Bytes bytes = gw2::read_whole_file(file);
    constexpr std::size_t kChannels = KELD_DEVICE_CHANNELS;
    std::vector<std::int16_t> played;
    for (std::size_t frame = 0; (frame + 1) * kChannels * 2 <= bytes.size(); ++frame) {
        const auto at = [&](std::size_t channel) {
            const std::size_t i = (frame * kChannels + channel) * 2;
            return static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        };
        for (std::size_t channel = 1; channel < kChannels; ++channel) {
            ASSERT_EQ(at(channel), at(0)) << "frame " << frame << " differs between its channels";
        }
        played.push_back(at(0));
    }
    const auto start = std::find_if(played.begin(), played.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_GE(played.end() - start, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::int16_t>(start, start + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

} // namespace
} // namespace keld
