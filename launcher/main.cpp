// The launcher's window: a thin Win32 layer over the folder checks, the extraction and
// the settings map, which need no window and are tested on their own.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/file_io.h"
#include "launcher/extraction.h"
#include "launcher/folders.h"
#include "launcher/settings_file.h"
#include "launcher/status.h"

namespace {

using namespace keld::launcher;

constexpr wchar_t kBoxTitle[] = L"Grimwold";
constexpr wchar_t kClassName[] = L"KELDLauncher";
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; // fixed size, no maximise box
constexpr int kClientWidth = 520;                                        // pixels at 96 dpi
constexpr int kClientHeight = 330;

enum ControlId : int {
    kTitleId = -2,
    kStaticId = -1, // static texts that are never addressed
    kPlayId = 101,
    kExtractId = 102,
    kOpenId = 103,
    kQuitId = 104,
    // kFirstBoxId and on: the settings' check boxes
};

// One child control. The text is only borrowed, so it has to live until CreateWindowExW has
// returned.
struct ControlSpec {
    const wchar_t* window_class;
    const wchar_t* text;
    int x, y, width, height; // at 96 dpi
    DWORD style;
    int id;
};

// Created in this order, which is also the tab order; the settings' check boxes come
// between the texts and the buttons.
constexpr std::array<ControlSpec, 3> kTexts = {{
    {L"STATIC", L"Grimwold", 20, 16, 480, 30, 0, kTitleId},
    {L"STATIC", L"Native Windows port. Uses your own copy of the original MS-DOS game.", 20, 48, 480, 20, 0, kStaticId},
    // No prefix: an "&" in the Game folder's path is shown, not taken for a mnemonic.
    {L"STATIC", L"", 20, 80, 480, 110, SS_NOPREFIX, kStaticId},
}};
constexpr std::array<ControlSpec, 4> kButtons = {{
    {L"BUTTON", L"Play", 20, 270, 110, 34, WS_TABSTOP | BS_DEFPUSHBUTTON, kPlayId},
    {L"BUTTON", L"Extract assets again", 140, 270, 150, 34, WS_TABSTOP, kExtractId},
    {L"BUTTON", L"Open Game folder", 300, 270, 120, 34, WS_TABSTOP, kOpenId},
    {L"BUTTON", L"Quit", 430, 270, 70, 34, WS_TABSTOP, kQuitId},
}};
// The index in kTexts of the empty text that show_status fills; it has to move along if a text is
// put in before it.
constexpr std::size_t kStatusControl = 2;

// FOLDERID_RoamingAppData, spelled out so that no GUID library is needed at link time.
constexpr GUID kRoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};

// Set up by wWinMain, used by the window procedure.
struct Launcher {
    LauncherFolders folders;
    std::filesystem::path settings_path; // empty without a roaming folder
    // Loaded before the window is made, because the check boxes take their first state from it.
    gw2::SettingsMap settings_map;
    Extraction extraction;
    // Both fonts are made by create_fonts before the controls that use them, and deleted at the
    // end of wWinMain.
    HFONT message_font = nullptr;
    HFONT title_font = nullptr;
    HWND status_label = nullptr;
    HWND play_button = nullptr;
    std::vector<SettingBox> boxes = setting_boxes();
    std::vector<HWND> check_boxes; // one for each of boxes
};
Launcher launcher;

