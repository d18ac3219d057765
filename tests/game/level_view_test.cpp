// The level view: the tile grid under the camera, the pan, the objects and the shell
// indicator, drawn straight into the page (no tick passes).
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/game_rig.h"
#include "world/object.h"
#include "world/object_kinds.h"

namespace {

using game_test::sample_data;
using game_test::seeded_options;
using keld::Game;
using keld::Machine;

// A Game on level 1 with nothing in the view but the tiles and the shell indicator.
struct ViewFixture : ::testing::Test {
    ViewFixture() : game(machine, sample_data(), seeded_options()) {
        game.world.start_level(sample_data().levels[0], 1);
        game.world.objects.clear();
        game.world.player.trails.clear();
        game.world.player.sprite = 0;
    }

    std::uint8_t page(int x, int y) const {
        return machine.pixels[static_cast<std::size_t>(y * Machine::kPageWidth + x)];
    }
    // True when the 16 × 16 cell at page cell (j, i) holds the pixels of `tile`.
    bool shows_tile(int j, int i, int tile) const {
        const auto& tiles = sample_data().tiles;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                if (page(16 * j + c, 16 * i + r) != tiles.pixels[static_cast<std::size_t>(tile * 256 + r * 16 + c)]) {
                    return false;
                }
            }
        }
        return true;
    }
    // True when every opaque pixel of the sprite lies at (x, y) of the page, in its colours
    // or, flashing, in white.
    bool shows_sprite(int index, int x, int y, bool flash = false) const {
        const gw2::Sprite& sprite = sample_data().sprites[static_cast<std::size_t>(index)];
        for (int r = 0; r < sprite.height; ++r) {
            for (int c = 0; c < sprite.width; ++c) {
                const std::uint8_t v = sprite.pixels[static_cast<std::size_t>(r * sprite.width + c)];
                if (v != 255 && page(x + c, y + r) != (flash ? 15 : v)) return false;
            }
        }
        return true;
    }

    Machine machine{sample_data()};
    Game game;
};

TEST_F(ViewFixture, TheCameraChoosesTheTopLeftTileAndThePan) {
    game.world.player.camera_x = 0x1234;
    game.world.player.camera_y = 0x0350;
    game.draw_view();
    EXPECT_EQ(machine.pan_x, 3);
    EXPECT_EQ(machine.pan_y, 5);
    EXPECT_EQ(machine.origin_x, 0);
    int different = 0;
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 22; ++j) {
            if (i < 3 && j < 5) continue; // under the shell indicator
            const int tile = keld::tile_at(game.world.map, 0x12 + j, 3 + i);
            EXPECT_TRUE(shows_tile(j, i, tile)) << "cell " << j << ", " << i;
            if (tile != keld::tile_at(game.world.map, j, i)) ++different;
        }
    }
    EXPECT_GT(different, 0) << "the view must differ from the map's top-left corner";
}

TEST_F(ViewFixture, OutsideTheMapShowsTileZero) {
    game.world.player.camera_x = -3 * 256;
    game.world.player.camera_y = (game.world.map.height - 10) * 256;
    game.draw_view();
    EXPECT_EQ(machine.pan_x, 0);
    for (int i = 3; i < 14; ++i) {
        const int row = game.world.map.height - 10 + i;
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(shows_tile(j, i, 0)) << "left of the map, row " << i;
        EXPECT_TRUE(shows_tile(3, i, keld::tile_at(game.world.map, 0, row))) << "row " << i;
        if (row >= game.world.map.height) {
            EXPECT_TRUE(shows_tile(5, i, 0)) << "below the map, row " << i;
        }
    }
}

TEST_F(ViewFixture, TheShellIndicatorShowsZeroToEightShells) {
    ASSERT_NE(sample_data().sprites[19].pixels, sample_data().sprites[27].pixels);
    game.world.player.camera_x = 0x1234;
    game.world.player.camera_y = 0x0350;
    for (const auto& [ammo, sprite] : std::vector<std::pair<int, int>>{{12, 27}, {8, 27}, {3, 22}, {0, 19}, {-3, 19}}) {
        game.world.player.ammo = ammo;
        game.draw_view();
        EXPECT_TRUE(shows_sprite(sprite, machine.pan_x + 8, machine.pan_y + 8)) << "ammo " << ammo;
    }
}

TEST_F(ViewFixture, AFlashingObjectIsDrawnWhite) {
    for (const int flash : {0, 1}) {
        game.world.objects.clear();
        keld::Enemy& object = game.world.spawn(keld::kind::kCrawler, 6 * 256, 8 * 256, 1, 3536);
        object.active = true;
        object.flash = flash;
        game.draw_view();
        ASSERT_GT(object.sprite, 0);
        const int x = object.draw_x() - (game.world.player.camera_x >> 8) * 16; // on the page
        const int y = object.draw_y() - (game.world.player.camera_y >> 8) * 16;
        EXPECT_TRUE(shows_sprite(object.sprite, x, y, flash > 0)) << "flash " << flash;
        EXPECT_FALSE(shows_sprite(object.sprite, x, y, flash == 0)) << "flash " << flash;
    }
}

} // namespace
