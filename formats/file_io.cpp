#include "formats/file_io.h"

#include "formats/error.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>

#ifdef _WIN32
#include <share.h>
#endif

namespace gw2 {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
    // _SH_DENYNO: neither readers nor writers are locked out while we read.
    return FileHandle(_wfsopen(path.c_str(), L"rb", _SH_DENYNO));
#else
    return FileHandle(std::fopen(path.c_str(), "rb"));
#endif
}

#ifndef _WIN32
// Length of the UTF-8 sequence starting at text[i], or 0 when it is malformed.
std::size_t utf8_sequence_length(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    static constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < kSmallestOfLength[length];
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

// text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            ++i;
        } else {
            result.append(text, i, length);
            i += length;
        }
    }
    return result;
}
#endif

} // namespace

Bytes read_whole_file(const std::filesystem::path& path) {
    FileHandle file = open_for_reading(path);
    if (!file) throw Error("cannot open " + path_text(path));
    Bytes bytes;
    unsigned char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file.get())) throw Error("cannot open " + path_text(path));
    return bytes;
}

bool write_file_replacing(const std::filesystem::path& target, const void* data, std::size_t size, bool text_mode) {
    std::filesystem::path temporary = target;
    temporary += ".part";
    bool written = false;
    {
        const auto mode = std::ios::out | std::ios::trunc | (text_mode ? std::ios::openmode{} : std::ios::binary);
        std::ofstream out(temporary, mode);
        if (out) {
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            out.close(); // a full disk often shows only when the last buffer is flushed
            written = !out.fail();
        }
    }
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, target, error);
        if (!error) return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

std::filesystem::path path_from_host(std::string_view text) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(std::string(text));
#endif
}

std::string path_text(const std::filesystem::path& path) {
#ifdef _WIN32
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception&) {
        return "?"; // an unpaired surrogate: nothing a person could read anyway
    }
#else
    return valid_utf8(path.native());
#endif
}

} // namespace gw2
