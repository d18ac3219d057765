#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "assets/data_set.h"
#include "assets/game_files.h"
#include "formats/file_io.h"
#include "formats/game_data.h"
#include "tests/support/temp_folder.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/data_files.h"
#include "tools/sample_data/sample_data.h"
#include "world/tables/game_tables.h"

namespace keld::sample {
namespace {

// Keys are bare file names, so folders at different paths can compare equal. The map sorts them,
// which makes the order of the directory listing irrelevant.
std::map<std::string, gw2::Bytes> read_folder(const std::string& folder) {
    std::map<std::string, gw2::Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = gw2::read_whole_file(entry.path().string());
    }
    return files;
}

TEST(SampleDataFiles, TwoRunsWriteTheSameEighteenFiles) {
    gw2::test::TempFolder first;
    gw2::test::TempFolder second;
    write_sample_data(first.path());
    write_sample_data(second.path() / "nested/folder");
    const auto a = read_folder(first.path());
    EXPECT_EQ(a.size(), 18u);
    EXPECT_EQ(a, read_folder(second.path() / "nested/folder"));
}

TEST(SampleDataFiles, PassTheGameFilesCheckAndLoadAsADataSet) {
    gw2::test::TempFolder folder;
    write_sample_data(folder.path());
    const auto check = gw2::check_game_files(folder.path());
    EXPECT_TRUE(check.ok) << check.message;
    EXPECT_EQ(check.message, "Grimwold (Vantorel, version 1.12) found.");

    const gw2::GameData data = gw2::load_game_data(folder.path());
    EXPECT_EQ(data.tiles.count, tile::kCount);
    EXPECT_EQ(data.title1.width, 320);
    EXPECT_EQ(data.title2.height, 200);
    EXPECT_EQ(data.progpic.width, 320);
    // Each sprite file holds exactly the run of sprites meant for it.
    for (int file = 0; file < 5; ++file) {
        for (int index = kSpriteFileStart[file]; index < kSpriteFileStart[file + 1]; ++index) {
            if (sprite_specs()[static_cast<std::size_t>(index)].width == 0) continue;
            EXPECT_EQ(data.sprites[static_cast<std::size_t>(index)].file_index, file) << "sprite " << index;
        }
    }
    for (int index = 1; index < kSpriteCount; ++index) {
        EXPECT_GT(data.sprites[static_cast<std::size_t>(index)].width, 0) << "sprite " << index;
    }
}

TEST(SampleDataFiles, EveryLevelHasOneStartAWayOutAndDoorsThatLeadToDoors) {
    gw2::test::TempFolder folder;
    write_sample_data(folder.path());
    const gw2::GameData data = gw2::load_game_data(folder.path());
    for (std::size_t n = 0; n < data.levels.size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const gw2::Level& level = data.levels[n];
        int starts = 0;
        bool way_out = false;
        for (std::size_t cell = 0; cell < level.layer1.size(); ++cell) {
            const std::uint16_t info = level.layer1[cell];
            const int special = gw2::tile_special(level.layer0[cell]);
            starts += info == 255 ? 1 : 0;
            // An exit arch, a door out, or a boss whose fall ends the level.
            way_out = way_out || special == 99 || info == 0x8000 || info == 11 || info == 12;
            if (special == 2) {
                ASSERT_GT(info, 0x8000);
                const int to_x = (info >> 8) & 0x7F;
                const int to_y = info & 0x7F;
                EXPECT_EQ(gw2::tile_special(level.layer0[static_cast<std::size_t>(to_y * level.width + to_x)]), 2);
            }
            if (special == 1) {
                EXPECT_GE(info, 0x8000);
            }
        }
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(way_out);
        // The camera keeps two cells of the map out of view on each side.
        EXPECT_GE(level.width, 24);
        EXPECT_GE(level.height, 17);
    }
}

} // namespace
} // namespace keld::sample

namespace keld::sample {
namespace {

// Where the level's spawner puts each object code, and the state it starts in
// (code 3 on a floor; the hero's start cell is 255).
struct SpawnPlace {
    std::uint16_t code;
    // In 256ths of a cell, positive downwards: 128 starts the object half a cell below the top of
    // its cell.
    int y_offset;
    std::uint16_t state;
    // Above zero picks the state's right-facing sprite, otherwise the left-facing one; the two may
    // have different boxes.
    int direction;
    bool walks; // stands on a floor from the start
};
// Object codes without a row here are not checked. The start, 255, does not count as walking, so
// it may hang above the floor.
constexpr SpawnPlace kSpawns[] = {
    {1, -128, 3536, -1, true}, {2, 128, 3716, -1, true}, {3, 128, 3916, 1, true}, {4, 128, 4196, 1, true},
    {5, 128, 4076, 1, true},   {6, 0, 4416, 1, false},   {7, 0, 4376, 1, false},  {9, 0, 4256, 1, true},
    {11, 0, 4796, -1, true},   {12, 0, 4496, 1, false},  {13, 0, 4696, 1, false}, {255, 15, 2236, 1, false},
};

TEST(SampleDataFiles, ObjectsStartClearOfWallsAndWalkersOnAFloor) {
    gw2::test::TempFolder folder;
    write_sample_data(folder.path());
    const gw2::GameData data = gw2::load_game_data(folder.path());
    for (std::size_t n = 0; n < data.levels.size(); ++n) {
        const gw2::Level& level = data.levels[n];
        auto solid = [&level](int x, int y, gw2::TileSide side) {
            return gw2::tile_solid(level.layer0[static_cast<std::size_t>(y * level.width + x)], side);
        };
        for (int cy = 0; cy < level.height; ++cy) {
            for (int cx = 0; cx < level.width; ++cx) {
                const std::uint16_t code = level.layer1[static_cast<std::size_t>(cy * level.width + cx)];
                for (const SpawnPlace& spawn : kSpawns) {
                    if (spawn.code != code) continue;
                    SCOPED_TRACE("level " + std::to_string(n + 1) + " code " + std::to_string(code) + " at " +
                                 std::to_string(cx) + "," + std::to_string(cy));
                    const auto state = gw2::find_state(spawn.state);
                    ASSERT_TRUE(state.has_value());
                    const auto& info = gw2::sprite_info(spawn.direction > 0 ? state->sprite_right : state->sprite_left);
                    const int x = cx * 256;
                    const int y = cy * 256 + spawn.y_offset;
                    const int left = (x + info.offset_x + info.box_left) >> 8;
                    const int right = (x + info.offset_x + info.box_right) >> 8;
                    const int top = (y + info.offset_y + info.box_top) >> 8;
                    const int bottom = (y + info.offset_y + info.box_bottom) >> 8;
                    for (int ty = top; ty <= bottom; ++ty) {
                        for (int tx = left; tx <= right; ++tx) {
                            EXPECT_FALSE(solid(tx, ty, gw2::TileSide::top)) << "inside a wall at " << tx << "," << ty;
                        }
                    }
                    if (spawn.walks) {
                        bool floor = false;
                        for (int tx = left; tx <= right; ++tx)
                            floor = floor || solid(tx, bottom + 1, gw2::TileSide::top);
                        EXPECT_TRUE(floor) << "not standing on a floor";
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace keld::sample
