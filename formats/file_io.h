#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bytes.h"

namespace gw2 {

// Reads the whole file without locking out other readers or writers. Throws
// Error("cannot open " + path) for anything else than a readable regular file.
Bytes read_whole_file(const std::filesystem::path& path);
// The same for at most the file's first `most` bytes.
Bytes read_file_start(const std::filesystem::path& path, std::size_t most);

// Writes `size` bytes so that the file is either the old one or the whole new one: a
// temporary file beside it, renamed into place, removed on failure. A symbolic link is
// written through to the file it names; a file without its owner's write permission is
// left as it is (false). The new file keeps the old one's permissions. Text mode writes
// the platform's line ends. Returns false when anything failed.
bool write_file_replacing(const std::filesystem::path& path, const void* data, std::size_t size,
                          bool text_mode = false);
inline bool write_file_replacing(const std::filesystem::path& path, const Bytes& bytes) {
    return write_file_replacing(path, bytes.data(), bytes.size());
}

// The temporary file write_file_replacing writes `target` to first: beside it, and named
// for this process, so that two programs saving the same file never share one.
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

// An exclusive lock between processes on the file at `path` (made when missing), held while
// the object lives and removed with it. The system releases it when the process ends,
// however it ends; a lock file left by a killed holder is taken over.
class ProcessLock {
public:
    // Waits while another process holds the lock.
    explicit ProcessLock(const std::filesystem::path& path);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // False when the lock file could not be made (a folder that cannot be written): then
    // nothing is locked, and whatever the holder meant to write will fail on its own.
    bool held() const { return descriptor_ >= 0; }
    // Another process held the lock first and this one waited for it.
    bool waited() const { return waited_; }

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    bool waited_ = false;
};

// A path as the host hands it over (SDL, the command line, the environment): UTF-8 on
// Windows, elsewhere the bytes as they are, since a name there may hold any byte but '/'.
std::filesystem::path path_from_host(std::string_view text);

// A path as UTF-8 text for a person to read (a message, a help text); a byte that is not
// part of valid UTF-8 shows as U+FFFD.
std::string path_text(const std::filesystem::path& path);

} // namespace gw2
