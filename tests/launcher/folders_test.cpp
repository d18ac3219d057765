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
    EXPECT_TRUE(settings_file_under({}).empty());

    // The quotes keep the path in one piece, as its folder has a space in it.
    EXPECT_EQ(game_command_line(std::filesystem::path("/games/keld port") / "keld.exe"),
              L"\"" + (std::filesystem::path("/games/keld port") / "keld.exe").wstring() + L"\"");
}

// Behaves as GetModuleFileNameW does for a path of the given length.
struct FakeModulePath {
    std::wstring path;
    std::vector<std::uint32_t> capacities;

    std::uint32_t operator()(wchar_t* buffer, std::uint32_t capacity) {
        capacities.push_back(capacity);
        const auto copied = static_cast<std::uint32_t>(std::min<std::size_t>(path.size(), capacity));
        std::copy_n(path.begin(), copied, buffer);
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
    // The reads fit a buffer that starts at 1040 and doubles up to 32768: 5000 is cut at 1040,
    // 2080 and 4160 and fits in 8320, the fourth. 32768 fills even the largest one, so no path is
    // returned.
    const Case cases[] = {
        {30, true, 1},   {1039, true, 1},  {1040, true, 2}, // a path that fills the buffer may be cut
        {5000, true, 4}, {32767, true, 6}, {32768, false, 6}, {70000, false, 6},
    };
    for (const Case& c : cases) {
        FakeModulePath fake{std::wstring(c.length, L'x'), {}};
        // Passed by reference so that the sizes are noted in this fake and not in a copy.
        const auto path = read_whole_path(std::ref(fake));
        ASSERT_EQ(path.has_value(), c.whole) << c.length;
        if (c.whole) {
            EXPECT_EQ(*path, fake.path);
        }
        EXPECT_EQ(fake.capacities.size(), c.reads) << c.length;
        EXPECT_LE(fake.capacities.back(), kLongestPathCapacity);
    }

    // A length of 0 means the call failed, so there is no path.
    EXPECT_FALSE(read_whole_path([](wchar_t*, std::uint32_t) { return std::uint32_t{0}; }));
}

} // namespace
} // namespace keld::launcher
