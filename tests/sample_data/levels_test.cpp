#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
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
        "O|..S|O|", "||P.||||", "||1.||||", "####E|##", "####||##",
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

// A rough model of the hero's reach: he stands on a floor two cells clear, walks,
// jumps up to three cells high and three across (four when not rising), falls any
// depth, and goes through doors. It ignores the monsters. The world tests hold the
// hero's tuned jump to these numbers.
class Reach {
public:
    explicit Reach(const gw2::Level& level) : level_(level) {}

    // An exit, the door out, or, where a boss rules the level, a place to fight it from.
    bool finds_a_way_out() {
        boss_ = find_boss();
        auto [x, y] = cell_of_code(255);
        while (y < level_.height && !can_stand(x, y)) ++y;
        visit(x, y);
        while (!todo_.empty()) {
            const auto [cx, cy] = todo_.back();
            todo_.pop_back();
            if (near_way_out(cx, cy) || within_range_of_boss(cx, cy)) return true;
            for (int dx = -4; dx <= 4; ++dx) {
                for (int dy = -3; dy <= 12; ++dy) {
                    if (dy < 0 && (dx < -3 || dx > 3)) continue;
                    if (can_stand(cx + dx, cy + dy) && clear_across(cx, cx + dx, std::min(cy, cy + dy))) {
                        visit(cx + dx, cy + dy);
                    }
                }
            }
            through_doors(cx, cy);
        }
        return false;
    }

private:
    TileKind kind(int x, int y) const {
        if (x < 0 || y < 0 || x >= level_.width || y >= level_.height) return TileKind::Solid;
        return tile_specs()[tile_at(level_, x, y)].kind;
    }
    bool can_stand(int x, int y) const {
        const TileKind floor = kind(x, y + 1);
        return kind(x, y) != TileKind::Solid && kind(x, y) != TileKind::Deadly && kind(x, y - 1) != TileKind::Solid &&
               (floor == TileKind::Solid || floor == TileKind::Platform);
    }
    // A jump passes at the height of its higher end, with room for the head. Deadly
    // cells in that row touch him as he takes off and lands: he clears two, not three.
    bool clear_across(int from_x, int to_x, int y) const {
        int deadly = 0;
        for (int x = std::min(from_x, to_x); x <= std::max(from_x, to_x); ++x) {
            if (kind(x, y) == TileKind::Solid || kind(x, y - 1) == TileKind::Solid) return false;
            deadly += kind(x, y) == TileKind::Deadly ? 1 : 0;
        }
        return deadly <= 2;
    }
    std::pair<int, int> cell_of_code(std::uint16_t code) const {
        for (int y = 0; y < level_.height; ++y) {
            for (int x = 0; x < level_.width; ++x) {
                if (info_at(level_, x, y) == code) return {x, y};
            }
        }
        return {0, 0};
    }
    bool near_way_out(int x, int y) const {
        for (int dy = -2; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const TileKind k = kind(x + dx, y + dy);
                if (k == TileKind::Exit) return true;
                if (k == TileKind::Block && info_at(level_, x + dx, y + dy) == 0x8000) return true;
            }
        }
        return false;
    }
    void through_doors(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (kind(x + dx, y + dy) != TileKind::Door) continue;
                const std::uint16_t info = info_at(level_, x + dx, y + dy);
                const int to_x = (info >> 8) & 0x7F;
                int to_y = info & 0x7F;
                while (to_y < level_.height && !can_stand(to_x, to_y)) ++to_y;
                visit(to_x, to_y);
            }
        }
    }
    // A boss (level codes 11 and 12) is beaten from where the gun reaches it: level with
    // it or below, up to twelve cells off either way.
    std::optional<std::pair<int, int>> find_boss() const {
        for (const std::uint16_t code : {std::uint16_t{11}, std::uint16_t{12}}) {
            const auto at = cell_of_code(code);
            if (info_at(level_, at.first, at.second) == code) return at;
        }
        return std::nullopt;
    }
    bool within_range_of_boss(int x, int y) const {
        if (!boss_) return false;
        const auto [bx, by] = *boss_;
        return std::abs(x - bx) <= 12 && y >= by && y - by <= 12;
    }
    void visit(int x, int y) {
        if (seen_.insert({x, y}).second) todo_.push_back({x, y});
    }

    const gw2::Level& level_;
    std::optional<std::pair<int, int>> boss_;
    std::set<std::pair<int, int>> seen_;
    std::vector<std::pair<int, int>> todo_;
};

