#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string_view>

#include "tests/sample_data/temp_folder.h"
#include "tools/keld_tool/commands.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/levels.h"

namespace keld::sample {
namespace {

std::uint16_t info_at(const gw2::Level& level, int x, int y) {
    return level.layer1[static_cast<std::size_t>(y * level.width + x)];
}
std::uint16_t tile_at(const gw2::Level& level, int x, int y) {
    return level.layer0[static_cast<std::size_t>(y * level.width + x)];
}

TEST(SampleLevelPlan, PiecesBecomeBlocksOfTilesAndDoorsLeadToEachOther) {
    static constexpr std::array<std::string_view, 5> kRows{
        "O|..S|O|",
        "||P.||||",
        "||1.||||",
        "####E|##",
        "####||##",
    };
    const gw2::Level level = build_level({kRows, tile::kCaveBack});
    ASSERT_EQ(level.width, 8);
    ASSERT_EQ(level.height, 5);
    // Open doors pair up in reading order; each leads to the other's middle right cell.
    EXPECT_EQ(tile_at(level, 1, 1), tile::kOpenDoor + 3);
    EXPECT_EQ(info_at(level, 1, 1), 0x8000 | 7 << 8 | 1);
    EXPECT_EQ(info_at(level, 7, 1), 0x8000 | 1 << 8 | 1);
    EXPECT_EQ(tile_at(level, 6, 2), tile::kOpenDoor + 4);
    // A shrine holds the first prize; its other cells carry no value.
    EXPECT_EQ(tile_at(level, 5, 1), tile::kShrine + 3);
    EXPECT_EQ(info_at(level, 5, 1), 0x8001);
    EXPECT_EQ(info_at(level, 4, 0), 0);
    // Objects stand on the level's background.
    EXPECT_EQ(info_at(level, 2, 1), 255);
    EXPECT_EQ(info_at(level, 2, 2), 1);
    EXPECT_EQ(tile_at(level, 2, 1), tile::kCaveBack);
    EXPECT_EQ(tile_at(level, 4, 3), tile::kExitTopLeft);
    EXPECT_EQ(tile_at(level, 5, 4), tile::kExitTopLeft + 3);
    EXPECT_EQ(tile_at(level, 0, 3), tile::kStone);
}

TEST(SampleLevelPlan, RejectsPlansThatCannotBeBuilt) {
    static constexpr std::array<std::string_view, 3> kLoneDoor{"O|", "||", "||"};
    EXPECT_THROW(build_level({kLoneDoor, 0}), std::invalid_argument);
    static constexpr std::array<std::string_view, 2> kRagged{"###", "##"};
    EXPECT_THROW(build_level({kRagged, 0}), std::invalid_argument);
    static constexpr std::array<std::string_view, 1> kUnknown{"#?#"};
    EXPECT_THROW(build_level({kUnknown, 0}), std::invalid_argument);
    static constexpr std::array<std::string_view, 2> kExitCutOff{"..", "E|"};
    EXPECT_THROW(build_level({kExitCutOff, 0}), std::invalid_argument);
}

TEST(SampleDataCommand, WritesTheFolderSilentlyAndChecksItsUsage) {
    testing::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(tool::run_keld_tool({"sample-data", folder.path()}, out, err), 0);
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(err.str().empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/VELT.EXE"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/PROGPIC.GW2"));
    EXPECT_EQ(tool::run_keld_tool({"sample-data"}, out, err), 2);
}

} // namespace
} // namespace keld::sample
