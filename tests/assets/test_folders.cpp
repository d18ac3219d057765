/*
 * Gives tests folders of their own on disk, a sample Game folder and small read and write helpers.
 * TempFolder creates its folder on construction and deletes it on destruction. The sample lives in
 * one such object kept until the process ends, and the first call of sample_game_folder or
 * copy_sample_game builds it.
 */
#include "tests/assets/test_folders.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <random>
#include <system_error>

#include "tools/sample_data/sample_data.h"

namespace gw2::test {

namespace {

std::string unique_name() {
    // The counter separates names within a process; the random number and the clock separate
    // processes running at once.
    static std::atomic<int> counter{0};
    std::random_device random;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "keld-assets-" + std::to_string(random()) + "-" + std::to_string(now) + "-" +
           std::to_string(counter++);
}

} // namespace

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / unique_name()) {
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // This overload reports a file that cannot be removed without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::string& sample_game_folder() {
    // Declared before game, so the folder exists when the sample is written into it.
    static const TempFolder folder;
    static const std::string game = [] {
        const std::string path = folder.prefix() + "Game";
        keld::sample::write_sample_data(path);
        return path;
    }();
    return game;
}

void copy_sample_game(const std::filesystem::path& target) {
    std::filesystem::create_directories(target);
    std::filesystem::copy(utf8_to_path(sample_game_folder()), target,
                          std::filesystem::copy_options::overwrite_existing |
                                                      std::filesystem::copy_options::recursive);
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    // Binary mode keeps 0x0A bytes from being expanded on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string read_text(const std::filesystem::path& path) {
    const Bytes bytes = read_whole_file(path_to_utf8(path));
    return std::string(bytes.begin(), bytes.end());
}

} // namespace gw2::test