TEST(SampleLevelPlan, ReachModelStopsAtAHighWallAndCrossesALowOne) {
    static constexpr std::array<std::string_view, 8> kHighWall{"##########", "#...#....#", "#...#....#", "#P..#....#",
                                                               "#...#..E|#", "#...#..||#", "##########", "##########"};
    EXPECT_FALSE(Reach(build_level({kHighWall, 0})).finds_a_way_out());
    static constexpr std::array<std::string_view, 8> kLowWall{"##########", "#........#", "#........#", "#P.......#",
                                                              "#...#..E|#", "#...#..||#", "##########", "##########"};
    EXPECT_TRUE(Reach(build_level({kLowWall, 0})).finds_a_way_out());
    // Spikes in the row he stands in: two are leapt, three are not.
    static constexpr std::array<std::string_view, 6> kTwoSpikes{"###########", "#.........#", "#.........#",
                                                                "#P.....E|.#", "#...^^.||.#", "###########"};
    EXPECT_TRUE(Reach(build_level({kTwoSpikes, 0})).finds_a_way_out());
    static constexpr std::array<std::string_view, 6> kThreeSpikes{"###########", "#.........#", "#.........#",
                                                                  "#P.....E|.#", "#..^^^.||.#", "###########"};
    EXPECT_FALSE(Reach(build_level({kThreeSpikes, 0})).finds_a_way_out());
}

TEST(SampleLevelPlan, EveryLevelCanBeFinishedByTheHero) {
    const auto levels = make_levels();
    for (std::size_t n = 0; n < levels.size(); ++n) {
        EXPECT_TRUE(Reach(levels[n]).finds_a_way_out()) << "level " << n + 1;
    }
}

TEST(SampleLevelPlan, ReachModelNeedsTheBossWithinRangeOfTheGun) {
    static constexpr std::array<std::string_view, 8> kWalledOff{
        "######################", "#.....#..............#", "#.....#..............#", "#.P...#..............#",
        "#.....#.............X#", "#.....#..............#", "######################", "######################"};
    EXPECT_FALSE(Reach(build_level({kWalledOff, 0})).finds_a_way_out());
    static constexpr std::array<std::string_view, 8> kOpenHall{
        "######################", "#.....#..............#", "#.....#..............#", "#.P...#..............#",
        "#....................#", "#...................X#", "######################", "######################"};
    EXPECT_TRUE(Reach(build_level({kOpenHall, 0})).finds_a_way_out());
}

TEST(SampleLevelPlan, TogetherTheLevelsUseEveryObjectDoorBlockAndTileKind) {
    std::set<std::uint16_t> codes;
    std::set<TileKind> kinds;
    bool door_out = false;
    bool shrine = false;
    bool linked_door = false;
    for (const gw2::Level& level : make_levels()) {
        for (std::size_t cell = 0; cell < level.layer1.size(); ++cell) {
            const std::uint16_t info = level.layer1[cell];
            const TileKind kind = tile_specs()[level.layer0[cell]].kind;
            kinds.insert(kind);
            if (info != 0 && info < 0x8000) codes.insert(info);
            door_out = door_out || (kind == TileKind::Block && info == 0x8000);
            shrine = shrine || (kind == TileKind::Block && info > 0x8000);
            linked_door = linked_door || (kind == TileKind::Door && info > 0x8000);
        }
    }
    const std::set<std::uint16_t> every_code{1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 255};
    EXPECT_EQ(codes, every_code);
    EXPECT_TRUE(door_out && shrine && linked_door);
    for (const TileKind kind : {TileKind::Solid, TileKind::Platform, TileKind::Deadly, TileKind::Exit}) {
        EXPECT_EQ(kinds.count(kind), 1u) << static_cast<int>(kind);
    }
}

// A spider drops on a hero who stands less than six cells below its anchor, and its
// thread is six cells long: it hangs two to seven cells above the floor under it.
TEST(SampleLevelPlan, EverySpiderHangsWithinReachOfTheFloorBelow) {
    const auto levels = make_levels();
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const gw2::Level& level = levels[n];
        for (int y = 0; y < level.height; ++y) {
            for (int x = 0; x < level.width; ++x) {
                if (info_at(level, x, y) != 6) continue;
                int floor = y + 1;
                while (floor < level.height && tile_specs()[tile_at(level, x, floor)].kind != TileKind::Solid &&
                       tile_specs()[tile_at(level, x, floor)].kind != TileKind::Platform) {
                    ++floor;
                }
                EXPECT_GE(floor - y, 2) << "level " << n + 1 << " spider at " << x << "," << y;
                EXPECT_LE(floor - y, 7) << "level " << n + 1 << " spider at " << x << "," << y;
            }
        }
    }
}

TEST(SampleDataCommand, WritesTheFolderSilentlyAndChecksItsUsage) {
    gw2::test::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(tool::run_keld_tool({"sample-data", folder.path()}, out, err), 0);
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(err.str().empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "VELT.EXE"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "PROGPIC.GW2"));
    EXPECT_EQ(tool::run_keld_tool({"sample-data"}, out, err), 2);

    // A folder that cannot be made is a failure with its own message.
    std::ostringstream blocked_err;
    const std::string below_a_file = folder.path() / "VELT.EXE" / "inside";
    EXPECT_EQ(tool::run_keld_tool({"sample-data", below_a_file}, out, blocked_err), 1);
    EXPECT_EQ(blocked_err.str(), "cannot write " + below_a_file + "\n");
}

} // namespace
} // namespace keld::sample
