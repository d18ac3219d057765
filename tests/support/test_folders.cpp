/*
 * Builds the sample game once per process and lets tests share it or take a copy they may change,
 * with small helpers for whole files. The writers open in binary and truncate, so a file ends up
 * holding exactly the bytes given.
 */
#include "tests/support/test_folders.h"

#include <fstream>

#include "tools/sample_data/sample_data.h"

namespace gw2::test {

const std::filesystem::path& sample_game_folder() {
    // Static, so the folder outlasts the tests and goes when the process exits normally; a local
    // one would delete the game as soon as this function returned.
    static const TempFolder folder;
    static const std::filesystem::path game = [] {
        const std::filesystem::path path = folder.file("Game");
        keld::sample::write_sample_data(path);
        return path;
    }();
    return game;
}

void copy_sample_game(const std::filesystem::path& target) {
    std::filesystem::create_directories(target);
    std::filesystem::copy(sample_game_folder(), target,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string read_text(const std::filesystem::path& path) {
    const Bytes bytes = read_whole_file(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace gw2::test
