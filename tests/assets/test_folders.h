#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "formats/file_io.h"
#include "tests/support/message_of.h"

namespace gw2::test {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as a UTF-8 string without a final separator.
    std::string utf8() const { return path_to_utf8(path_); }
    // The folder as a prefix: ends in '/'.
    std::string prefix() const { return utf8() + "/"; }

private:
    std::filesystem::path path_;
};

// The sample Game folder, written once per process and shared read-only by the tests.
const std::string& sample_game_folder();

// A copy of the sample Game folder into `target` (created), for tests that change it.
void copy_sample_game(const std::filesystem::path& target);

void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
void write_text(const std::filesystem::path& path, const std::string& text);
std::string read_text(const std::filesystem::path& path);

} // namespace gw2::test
