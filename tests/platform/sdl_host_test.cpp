#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "formats/file_io.h"
#include "platform/platform.h"
#include "tests/platform/sdl_host.h"
#include "tests/support/test_support.h"

namespace keld {
namespace {

// What the game program relies on from its SDL backend, above all the success
// conventions. The same cases run against SDL2 and SDL3.
using test::SdlHost;

TEST_F(SdlHost, OpensWindowTextureAndAudioAndPresentsFrames) {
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

// SDL's disk driver writes what the device plays to a file, so the samples can be
// followed all the way out: 44100 Hz mono signed 16-bit, none lost, none changed.
TEST_F(SdlHost, TheDevicePlaysExactlyTheSamplesQueued) {
    const gw2::test::TempFolder folder("sdl-audio");
    const std::string output = folder.file("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);          // SDL2's name for it
    setenv("SDL_AUDIO_DISK_OUTPUT_FILE", output.c_str(), 1); // SDL3's
    ASSERT_TRUE(platform->init()) << platform->error_text();
    ASSERT_TRUE(platform->open_audio(44100)) << platform->error_text();

    // A tenth of a second of a pattern without zeros, which the driver's silence is.
    std::vector<std::int16_t> samples(4410);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(i % 2 == 0 ? 1 + static_cast<int>(i * 7 % 30000)
                                                          : -1 - static_cast<int>(i * 13 % 30000));
    }
    platform->queue_audio(std::span(samples).first(1000));
    platform->queue_audio(std::span(samples).subspan(1000));
    for (int i = 0; i < 200 && platform->queued_audio_bytes() > 0; ++i) platform->delay_ms(10);
    EXPECT_EQ(platform->queued_audio_bytes(), 0);
    platform->delay_ms(150); // the driver writes the last buffer it took
    platform->shut_down();

    const gw2::Bytes written = gw2::read_whole_file(output);
    ASSERT_EQ(written.size() % 2, 0u);
    std::vector<std::int16_t> played(written.size() / 2);
    for (std::size_t i = 0; i < played.size(); ++i) {
        played[i] = static_cast<std::int16_t>(written[2 * i] | written[2 * i + 1] << 8);
    }
    const auto first = std::find_if(played.begin(), played.end(), [](std::int16_t s) { return s != 0; });
    const auto last = std::find_if(played.rbegin(), played.rend(), [](std::int16_t s) { return s != 0; }).base();
    ASSERT_LT(first, last) << "the device played only silence";
    // SDL2 opens the device as asked, in mono; SDL3 opens it in stereo at least and
    // plays each sample on every channel.
    const auto sounding = static_cast<std::size_t>(last - first);
    const std::size_t channels = sounding / samples.size();
    ASSERT_TRUE(channels == 1 || channels == 2) << "played " << sounding << " values, queued " << samples.size();
    ASSERT_EQ(sounding, channels * samples.size()) << "played " << sounding << " values, queued " << samples.size();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            ASSERT_EQ(first[static_cast<std::ptrdiff_t>(i * channels + channel)], samples[i])
                << "sample " << i << ", channel " << channel;
        }
    }
}

} // namespace
} // namespace keld
