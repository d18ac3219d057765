/*
 * A temporary folder that carries the name of the running test, with helpers to name and write
 * files in it; the constructor creates it and the destructor removes it.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "formats/file_io.h"
#include "tests/support/message_of.h"

namespace gw2::test {

// A folder of its own for each test case, removed afterwards.
class TempFolder {
public:
    // Must run inside a test: GoogleTest gives a null current_test_info outside one, and the name
    // is built from it.
    explicit TempFolder(const std::string& tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("keld-" + tag + "-" + std::to_string(std::random_device{}()) + "-" + info->test_suite_name() + "-" +
                 info->name());
        // Clears anything left under the same name, so the folder starts empty.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path_to_utf8(path_ / name); }
    std::string write(const std::string& name, const Bytes& bytes) const {
        // The stream is a temporary, so the file is closed before the path is returned.
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }

private:
    std::filesystem::path path_;
};

} // namespace gw2::test
