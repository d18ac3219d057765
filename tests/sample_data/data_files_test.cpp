#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "assets/game_files.h"
#include "formats/file_io.h"
#include "formats/game_data.h"
#include "tests/sample_data/temp_folder.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/data_files.h"
#include "tools/sample_data/sample_data.h"
#include "world/game_tables.h"

namespace keld::sample {
namespace {

std::map<std::string, gw2::Bytes> read_folder(const std::string& folder) {
    std::map<std::string, gw2::Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = gw2::read_whole_file(entry.path().string());
    }
    return files;
}

TEST(SampleDataFiles, TwoRunsWriteTheSameEighteenFiles) {
    testing::TempFolder first;
    testing::TempFolder second;
    write_sample_data(first.path());
    write_sample_data(second.path() + "/nested/folder");
    const auto a = read_folder(first.path());
    EXPECT_EQ(a.size(), 18u);
    EXPECT_EQ(a, read_folder(second.path() + "/nested/folder"));
}

TEST(SampleDataFiles, PassTheGameFilesCheckAndLoadAsADataSet) {
    testing::TempFolder folder;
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
            EXPECT_EQ(gw2::sprite_info(index).file_index, file) << "sprite " << index;
        }
    }
    for (int index = 1; index < kSpriteTotal; ++index) {
        EXPECT_GT(data.sprites[static_cast<std::size_t>(index)].width, 0) << "sprite " << index;
    }
}

TEST(SampleDataFiles, EveryLevelHasOneStartAWayOutAndDoorsThatLeadToDoors) {
    testing::TempFolder folder;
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
