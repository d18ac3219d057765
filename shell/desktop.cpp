/*
 * Looks up programs, tells whether the host can open folders, and puts paths and texts into forms
 * that other programs read. It keeps no state: each search asks the file system and reads PATH
 * again. Where neither Windows nor macOS is the host, the answer about folders rests on that same
 * search.
 */
#include "shell/desktop.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace keld {
namespace {

#ifdef _WIN32
constexpr std::string_view kProgramSuffix = ".exe";
constexpr char kPathListSeparator = ';';
#else
constexpr std::string_view kProgramSuffix = "";
constexpr char kPathListSeparator = ':';
#endif

bool is_program(const std::filesystem::path& path) {
    // With the error_code a path that cannot be examined counts as no program, instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool on_path(const std::string& file_name) {
    const char* list = std::getenv("PATH");
    if (list == nullptr) return false;
    std::string_view rest(list);
    while (true) {
        // For the last entry end is npos: substr then takes all that remains, and the loop returns
        // before end + 1 could wrap to 0. Empty entries are passed over.
        const std::size_t end = rest.find(kPathListSeparator);
        const std::string_view folder = rest.substr(0, end);
        if (!folder.empty() && is_program(std::filesystem::path(std::string(folder)) / file_name)) return true;
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
}

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::filesystem::path find_program(const std::string& name, const std::filesystem::path& beside) {
    const std::string file_name = name + std::string(kProgramSuffix);
    if (!beside.empty() && is_program(beside / file_name)) return beside / file_name;
    if (on_path(file_name)) return name;
    return {};
}

bool can_open_folders() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    // SDL hands folders to xdg-open, which is not on every system (a bare server, a
    // container).
    return !find_program("xdg-open", {}).empty();
#endif
}

std::string file_url(const std::filesystem::path& path) {
    // The bytes of the name (UTF-8 on Windows), whatever they are: each is encoded.
    const std::u8string bytes = path.u8string();
    std::string generic(bytes.begin(), bytes.end());
    std::replace(generic.begin(), generic.end(), '\\', '/');
    // A Windows path starts with its drive letter: file:///C:/...
    std::string url = generic.starts_with('/') ? "file://" : "file:///";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : generic) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c) || c == '/' || c == ':') {
            url += ch;
        } else {
            // The unsigned copy keeps both hex indices within 0 to 15 for bytes from 0x80 up. A
            // blank (0x20) becomes %20.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string shell_word(const std::string& text) {
    // Empty text needs the quotes to count as a word at all, and a leading ~ would be expanded to
    // a home folder.
    const bool plain = !text.empty() &&
                       text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789_-./+,:=@%~") == std::string::npos &&
                       !text.starts_with('~');
    if (plain) return text;
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped
            // quote added and the quoting opened again: it's becomes 'it'\''s'.
            word += "'\\''";
        } else {
            word += c;
        }
    }
    return word + "'";
}

} // namespace keld