// The first call only measures and the second converts. As the byte count is passed explicitly, no
// terminator is counted: the two bytes of "é" give a length of 1. Empty text returns early because
// MultiByteToWideChar fails on a length of zero.
std::wstring utf8_to_wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::filesystem::path roaming_folder() {
    PWSTR folder = nullptr;
    std::filesystem::path path;
    // The path copies the string before it is freed. On failure it stays empty, which
    // settings_file_under passes on as an empty settings path.
    if (SUCCEEDED(SHGetKnownFolderPath(kRoamingAppData, 0, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path;
}

void show_status(const std::string& text) {
    SetWindowTextW(launcher.status_label, utf8_to_wide(text).c_str());
    // Repaints the label at once; while an extraction keeps this function's caller busy, a
    // progress text would otherwise wait for the message loop.
    UpdateWindow(launcher.status_label);
}

void refresh_status() { show_status(current_status(launcher.folders)); }

void load_launcher_settings() { launcher.settings_map = gw2::load_settings_map(launcher.settings_path); }

void save_launcher_settings() {
    // The controls hold the current ticks, so they are read afresh at each save. The loop runs
    // over the windows that exist, and index i means the same setting in both vectors.
    for (std::size_t i = 0; i < launcher.check_boxes.size(); ++i) {
        const bool ticked = SendMessageW(launcher.check_boxes[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
        gw2::set_on(launcher.settings_map, launcher.boxes[i].row->key, ticked);
    }
    save_settings_map(launcher.settings_path, launcher.settings_map); // a failure is not shown
}

void open_game_folder() {
    std::error_code ignored;
    // The folder is created first so that there is something to open. The error_code overload
    // keeps a failure from throwing.
    std::filesystem::create_directories(launcher.folders.game_folder, ignored);
    ShellExecuteW(nullptr, L"open", launcher.folders.game_folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Returns only when the extraction is over. On failure the box comes first and the status is
// refreshed after it, replacing the last progress text; on success refreshing is left to the
// caller.
bool extract() {
    return launcher.extraction.run(launcher.folders, show_status, [](const std::string& failure) {
        MessageBoxW(nullptr, utf8_to_wide(failure).c_str(), kBoxTitle, MB_ICONERROR);
        refresh_status();
    });
}

std::wstring short_path(const std::wstring& path) {
    // With no buffer the call returns the size needed including the terminator, but on success
    // with a buffer it returns the length without it: 13 and then 12 for a path of 12 characters.
    // A second result that is not smaller means the path grew in between, and it counts as having
    // no short form.
    const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::wstring shorter(needed, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shorter.data(), needed);
    if (length == 0 || length >= needed) return {};
    shorter.resize(length);
    return shorter;
}

// True only when the game's process was created, which on_command takes as the signal to close the
// launcher. Each other way out returns false and keeps the window open.
bool start_game(HWND window) {
    switch (choose_play_action(launcher.folders)) {
    case PlayAction::ask_for_game_files:
        refresh_status();
        if (MessageBoxW(window,
                        L"The original game files were not found in the Game folder.\n\nOpen the Game folder now?",
                        kBoxTitle, MB_YESNO | MB_ICONINFORMATION) == IDYES) {
            open_game_folder();
        }
        // False even when the folder was opened: the player copies the files in and presses Play
        // again.
        return false;
    case PlayAction::extract_then_start:
        if (!extract()) return false;
        break;
    case PlayAction::start_game: break;
    }
    // Saved before the process is created, so that the settings file is written by the time the
    // game starts.
    save_launcher_settings();

    const std::filesystem::path game = launcher.folders.exe_folder / "keld.exe";
    // Not const, because CreateProcessW may write into the command line buffer it is given.
    // Without a working folder a null pointer is passed, and the game inherits the launcher's
    // current one.
    GameStart start = game_start(launcher.folders.exe_folder, short_path);
    STARTUPINFOW startup_info{};
    startup_info.cb = sizeof startup_info;
    PROCESS_INFORMATION process_info{};
    if (!CreateProcessW(start.application.c_str(), start.command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        start.working_folder ? start.working_folder->c_str() : nullptr, &startup_info, &process_info)) {
        MessageBoxW(window, (L"Cannot start " + game.wstring()).c_str(), kBoxTitle, MB_ICONERROR);
        return false;
    }
    // The launcher does not wait for the game.
    CloseHandle(process_info.hProcess);
    CloseHandle(process_info.hThread);
    return true;
}

// Expects only ids that is_own_command let through, as the default case takes whatever is left for
// a check box and saves.
void on_command(HWND window, int id) {
    switch (id) {
    case kPlayId:
        // DestroyWindow brings WM_DESTROY, whose PostQuitMessage ends the message loop in
        // wWinMain.
        if (start_game(window)) DestroyWindow(window);
        break;
    case kExtractId:
        // A failed extraction has refreshed the status already.
        if (!can_extract_again(launcher.folders) || extract()) refresh_status();
        break;
    case kOpenId: open_game_folder(); break;
    case kQuitId: DestroyWindow(window); break;
    default: // the check boxes
        save_launcher_settings();
        break;
    }
}

// Relies on the boxes having consecutive ids from kFirstBoxId: three boxes would cover kFirstBoxId
// to kFirstBoxId + 2.
bool is_check_box(int id) { return id >= kFirstBoxId && id < kFirstBoxId + static_cast<int>(launcher.boxes.size()); }

// The push buttons are tested as a range, so a new button's id has to lie between kPlayId and
// kQuitId or the test has to change. Other ids, such as the IDCANCEL that IsDialogMessageW sends
// for Esc, go to DefWindowProcW.
bool is_own_command(int id) { return (id >= kPlayId && id <= kQuitId) || is_check_box(id); }

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_ACTIVATE:
        // The status follows what the player does in Explorer meanwhile.
        if (LOWORD(wparam) != WA_INACTIVE) refresh_status();
        break;
    // Sent before a static text or a check box is painted. The brush matches the window's
    // background and the transparent mode keeps the text from drawing a box of its own. A system
    // colour brush belongs to Windows and must not be deleted.
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_COMMAND: {
        // The id arrives as 16 unsigned bits; the cast to short turns 65535 back into -1, so the
        // texts' negative ids compare as they were declared.
        const int id = static_cast<short>(LOWORD(wparam));
        if (!is_own_command(id)) break;
        // While an extraction or its failure box is up nothing may start, but a check box
        // has flipped itself already: its setting is saved, so the file keeps the box's value.
        if (!launcher.extraction.busy() || is_check_box(id)) on_command(window, id);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Gives the real value only after SetProcessDPIAware; a process that is not DPI aware is told 96.
int screen_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void create_fonts(int dpi) {
    NONCLIENTMETRICSW metrics{};
    // The call recognises the structure by cbSize, so a build in which its layout differs is
    // stopped here.
    static_assert(sizeof metrics == 504);
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    launcher.message_font = CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW title = metrics.lfMessageFont;
    // A negative height asks for the height of the characters rather than of the whole cell: -18
    // at 96 dpi, -27 at 144.
    title.lfHeight = -MulDiv(18, dpi, 96);
    title.lfWeight = FW_BOLD;
    launcher.title_font = CreateFontIndirectW(&title);
}

// Makes the window and its controls but does not show it. It reads the fonts and the settings map
// from launcher, so both have to be ready before the call.
HWND create_window(HINSTANCE instance, int dpi) {
    const auto scaled = [dpi](int value) { return MulDiv(value, dpi, 96); };

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    window_class.lpszClassName = kClassName;
    RegisterClassW(&window_class);

    // The sizes are for the client area. At 144 dpi it is 780 by 495, and AdjustWindowRect then
    // moves the edges outwards, left and top below zero, which is why the window's size is taken
    // from differences.
    RECT outer{0, 0, scaled(kClientWidth), scaled(kClientHeight)};
    AdjustWindowRect(&outer, kWindowStyle, FALSE);
    HWND window =
        CreateWindowExW(0, kClassName, L"KELD Launcher", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;

    // For a child window the menu argument carries the control's id, the one that WM_COMMAND later
    // reports.
    const auto create = [&](const ControlSpec& spec) {
        HWND control = CreateWindowExW(0, spec.window_class, spec.text, WS_CHILD | WS_VISIBLE | spec.style,
                                       scaled(spec.x), scaled(spec.y), scaled(spec.width), scaled(spec.height), window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
        HFONT font = spec.id == kTitleId ? launcher.title_font : launcher.message_font;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        return control;
    };
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        HWND control = create(kTexts[i]);
        if (i == kStatusControl) launcher.status_label = control;
    }
    for (const SettingBox& box : launcher.boxes) {
        const std::wstring label = utf8_to_wide(std::string(box.row->label));
        HWND control = create(
            {L"BUTTON", label.c_str(), box.x, box.y, box.width, box.height, WS_TABSTOP | BS_AUTOCHECKBOX, box.id});
        const bool ticked = gw2::is_on(launcher.settings_map, box.row->key);
        SendMessageW(control, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
        // Pushed in the order of launcher.boxes, which keeps the two vectors matched by index.
        launcher.check_boxes.push_back(control);
    }
    for (const ControlSpec& spec : kButtons) {
        HWND control = create(spec);
        if (spec.id == kPlayId) launcher.play_button = control;
    }
    return window;
}

// ShellExecuteW may use COM, which each thread that calls it has to start first.
class ComApartment {
public:
    // Only a successful start may be balanced by CoUninitialize. S_FALSE, for a thread that had
    // COM already, counts as success and needs the balancing call too.
    ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (started_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool started_;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Has to come before the dpi is read and before any window is made.
    SetProcessDPIAware();
    // Lives until wWinMain returns, so COM stays started for every ShellExecuteW call made from
    // the message loop.
    const ComApartment com;

    const auto own_path = read_whole_path(
        [](wchar_t* buffer, std::uint32_t capacity) { return GetModuleFileNameW(nullptr, buffer, capacity); });
    if (!own_path) {
        // A cut path would name some other folder; better to touch none.
        MessageBoxW(nullptr,
                    L"KELD Launcher cannot read the path of its own folder, so it cannot find the Game folder.\n\n"
                    L"Move the launcher and its folders to a shorter path.",
                    kBoxTitle, MB_ICONERROR);
        return 1;
    }
    launcher.folders = folders_beside(std::filesystem::path(*own_path));
    launcher.settings_path = settings_file_under(roaming_folder());
    load_launcher_settings();

    const int dpi = screen_dpi();
    create_fonts(dpi);
    HWND window = create_window(instance, dpi);
    if (window) {
        ShowWindow(window, show);
        refresh_status();
        SetFocus(launcher.play_button);

        MSG message;
        // GetMessageW returns 0 for WM_QUIT and -1 for an error; the comparison ends the loop on
        // both.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Gives the keyboard navigation between the tab-stop controls.
            if (!IsDialogMessageW(window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    // Reached also when no window could be made. After a normal run the controls that used the
    // fonts are gone by now.
    DeleteObject(launcher.message_font);
    DeleteObject(launcher.title_font);
    return 0;
}
