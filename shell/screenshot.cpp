/*
 * Turns RGBA frames into PNG files on background threads. save picks and reserves a name on the
 * calling thread, then hands the pixels to a task that encodes them, makes the folder and writes
 * the file. The task works on its own copies, so the set of names and the list of futures are
 * touched only by the caller.
 */
#include "shell/screenshot.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "formats/file_io.h"
#include "shell/png_encoder.h"

namespace keld {

std::string screenshot_name(const std::tm& time, int number, std::string_view suffix) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "keld-%Y-%m-%d_%H-%M-%S", &time);
    std::string name = stamp;
    // The number comes before the suffix, as in "-2-window.png".
    if (number > 1) name += "-" + std::to_string(number);
    return name.append(suffix) + ".png";
}

std::tm local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

std::vector<std::uint8_t> encode_screenshot_png(std::span<const std::uint8_t> rgba, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Extra bytes past the last pixel are ignored; too few give an empty result, which save's task
    // reports as a failure.
    if (width <= 0 || height <= 0 || rgba.size() < pixels * 4) return {};
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return encode_rgb_png(rgb, width, height);
}

ScreenshotWriter::ScreenshotWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

ScreenshotWriter::~ScreenshotWriter() { wait(); }

void ScreenshotWriter::wait() {
    for (std::future<void>& writing : writing_) writing.wait();
    writing_.clear();
}

std::filesystem::path ScreenshotWriter::free_path(const std::tm& time, std::string_view suffix) {
    for (int number = 1;; ++number) {
        std::filesystem::path path = folder_ / screenshot_name(time, number, suffix);
        std::error_code ignored;
        // A name in chosen_ may have no file yet, so the disk alone cannot rule it out. If exists
        // fails, it returns false and the name counts as free.
        if (chosen_.count(path) == 0 && !std::filesystem::exists(path, ignored)) return path;
    }
}

std::filesystem::path ScreenshotWriter::save(std::vector<std::uint8_t> rgba, int width, int height, const std::tm& time,
                                             std::string_view suffix) {
    if (folder_.empty() || rgba.empty()) return {};
    std::filesystem::path path = free_path(time, suffix);
    chosen_.insert(path);
    // Only finished futures go: destroying one from std::async that is still running would block
    // here until its task ended.
    std::erase_if(writing_, [](const std::future<void>& writing) {
        return writing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    writing_.push_back(std::async(std::launch::async, [folder = folder_, path, rgba = std::move(rgba), width, height] {
        const std::vector<std::uint8_t> png = encode_screenshot_png(rgba, width, height);
        std::error_code ignored;
        // A folder that cannot be made shows up as a failed write below.
        std::filesystem::create_directories(folder, ignored);
        if (png.empty() || !gw2::write_file_replacing(path, png.data(), png.size())) {
            std::fprintf(stderr, "keld: the screenshot %s could not be saved\n", gw2::path_text(path).c_str());
        }
    }));
    return path;
}

} // namespace keld
