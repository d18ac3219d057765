#include "platform/console.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>

namespace keld {
namespace {

// A handle that was redirected to a file or a pipe, or inherited from a console.
bool leads_somewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool reopen_on_console(DWORD which, FILE* stream) {
    if (leads_somewhere(which)) return true; // keld.exe --help > help.txt keeps its file
    FILE* reopened = nullptr;
    return freopen_s(&reopened, "CONOUT$", "w", stream) == 0;
}

} // namespace

bool connect_standard_streams() {
    static const bool connected = [] {
        if (leads_somewhere(STD_OUTPUT_HANDLE) && leads_somewhere(STD_ERROR_HANDLE)) return true;
        // The console of cmd.exe or PowerShell, which does not wait for a GUI program: the
        // text comes after its prompt, which is still better than no text at all.
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
        const bool out = reopen_on_console(STD_OUTPUT_HANDLE, stdout);
        const bool err = reopen_on_console(STD_ERROR_HANDLE, stderr);
        return out && err;
    }();
    return connected;
}

} // namespace keld

#else

namespace keld {

bool connect_standard_streams() { return true; }

} // namespace keld

#endif
