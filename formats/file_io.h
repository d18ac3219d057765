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

// Writes `size` bytes so that the file is either the old one or the whole new one: a
// temporary file beside it, renamed into place, removed on failure. Text mode writes the
// platform's line ends. Returns false when anything failed.
bool write_file_replacing(const std::filesystem::path& path, const void* data, std::size_t size,
                          bool text_mode = false);
inline bool write_file_replacing(const std::filesystem::path& path, const Bytes& bytes) {
    return write_file_replacing(path, bytes.data(), bytes.size());
}

// A path as the host hands it over (SDL, the command line, the environment): UTF-8 on
// Windows, elsewhere the bytes as they are, since a name there may hold any byte but '/'.
std::filesystem::path path_from_host(std::string_view text);

// A path as UTF-8 text for a person to read (a message, a help text); a byte that is not
// part of valid UTF-8 shows as U+FFFD.
std::string path_text(const std::filesystem::path& path);

} // namespace gw2
