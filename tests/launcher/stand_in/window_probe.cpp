// Reads the launcher's window for its test under Wine, as an accessibility tool would:
// prints the title and, for each control, its identifier, class, check state and text.
// Usage: keld-window-probe          prints the window ("none" when there is none)
//        keld-window-probe close    asks the window to close, as its close box would
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/launcher/stand_in/escaped_text.h"

namespace {

std::wstring text_of(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK print_control(HWND control, LPARAM) {
    wchar_t window_class[64] = {};
    GetClassNameW(control, window_class, 64);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    std::string state = "-";
    if (lstrcmpiW(window_class, L"Button") == 0 && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        state = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "ticked" : "clear";
    }
    std::printf("control %d %s %s %s\n", static_cast<int>(static_cast<short>(GetDlgCtrlID(control))),
                escaped_utf8(window_class).c_str(), state.c_str(), escaped_utf8(text_of(control)).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    HWND window = FindWindowW(L"KELDLauncher", nullptr);
    if (!window) {
        std::puts("none");
        return 0;
    }
    if (argc > 1 && lstrcmpW(argv[1], L"close") == 0) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    RECT client{};
    GetClientRect(window, &client);
    std::printf("window %s %ldx%ld\n", escaped_utf8(text_of(window)).c_str(), client.right, client.bottom);
    EnumChildWindows(window, print_control, 0);
    return 0;
}
