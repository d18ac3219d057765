// A DLL for the launcher's test under Wine. Wine cannot store a file name that is not
// valid UTF-16, which Windows allows, so once loaded this makes the folder listings of
// its process report each "{D800}" in a name as that lone surrogate.
#include <windows.h>

#include <psapi.h>

#include <cstring>
#include <cwchar>

namespace {

using FindFirstFn = HANDLE(WINAPI*)(LPCWSTR, LPWIN32_FIND_DATAW);
using FindFirstExFn = HANDLE(WINAPI*)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD);
using FindNextFn = BOOL(WINAPI*)(HANDLE, LPWIN32_FIND_DATAW);

// The hooks call through these pointers without a null check, so install() fills them before it
// changes any import slot.
FindFirstFn real_find_first = nullptr;
FindFirstExFn real_find_first_ex = nullptr;
FindNextFn real_find_next = nullptr;

// Edits the name in place, which fits because each replacement makes it five characters shorter.
void make_lone_surrogates(WIN32_FIND_DATAW& data) {
    constexpr wchar_t kMarker[] = L"{D800}";
    constexpr std::size_t kMarkerLength = 6;
    for (wchar_t* found = std::wcsstr(data.cFileName, kMarker); found; found = std::wcsstr(found, kMarker)) {
        *found = 0xD800;
        // The + 1 moves the terminator along with the tail. In "a{D800}b" the marker is at 1, so
        // "b" and its terminator move from 7 to 2. The ranges can overlap, hence memmove.
        std::memmove(found + 1, found + kMarkerLength, (std::wcslen(found + kMarkerLength) + 1) * sizeof(wchar_t));
        // Steps past the surrogate just written, so the search goes on in the moved tail and finds
        // further markers.
        ++found;
    }
}

HANDLE WINAPI find_first(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    const HANDLE handle = real_find_first(pattern, data);
    // A failed search leaves no name to edit.
    if (handle != INVALID_HANDLE_VALUE) make_lone_surrogates(*data);
    return handle;
}

HANDLE WINAPI find_first_ex(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS search,
                            LPVOID filter, DWORD flags) {
    const HANDLE handle = real_find_first_ex(pattern, level, data, search, filter, flags);
    // The caller's buffer is untyped here, but both the standard and the basic information level
    // fill a WIN32_FIND_DATAW.
    if (handle != INVALID_HANDLE_VALUE) make_lone_surrogates(*static_cast<WIN32_FIND_DATAW*>(data));
    return handle;
}

BOOL WINAPI find_next(HANDLE handle, LPWIN32_FIND_DATAW data) {
    const BOOL found = real_find_next(handle, data);
    if (found) make_lone_surrogates(*data);
    return found;
}

// Points every import of `from` in the module at `to`.
void redirect_imports(HMODULE module, void* from, void* to) {
    auto* base = reinterpret_cast<BYTE*>(module);
    // Header fields hold offsets from the start of the loaded image, so each is added to base.
    const auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return;
    // The descriptor table has no stored count; an entry with a zero Name ends it.
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        // Once a module is loaded, these slots hold the addresses its calls jump through, and a
        // zero slot ends the list. Comparing addresses finds the function whether it was imported
        // by name or by number.
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk); slot->u1.Function; ++slot) {
            if (reinterpret_cast<void*>(slot->u1.Function) != from) continue;
            DWORD old_protection = 0;
            // The slots can lie in read-only memory, where the write would crash the process. The
            // second call puts the former protection back; it reuses old_protection because
            // VirtualProtect fails without a place for the old value.
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old_protection);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(to);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old_protection, &old_protection);
        }
    }
}

// Reaches the modules loaded at this moment. This DLL's own table is skipped, since the hooks get
// to the system through the real_ pointers.
void redirect_everywhere(void* from, void* to, HMODULE self) {
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes)) return;
    // bytes tells how much room all modules need, which can be more than the array holds, so the
    // index is also kept below 512.
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
        if (modules[i] != self) redirect_imports(modules[i], from, to);
    }
}

template <typename Fn>
Fn lookup(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

void install(HMODULE self) {
    // All three lookups come before the first redirection: the addresses are both what the slots
    // are compared with and what the hooks call.
    real_find_first = lookup<FindFirstFn>("FindFirstFileW");
    real_find_first_ex = lookup<FindFirstExFn>("FindFirstFileExW");
    real_find_next = lookup<FindNextFn>("FindNextFileW");
    redirect_everywhere(reinterpret_cast<void*>(real_find_first), reinterpret_cast<void*>(find_first), self);
    redirect_everywhere(reinterpret_cast<void*>(real_find_first_ex), reinterpret_cast<void*>(find_first_ex), self);
    redirect_everywhere(reinterpret_cast<void*>(real_find_next), reinterpret_cast<void*>(find_next), self);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    // Process attach runs inside LoadLibraryW, so the hooks are in place by the time that call
    // returns.
    if (reason == DLL_PROCESS_ATTACH) install(self);
    return TRUE;
}
