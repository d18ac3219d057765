#pragma once

#include <windows.h>

#include <string>

// Text on one line: carriage returns and line feeds written as \r and \n.
inline std::string escaped(const std::string& text) {
    std::string line;
    for (char c : text) line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

// Wide text as UTF-8 on one line.
inline std::string escaped_utf8(const std::wstring& text) {
    std::string utf8;
    if (!text.empty()) {
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        utf8.assign(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                            nullptr);
    }
    return escaped(utf8);
}
