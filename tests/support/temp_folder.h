#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "formats/file_io.h"

namespace gw2::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in
// it when the object goes. Its name is unique across processes and runs, so tests can
// run in parallel, in any order, and after a run that crashed.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<unsigned> counter{0};
        const std::string name =
            "keld-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++);
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder.
    std::filesystem::path file(const std::filesystem::path& name) const { return path_ / name; }
    // Writes `bytes` as the file `name` inside the folder and returns its path.
    std::filesystem::path write(const std::filesystem::path& name, const Bytes& bytes) const {
        std::ofstream(path_ / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }

private:
    std::filesystem::path path_;
};

} // namespace gw2::test
