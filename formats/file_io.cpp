#include "formats/file_io.h"

#include "formats/error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <thread>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gw2 {

namespace {

struct FileCloser {
    // std::unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Only a regular file is opened: a FIFO or a device where a file is expected would block
// the reader for ever or never end.
FileHandle open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
    // _SH_DENYNO: neither readers nor writers are locked out while we read.
    FileHandle file(_wfsopen(path.c_str(), L"rb", _SH_DENYNO));
    struct _stat64 status {};
    if (file && (_fstat64(_fileno(file.get()), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)) file.reset();
    return file;
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    FileHandle file(::fdopen(descriptor, "rb"));
    if (!file) ::close(descriptor);
    return file;
#endif
}

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// A link is followed to the file it names, so that the player's link stays a link.
std::filesystem::path followed_links(std::filesystem::path path) {
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The process id in a temporary name of ours for `target`, or -1 when the name is not one.
int writer_of(const std::filesystem::path& entry, const std::filesystem::path& target) {
    const std::string name = path_text(entry.filename());
    const std::string stem = path_text(target.filename()) + ".";
    if (!name.starts_with(stem) || !name.ends_with(".part")) return -1;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 5);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

bool process_gone(int id) {
#ifdef _WIN32
    (void)id;
    return true; // a file still open in another process cannot be removed there
#else
    return ::kill(id, 0) != 0 && errno == ESRCH;
#endif
}

// What a writer killed before its rename left beside the target.
void remove_stale_temporaries(const std::filesystem::path& target) {
    std::error_code error;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const int writer = writer_of(entries->path(), target);
        if (writer >= 0 && writer != process_id() && process_gone(writer)) {
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

bool made_read_only(const std::filesystem::file_status& status) {
    return std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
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

Bytes read_file_start(const std::filesystem::path& path, std::size_t most) {
    FileHandle file = open_for_reading(path);
    if (!file) throw Error("cannot open " + path_text(path));
    Bytes bytes;
    unsigned char buffer[65536];
    while (bytes.size() < most) {
        const std::size_t wanted = std::min(sizeof buffer, most - bytes.size());
        const std::size_t got = std::fread(buffer, 1, wanted, file.get());
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < wanted) break;
    }
    if (std::ferror(file.get())) throw Error("cannot open " + path_text(path));
    return bytes;
}

Bytes read_whole_file(const std::filesystem::path& path) {
    return read_file_start(path, std::numeric_limits<std::size_t>::max());
}

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    // One piece at a time: GCC 12 warns about the concatenated temporary (a false -Wrestrict).
    temporary += ".";
    temporary += std::to_string(process_id());
    temporary += ".part";
    return temporary;
}

bool write_file_replacing(const std::filesystem::path& path, const void* data, std::size_t size, bool text_mode) {
    const std::filesystem::path target = followed_links(path);
    std::error_code error;
    const std::filesystem::file_status old_status = std::filesystem::status(target, error);
    if (made_read_only(old_status)) return false; // the player's choice, kept
    const std::filesystem::path temporary = temporary_path_for(target);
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
    if (written && std::filesystem::is_regular_file(old_status)) {
        std::filesystem::permissions(temporary, old_status.permissions(), error); // a private file stays private
    }
    if (written) {
        std::filesystem::rename(temporary, target, error);
        if (!error) {
            remove_stale_temporaries(target);
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

#ifdef _WIN32
ProcessLock::ProcessLock(const std::filesystem::path& path) : path_(path) {
    // Opened without sharing, the file is the lock. Another process's open fails with
    // EACCES while it is held; so does one in a folder that cannot be written, which is
    // why the wait ends after two minutes.
    using namespace std::chrono_literals;
    const auto give_up = std::chrono::steady_clock::now() + 2min;
    while (_wsopen_s(&descriptor_, path.c_str(), _O_RDWR | _O_CREAT | _O_NOINHERIT, _SH_DENYRW, _S_IREAD | _S_IWRITE) !=
           0) {
        descriptor_ = -1;
        std::error_code error;
        if (errno != EACCES || !std::filesystem::exists(path, error) || std::chrono::steady_clock::now() > give_up) {
            return;
        }
        waited_ = true;
        std::this_thread::sleep_for(50ms);
    }
}

ProcessLock::~ProcessLock() {
    if (descriptor_ < 0) return;
    _close(descriptor_);
    // Fails while another process has opened it to wait its turn: it is that one's now.
    _wremove(path_.c_str());
}
#else
namespace {

// Whether the open file is still the one at `path`: a holder removes it before it lets go.
bool still_named(int descriptor, const std::filesystem::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool lock_waiting(int descriptor, bool& waited) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
    waited = true;
    while (::flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

} // namespace

ProcessLock::ProcessLock(const std::filesystem::path& path) : path_(path) {
    for (;;) {
        descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor_ < 0) return;
        const bool locked = lock_waiting(descriptor_, waited_);
        if (locked && still_named(descriptor_, path)) return;
        ::close(descriptor_);
        descriptor_ = -1;
        if (!locked) return;
    }
}

ProcessLock::~ProcessLock() {
    if (descriptor_ < 0) return;
    ::unlink(path_.c_str()); // while still held, so that no one locks the removed file after us
    ::close(descriptor_);
}
#endif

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
