// A stand-in for the game program in the launcher's test under Wine: it records how it
// was started (its command line, its argument count, its working folder) and the settings
// file it would read, in "stand-in-run.txt" beside itself, and ends.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/launcher/stand_in/escaped_text.h"

namespace {

std::filesystem::path own_path() {
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return buffer;
}

std::string settings_text() {
    PWSTR roaming = nullptr;
    std::string text = "(no roaming folder)";
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
        std::ifstream file(std::filesystem::path(roaming) / "KeldPort" / "KELD" / "keld.ini", std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        text = file ? contents.str() : "(no keld.ini)";
    }
    CoTaskMemFree(roaming);
    return escaped(text);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LocalFree(CommandLineToArgvW(GetCommandLineW(), &argc));
    std::wstring folder(32768, L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));

    std::ofstream record(own_path().parent_path() / "stand-in-run.txt", std::ios::binary);
    record << "command line: " << escaped_utf8(GetCommandLineW()) << '\n'
           << "arguments: " << argc - 1 << '\n'
           << "working folder: " << escaped_utf8(folder) << '\n'
           << "keld.ini: " << settings_text() << '\n';
    return record ? 0 : 1;
}
