#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/bytes.h"

namespace gw2 {

// Reads the whole file at the UTF-8 path without locking out other readers or
// writers. Throws Error("cannot open " + path).
Bytes read_whole_file(const std::string& path);

// Writes `size` bytes to the UTF-8 path so that the file is either the old one or the
// whole new one: a temporary file beside it, renamed into place, removed on failure.
// Text mode writes the platform's line ends. Returns false when anything failed.
bool write_file_replacing(const std::string& path, const void* data, std::size_t size, bool text_mode = false);
inline bool write_file_replacing(const std::string& path, const Bytes& bytes) {
    return write_file_replacing(path, bytes.data(), bytes.size());
}

// UTF-8 to a native path; invalid UTF-8 throws std::system_error.
std::filesystem::path utf8_to_path(const std::string& text);
std::string path_to_utf8(const std::filesystem::path& path);

// A folder string as a prefix for file names: unchanged when empty or ending in
// '/' or '\', otherwise with '/' appended.
std::string with_trailing_separator(const std::string& folder);

} // namespace gw2
