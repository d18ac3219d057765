#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keld {

// The file name of a screenshot taken at a local time: keld-2026-12-15_17-30-05.png for
// the first in that second, then keld-2026-12-15_17-30-05-2.png and on; a suffix goes
// before ".png" (keld-2026-12-15_17-30-05-window.png).
std::string screenshot_name(const std::tm& time, int number, std::string_view suffix = {});

// The local time now.
std::tm local_time_now();

// A PNG of an opaque RGBA frame (4 bytes a pixel), stored as RGB; empty on failure.
std::vector<std::uint8_t> encode_screenshot_png(std::span<const std::uint8_t> rgba, int width, int height);

// Saves frames as PNG files in one folder. The encoding and writing run off the main
// thread, so that a slow disk never holds up a pass.
class ScreenshotWriter {
public:
    // folder: where the files go, made when the first is saved; empty: nowhere.
    explicit ScreenshotWriter(std::filesystem::path folder);
    // Waits for the screenshots still being written.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Starts saving the frame; returns the file it will be, or an empty path when there
    // is no folder or no frame. A failure to write is reported on standard error.
    std::filesystem::path save(std::vector<std::uint8_t> rgba, int width, int height, const std::tm& time,
                               std::string_view suffix = {});
    // Waits until every started screenshot has been written or has failed.
    void wait();

private:
    std::filesystem::path free_path(const std::tm& time, std::string_view suffix);

    std::filesystem::path folder_;
    std::set<std::filesystem::path> chosen_; // this run's names, some perhaps not written yet
    std::vector<std::future<void>> writing_;
};

} // namespace keld
