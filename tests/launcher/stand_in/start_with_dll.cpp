// Starts a program with a DLL loaded before any of its own code runs, waits for it and
// ends with its exit code. For the launcher's test under Wine.
// Usage: keld-start-with-dll <DLL> <program>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Reads GetLastError itself, so it has to be called before another system call can change the
// error. The result, 2, is also used for wrong usage.
int fail(const char* what) {
    std::fprintf(stderr, "keld-start-with-dll: %s failed (error %lu)\n", what, GetLastError());
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: keld-start-with-dll <DLL> <program>\n");
        return 2;
    }
    wchar_t dll[MAX_PATH];
    // The path is used in another process, so it is made absolute here, against this program's
    // working folder.
    if (!GetFullPathNameW(argv[1], MAX_PATH, dll, nullptr)) return fail("GetFullPathNameW");
    // The quotes keep a path with spaces together as one argument. The text is in a string of its
    // own because CreateProcessW may write to its command line buffer.
    std::wstring command_line = L"\"" + std::wstring(argv[2]) + L"\"";

    STARTUPINFOW startup_info{};
    startup_info.cb = sizeof startup_info;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], command_line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup_info, &process)) {
        return fail("CreateProcessW");
    }
    // Counted in bytes, with the terminator that LoadLibraryW needs to find the end.
    const SIZE_T size = (wcslen(dll) + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(process.hProcess, remote, dll, size, nullptr)) return fail("WriteProcessMemory");
    // LoadLibraryW takes one pointer, as a thread routine does, and kernel32.dll sits at the same
    // address in processes of the same kind, so the local address serves in the other one.
    const auto load_library = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE loader = CreateRemoteThread(process.hProcess, nullptr, 0, load_library, remote, 0, nullptr);
    if (!loader) return fail("CreateRemoteThread");
    WaitForSingleObject(loader, INFINITE);
    // The thread's exit code is the low 32 bits of what LoadLibraryW returned; zero is taken as a
    // failed load.
    DWORD loaded = 0;
    GetExitCodeThread(loader, &loaded);
    CloseHandle(loader);
    if (!loaded) {
        // The main thread is still suspended, so the program would otherwise stay behind without
        // ever running or ending.
        TerminateProcess(process.hProcess, 2);
        return fail("LoadLibraryW in the program");
    }
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
