/*
 * Checks how screenshots are named, written and taken by the main loop. The first three tests call
 * screenshot_name and ScreenshotWriter directly; the last two run MainLoop on a fake host, with a
 * game thread that draws and hands over frames endlessly, and press Print Screen through scripted
 * events. Saved PNGs are decoded again with stb_image and compared with the frame or window pixels
 * they should hold. Writing may still be under way when save returns, so the files are looked at
 * only after wait() or after the loop has been destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/file_io.h"
#include "platform/fake/fake_platform.h"
#include "platform/scan_codes.h"
#include "shell/main_loop.h"
#include "shell/screenshot.h"
#include "tests/support/stb_image.h"
#include "tests/support/temp_folder.h"

namespace keld {
namespace {

using gw2::test::TempFolder;

constexpr std::uint64_t kOneTickNs = 14'268'200;
using host::kPrintScreen;

// A host whose clock moves on a tick at each reading and whose script never ends the loop.
FakePlatform ticking_host() {
    FakePlatform host;
    host.step_ns = kOneTickNs;
    host.quit_when_script_ends = false;
    return host;
}

// std::tm counts years from 1900 and months from 0, so at(2026, 12, 15, ...) stores tm_year 126
// and tm_mon 11. Nothing is normalised; the weekday, the day of the year and the daylight saving
// flag stay 0.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// A decoded PNG: width, height and RGB pixels.
struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> rgb;
};

// Gives nothing when stb_image cannot read the data. The pixels are converted to three channels,
// but `channels` receives the number stored in the file, so a PNG with an alpha channel would
// report 4 here.
std::optional<Decoded> decode(const std::filesystem::path& path) {
    const gw2::Bytes png = gw2::read_whole_file(path);
    Decoded out;
    unsigned char* pixels =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &out.width, &out.height, &out.channels, 3);
    if (pixels == nullptr) return std::nullopt;
    // stb_image owns its buffer until stbi_image_free, so the pixels are copied out first.
    out.rgb.assign(pixels, pixels + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    stbi_image_free(pixels);
    return out;
}

// Drops the alpha byte of each RGBA pixel, so that a frame can be compared with Decoded::rgb.
// Writing the bound as i + 3 < size also copes with an empty frame, where size - 3 would wrap
// round.
std::vector<std::uint8_t> rgb_of(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// A folder that does not exist gives an empty list instead of an exception. The names are sorted
// because directory iteration has no fixed order and the tests index into the result.
std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Screenshots, AreNamedByLocalDateAndTimeAndNumberedWithinASecond) {
    // Number 1 adds nothing to the name; from 2 on the number follows the seconds, and a suffix
    // such as "-window" comes after the number.
    EXPECT_EQ(screenshot_name(at(2026, 12, 15, 17, 30, 5), 1), "keld-2026-12-15_17-30-05.png");
    EXPECT_EQ(screenshot_name(at(2026, 1, 2, 3, 4, 5), 2), "keld-2026-01-02_03-04-05-2.png");
    EXPECT_EQ(screenshot_name(at(1999, 12, 31, 23, 59, 59), 12), "keld-1999-12-31_23-59-59-12.png");
    EXPECT_EQ(screenshot_name(at(2026, 1, 2, 3, 4, 5), 1, "-window"), "keld-2026-01-02_03-04-05-window.png");
    EXPECT_EQ(screenshot_name(at(2026, 1, 2, 3, 4, 5), 2, "-window"), "keld-2026-01-02_03-04-05-2-window.png");
}

TEST(Screenshots, NeverReplaceAFileAndAreSavedAsOpaque320x200Pngs) {
    TempFolder temp;
    const std::filesystem::path folder = temp.path() / "screenshots";
    std::filesystem::create_directories(folder);
    gw2::write_file_replacing(folder / "keld-2026-12-15_17-30-05.png", gw2::Bytes{1, 2, 3});
    std::vector<std::uint8_t> frame(std::size_t{320} * 200 * 4, 255);
    // Red counts 0 to 250 and starts again. As 320 is no multiple of 251, each row starts 69
    // further on than the one above, so pixels moved by a row or a column show.
    for (std::size_t i = 0; i < frame.size(); i += 4) frame[i] = static_cast<std::uint8_t>(i / 4 % 251);

    ScreenshotWriter writer(folder);
    const std::tm time = at(2026, 12, 15, 17, 30, 5);
    // The plain name is taken by the three bytes written above, so numbering starts at 2. The
    // second call must get 3 even if file 2 is not on disk yet.
    EXPECT_EQ(writer.save(frame, 320, 200, time).filename(), "keld-2026-12-15_17-30-05-2.png");
    EXPECT_EQ(writer.save(frame, 320, 200, time).filename(), "keld-2026-12-15_17-30-05-3.png"); // not yet written
    EXPECT_EQ(writer.save({}, 320, 200, time), std::filesystem::path());                        // no frame yet: nothing
    writer.wait();

    // "-" sorts before ".", which puts the numbered files ahead of the plain one. Three entries
    // also show that the empty frame left no file.
    EXPECT_EQ(files_in(folder),
              (std::vector<std::string>{"keld-2026-12-15_17-30-05-2.png", "keld-2026-12-15_17-30-05-3.png",
                                        "keld-2026-12-15_17-30-05.png"}));
    EXPECT_EQ(gw2::read_whole_file(folder / "keld-2026-12-15_17-30-05.png"), (gw2::Bytes{1, 2, 3}));
    const auto decoded = decode(folder / "keld-2026-12-15_17-30-05-3.png");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 320);
    EXPECT_EQ(decoded->height, 200);
    EXPECT_EQ(decoded->channels, 3);
    EXPECT_EQ(decoded->rgb, rgb_of(frame));
}

TEST(Screenshots, AFolderThatCannotBeMadeIsReportedAndTheRunGoesOn) {
    TempFolder temp;
    // A plain file stands where the parent folder would have to be, so "screenshots" cannot be
    // created beneath it.
    const std::filesystem::path file = temp.file("in-the-way");
    gw2::write_file_replacing(file, gw2::Bytes{0});
    ScreenshotWriter writer(file / "screenshots");
    // Capturing starts before save and ends after wait, so the message is caught whether it is
    // written during the call or later. The path returned is not empty even though the saving
    // fails.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.save(std::vector<std::uint8_t>(320 * 200 * 4), 320, 200, at(2026, 1, 1, 0, 0, 0)).empty());
    writer.wait();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
}

// Print Screen in the main loop saves the frame of its pass with the palette as shown, and the
// game never sees the key.
TEST(Screenshots, PrintScreenSavesTheFrameShownAtTheEndOfItsPass) {
    TempFolder temp;
    gw2::GameData data;
    Machine machine(data);
    FakePlatform host = ticking_host();
    Settings settings;
    std::vector<std::int32_t> scans;
    machine.start_game_thread([&scans](Machine& m) {
        for (int tick = 0;; ++tick) {
            // Neighbouring frames get different background colours, so a screenshot taken from the
            // pass before would not match.
            m.clear_screen(static_cast<std::uint8_t>(tick % 16));
            m.palette[2] = 36; // a register set away from its default shows in the picture
            m.draw_box(10, 10, 100, 60);
            scans.push_back(m.last_scan);
            m.hand_over_frame();
        }
    });
    // Not created here: the first screenshot has to make the folder itself.
    const std::filesystem::path folder = temp.path() / "screenshots";
    {
        MainLoop loop(host, machine, settings, true, {}, folder);
        // One batch of events for each pass: the key comes in the third, and a fourth pass runs
        // after it without events.
        host.event_batches = {{}, {}, {Event{.kind = EventKind::key_down, .scancode = kPrintScreen}}, {}};
        for (int pass = 0; pass < 4; ++pass) ASSERT_TRUE(loop.run_pass());
    } // the loop waits for the file

    const std::vector<std::string> files = files_in(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with("keld-")) << files[0];
    const auto decoded = decode(folder / files[0]);
    ASSERT_TRUE(decoded);
    // Guards the indexing below: uploads[2] exists only if at least three frames reached the host.
    ASSERT_GE(host.uploads.size(), 3u);
    EXPECT_EQ(decoded->rgb, rgb_of(host.uploads[2])); // the third pass's frame
    EXPECT_NE(decoded->rgb, rgb_of(host.uploads[1]));
    for (const std::int32_t scan : scans) EXPECT_EQ(scan, 0);
}

// With the window option, Print Screen also saves the picture the window shows, at its
// size and without the black beside it: here through the window surface of a wide window.
TEST(Screenshots, TheWindowOptionAlsoSavesTheWindowsPictureAtItsSize) {
    TempFolder temp;
    gw2::GameData data;
    Machine machine(data);
    FakePlatform host = ticking_host();
    host.window_size = {1280, 720};
    host.open_window("Grimwold", 1280, 720, PresentPath::window_surface);
    Settings settings;
    settings.screenshots = kWindowScreenshots;
    machine.start_game_thread([](Machine& m) {
        for (int tick = 0;; ++tick) {
            // Multiplying by 7 gives 16 neighbouring pixels of a row 16 different colours, so a
            // picture shifted by one column shows. The picture is the same in each frame.
            for (std::size_t i = 0; i < m.pixels.size(); ++i) m.pixels[i] = static_cast<std::uint8_t>(i * 7 % 16);
            m.hand_over_frame();
        }
    });
    const std::filesystem::path folder = temp.path() / "screenshots";
    {
        MainLoop loop(host, machine, settings, false, {}, folder, PresentPath::window_surface);
        // Compared with the window as the screenshot's own pass left it: from the next pass
        // on the notice of the screenshot lies over it, which the picture saved never holds.
        host.event_batches = {{}, {Event{.kind = EventKind::key_down, .scancode = kPrintScreen}}};
        for (int pass = 0; pass < 2; ++pass) ASSERT_TRUE(loop.run_pass());
    }

    const std::vector<std::string> files = files_in(folder);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].ends_with("-window.png")) << files[0]; // "-" sorts before "."
    const auto window = decode(folder / files[0]);
    const auto frame = decode(folder / files[1]);
    ASSERT_TRUE(frame && window);
    EXPECT_EQ(frame->width, 320);
    ASSERT_EQ(window->width, 960); // 4:3 in 1280×720: 960×720 between bars of 160
    ASSERT_EQ(window->height, 720);
    // Mismatches are counted, so that a wrong picture gives one failure instead of up to 691,200.
    int wrong = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 960; ++x) {
            // Surface rows are 1280 pixels long and the picture starts after the left bar, hence
            // the 160; the saved picture has rows of 960 without bars.
            const std::uint32_t shown = host.surface[static_cast<std::size_t>(y * 1280 + x + 160)];
            const std::uint8_t* saved = &window->rgb[static_cast<std::size_t>(y * 960 + x) * 3];
            // Packs the saved bytes as the surface holds them, red in the highest of the three:
            // (170, 0, 170) becomes 0xAA00AA.
            const std::uint32_t as_shown = std::uint32_t{saved[0]} << 16 | std::uint32_t{saved[1]} << 8 | saved[2];
            if (as_shown != shown) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace keld
