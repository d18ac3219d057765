/*
 * Checks how the launcher derives its paths and copes with long ones. Expected paths are mostly
 * joined with std::filesystem, so their separators follow the platform. The start test hands
 * game_start a lambda as its short-name lookup, and the own-path test hands read_whole_path a fake
 * that records buffer sizes, so neither needs a long folder on disk.
 */
#include "launcher/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace keld::launcher {
namespace {

TEST(LauncherFolders, EverythingLiesBesideTheExecutable) {
    const LauncherFolders folders = folders_beside(std::filesystem::path("/games/keld port") / "keld-launcher.exe");
    EXPECT_EQ(folders.exe_folder, std::filesystem::path("/games/keld port"));
    EXPECT_EQ(folders.game_folder, std::filesystem::path("/games/keld port") / "Game");
    EXPECT_EQ(folders.assets_folder, std::filesystem::path("/games/keld port") / "Assets");

    EXPECT_EQ(settings_file_under("/roaming"), std::filesystem::path("/roaming") / "KeldPort" / "KELD" / "keld.ini");
    // An empty base must give an empty path. Joining onto it would yield a relative path, which
    // depends on the working folder.
    EXPECT_TRUE(settings_file_under({}).empty());

    // The folder's name has a space, so an unquoted command line would split after "/games/keld".
    EXPECT_EQ(game_command_line(std::filesystem::path("/games/keld port") / "keld.exe"),
              L"\"" + (std::filesystem::path("/games/keld port") / "keld.exe").wstring() + L"\"");
}

// A folder of `length` characters whose short form is "C:\\GAMES~1" or, when `has_short`
// is false, that has none (short names switched off on its drive).
TEST(LauncherFolders, TheGameStartsWithPathsTheCallAccepts) {
    struct Case {
        std::size_t folder_length;
        bool has_short;
        bool application_short;
        bool application_long_form;
        bool working_folder_short;
        bool working_folder_none;
    };
    // clang-format off
    const Case cases[] = {
        {40,  true,  false, false, false, false}, // as it is
        {250, true,  false, false, false, false}, // keld.exe just fits, and its folder
        {251, true,  true,  false, false, false}, // the program no longer fits, its folder does
        {259, true,  true,  false, true,  false},
        {325, true,  true,  false, true,  false}, // where the launcher died under Wine
        {325, false, false, true,  false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folder_length << (c.has_short ? " with" : " without") << " a short form");
        // The drive prefix takes 3 characters, so the folder has exactly folder_length. A
        // separator and keld.exe add 9: a folder of 250 gives a program path of 259, one of 251
        // gives 260.
        const std::wstring folder = L"C:\\" + std::wstring(c.folder_length - 3, L'g');
        const std::wstring game = (std::filesystem::path(folder) / "keld.exe").wstring();
        const ShortPath short_path = [&](const std::wstring& path) -> std::wstring {
            if (!c.has_short) return L"";
            return path == folder ? L"C:\\GAMES~1" : path == game ? L"C:\\GAMES~1\\keld.exe" : L"";
        };
        const GameStart start = game_start(folder, short_path);
        const std::wstring application = c.application_short       ? L"C:\\GAMES~1\\keld.exe"
                                         : c.application_long_form ? L"\\\\?\\" + game
                                                                   : game;
        EXPECT_EQ(start.application, application);
        EXPECT_EQ(start.command_line, L"\"" + application + L"\"");
        if (c.working_folder_none) {
            EXPECT_FALSE(start.working_folder.has_value());
        } else {
            EXPECT_EQ(start.working_folder, c.working_folder_short ? L"C:\\GAMES~1" : folder);
        }
        // The prefixed form is exempt: for a folder of 325 it has 325 + 9 + 4 = 338 characters.
        // Otherwise 259 characters and the terminating null fill MAX_PATH, 260.
        if (!c.application_long_form) {
            EXPECT_LE(start.application.size(), 259u);
        }
        // One less than for the program, leaving room for a trailing backslash: 258 + 1 + the null
        // make 260.
        if (start.working_folder) {
            EXPECT_LE(start.working_folder->size(), 258u);
        }
    }
}

// Behaves as GetModuleFileNameW does for a path of the given length.
struct FakeModulePath {
    std::wstring path;
    std::vector<std::uint32_t> capacities;

    std::uint32_t operator()(wchar_t* buffer, std::uint32_t capacity) {
        capacities.push_back(capacity);
        const auto copied = static_cast<std::uint32_t>(std::min<std::size_t>(path.size(), capacity));
        std::copy_n(path.begin(), copied, buffer);
        // A path that fills the buffer gets no terminator, and the count returned equals the
        // capacity, which tells the caller that text may be missing.
        if (copied < capacity) buffer[copied] = L'\0';
        return copied;
    }
};

TEST(LauncherFolders, OwnPathIsReadWholeOrNotAtAll) {
    struct Case {
        std::size_t length;
        bool whole;
        std::size_t reads;
    };
    // The counts fit a buffer that starts at 1040 and doubles: 5000 characters take 1040, 2080,
    // 4160, then 8320.
    const Case cases[] = {
        {30, true, 1},   {1039, true, 1},  {1040, true, 2}, // a path that fills the buffer may be cut
        {5000, true, 4}, {32767, true, 6}, {32768, false, 6}, {70000, false, 6},
    };
    for (const Case& c : cases) {
        FakeModulePath fake{std::wstring(c.length, L'x'), {}};
        // Passed by reference so that the capacities are recorded in this object and not in a
        // copy.
        const auto path = read_whole_path(std::ref(fake));
        ASSERT_EQ(path.has_value(), c.whole) << c.length;
        if (c.whole) {
            EXPECT_EQ(*path, fake.path);
        }
        EXPECT_EQ(fake.capacities.size(), c.reads) << c.length;
        EXPECT_LE(fake.capacities.back(), kLongestPathCapacity);
    }

    EXPECT_FALSE(read_whole_path([](wchar_t*, std::uint32_t) { return std::uint32_t{0}; }));
}

} // namespace
} // namespace keld::launcher
